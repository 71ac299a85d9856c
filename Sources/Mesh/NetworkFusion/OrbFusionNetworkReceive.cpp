// The coordinator's runs after the recordings: received files, the
// calibrations over them and the fusion of all of them.
#include "Sources/Calibration/MultiFusion/MultiFusionCalibration.h"
#include "Sources/Mesh/FileFusion/OrbFileFusion.h"
#include "Sources/Mesh/FileFusion/ReceivedRecordings.h"
#include "Sources/Mesh/NetworkFusion/OrbFusionNetwork.h"
#include "Sources/Mesh/NetworkFusion/OrbFusionNetworkSearch.h"
#include "Sources/Utils/IntelParameters/FusionPreset.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <QMetaObject>

#include <algorithm>
#include <system_error>

// Path and serial are captured by value, because the work may run on the other thread only after
// the caller's strings are gone.
void OrbFusionNetwork::OnFileReceived(const QString& path, const std::string& serial)
{
    OnOwnThread([this, path, serial] { ReceiveFile(path, serial); });
}

// Decides by the mode of the run. With kNoMode, which a fusion or a repeated calibration sets, no
// sender is expected and every file is refused.
bool OrbFusionNetwork::IsExpectedSender(const std::string& serial) const
{
    switch (m_mode) {
    case kTwoCameras:
        return serial == m_baseSerial || serial == m_targetSerial;
    case kThreeCameras:
        return serial == m_lowSerial || serial == m_middleSerial || serial == m_highSerial;
    case kFusion:
        return std::find(m_fusionSerials.begin(), m_fusionSerials.end(), serial) != m_fusionSerials.end();
    case kTurntableSetup:
        return serial == m_currentSerial;
    default:
        return false;
    }
}

void OrbFusionNetwork::ReceiveFile(const QString& path, const std::string& serial)
{
    // Files count only between the stop command and the last expected recording; one that arrives
    // after an abort ends here.
    if (m_status != kWaitingForRecordings)
        return;
    if (!IsExpectedSender(serial)) {
        LogHub::Log(QStringLiteral("Recording from an unexpected camera dropped: %1").arg(QString::fromStdString(serial)),
                    false);
        return;
    }
    // From here on only the path returned by the containment check is used, not the one that was
    // reported. An empty result means the file is not within the receive folder.
    const QString contained = receivedrecordings::ContainedRecordingPath(m_receiveFolder, path);
    if (contained.isEmpty()) {
        LogHub::Log(QStringLiteral("Recording outside the receive folder dropped: %1").arg(path), false);
        return;
    }
    m_lastPath = contained;
    m_received.push_back(contained);
    emit SignalUpdateReceivedStatus(int(m_received.size()), m_expected);
    // Remembers where the middle camera's file stands in m_received, so that FuseRecordings can
    // open it first.
    if (serial == m_middleSerial)
        m_baseIndex = int(m_received.size()) - 1;
    // The roles are tested one by one and in every mode, because a camera can hold several at
    // once, such as base of the last pair and low of the full body. Each matching path is filled.
    if (serial == m_baseSerial)
        m_basePath = contained;
    if (serial == m_targetSerial)
        m_targetPath = contained;
    if (serial == m_lowSerial)
        m_lowPath = contained;
    if (serial == m_middleSerial)
        m_middlePath = contained;
    if (serial == m_highSerial)
        m_highPath = contained;
    SetStatus(kWaitingForRecordings);
    // In a two-camera sequence the first file gives 1 of 2 and asks for the next recording; the
    // second gives 2 of 2 and starts the calibration. Without a sequence an incomplete count just
    // waits for the remaining files.
    if (int(m_received.size()) == m_expected) {
        emit SignalRequestedFilesReceived();
    } else if (IsSequence()) {
        if (m_mode == kTwoCameras)
            emit SignalRunCalibration();
        else if (m_mode == kThreeCameras)
            emit SignalRunCalibration3Desk();
        else if (m_mode == kFusion)
            emit SignalRunFusion();
    }
}

void OrbFusionNetwork::SlotRunCalibration()
{
    // The recording time has run down to zero, so it is refilled from its initial value; the next
    // device starts without a new countdown. The timer is started again because the stop method
    // halted it.
    m_recording = m_recordingInitial;
    m_countdown = 0;
    StartRecordingTwo();
    m_timer.start(m_tickMs);
}

void OrbFusionNetwork::SlotRunCalibration3Desk()
{
    m_recording = m_recordingInitial;
    m_countdown = 0;
    StartRecordingThree();
    m_timer3Desk.start(m_tickMs);
}

