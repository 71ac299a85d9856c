#pragma once

#include <QDialog>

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

    QLineEdit* VxmFolderEdit() const { return m_vxmFolder; }
    QLineEdit* CacheFolderEdit() const { return m_cacheFolder; }

public slots:
    void accept() override;

private:
    void Browse(QLineEdit* edit);

    std::shared_ptr<TemporaryStorage> m_storage;
    bool m_startUp;
    QLineEdit* m_vxmFolder = nullptr;
    QLineEdit* m_cacheFolder = nullptr;
};
