// The booth mode's operations and the calibration check.
#include "screens/multifusion/booth/BoothMode.h"

#include "Sources/Calibration/MultiFusion/MultiFusionCalibration.h"
#include "Sources/Mesh/FileFusion/OrbFileFusion.h"
#include "Sources/Mesh/NetworkFusion/OrbFusionNetwork.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Network/Connection.h"
#include "Sources/Utils/Network/MultiDeviceConnection.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"

#include <QFile>
#include <QFileInfo>
#include <QMetaType>

#include <cmath>

namespace multifusion {

namespace {

const std::string kAllDevices = "alldevices";
// Largest difference per matrix element that still counts as identity.
constexpr float kIdentityTolerance = 0.0001f;

void ShowBoothBox(const QString& text)
{
    VexaMessageBox box(QStringLiteral("MultiFusion"), text);
    ExecMessageBox(&box);
}

} // namespace

// The booth has to be owned by a shared pointer: AttachFusionListener uses weak_from_this and does
// nothing when that is expired.
std::shared_ptr<MFMode> CreateBoothMode()
{
    return std::make_shared<BoothMode>();
}

BoothMode::BoothMode()
{
    // Queued status signals carry the type by this name.
    qRegisterMetaType<OrbFusionNetworkStatus>("OrbFusionNetworkStatus");
}

BoothMode::~BoothMode()
{
    // The listener's deleter unregisters it from the fusion the network
    // still holds, so it goes first.
    m_fusionListener.reset();
    m_network.reset();
}

// The raw pointer is only borrowed from the network, so use it at once and do not store it. Null
// before a successful Init has created the network.
OrbFileFusion* BoothMode::FileFusion() const
{
    return m_network ? m_network->GetFileFusion().get() : nullptr;
}

// Builds a new network for each call and reports false when the preset is missing or refused as
// target. The signals and the fusion listener are attached only after the target has been
// accepted.
bool BoothMode::Init(std::shared_ptr<const Preset> preset)
{
    m_preset = preset;
    // Has to happen before m_network is replaced: the listener's deleter reaches the fusion
    // through a weak pointer to the old network, and could not unregister once that network is
    // gone.
    DetachFusionListener();
    // Without a preset there is no target to record for.
    if (!preset) {
        m_network.reset();
        return false;
    }
    m_network = std::make_shared<OrbFusionNetwork>(this);
    // The setup hook sees the network before it has a target or any connected signal.
    if (m_networkSetup)
        m_networkSetup(*m_network);
    if (!m_network->SetTarget(preset))
        return false;
    connect(m_network.get(), &OrbFusionNetwork::SignalUpdateTime, this,
            [this](int seconds) { emit SignalUpdateTimer(seconds); });
    connect(m_network.get(), &OrbFusionNetwork::SignalUpdateStatus, this, &BoothMode::OnStatusChanged);
    AttachFusionListener();
    return true;
}

// Compares all sixteen elements with the identity matrix. At column 1, row 1 the index is 5 and 1
// is expected, so 1.00005 passes and 1.0002 does not.
bool BoothMode::IsIdentityTransform(const std::array<float, 16>& transform)
{
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            const float expected = row == column ? 1.0f : 0.0f;
            if (std::fabs(transform[size_t(column * 4 + row)] - expected) > kIdentityTolerance)
                return false;
        }
    }
    return true;
}

// The direction counts: a pair stored from target to base does not match. The first matching pair
// decides, and an identity transform means the pair was never really calibrated.
bool BoothMode::HasCalibratedPair(const MultiFusionCalibration& store, const std::string& base,
                                  const std::string& target)
{
    for (const CalibrationPair& pair : store.Pairs())
        if (pair.BaseDeviceSerial == base && pair.TargetDeviceSerial == target)
            return !IsIdentityTransform(pair.Transform);
    return false;
}

// Both the low and the high camera must be calibrated against the middle one. A missing store or
// missing full-body data counts as not calibrated.
bool BoothMode::HasFullBodyCalibration(const MultiFusionCalibration* store)
{
    const FullBodyData* body = store ? store->GetFullBodyData() : nullptr;
    if (!body)
        return false;
    return HasCalibratedPair(*store, body->MiddleCameraSerial, body->LowCameraSerial) &&
           HasCalibratedPair(*store, body->MiddleCameraSerial, body->HighCameraSerial);
}

// Negative values are refused silently, while a missing calibration or a failed network start
// shows a message box. Zero is accepted for all three values.
bool BoothMode::Start(double initialHeight, int delaySeconds, int durationSeconds)
{
    // Before Init there is nothing to start.
    if (!m_network || initialHeight < 0 || delaySeconds < 0 || durationSeconds < 0)
        return false;
    OrbFileFusion* fusion = FileFusion();
    if (!fusion || !HasFullBodyCalibration(fusion->GetCalibration())) {
        ShowBoothBox(QStringLiteral("#NoFullBodyCalibration"));
        return false;
    }
    // Set before StartFusion, so the height is in place when the run begins.
    fusion->SetInitialHeight(float(initialHeight));
    if (m_network->StartFusion(delaySeconds, durationSeconds))
        return true;
    ShowBoothBox(QStringLiteral("multifusion:cant_start_record"));
    return false;
}

void BoothMode::FinishRecording()
{
    // Ends a running recording now; outside one the coordinator does
    // nothing.
    if (m_network)
        m_network->FinishRecording();
}

// Drops only the fusion callbacks; the network and a run in progress are left alone until Activate
// listens again.
void BoothMode::Deactivate() { DetachFusionListener(); }

