#pragma once

#include "screens/browser/meshdownloader/FileDownloaderBase.h"

#include <QObject>

#include <functional>

class OrbFusion;
class QWidget;
class ScanSettings;

// Saves models the cloud exported: asks for a ZIP file and downloads into it.
class MeshDownloader : public QObject, public FileDownloaderBase
{
    Q_OBJECT
public:
    MeshDownloader();
    ~MeshDownloader() override;

    // Proposes the name's complete base name with "." turned into "_" plus
    // ".zip" in the "LastModelsDir" folder (else the documents root), asks
    // where to save, downloads there; false when cancelled or failed.
    bool SaveAs(QWidget* parent, const QUrl& url, const QString& name);
    // Clears the download state and destroys the object.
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

    // The save question (parent, proposed path) -> the chosen path or
    // empty; the file dialog unless replaced.
    using PathChooser = std::function<QString(QWidget* parent, const QString& proposedPath)>;
    static void SetPathChooser(PathChooser chooser);

signals:
    void DownloadingFinished(QString path);
};
