#pragma once

#include "formats/exportoptions/ExportOptions.h"

#include <QByteArray>
#include <QMetaType>
#include <QObject>
#include <QString>

#include <memory>

class IBehaviorShowMesh;
// The sessions of the session formats: the kinds take their own from it.
namespace orbsession {
class ICurrentSession;
}
using orbsession::ICurrentSession;
class IVexaSessionFile;
class TexturedMesh;
struct BinaryBuffer;

Q_DECLARE_METATYPE(std::shared_ptr<ExportOptions>)

// What the mesh result screen does with the result data itself: its session,
// saving, the packed buffer and the cloud, upload and VIVE exports.
class IBehaviorShowMeshDataProcessing : public QObject
{
    Q_OBJECT
signals:
    void FinishedUploadingBinarySignal();
    void FinishedApplyingOptionsSignal();
    void StartedMeshProcessingSignal();
    void StartedMeshProcessingWithCancelSignal();
    void FinishedMeshProcessingSignal();
    void OptionsAreReadySignal(std::shared_ptr<ExportOptions> options);

public:
    virtual void SetOwner(IBehaviorShowMesh* owner) = 0;
    // 0 turntable scan, 1 free scan, 2 multi-device scan, 3 imported model.
    virtual int GetResultKind() = 0;
    virtual bool SetSession(std::shared_ptr<ICurrentSession> session) = 0;
    virtual void OnNewResult() = 0;
    virtual void OnLoadedResult() = 0;
    virtual void Prepare() = 0;
    virtual float GetModelRotation() = 0;
    virtual bool IsObjectModel() = 0;
    virtual bool IsFullBody() = 0;
    virtual bool ShowsBanner() = 0;
    virtual float GetViewStartPitch() = 0;
    virtual float GetViewStartYaw() = 0;
    virtual int GetTextureScaleFactor() = 0;
    virtual bool IsTextureTuneEnabled() = 0;
    virtual TexturedMesh* GetTexturedMesh() = 0;
    virtual bool AsksScanAgain() = 0;
    virtual void AfterOpen() = 0;
    virtual bool SaveSession(IVexaSessionFile* file) = 0;
    virtual void CloseSession() = 0;
    virtual bool PrepareFor3DPrint() = 0;
    virtual void ExportToVive() = 0;
    virtual void RefreshSettingsSnapshot() = 0;
    virtual void OnReshow() = 0;
    virtual void RequestOptions() = 0;
    virtual void ApplyOptions(std::shared_ptr<ExportOptions> options) = 0;
    virtual void ExportWithOptions(std::shared_ptr<ExportOptions> options) = 0;
    // Returns at once; the end is FinishedUploadingBinarySignal.
    virtual void UploadModel(const QString& name) = 0;
    virtual std::unique_ptr<BinaryBuffer> CreateDefaultBinaryBuffer() = 0;
    virtual bool HasTexture() = 0;
    virtual QByteArray GetGeometryHash() = 0;
    virtual void Flip(int axis) = 0;
    virtual void SetVertical(int axis) = 0;
    virtual void Restore() = 0;
};