void OrbFusionNetwork::SlotRunFusion()
{
    m_recording = m_recordingInitial;
    m_countdown = 0;
    // Picks the next device from the number of files received, which ReceiveFile has already
    // raised.
    StartRecordingFusion();
    m_timer.start(m_tickMs);
}

void OrbFusionNetwork::SlotRequestedFilesReceived()
{
    switch (m_mode) {
    case kTwoCameras:
        // The screen shows the calibrating step while the search runs.
        SetStatus(kCalibrating);
        CalibrateTwo();
        break;
    case kThreeCameras:
        SetStatus(kCalibrating);
        CalibrateThree();
        break;
    case kFusion:
        FuseRecordings();
        break;
    case kTurntableSetup:
        SetStatus(kTurntableRecordingReceived);
        break;
    default:
        break;
    }
}

// Everything the search needs is copied into locals first, so the lambda captures values and not
// this object. A new run may clear the paths while the search is still reading its own. The
// captured shared pointer keeps the preset alive behind the plain pointer passed on.
void OrbFusionNetwork::CalibrateTwo()
{
    TwoCameraCalibration calibrate = m_calibrateTwo;
    const std::shared_ptr<const Preset> preset = m_preset;
    const QString base = m_basePath, target = m_targetPath;
    const int columns = m_boardColumns, rows = m_boardRows;
    // An unset calibration becomes an empty search, which SearchCalibration reports as a failed
    // calibration; wrapped in the lambda it would throw when called on the search thread.
    SearchCalibration(calibrate ? [=](MultiFusionCalibration& store, float& error, const std::atomic<bool>* stop) {
        return calibrate(store, preset.get(), base, target, columns, rows, error, stop);
    } : CalibrationSearch(), false);
}

void OrbFusionNetwork::CalibrateThree()
{
    ThreeCameraCalibration calibrate = m_calibrateThree;
    const std::shared_ptr<const Preset> preset = m_preset;
    const QString low = m_lowPath, middle = m_middlePath, high = m_highPath;
    const int columns = m_boardColumns, rows = m_boardRows;
    SearchCalibration(calibrate ? [=](MultiFusionCalibration& store, float& error, const std::atomic<bool>* stop) {
        return calibrate(store, preset.get(), low, middle, high, columns, rows, error, stop);
    } : CalibrationSearch(), true);
}

void OrbFusionNetwork::SearchCalibration(CalibrationSearch search, bool fullBody)
{
    MultiFusionCalibration* store = m_fileFusion ? m_fileFusion->GetCalibration() : nullptr;
    // Status 9 says only that the calibration is over; whether it succeeded is told by
    // m_calibrationOk.
    if (!store || !search) {
        m_calibrationOk = false;
        SetStatus(kCalibrationFinished);
        return;
    }
    // The search replays the recordings frame by frame and may take
    // minutes: it runs on a thread of its own over a copy of the store,
    // while this thread keeps the screen alive; the copy replaces the store
    // only when the search succeeds and nobody aborted it meanwhile.
    StopSearch();
    // The former search is told to stop before the number moves on, since StopSearch finds it by
    // that number. With the new number its result is stale even if it has already finished.
    const int run = ++m_calibrationRun;
    auto record = std::make_unique<SearchThread>();
    record->fullBody = fullBody;
    record->store = *store;
    record->error = m_calibrationError; // a failed search leaves it alone
    // Stays valid after the record is moved into the map: moving the unique_ptr hands over
    // ownership, but the object keeps its address.
    SearchThread* const thread = record.get();
    try {
        record->thread = std::thread([this, thread, search = std::move(search)] {
            thread->ok = search(thread->store, thread->error, &thread->stop);
            // Set last, once result, error and store are written. ReapSearches joins only threads
            // that have set it, so the join waits for little more than the queued call below.
            thread->done = true;
            // Nothing but the call crosses the queue: the result is read
            // after the join, which orders it after this thread's writes.
            QMetaObject::invokeMethod(this, "ReapSearches", Qt::QueuedConnection);
        });
    } catch (const std::system_error&) {
        LogHub::LogCString("The calibration search could not start", false);
        m_calibrationOk = false;
        SetStatus(kCalibrationFinished);
        return;
    }
    // The search may already have ended, but its ReapSearches call is queued to this thread and
    // cannot run before this method returns, so it finds the entry in the map.
    m_searches.emplace(run, std::move(record));
}

