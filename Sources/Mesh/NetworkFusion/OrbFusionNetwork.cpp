// The coordinator's runs up to the recordings: start operations, the
// countdown and recording timers, the nodes' write-file commands and abort.
#include "Sources/Mesh/NetworkFusion/OrbFusionNetwork.h"

#include "Sources/Calibration/MultiCamera/MultiCameraCalibration.h"
#include "Sources/Calibration/MultiFusion/MultiFusionCalibration.h"
#include "Sources/Device/IRecDevice.h"
#include "Sources/Device/RecDeviceInfo.h"
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Mesh/FileFusion/OrbFileFusion.h"
#include "Sources/Mesh/NetworkFusion/OrbFusionNetworkListeners.h"
#include "Sources/Mesh/NetworkFusion/OrbFusionNetworkSearch.h"
#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/IntelParameters/FusionPreset.h"
#include "Sources/Utils/Network/Connection.h"
#include "Sources/Utils/Network/MultiDeviceConnection.h"
#include "Sources/Utils/Threads/Threading.h"

#include <QMetaObject>
#include <QThread>

namespace {

// Passed instead of a serial list when one command is meant for every node: a fusion that is no
// sequence uses it, and so does Abort.
const std::string kAllDevices = "alldevices";

// Runs the command on the connection under the holder's lock; nothing
// without a connection.
template <typename Command>
void WithConnection(Command command)
{
    ConnectionLockGuard guard;
    if (Connection* connection = guard.Get())
        command(*connection);
}

} // namespace

OrbFusionNetwork::OrbFusionNetwork(QObject* owner, RecDeviceManager* devices)
    : m_owner(owner)
    , m_devices(devices)
    , m_receiveFolder(FixedDataPaths::DataRoot())
    , m_calibrationPath(MultiFusionCalibration::DefaultPath())
    , m_calibrateTwo([](MultiFusionCalibration& store, const Preset*, const QString& base, const QString& target,
                        int columns, int rows, float& error, const std::atomic<bool>* stop) {
        // The default searches drop the preset argument, which CalibratePair does not take; it is
        // in the signature for calibrations handed in through SetCalibrations.
        return CalibratePair(store, base, target, columns, rows, error, stop);
    })
    , m_calibrateThree([](MultiFusionCalibration& store, const Preset*, const QString& low, const QString& middle,
                          const QString& high, int columns, int rows, float& error, const std::atomic<bool>* stop) {
        return CalibrateFullBody(store, low, middle, high, columns, rows, error, stop);
    })
{
    connect(&m_timer, &QTimer::timeout, this, &OrbFusionNetwork::Timer);
    connect(&m_timer3Desk, &QTimer::timeout, this, &OrbFusionNetwork::Timer3Desk);
    // Queued: a slot runs after the call that emitted has returned.
    connect(this, &OrbFusionNetwork::SignalRequestedFilesReceived, this,
            &OrbFusionNetwork::SlotRequestedFilesReceived, Qt::QueuedConnection);
    connect(this, &OrbFusionNetwork::SignalRunCalibration, this, &OrbFusionNetwork::SlotRunCalibration,
            Qt::QueuedConnection);
    connect(this, &OrbFusionNetwork::SignalRunCalibration3Desk, this, &OrbFusionNetwork::SlotRunCalibration3Desk,
            Qt::QueuedConnection);
    connect(this, &OrbFusionNetwork::SignalRunFusion, this, &OrbFusionNetwork::SlotRunFusion, Qt::QueuedConnection);
    // The owner may be any QObject, so its slot is looked up by name first; connecting by string
    // to a slot it lacks would fail at run time with a warning. indexOfSlot wants the normalized
    // signature, without a space after the comma.
    if (m_owner && m_owner->metaObject()->indexOfSlot("UpdateReceivedStatus(int,int)") >= 0)
        connect(this, SIGNAL(SignalUpdateReceivedStatus(int, int)), m_owner, SLOT(UpdateReceivedStatus(int, int)));
    m_networkListener = std::make_shared<OrbFusionNetworkListener>(this);
    AttachNetworkListener();
}