void BoothMode::Activate() { AttachFusionListener(); }

void BoothMode::Stop()
{
    if (!m_network)
        return;
    // The run is aborted before its clips are deleted, so deletion does not start while the
    // coordinator still considers the run active.
    m_network->Abort();
    DeleteClipFiles();
}

// Runs after a stop and after texturing, and does nothing when the settings keep the files. One
// clip that cannot be removed does not end the loop; the failure is logged once at the end.
void BoothMode::DeleteClipFiles()
{
    if (Settings::General().SaveFusionFilesOnServer)
        return;
    OrbFileFusion* fusion = FileFusion();
    // No fusion means nothing to delete, which counts as success. Paths in the loop below that no
    // longer exist are skipped for the same reason, so clips already deleted here are not
    // reported.
    bool removed = !fusion || fusion->DeleteRecordedFiles();
    // A run stopped while the clips were still being collected holds clips
    // the fusion never opened: they go as well. The coordinator lists only
    // clips it received inside its receive folder.
    if (m_network)
        for (const QString& path : m_network->GetReceivedRecordings())
            if (QFileInfo::exists(path) && !QFile::remove(path))
                removed = false;
    if (!removed)
        LogHub::Log(QStringLiteral("Can't delete .vxv video files"), false);
}

// Shares ownership, so a caller such as the session hand-over may keep the fusion after this booth
// is gone.
std::shared_ptr<OrbFusion> BoothMode::GetFusion() const
{
    return m_network ? std::shared_ptr<OrbFusion>(m_network->GetFileFusion()) : nullptr;
}

int64_t BoothMode::GetReceivedDataCount() const
{
    return m_network ? m_network->GetReceivedRecordingCount() : 0;
}

int64_t BoothMode::GetExpectedDataCount() const
{
    return m_network ? m_network->GetExpectedRecordingCount() : 0;
}

// Called by the screen whenever it registers its own listener. Detaching first keeps the network's
// listener from being registered twice.
void BoothMode::ReattachNetworkListener()
{
    if (!m_network)
        return;
    m_network->DetachNetworkListener();
    m_network->AttachNetworkListener();
}

// Call it once per receiver, since a second call would make each slot run twice. A null receiver
// is ignored.
void BoothMode::ConnectSignals(QObject* receiver)
{
    if (!receiver)
        return;
    // These connections are matched by name at run time, so any QObject with such slots will do.
    // Renaming a slot or changing its parameters still compiles, but the connection then fails
    // with only a warning from Qt.
    connect(this, SIGNAL(SignalUpdateTimer(int)), receiver, SLOT(UpdateTimer(int)));
    connect(this, SIGNAL(SignalMeshCreated()), receiver, SLOT(MeshCreated()));
    connect(this, SIGNAL(SignalThreadWorkDone()), receiver, SLOT(TexturingDone()));
    connect(this, SIGNAL(SignalProcessError()), receiver, SLOT(ProcessError()));
    qRegisterMetaType<OrbFusionNetworkStatus>("OrbFusionNetworkStatus");
    connect(this, SIGNAL(SignalUpdateOrbFusionNetworkStatus(OrbFusionNetworkStatus)), receiver,
            SLOT(UpdateOrbFusionNetworkStatus(OrbFusionNetworkStatus)));
}

// Meshing is started asynchronously, so the devices are told to resume their live view without
// waiting for the mesh.
void BoothMode::CreateMesh()
{
    if (!m_network)
        return;
    if (std::shared_ptr<OrbFusion> fusion = GetFusion())
        fusion->CreateMeshAsync(true);
    StartLiveViewOnAllDevices();
}

void BoothMode::AttachFusionListener()
{
    // Taken as a weak pointer so that the listener does not keep the booth alive, which would form
    // a cycle with m_fusionListener.
    std::weak_ptr<BoothMode> self = weak_from_this();
    if (self.expired())
        return;
    // The deleter unregisters from the fusion the network holds at release
    // time, so replacing the pointer never leaves two listeners behind.
    std::weak_ptr<OrbFusionNetwork> network = m_network;
    auto listener = std::shared_ptr<MFOrbFusionListener<BoothMode>>(
        new MFOrbFusionListener<BoothMode>(self), [network](MFOrbFusionListener<BoothMode>* l) {
            if (std::shared_ptr<OrbFusionNetwork> held = network.lock())
                if (std::shared_ptr<OrbFileFusion> fusion = held->GetFileFusion())
                    fusion->RemoveListener(l);
            delete l;
        });
    // The assignment releases the previous listener, whose deleter unregisters it, before the new
    // one is added. The fusion gets only a raw pointer, so m_fusionListener must hold the object
    // for as long as it is registered.
    m_fusionListener = listener;
    if (std::shared_ptr<OrbFusion> fusion = GetFusion())
        fusion->AddListener(listener.get());
}

// Releasing the pointer is enough, as its deleter does the unregistering. Calling this with no
// listener is harmless.
void BoothMode::DetachFusionListener() { m_fusionListener.reset(); }

void BoothMode::StartLiveViewOnAllDevices()
{
    // The guard stays in scope for the whole call on the connection. Without a connection nothing
    // is sent.
    ConnectionLockGuard guard;
    if (Connection* connection = guard.Get())
        connection->StartLiveView(kAllDevices);
}

void BoothMode::StopLiveViewOnAllDevices()
{
    ConnectionLockGuard guard;
    if (Connection* connection = guard.Get())
        connection->StopLiveView(kAllDevices);
}

} // namespace multifusion
