// The booth mode's reactions to the coordinator's status and to the fusion's
// events, and the developer copies of the meshes.
#include "screens/multifusion/booth/BoothMode.h"

#include "Sources/Mesh/BlackFaces/BlackFacesInpainter.h"
#include "Sources/Mesh/NetworkFusion/OrbFusionNetwork.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/Threads/TimestampName.h"
#include "Sources/Utils/Translator/TranslationContexts.h"

#include <QDir>

namespace multifusion {

// The status is stored before the signal goes out, so a directly connected slot that calls
// GetStatus already reads the new value. Statuses without a case below are still stored and passed
// on.
void BoothMode::OnStatusChanged(int status)
{
    m_status = status;
    emit SignalUpdateOrbFusionNetworkStatus(status);
    switch (status) {
    case OrbFusionNetwork::kIdle:
    case OrbFusionNetwork::kCalibrationFinished:
        StartLiveViewOnAllDevices();
        break;
    case OrbFusionNetwork::kRecordingAboutToStart:
        StopLiveViewOnAllDevices();
        break;
    case OrbFusionNetwork::kAllDevicesRecording:
        // An abort while the stations record reports "recording stopped"
        // before idle.
        if (m_network)
            m_network->SetAbortNotice(true);
        break;
    // Takes back the notice that was armed when the stations began recording.
    case OrbFusionNetwork::kAborting:
        if (m_network)
            m_network->SetAbortNotice(false);
        break;
    default:
        break;
    }
}

// Both failures reach the screen as the same signal, so a receiver cannot tell a failed mesh from
// failed texturing. The developer copy is written before SignalMeshCreated, so a receiver cannot
// change the mesh in response before it is saved.
void BoothMode::OnFusionEvent(int code)
{
    switch (code) {
    case MeshFailed:
    case TexturingFailed:
        emit SignalProcessError();
        break;
    case MeshCreated:
        SaveScanMesh(QStringLiteral("meshScan_"), false);
        emit SignalMeshCreated();
        break;
    case TexturingDone:
        OnTexturingDone();
        break;
    default:
        break;
    }
}

// The black faces are filled before the bounding box is updated and the mesh replaced, so both of
// those steps follow the repair. SignalThreadWorkDone comes last and is emitted even when there is
// no fusion, so a waiting screen still hears the end.
void BoothMode::OnTexturingDone()
{
    std::shared_ptr<OrbFusion> fusion = GetFusion();
    if (fusion) {
        BlackFacesInpainter::FillBlackFaces(fusion.get());
        if (m_preset && m_preset->ShowMeasurements)
            fusion->GetMeshOps().UpdateBoundingBox();
        fusion->ReplaceMesh(0.0f);
        if (Settings::General().EnablePrintabilityMessage && !fusion->IsPrintable()) {
            // Being static, this word is translated once, at first use; the message after it is
            // translated on each call.
            static const QString error = TranslatorError::Tr(QStringLiteral("ERROR"));
            LogHub::Log(error + QStringLiteral(": ") + TranslatorError::Tr(QStringLiteral("#NotPrintableModel")),
                        true);
        }
    }
    if (m_preset && m_preset->TextureMesh != 0)
        SaveScanMesh(QStringLiteral("meshScanTex_"), true);
    emit SignalThreadWorkDone();
}

// The stamp counts whole seconds, so two calls with the same prefix within one second give the
// same path.
QString BoothMode::ScanMeshPath(const QString& prefix)
{
    return QDir(DataPaths::Scans()).filePath(prefix + TimestampName(QStringLiteral("_")) + QStringLiteral(".obj"));
}

// Outside developer mode, or without a fusion, nothing is written and no folder is created.
void BoothMode::SaveScanMesh(const QString& prefix, bool withTexture)
{
    if (!Settings::General().DeveloperMode)
        return;
    std::shared_ptr<OrbFusion> fusion = GetFusion();
    if (!fusion)
        return;
    // A developer copy: a failed write changes nothing of the run.
    QDir().mkpath(DataPaths::Scans());
    (void)fusion->SaveMesh(ScanMeshPath(prefix), withTexture);
}

} // namespace multifusion
