#pragma once

#include "screens/browser/meshdownloader/FileDownloaderBase.h"

#include <QObject>

#include <functional>

class QWidget;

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

    // The save question (parent, proposed path) -> the chosen path or
    // empty; the file dialog unless replaced.
    using PathChooser = std::function<QString(QWidget* parent, const QString& proposedPath)>;
    static void SetPathChooser(PathChooser chooser);

signals:
    void DownloadingFinished(QString path);
};
