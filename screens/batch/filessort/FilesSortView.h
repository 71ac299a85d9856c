#pragma once

#include "GUI/ui/importphotos/ImportPhotosSortListForm.h"
#include "screens/batch/filessort/FileLists.h"
#include "screens/batch/filessort/FilesSortParams.h"
#include "screens/batch/filessort/IFilesSortViewDelegate.h"
#include "widgets/dialogs/IVexaDialogWidget.h"

#include <memory>

class QEvent;

// The dialog in which the operator checks and corrects the order of the
// files of an import: Up and Down move the selected rows, Add files and
// Remove files change the list, Continue and Cancel end it. Buttons go to a
// weakly held delegate; without a live one each does its built-in default
// (Continue accepts, Cancel rejects, Add files asks for files itself).
// Changes of the list, title and boxes are asked for through the Signal...
// signals, so any thread may ask; on the GUI thread they act at once.
class FilesSortView : public IVexaDialogWidget
{
    Q_OBJECT
public:
    // The dialog's answers go under the list's buttons when the screen is
    // too narrow for one row, and the dialog is no wider than the screen.
    void FitToScreen() override;

    explicit FilesSortView(QWidget* parent);
    ~FilesSortView() override;

    void SetDelegate(std::weak_ptr<IFilesSortViewDelegate> delegate);
    void SetParams(const FilesSortParams& params);
    FilesSortParams GetParams() const { return m_params; }
    void SetCheckUniqueNames(bool check) { m_checkUniqueNames = check; }
    bool CheckUniqueNames() const { return m_checkUniqueNames; }

    // GUI thread only.
    FileList GetFiles() const;
    // In the order the selection reports them.
    FileList GetSelectedFiles() const;
    int GetFilesCount() const;
    // What a language change does.
    void Retranslate();

    const ImportPhotosSortListForm& Form() const { return m_form; }

    // The modal open-files dialog: existing files, any number. The chosen
    // paths in the dialog's order, or an empty list.
    static FileList ChooseFiles(const FilesSortParams& params);

    void accept() override;
    void reject() override;
    void ApplyStyle() override;

signals:
    // Spelled out for the meta-object system, which queues by type name.
    void SignalSetFiles(std::list<QString> files);
    void SignalAddFiles(std::list<QString> files);
    void SignalClear();
    void SignalMoveSelectedFiles(bool upDirection);
    void SignalRemoveSelectedFiles();
    void SignalSetTitle(QString title);
    // The box shows the "#" key and waits; the emitting thread does not.
    void SignalShowMessageBox(QString text);
    // Yes calls the delegate's OnConfirmed.
    void SignalShowMessageBoxYesNo(QString text);

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void SetFilesImpl(std::list<QString> files);
    void AddFilesImpl(std::list<QString> files);
    void ClearImpl();
    void MoveSelectedFilesImpl(bool upDirection);
    void RemoveSelectedFilesImpl();
    void SetTitleImpl(QString title);
    void ShowMessageBoxImpl(QString text);
    void ShowMessageBoxYesNoImpl(QString text);

private:
    void OnClickContinue();
    void OnClickCancel();
    void OnClickUp();
    void OnClickDown();
    void OnClickAddFiles();
    void OnClickRemoveFiles();
    void AddFilesFromDialog();
    void UpdateFilesCount();

    ImportPhotosSortListForm m_form;
    std::weak_ptr<IFilesSortViewDelegate> m_delegate;
    FilesSortParams m_params;
    bool m_checkUniqueNames = true;
};
