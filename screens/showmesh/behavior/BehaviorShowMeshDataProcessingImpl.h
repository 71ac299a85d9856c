#pragma once

#include "screens/showmesh/behavior/IBehaviorShowMeshDataProcessing.h"
#include "screens/showmesh/behavior/ShowMeshBinaryBuffer.h"
#include "Sources/Utils/Tasks/TaskRunner/TaskRunner.h"

#include <QStringList>

#include <cstdint>
#include <memory>

class BehaviorShowMeshImpl;

// What every data-processing kind shares: automatic saving once per opening,
// the packed buffer and the cloud export, the cloud upload and the VIVE
// export.
class BehaviorShowMeshDataProcessingImpl : public IBehaviorShowMeshDataProcessing
{
    Q_OBJECT
public:
    BehaviorShowMeshDataProcessingImpl();
    ~BehaviorShowMeshDataProcessingImpl() override;

    // The title of a model that has no name of its own yet (a result never
    // saved): its package and its cloud copy are named after it.
    static constexpr const char* kUntitledModel = "My 3D model";

    void SetOwner(IBehaviorShowMesh* owner) override;
    void OnNewResult() override;
    void OnLoadedResult() override;
    void Prepare() override;
    float GetModelRotation() override { return 0.0f; }
    bool IsObjectModel() override { return true; }
    bool IsFullBody() override { return false; }
    bool ShowsBanner() override { return false; }
    float GetViewStartPitch() override { return 0.0f; }
    float GetViewStartYaw() override { return 0.0f; }
    int GetTextureScaleFactor() override { return 0; }
    bool IsTextureTuneEnabled() override { return false; }
    TexturedMesh* GetTexturedMesh() override { return m_texturedMesh.get(); }
    bool AsksScanAgain() override { return false; }
    void AfterOpen() override;
    void ExportToVive() override;
    void OnReshow() override {}
    void ExportWithOptions(std::shared_ptr<ExportOptions> options) override;
    void UploadModel(const QString& name) override;
    std::unique_ptr<BinaryBuffer> CreateDefaultBinaryBuffer() override;
    void Flip(int) override {}
    void SetVertical(int) override {}
    void Restore() override {}

    virtual int GetSessionFileKind() = 0;
    virtual int GetUploadKind() = 0;
    virtual QString GetSessionPath() = 0;
    virtual QString GetSessionSku() = 0;
    // Null on failure or when the quality is above 100.
    virtual std::unique_ptr<BinaryBuffer> CreateBinaryBuffer(const QString& name, uint64_t textureSize,
                                                             bool fitInTextureSize, int quality) = 0;
    // JPEG quality 0..100; -1 when the operator cancelled the choice.
    virtual int GetTextureQuality() = 0;
    virtual std::unique_ptr<IVexaSessionFile> CreateSessionFile() = 0;

    // Writes the whole data to the path through a temporary file beside it;
    // false (and the path untouched) when anything fails.
    // Waits for the running buffer task. The task calls the kind's own
    // CreateBinaryBuffer, so it must end before the kind's part of the
    // object goes: the owner waits before it lets the part go, and a kind
    // destroyed otherwise waits in its own destructor.
    void WaitForTask();

    // The file names a VIVE export listed in its folder, one a line; only
    // plain single names count, whatever else the bytes hold.
    static QStringList ReadViveManifest(const QByteArray& bytes);

    static bool WriteBufferToFile(const QByteArray& data, const QString& path);
    // The render camera state sent with uploads; none unless installed.
    using CameraStateSource = std::function<QList<double>()>;
    static void SetCameraStateSource(CameraStateSource source);

signals:
    void SignalAfterOpenMesh();

public slots:
    void AutoSave();

protected:
    BehaviorShowMeshImpl* Owner() const { return m_owner; }
    // The part's one worker: the buffer task here, the kinds' own tasks.
    vexathread::TaskRunner* Runner() const { return m_taskRunner.get(); }
    void SetTexturedMesh(std::shared_ptr<TexturedMesh> mesh) { m_texturedMesh = std::move(mesh); }

private:
    std::shared_ptr<BinaryBuffer> BuildBinaryBuffer(QString name, uint64_t textureSize, bool fitInTextureSize,
                                                    int quality);
    void OnBinaryBufferReady(std::shared_ptr<BinaryBuffer> buffer, const QString& name);
    // Writes the buffer into a fresh folder beside the VIVE folder and only
    // then replaces what the previous export wrote.
    bool WriteViveExport(const BinaryBuffer& buffer);

    BehaviorShowMeshImpl* m_owner = nullptr;
    std::shared_ptr<TexturedMesh> m_texturedMesh;
    std::unique_ptr<vexathread::TaskRunner> m_taskRunner;
};
