#pragma once

#include <QDialog>

#include <functional>
#include <memory>

class QLineEdit;
class TemporaryStorage;

// The data-folders dialog: the user chooses the VXM folder and the cache
// folder. Accepting stores a changed folder in the user settings
// ("VXMDir", "ImgProcCacheDir"), creates both folders and, with a temporary
// storage, makes the temporary folder again after a change (at start-up
// also when nothing changed, since start-up asks because it is missing).
class VexaDataFolders : public QDialog
{
    Q_OBJECT
public:
    VexaDataFolders(QWidget* parent, std::shared_ptr<TemporaryStorage> storage, bool startUp);

    // Both folders exist (or can be made) and can be written to.
    static bool CheckFolders();
    // A folder that exists or can be made and can be written to.
    static bool IsUsableFolder(const QString& folder);

    // Each makes its session folder of the VXM folder. While that fails it
    // shows "#CantAccessPath" with the folder and this dialog; false when
    // the operator cancels, another try after the dialog was accepted. Any
    // thread: the boxes run on the GUI thread.
    static bool EnsureScansFolder(QWidget* parent);
    static bool EnsureHeadScansFolder(QWidget* parent);
    static bool EnsureFullBodyFolder(QWidget* parent);
    static bool EnsureTurntableScansFolder(QWidget* parent);
    static bool EnsureImportedModelsFolder(QWidget* parent);
    static bool EnsureView3DFolder(QWidget* parent);
    // The same loop for the VXM folder itself: true once it is accessible.
    static bool AskFolder(QWidget* parent);
    // "#CantAccessPath" with the folder, on the GUI thread; any thread.
    static void ShowCantAccessPath(const QString& folder);

    QLineEdit* VxmFolderEdit() const { return m_vxmFolder; }
    QLineEdit* CacheFolderEdit() const { return m_cacheFolder; }

public slots:
    void accept() override;

private:
    static bool EnsureFolder(QWidget* parent, const std::function<QString()>& folder);
    void Browse(QLineEdit* edit);

    std::shared_ptr<TemporaryStorage> m_storage;
    bool m_startUp;
    QLineEdit* m_vxmFolder = nullptr;
    QLineEdit* m_cacheFolder = nullptr;
};
