#pragma once

#include <QWidget>

class BarCodeLineEdit;
class QLabel;

// The bordered search line of the model browsers: a magnifier and a field a
// bar-code scanner can type into. Reports every edit the user makes.
class VexaSearch : public QWidget
{
    Q_OBJECT
public:
    explicit VexaSearch(QWidget* parent = nullptr);

    void Clear();
    QString GetText() const;
    void FocusInput();
    // n <= 0 keeps the current limit.
    void SetMaxLength(int n);
    void Retranslate();

    BarCodeLineEdit* Field() const { return m_txtSearch; }

signals:
    // Typing, deleting or pasting; not changes made in code.
    void SearchEdited(const QString& text);

private:
    QLabel* m_lblIcon = nullptr;
    BarCodeLineEdit* m_txtSearch = nullptr;
};
