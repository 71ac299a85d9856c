/*
 * Takes the operator from a turntable scan to the cut screen, which needs a mesh held by the
 * fusion. With a mesh the switch is requested right away; without one the operator is asked, a
 * rebuild is started and the switch waits for RebuildMeshDone. Both ways meet in
 * OpenTurntableCutMode, which fills the shared TurntableCutData before it queues the mode change.
 */
#include "screens/showmesh/scanprocessing/BehaviorTurntableScanDataProcessing.h"

#include "formats/session/scan/ScanSession.h"
#include "screens/showmesh/behavior/BehaviorShowMeshImpl.h"
#include "formats/session/scansettings/ScanSettings.h"
#include "screens/turntablecut/cutdata/TurntableCutData.h"
#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "Sources/Utils/OperatorPrompts/MessageBoxCodes.h"
#include "widgets/messagebox/VexaMessageBoxCustomButtons.h"

bool BehaviorTurntableScanDataProcessing::SetSession(std::shared_ptr<ICurrentSession> session)
{
    const bool kept = BehaviorScanDataProcessing::SetSession(std::move(session));
    // Made whatever the base returned. The unique connection keeps a repeated SetSession from
    // delivering one mode request to the owner twice.
    if (Owner())
        connect(this, &BehaviorTurntableScanDataProcessing::SignalSwitchMode, Owner(),
                &BehaviorShowMeshImpl::SignalSwitchMode, Qt::UniqueConnection);
    return kept;
}

void BehaviorTurntableScanDataProcessing::OnReshow()
{
    // The cut screen is given the session's settings, not the snapshot, so an edit there shows as
    // a difference. Heights of 0.0504 and 0.0509 both become 50 and leave the session as it is;
    // 0.0525 becomes 52 and marks it unsaved.
    const ScanSettings* snapshot = GetSettingsSnapshot();
    const ScanSettings* settings = GetSessionSettings();
    if (!snapshot || !settings || !GetSession())
        return;
    // Compared in whole millimetres: what the cut screen's field can change.
    if (static_cast<int>(snapshot->CutHeight * 1000) != static_cast<int>(settings->CutHeight * 1000))
        GetSession()->saved = false;
}

void BehaviorTurntableScanDataProcessing::TurntableCutSlot()
{
    if (EnsureMesh())
        OpenTurntableCutMode();
}

bool BehaviorTurntableScanDataProcessing::EnsureMesh()
{
    const std::shared_ptr<OrbFusion> fusion = GetFusion();
    if (fusion && fusion->HasMesh())
        return true;
    ScanSettings* settings = GetSessionSettings();
    if (!settings || !settings->GetPreset())
        return false;
    VexaMessageBoxCustomButtons box(QString(), QStringLiteral("#RebuildModel"), QStringLiteral("Rebuild"),
                                    QStringLiteral("Cancel"), QString());
    if (ExecMessageBoxButton(&box) != MessageBoxFirstButton)
        return false;
    // OnReshow later compares against this snapshot, so a cut height edit is measured from the
    // settings this rebuild uses.
    TakeSettingsSnapshot();
    ApplyPresetToFusion(*settings->GetPreset());
    if (Owner())
        Owner()->HideMeasurements();
    // The cut screen opens once the rebuilt mesh is there; a failed rebuild
    // ends the wait, so a later rebuild does not open it unasked.
    EndRebuildWait();
    m_rebuildDone = connect(this, &BehaviorScanDataProcessing::RebuildMeshDone, this,
                            &BehaviorTurntableScanDataProcessing::OpenTurntableCutMode);
    m_rebuildFailed = connect(this, &BehaviorScanDataProcessing::RebuildMeshFailed, this,
                              &BehaviorTurntableScanDataProcessing::EndRebuildWait);
    emit OnSignalUpdateFusionStatus(FusionEvent::ProcessingDone);
    // The mesh is not there yet, so TurntableCutSlot must not open the cut screen now.
    return false;
}

void BehaviorTurntableScanDataProcessing::EndRebuildWait()
{
    // Disconnecting a connection that was never made or is already gone only returns false, so
    // this may run at any time, even from the slot being called.
    disconnect(m_rebuildDone);
    disconnect(m_rebuildFailed);
}

void BehaviorTurntableScanDataProcessing::OpenTurntableCutMode()
{
    if (Owner())
        Owner()->HideMeasurements();
    // Without this, the next RebuildMeshDone would open the cut screen again.
    EndRebuildWait();
    TurntableCutData& input = TurntableCutData::Instance();
    input.fusion = GetFusion();
    input.options = GetSessionSettings();
    // Queued: the switch destroys this screen's composition, which must not
    // happen inside the event that is running now.
    QMetaObject::invokeMethod(
        this, [this] { emit SignalSwitchMode(kTurntableCutMode); }, Qt::QueuedConnection);
}