OrbFusionNetwork::~OrbFusionNetwork()
{
    // First: a search still winding down posts its end to this object and
    // uses what the program holds (the log, the calibration code); it must
    // be gone before either goes.
    StopAndJoinSearches();
    // The network listener holds a plain pointer to this object, so it is taken off the connection
    // before the members go.
    DetachNetworkListener();
    if (m_fileFusion) {
        // The file fusion is shared and may live on with someone who called GetFileFusion. Its
        // worker is stopped and the listener removed, or it would keep a pointer to a listener
        // that dies with this object.
        m_fileFusion->StopThread();
        if (m_fusionListener)
            m_fileFusion->RemoveListener(m_fusionListener.get());
    }
}

void OrbFusionNetwork::AttachNetworkListener()
{
    WithConnection([&](Connection& c) { c.AddNetworkListener(m_networkListener); });
}

void OrbFusionNetwork::DetachNetworkListener()
{
    WithConnection([&](Connection& c) { c.RemoveNetworkListener(m_networkListener); });
}

void OrbFusionNetwork::SetCalibrations(TwoCameraCalibration two, ThreeCameraCalibration three)
{
    m_calibrateTwo = std::move(two);
    m_calibrateThree = std::move(three);
}

void OrbFusionNetwork::SetReceiveFolder(const QString& folder) { m_receiveFolder = folder; }

RecDeviceManager& OrbFusionNetwork::Devices() const
{
    return m_devices ? *m_devices : RecDeviceManager::Instance();
}

// Work given on the own thread runs at once, even ahead of work that other threads have already
// queued; order holds only among the queued pieces.
void OrbFusionNetwork::OnOwnThread(std::function<void()> fn)
{
    if (QThread::currentThread() == thread()) {
        fn();
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_postedMutex);
        m_posted.push_back(std::move(fn));
    }
    // Each hand-over queues one RunPosted, but the first to run takes the whole list. With two
    // pieces added before it runs, it does both and the second call finds the list empty.
    QMetaObject::invokeMethod(this, "RunPosted", Qt::QueuedConnection);
}

void OrbFusionNetwork::RunPosted()
{
    // The list is swapped out under the mutex and run without it, so another thread can hand over
    // more work while these functions run, however long they take. What arrives meanwhile waits
    // for its own RunPosted.
    std::vector<std::function<void()>> posted;
    {
        std::lock_guard<std::mutex> lock(m_postedMutex);
        posted.swap(m_posted);
    }
    for (const std::function<void()>& fn : posted)
        fn();
}

void OrbFusionNetwork::SetStatus(int status)
{
    // Stored before the signal goes out, so a directly connected slot that asks GetStatus already
    // reads the new value. The signal is sent even when the status stays the same.
    m_status = status;
    emit SignalUpdateStatus(status);
}

// Replaces the file fusion as a whole. The old one is stopped and loses its listener before that
// listener is destroyed, since it was given only a plain pointer to it. The recordings and status
// of the coordinator are left as they are.
bool OrbFusionNetwork::SetTarget(std::shared_ptr<const Preset> preset)
{
    m_preset = preset;
    if (m_fileFusion) {
        m_fileFusion->StopThread();
        if (m_fusionListener)
            m_fileFusion->RemoveListener(m_fusionListener.get());
    }
    m_fusionListener.reset();
    m_fileFusion = std::make_shared<OrbFileFusion>();
    m_fileFusion->Init(preset, m_calibrationPath);
    m_fileFusion->SetRemovableFolder(m_receiveFolder);
    m_fusionListener = std::make_unique<OrbFusionListener>(this);
    m_fileFusion->AddListener(m_fusionListener.get());
    // Has to follow Init, which was handed the calibration path: the roles are read from the new
    // fusion's calibration store.
    CopyFullBodySerials();
    return true;
}

