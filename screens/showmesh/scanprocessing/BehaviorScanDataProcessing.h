#pragma once

#include "screens/showmesh/behavior/BehaviorShowMeshDataProcessingImpl.h"
#include "screens/showmesh/shareinteraction/ScanShareTarget.h"
#include "Sources/Mesh/Fusion/OrbFusionStatus.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

class ExportOptions;
class OrbFusion;
class Preset;
class RecScene;
class ScanSettings;
struct TextureTune;

namespace orbsession {
class OrbScanSession;
}

// The data-processing part of every result that comes from depth fusion: it
// turns fusion events into screen updates, re-creates and re-textures the
// mesh when new options are applied, falls back to the last accepted
// settings when a re-creation fails, packs the fused result for the cloud
// and writes the VRML file of a 3D-print order. The kinds (free, turntable,
// multi-device and raw multi-device scans) supply the numbers they report.
// Always owned by a shared pointer: the fusion listener holds a weak one, so
// a late fusion event never reaches a destroyed behaviour.
class BehaviorScanDataProcessing : public BehaviorShowMeshDataProcessingImpl,
                                   public IScanShareTarget,
                                   public std::enable_shared_from_this<BehaviorScanDataProcessing>
{
    Q_OBJECT
public:
    class OrbFusionListener;

    BehaviorScanDataProcessing();
    ~BehaviorScanDataProcessing() override;

    bool SetSession(std::shared_ptr<ICurrentSession> session) override;
    void OnNewResult() override;
    void OnLoadedResult() override;
    void Prepare() override;
    float GetModelRotation() override;
    bool IsObjectModel() override;
    bool IsFullBody() override;
    bool ShowsBanner() override;
    float GetViewStartPitch() override;
    float GetViewStartYaw() override;
    int GetTextureScaleFactor() override;
    bool IsTextureTuneEnabled() override;
    void AfterOpen() override;
    bool SaveSession(IVexaSessionFile* file) override;
    void CloseSession() override;
    bool PrepareFor3DPrint() override;
    void RefreshSettingsSnapshot() override;
    void RequestOptions() override;
    void ApplyOptions(std::shared_ptr<ExportOptions> options) override;
    void ExportWithOptions(std::shared_ptr<ExportOptions> options) override;
    bool HasTexture() override { return true; }
    QByteArray GetGeometryHash() override;

    QString GetSessionPath() override;
    QString GetSessionSku() override;
    std::unique_ptr<BinaryBuffer> CreateBinaryBuffer(const QString& name, uint64_t textureSize, bool fitInTextureSize,
                                                     int quality) override;
    int GetTextureQuality() override { return 70; }
    std::unique_ptr<IVexaSessionFile> CreateSessionFile() override;
    // 3 for a Canon colour device as the second device, else 0.
    int GetUploadKind() override;
    virtual void ConnectFusionStatus();

    // The device kind number of a device kind name ("Sensor" 1 ... "NetIntel"
    // 10), 0 for any other name; exact comparison.
    static int DeviceKindNumber(const QString& name);
    // Options shown to the operator from scan settings, and back. The budget
    // limits and step only travel to the options; retexture only back, and
    // not through ApplyOptionsToSettings.
    static std::shared_ptr<ExportOptions> MakeOptions(const ScanSettings& settings);
    static void ApplyOptionsToSettings(const ExportOptions& options, ScanSettings& settings);
    // The fusion's own preset takes every value of the given one.
    void ApplyPresetToFusion(const Preset& preset);

    // The developer console's shot export and import (ask for a folder).
    void ExportShots();
    void ImportShots();
    // What sharing a scan does: the mesh rebuilt with pedestal and watermark,
    // then saved as a textured mesh file.
    void RebuildWithPedestalAndWatermark() override;
    bool SaveMeshFile(const QString& path) override;
    bool GetSessionWatermark(bool& on) const override;
    void SetSessionWatermark(bool on) override;
    void WhenRebuilt(std::function<void(bool succeeded)> done) override;
    void CancelRebuildWait() override;

    std::shared_ptr<orbsession::OrbScanSession> GetSession() const { return m_session; }
    std::shared_ptr<OrbFusion> GetFusion() const { return m_fusion; }
    // The session's scan settings; null without a session.
    ScanSettings* GetSessionSettings() const;
    // Null before Prepare and after CloseSession.
    const ScanSettings* GetSettingsSnapshot() const { return m_settingsSnapshot.get(); }
    bool IsRebuildPending() const { return m_rebuildPending; }

    // The camera pose a session stores: target (3), distance, yaw, pitch.
    using CameraPoseReader = std::function<QList<double>()>;
    using CameraPoseWriter = std::function<void(const QList<double>&)>;
    // The render system's mesh mode unless replaced.
    static void SetCameraPoseAccess(CameraPoseReader reader, CameraPoseWriter writer);
    // The folder question of the shot export and import (caption) -> folder
    // or empty; the folder dialog unless replaced.
    using FolderChooser = std::function<QString(const QString& caption)>;
    static void SetFolderChooser(FolderChooser chooser);

signals:
    void OnSignalUpdateFusionStatus(OrbFusionStatus status);
    // A mesh re-creation cycle ended with a usable mesh (textured when the
    // preset asks for texturing).
    void RebuildMeshDone();
    // A mesh re-creation cycle ended without one (mesh or texturing failed):
    // waiters for RebuildMeshDone stop waiting.
    void RebuildMeshFailed();

public slots:
    void OnUpdateOrbFusionStatus(OrbFusionStatus status);

protected:
    // Steps 2 to 5 of applying options: measurements hidden, unsaved, the
    // preset to the fusion, re-texture or re-create.
    void StartRebuild(bool retexture);
    void TakeSettingsSnapshot();
    void RestoreCamera();
    // Current render camera pose; empty when none can be read.
    static QList<double> ReadCameraPose();

private:
    void MeshCreated(bool success);
    void ReadTextureTuneFromPanel();
    void ContinueExport();
    void EndExportWait();
    void RemoveListener();
    // Ends a rebuild cycle for whoever waits on it.
    void FinishRebuild(bool succeeded);

    std::shared_ptr<orbsession::OrbScanSession> m_session;
    std::unique_ptr<ScanSettings> m_settingsSnapshot;
    std::shared_ptr<OrbFusion> m_fusion;
    std::weak_ptr<RecScene> m_link;
    std::unique_ptr<OrbFusionListener> m_fusionListener;
    bool m_rebuildPending = false;
    bool m_exportWaiting = false;
    std::shared_ptr<TextureTune> m_textureTune;
    std::function<void(bool)> m_whenRebuilt;
    QMetaObject::Connection m_exportDone;
    QMetaObject::Connection m_exportFailed;
};
