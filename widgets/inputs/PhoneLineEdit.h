#pragma once

#include <QLineEdit>

// A line edit for an international phone number: a leading "+", then
// digits, blanks, hyphens and parentheses while editing; the separators are
// dropped when editing finishes. At most 20 characters. GUI thread only.
class PhoneLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit PhoneLineEdit(QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void OnCursorPositionChanged(int oldPosition, int newPosition);
    void OnTextEdited(const QString& text);
    void OnEditingFinished();
};
