#pragma once

#include "screens/browser/meshdownloader/FileDownloaderBase.h"

#include <memory>

class QWidget;

// Saves models the cloud exported: asks for a ZIP file and downloads into it.
class MeshDownloader : public FileDownloaderBase
{
    Q_OBJECT
public:
    MeshDownloader();
    ~MeshDownloader() override;

    // Proposes the name's complete base name with "." turned into "_" plus
    // ".zip" in the "LastModelsDir" folder (else the documents root), asks
    // where to save, downloads there; false when cancelled or failed.
    bool Start(QWidget* parent, const QString& url, const QString& name) override;
    // Destroys the object once control is back in the event loop.
    void Destroy();

signals:
    // After a successful download, before the plate is hidden.
    void DownloadingFinished(QString path);

protected:
    // A failure is shown in a message box.
    bool DoDownload(const QString& url, const QString& path) override;
    QString GetFileSuffix() const override;
    std::unique_ptr<IFileFilter> MakeDialogFilter() const override;
};
