#pragma once

#include "screens/showmesh/behavior/BehaviorShowMeshDataProcessingImpl.h"
#include "Sources/Mesh/RemeshingObserver/FuhrmannObserver.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

class OrbMesh;
class OrbTexturedMesh;

namespace orbsession {
class OrbImportedModelSession;
}

// The data-processing part of the mesh result screen for an imported model.
// The session holds the mesh as imported, never changed here, and the
// working mesh the screen shows, exports and uploads. Besides restoring,
// mirroring and turning the working mesh it remeshes it from the imported
// mesh to a vertex budget, as a chain of worker tasks:
//   manager (clean-up, prepare) -> [non-manifold repair] -> run -> outcome.
// The worker writes the working mesh only while the screen is in its
// processing state; everything else, every box and every callback, runs on
// the GUI thread.
class BehaviorImportDataProcessing : public BehaviorShowMeshDataProcessingImpl
{
    Q_OBJECT
public:
    using Manager = fuhrmann_remeshing_property::FuhrmannManager;
    using Outcome = fuhrmann_remeshing_property::FuhrmannRemeshingErrorType;

    BehaviorImportDataProcessing();
    // Waits for a running remeshing (it is not cancelled).
    ~BehaviorImportDataProcessing() override;

    int GetResultKind() override { return 3; }
    bool SetSession(std::shared_ptr<ICurrentSession> session) override;
    void OnNewResult() override;
    void OnLoadedResult() override;
    // A reopened session's mesh view camera comes back once it is shown.
    void AfterOpen() override;
    bool SaveSession(IVexaSessionFile* file) override;
    void CloseSession() override {}
    bool PrepareFor3DPrint() override { return false; }
    void RefreshSettingsSnapshot() override {}
    void RequestOptions() override;
    void ApplyOptions(std::shared_ptr<ExportOptions> options) override;
    bool HasTexture() override;
    QByteArray GetGeometryHash() override;
    void Flip(int axis) override;
    void SetVertical(int axis) override;
    void Restore() override;

    int GetSessionFileKind() override { return 5; }
    int GetUploadKind() override { return 4; }
    QString GetSessionPath() override;
    QString GetSessionSku() override;
    std::unique_ptr<BinaryBuffer> CreateBinaryBuffer(const QString& name, uint64_t textureSize, bool fitInTextureSize,
                                                     int quality) override;
    int GetTextureQuality() override;
    std::unique_ptr<IVexaSessionFile> CreateSessionFile() override;

    // The working mesh becomes a cleaned copy of the imported mesh with its
    // textures, and the session's vertex budget follows it.
    void RestoreMesh();
    // Sets the session's vertex budget from the working mesh's positions.
    void ApplyBudgetRule();
    // Normals, topology, and no component of fewer faces than a hundredth
    // of the faces: what a remeshed result goes through.
    static void TidyRemeshedMesh(OrbMesh& mesh);

    std::shared_ptr<orbsession::OrbImportedModelSession> GetSession() const { return m_session; }
    fuhrmann_remeshing_property::FuhrmannObserver* GetObserver() const { return m_observer.get(); }
    // Installed on every new observer before its run (tests shorten its
    // intervals or record its overlay).
    using ObserverSetup = std::function<void(fuhrmann_remeshing_property::FuhrmannObserver&)>;
    void SetObserverSetup(ObserverSetup setup) { m_observerSetup = std::move(setup); }

    static constexpr uint64_t kMinVertexBudget = 1000;
    static constexpr uint64_t kMaxVertexBudget = 150000;
    static constexpr uint64_t kVertexBudgetStep = 1000;

public slots:
    // Cancels the running remeshing; connected to the owner's cancel only
    // while one is under way.
    void CancelRemeshing();

private:
    std::shared_ptr<ExportOptions> CreateOptions();
    void OnOptionsReady(std::shared_ptr<ExportOptions> options);
    std::unique_ptr<Manager> CreateRemeshingManager();
    void OnManagerPrepared(std::unique_ptr<Manager> manager, int vertexBudget);
    std::unique_ptr<Manager> RepairNonManifold(std::unique_ptr<Manager>& manager);
    void StartRemeshing(std::unique_ptr<Manager> manager, int vertexBudget);
    Outcome RunRemeshing(std::unique_ptr<Manager>& manager, int vertexBudget);
    void OnRemeshingFinished(Outcome outcome);

    void EndCancelConnection();
    void ReportProgress(const char* text, float fraction);
    // Destroys the manager where a cancel can't reach it half-gone.
    void ReleaseManager(std::unique_ptr<Manager>& manager);
    std::shared_ptr<OrbTexturedMesh> WorkingMesh() const;
    std::shared_ptr<OrbTexturedMesh> ImportedMesh() const;
    void InstallAdapter();

    std::shared_ptr<orbsession::OrbImportedModelSession> m_session;
    std::unique_ptr<fuhrmann_remeshing_property::FuhrmannObserver> m_observer;
    std::function<void(const char* text, float fraction)> m_progressReport;
    std::mutex m_progressMutex;
    // Held around attaching the observer to a manager, destroying that
    // manager and cancelling through the observer: the GUI thread's cancel
    // never meets a manager the worker is making or destroying.
    std::mutex m_managerMutex;
    // A cancel that came before the engine could see it; checked before the
    // input is loaded and before the run.
    std::atomic<bool> m_cancelRequested{false};
    ObserverSetup m_observerSetup;
    // The working mesh the adapter of the base reads.
    std::shared_ptr<OrbTexturedMesh> m_adaptedMesh;
};