// Takes over the low, middle and high roles from the calibration store. Without a full-body record
// the three serials keep their present values.
void OrbFusionNetwork::CopyFullBodySerials()
{
    const MultiFusionCalibration* store = m_fileFusion ? m_fileFusion->GetCalibration() : nullptr;
    if (const FullBodyData* body = store ? store->GetFullBodyData() : nullptr) {
        m_lowSerial = body->LowCameraSerial;
        m_middleSerial = body->MiddleCameraSerial;
        m_highSerial = body->HighCameraSerial;
    }
}

bool OrbFusionNetwork::CanStart() const
{
    // A received turntable recording (status 11) is not among the starting states; Abort leads
    // from there back to idle.
    return m_fileFusion && m_preset &&
           (m_status == kIdle || m_status == kCalibrationFinished || m_status == kFusionFinished);
}

bool OrbFusionNetwork::IsSequence() const { return m_preset && m_preset->SequenceRecording; }

// Clears what the previous run collected and sets both counters. The initial values are kept
// beside the running ones because a sequence refills the recording time for each further device.
// Serials, mode and expected count are left to the caller, which sets them afterwards.
void OrbFusionNetwork::PrepareRun(int countdown, int recording)
{
    m_countdown = m_countdownInitial = countdown;
    m_recording = m_recordingInitial = recording;
    // An empty current serial marks the first recording of a run: the StartRecording methods
    // announce status 2 only then, not again for the later devices of a sequence.
    m_currentSerial.clear();
    m_received.clear();
    m_baseIndex = -1;
    m_basePath.clear();
    m_targetPath.clear();
    m_lowPath.clear();
    m_middlePath.clear();
    m_highPath.clear();
}

// Devices without an info record are skipped. The result follows registry order, which is also the
// order in which a fusion sequence records.
std::vector<std::string> OrbFusionNetwork::NetworkSerials() const
{
    std::vector<std::string> serials;
    RecDeviceManager& devices = Devices();
    for (int i = 0; i < devices.GetDeviceCount(); ++i) {
        const IRecDevice* device = devices.GetDevice(i);
        const RecDeviceInfo* info = device ? device->GetDeviceInfo() : nullptr;
        if (info && IsNetworkDeviceKind(info->Kind()))
            serials.push_back(info->Identifier());
    }
    return serials;
}

// ---- Start operations ----

bool OrbFusionNetwork::StartCalibration(const std::string& baseSerial, const std::string& targetSerial, int countdown,
                                        int recording)
{
    if (!CanStart())
        return false;
    PrepareRun(countdown, recording);
    m_baseSerial = baseSerial;
    m_targetSerial = targetSerial;
    // The board's size is handed through unchanged to the calibration once both recordings are in.
    m_boardColumns = 6;
    m_boardRows = 4;
    m_expected = 2;
    m_mode = kTwoCameras;
    if (countdown < 1)
        StartRecordingTwo();
    else
        SetStatus(kCountdown);
    // Started with or without a countdown, because the same timer also counts the recording time.
    m_timer.start(m_tickMs);
    return true;
}

bool OrbFusionNetwork::StartCalibration3Desk(const std::string& low, const std::string& middle,
                                             const std::string& high, int countdown, int recording)
{
    if (!CanStart())
        return false;
    PrepareRun(countdown, recording);
    m_lowSerial = low;
    m_middleSerial = middle;
    m_highSerial = high;
    m_boardColumns = 6;
    m_boardRows = 4;
    m_expected = 3;
    m_mode = kThreeCameras;
    if (countdown < 1)
        StartRecordingThree();
    else
        SetStatus(kCountdown);
    // This run has a timer of its own: its slot passes true to Tick, which is how Tick recognizes
    // the three-camera mode as its own.
    m_timer3Desk.start(m_tickMs);
    return true;
}

