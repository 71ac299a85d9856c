#pragma once

#include "screens/browser/meshdownloader/FileDownloaderBase.h"

#include <memory>

class OrbFusion;
class QWidget;
class ScanSettings;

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

    // A fusion's mesh was created. In developer mode only: saves it as
    // "meshScan_<stamp>.obj" in the Scans folder and keeps a copy of the
    // base mesh (OrbFusion::GetKeptBaseMesh). False only when the save
    // failed.
    static bool DownloadModel(OrbFusion* fusion);
    // A fusion's mesh was textured: fills its black faces, rebuilds it at
    // the settings' cut height, logs an error for the user when the
    // printability check is on and the mesh fails it, and in developer
    // mode saves it as "meshScanTex_<stamp>.obj" in the Scans folder.
    // False when that save failed.
    static bool OnModelDownloaded(OrbFusion* fusion, const ScanSettings& settings);

signals:
    // After a successful download, before the plate is hidden.
    void DownloadingFinished(QString path);

protected:
    // A failure is shown in a message box.
    bool DoDownload(const QString& url, const QString& path) override;
    QString GetFileSuffix() const override;
    std::unique_ptr<IFileFilter> MakeDialogFilter() const override;
};
