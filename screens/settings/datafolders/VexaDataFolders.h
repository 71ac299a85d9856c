#pragma once

#include "GUI/ui/datafolders/DataFoldersForm.h"
#include "widgets/dialogs/IVexaDialogWidget.h"

#include <functional>
#include <memory>

class TemporaryStorage;

// The data-folders dialog: the operator chooses the VXM folder ("VXMDir")
// and the cache folder ("ImgProcCacheDir"). Ok stores each folder that
// passes the usability test at once, and accepts only when both did; a
// moved cache folder also gets a fresh temporary folder when the dialog was
// given the temporary storage. Besides the dialog it owns the start-up check
// of both folders and the ask-folder loops that sessions and batch
// processing run before they write.
class VexaDataFolders : public IVexaDialogWidget
{
    Q_OBJECT
public:
    // asWindow: a plain top-level window (start-up has no main window to
    // stay above).
    VexaDataFolders(QWidget* parent, std::shared_ptr<TemporaryStorage> storage, bool asWindow);
    ~VexaDataFolders() override;

    // An existing, readable and writable directory in which a file can
    // really be written. The probe lives in a folder of its own, uniquely
    // named, and only that folder is removed again.
    static bool IsFolderUsable(const QString& folder);
    // The VXM folder, then the cache folder; the first that fails shows
    // "#CantAccessPath" with its path and ends the check.
    static bool CheckFolders();

    // Each makes sure its folder exists. While it cannot be made they show
    // "#CantAccessPath" with the folder and this dialog; false when the
    // operator cancels, another try after the dialog was accepted. Any
    // thread: the boxes run on the GUI thread.
    static bool AskFolder(QWidget* parent);
    static bool AskView3DFolder(QWidget* parent);
    static bool AskFullBodyFolder(QWidget* parent);
    static bool AskHeadScansFolder(QWidget* parent);
    static bool AskScansFolder(QWidget* parent);
    static bool AskImportedModelsFolder(QWidget* parent);
    static bool AskTurntableScansFolder(QWidget* parent);
    static bool AskCacheFolder(QWidget* parent);
    // "#CantAccessPath" with the folder, on the GUI thread; any thread.
    static void ShowCantAccessPath(const QString& folder);

    const DataFoldersForm& Form() const { return m_ui; }

    // The dialog keeps its form's title; the fields are filled instead.
    void SetDefaultTitle() override;
    void ApplyStyle() override;
    void FitToScreen() override;

public slots:
    void OnBrowseVXMFolderClicked();
    void OnBrowseCacheFolderClicked();
    void OnResetVXMClicked();
    void OnResetCacheClicked();
    void SetPaths();

private:
    static bool AskUntilExists(QWidget* parent, const std::function<QString()>& folder);
    static void ShowPathMessage(const char* key, const QString& path);
    void FillFolders();
    void ConnectSignals();
    void Browse(QLineEdit* field, const char* caption);
    bool ApplyVXMFolder();
    bool ApplyCacheFolder();

    DataFoldersForm m_ui;
    std::shared_ptr<TemporaryStorage> m_storage;
};