bool OrbFusionNetwork::StartFusion(int countdown, int recording)
{
    if (!CanStart())
        return false;
    PrepareRun(countdown, recording);
    // Read again because a three-camera calibration started since SetTarget may have overwritten
    // the roles. ReceiveFile needs the middle serial to find the recording that is opened first.
    CopyFullBodySerials();
    // The list is fixed here for the whole run: its length is the number of files awaited, and a
    // file from a device that is not on it is dropped.
    m_fusionSerials = NetworkSerials();
    m_expected = int(m_fusionSerials.size());
    // Mode and status are set only past this point, so a registry without network devices leaves
    // both as they were.
    if (m_expected == 0)
        return false;
    m_mode = kFusion;
    if (countdown < 1)
        StartRecordingFusion();
    else
        SetStatus(kCountdown);
    m_timer.start(m_tickMs);
    return true;
}

bool OrbFusionNetwork::SetupTurntable(const std::string& serial, int recording)
{
    PrepareRun(0, recording);
    // Names both the device that the stop command goes to and the only sender whose file is
    // accepted in this mode.
    m_currentSerial = serial;
    const IRecDevice* device = Devices().FindDeviceBySerial(serial);
    const bool network = device && IsNetworkDeviceKind(device->GetDeviceInfo()->Kind());
    m_expected = network ? 1 : 0;
    if (!network)
        return false;
    m_mode = kTurntableSetup;
    SetStatus(kRecordingAboutToStart);
    WithConnection([&](Connection& c) { c.WriteFile({serial}); });
    SetStatus(kRecording);
    m_timer.start(m_tickMs);
    return true;
}

// ---- Recording ----

void OrbFusionNetwork::StartRecordingTwo()
{
    if (m_currentSerial.empty())
        SetStatus(kRecordingAboutToStart);
    std::vector<std::string> serials{m_baseSerial, m_targetSerial};
    if (IsSequence()) {
        // In a sequence the count of files received picks the camera: with none the base records,
        // and after its file has come in SlotRunCalibration calls this again and the target
        // records.
        m_currentSerial = m_received.empty() ? m_baseSerial : m_targetSerial;
        serials = {m_currentSerial};
    }
    WithConnection([&](Connection& c) { c.WriteFile(serials); });
    SetStatus(kRecording);
}

void OrbFusionNetwork::StopRecordingTwo()
{
    // The status changes before the nodes are told to stop, because ReceiveFile drops a file that
    // arrives in any other status.
    SetStatus(kWaitingForRecordings);
    m_timer.stop();
    const std::vector<std::string> serials =
        IsSequence() ? std::vector<std::string>{m_currentSerial} : std::vector<std::string>{m_baseSerial, m_targetSerial};
    WithConnection([&](Connection& c) { c.StopWriteFile(serials); });
}

void OrbFusionNetwork::StartRecordingThree()
{
    if (m_currentSerial.empty())
        SetStatus(kRecordingAboutToStart);
    WithConnection([&](Connection& c) { c.WriteFile({m_lowSerial, m_middleSerial, m_highSerial}); });
    SetStatus(kRecording);
}

void OrbFusionNetwork::StopRecordingThree()
{
    SetStatus(kWaitingForRecordings);
    m_timer3Desk.stop();
    WithConnection([&](Connection& c) { c.StopWriteFile({m_lowSerial, m_middleSerial, m_highSerial}); });
}

void OrbFusionNetwork::StartRecordingFusion()
{
    if (m_currentSerial.empty())
        SetStatus(kRecordingAboutToStart);
    if (IsSequence()) {
        // The next network device of those counted, one after the other.
        const size_t next = m_received.size();
        m_currentSerial = next < m_fusionSerials.size() ? m_fusionSerials[next] : std::string();
        WithConnection([&](Connection& c) { c.WriteFile({m_currentSerial}); });
    } else {
        WithConnection([&](Connection& c) { c.WriteFile(kAllDevices); });
    }
    // Sleeps on this object's own thread after the write command, so neither ticks nor queued work
    // are handled meanwhile. Status 3, and with it the count of the recording time, begins only
    // after the pause.
    if (m_preset && m_preset->TurnTableTimeSleep > 0)
        Threading::SleepMs(m_preset->TurnTableTimeSleep);
    // Status 4 is only announced in passing. Tick and the stop methods act on kRecording, so that
    // has to be the one that stays.
    SetStatus(kAllDevicesRecording);
    SetStatus(kRecording);
}