void OrbFusionNetwork::ReapSearches()
{
    // Goes through all searches, as calls and ends need not match: one call may join two that have
    // ended, and the next then finds nothing to do. Those still running are passed over, so this
    // thread does not block on them.
    for (auto entry = m_searches.begin(); entry != m_searches.end();) {
        SearchThread& search = *entry->second;
        if (!search.done) {
            ++entry;
            continue;
        }
        search.thread.join();
        // An aborted or replaced search's result is dropped.
        if (entry->first == m_calibrationRun && m_status == kCalibrating)
            TakeSearchResult(search);
        // Map iterators survive insertions, so the entry can still be erased if a slot hearing the
        // status began another search in the meantime.
        entry = m_searches.erase(entry);
    }
}

void OrbFusionNetwork::TakeSearchResult(SearchThread& search)
{
    // Looked up again because SetTarget may have put in a new file fusion during the search; the
    // result goes to the present one. After a failed search the store and the last error stay
    // untouched.
    MultiFusionCalibration* target = m_fileFusion ? m_fileFusion->GetCalibration() : nullptr;
    bool ok = search.ok && target;
    if (ok) {
        m_calibrationError = search.error;
        *target = search.store;
        // A calibration that cannot be kept is no success.
        ok = search.fullBody ? target->SaveFullBody(m_calibrationPath) : target->Save(m_calibrationPath);
    }
    m_calibrationOk = ok;
    SetStatus(kCalibrationFinished);
}

void OrbFusionNetwork::StopSearch()
{
    // Uses find, since indexing the map would insert an empty record when no search of that number
    // is left.
    const auto current = m_searches.find(m_calibrationRun);
    if (current != m_searches.end())
        current->second->stop = true;
}

void OrbFusionNetwork::StopAndJoinSearches()
{
    // All flags are raised before the first join, so the searches wind down side by side and the
    // wait is about as long as the slowest, not the sum of them.
    for (auto& entry : m_searches)
        entry.second->stop = true;
    for (auto& entry : m_searches)
        entry.second->thread.join();
    m_searches.clear();
}

// Repeats the search over the paths and board size that the last run left behind, without
// recording again.
void OrbFusionNetwork::RunCalibration()
{
    SetStatus(kCalibrating);
    // The search starts from this value, so a repeat that fails leaves -1 and not the error of an
    // earlier success.
    m_calibrationError = -1.0f;
    m_mode = kNoMode;
    CalibrateTwo();
}

void OrbFusionNetwork::RunCalibration3Desk()
{
    SetStatus(kCalibrating);
    m_calibrationError = -1.0f;
    m_mode = kNoMode;
    CalibrateThree();
}

void OrbFusionNetwork::FuseRecordings()
{
    m_mode = kNoMode;
    if (!m_fileFusion)
        return;
    OrbFileFusion& fusion = *m_fileFusion;
    // The worker is stopped before the recordings are closed, so it is not running while they are
    // exchanged.
    fusion.StopThread();
    fusion.Close();
    const MultiFusionCalibration* store = fusion.GetCalibration();
    const FullBodyData* body = store ? store->GetFullBodyData() : nullptr;
    // With files from low, middle and high received in that order, the base index is 1 and they
    // are opened as 1, 0, 2. Without a full-body record or a file from the middle camera they are
    // opened as they arrived.
    const bool middleFirst = body && !body->MiddleCameraSerial.empty() && m_baseIndex >= 0 &&
                             m_baseIndex < int(m_received.size());
    if (middleFirst)
        fusion.Open(m_received[size_t(m_baseIndex)]);
    for (int i = 0; i < int(m_received.size()); ++i)
        if (!middleFirst || i != m_baseIndex)
            fusion.Open(m_received[size_t(i)]);
    fusion.PrepareFrames();
    fusion.CreateVolume();
    fusion.Reset(true);
    // Set before Start, so that the finished status can only follow it.
    SetStatus(kFusing);
    fusion.Start();
}

void OrbFusionNetwork::RunFusionAgain()
{
    m_mode = kNoMode;
    if (!m_fileFusion)
        return;
    // The recordings stay open from the last fusion; only the worker is halted and the fusion
    // reset before it starts over.
    m_fileFusion->StopThread();
    m_fileFusion->Reset(true);
    SetStatus(kFusing);
    m_fileFusion->Start();
}

void OrbFusionNetwork::OnProcessingDone()
{
    // Called on the fusion's worker thread, while the status is a plain int that belongs to this
    // object's thread, so the change is handed over.
    OnOwnThread([this] {
        SetStatus(kFusionFinished);
        LogHub::LogCString("Process done", false);
    });
}
