#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class CloudManager;
class IBehaviorShowMeshDataProcessing;

// Knows the data-processing part of the mesh result opened last and makes
// the file of the model on screen that sharing sends: an imported model
// exported through the cloud into a ZIP archive, or a scan rebuilt with a
// pedestal and saved as a mesh file. GUI thread only.
// The result is not owned; it is forgotten when it goes, so sharing after
// the screen closed finds none rather than a freed object.
class ShowMeshAndShareInteraction : public QObject
{
    Q_OBJECT
public:
    // The one object, made on first use and kept until the process ends.
    static ShowMeshAndShareInteraction& Instance();

    // The last opened result wins.
    void SetCurrentResult(IBehaviorShowMeshDataProcessing* processing);
    // Forgets the result only when it is the current one.
    void ForgetResult(const IBehaviorShowMeshDataProcessing* processing);
    // Null when none is open.
    IBehaviorShowMeshDataProcessing* GetCurrentResult() const;
    // Whether the current result is an imported model (result kind 3).
    bool IsImportedModel() const;

    // Uploads the current result's default buffer, has the cloud export it
    // and downloads the export into path (removed first). True only when
    // that download succeeded.
    bool ExportForSharing(const QString& path);
    // Rebuilds the current scan with pedestal and watermark, waits for the
    // rebuild and saves the mesh to path; the session's watermark flag gets
    // its value back. False for a result that is not a scan, a failed or
    // timed-out rebuild, or a failed save.
    bool SaveScanWithPedestal(const QString& path);

    CloudManager* GetCloudManager() const { return m_cloudManager.get(); }
    // The longest wait for a rebuild.
    static constexpr int kRebuildTimeoutMs = 10 * 60 * 1000;

public slots:
    void onExportFinished(QString id, QString url);
    void onExportError(QString text);

private:
    ShowMeshAndShareInteraction();
    ~ShowMeshAndShareInteraction() override;

    QPointer<IBehaviorShowMeshDataProcessing> m_current;
    std::unique_ptr<CloudManager> m_cloudManager;
    QString m_targetPath;
    bool m_downloaded = false;
};