void OrbFusionNetwork::StopRecordingFusion()
{
    // Outside a recording nothing is sent and the timer is left alone, so a second stop has no
    // effect.
    if (m_status != kRecording)
        return;
    // Also only passed through: listeners hear 5 and then 6, and the run rests at 6 until the
    // files are in.
    SetStatus(kAborting);
    SetStatus(kWaitingForRecordings);
    m_timer.stop();
    if (IsSequence())
        WithConnection([&](Connection& c) { c.StopWriteFile({m_currentSerial}); });
    else
        WithConnection([&](Connection& c) { c.StopWriteFile(kAllDevices); });
    // Gives listeners the count before the awaited file comes, for example 1 of 3 after the second
    // recording of a sequence with three devices.
    emit SignalUpdateReceivedStatus(int(m_received.size()), m_expected);
}

void OrbFusionNetwork::StopRecordingTurntable()
{
    if (m_status != kRecording)
        return;
    SetStatus(kWaitingForRecordings);
    m_timer.stop();
    WithConnection([&](Connection& c) { c.StopWriteFile({m_currentSerial}); });
}

// ---- Timers ----

void OrbFusionNetwork::Timer() { Tick(false); }

void OrbFusionNetwork::Timer3Desk() { Tick(true); }

// The two timers share the fusion and turntable runs; the two-camera run
// belongs to the first, the three-camera run to the second.
void OrbFusionNetwork::Tick(bool threeDesk)
{
    const bool calibration = m_mode == (threeDesk ? kThreeCameras : kTwoCameras);
    // With countdown 3 and recording 5, ticks 1 to 3 report 2, 1, 0 and tick 4 starts the
    // recording; ticks 5 to 9 report 4 down to 0 and tick 10 ends it. The tick that finds a
    // counter at zero does the step and reports no time.
    if (m_status == kCountdown) {
        if (m_countdown >= 1) {
            emit SignalUpdateTime(--m_countdown);
            return;
        }
        // A turntable setup has no branch here, since it starts recording without a countdown.
        if (calibration)
            threeDesk ? StartRecordingThree() : StartRecordingTwo();
        else if (m_mode == kFusion)
            StartRecordingFusion();
    } else if (m_status == kRecording) {
        if (m_recording > 0) {
            emit SignalUpdateTime(--m_recording);
            return;
        }
        EndRecording(threeDesk);
    }
}

void OrbFusionNetwork::EndRecording(bool threeDesk)
{
    // A calibration is ended only with the flag of its own timer; with the other flag none of the
    // branches applies. Fusion and turntable runs end with either.
    const bool calibration = m_mode == (threeDesk ? kThreeCameras : kTwoCameras);
    if (calibration)
        threeDesk ? StopRecordingThree() : StopRecordingTwo();
    else if (m_mode == kFusion)
        StopRecordingFusion();
    else if (m_mode == kTurntableSetup)
        StopRecordingTurntable();
}

bool OrbFusionNetwork::FinishRecording()
{
    if (m_status != kRecording)
        return false;
    // The flag is derived from the mode, so a three-camera run is ended as its own timer would end
    // it.
    EndRecording(m_mode == kThreeCameras);
    // The stop methods move the status on to waiting, so a status still at recording means that
    // none of them ran.
    return m_status != kRecording;
}

// ---- Abort ----

void OrbFusionNetwork::Abort()
{
    if (m_status == kIdle || m_status == kFusionFinished)
        return;
    if (m_abortNotice)
        SetStatus(kAborting);
    m_timer.stop();
    m_timer3Desk.stop();
    // Only raises the stop flag and does not wait. The search is joined later in ReapSearches,
    // which drops its result because the status is no longer kCalibrating.
    StopSearch();
    WithConnection([&](Connection& c) { c.StopWriteFileMode(kAllDevices); });
    // Idle also closes the door on files still under way: ReceiveFile ignores them from here on.
    SetStatus(kIdle);
}

void OrbFusionNetwork::OnDisconnected()
{
    OnOwnThread([this] { Abort(); });
}
