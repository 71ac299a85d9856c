#pragma once

#include "screens/showmesh/scanprocessing/BehaviorScanDataProcessing.h"

// A turntable scan: besides the numbers it opens the turntable cut screen,
// first rebuilding the mesh when the fusion has none.
class BehaviorTurntableScanDataProcessing : public BehaviorScanDataProcessing
{
    Q_OBJECT
public:
    BehaviorTurntableScanDataProcessing() = default;

    int GetResultKind() override { return 0; }
    int GetSessionFileKind() override { return 1; }
    bool SetSession(std::shared_ptr<ICurrentSession> session) override;
    // A cut height changed on the cut screen makes the session unsaved.
    void OnReshow() override;

    // The view-mode id of the turntable cut screen.
    static constexpr int kTurntableCutMode = 38;

signals:
    void SignalSwitchMode(int viewType);

public slots:
    void TurntableCutSlot();
    void OpenTurntableCutMode();

private:
    // True when there is a mesh to cut; otherwise asks whether to rebuild
    // it, and when so the cut screen opens after the rebuild.
    bool EnsureMesh();
    void EndRebuildWait();

    QMetaObject::Connection m_rebuildDone;
    QMetaObject::Connection m_rebuildFailed;
};
