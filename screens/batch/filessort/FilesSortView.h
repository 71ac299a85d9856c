#pragma once

#include "Sources/Utils/FileDialogs/QtFilterSyntax.h"

#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;

// The list in which the operator checks the order of the files chosen for
// an import before going on. Continue reports SignalContinue; Cancel only
// hides the list.
class FilesSortView : public QDialog
{
    Q_OBJECT
public:
    explicit FilesSortView(QWidget* parent);
    ~FilesSortView() override;

    void SetFiles(const QStringList& files);
    QStringList Files() const;

    QListWidget* FileList() const { return m_list; }
    QPushButton* ContinueButton() const { return m_continue; }
    QPushButton* CancelButton() const { return m_cancel; }

    // The modal open-files dialog of the imports: any number of existing
    // files, no start folder; the chosen paths or an empty list.
    static QStringList ChooseFiles(QWidget* parent, const QString& title, const FileDialogs::FileTypeList& types);
    // Paths in natural order: numbers inside names compare by value
    // (photo2 before photo10).
    static QStringList NaturalOrder(QStringList files);

signals:
    void SignalContinue();

private:
    QListWidget* m_list;
    QPushButton* m_continue;
    QPushButton* m_cancel;
};
