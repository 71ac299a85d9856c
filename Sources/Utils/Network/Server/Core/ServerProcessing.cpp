/*
 * Sends commands to the capture nodes and blocks the caller until the awaited nodes have answered,
 * been lost or stayed silent too long. m_commandLock lets one command run at a time; m_waitLock
 * guards the counts of owed answers and the recording's state. Await fills the counts, sends and
 * sleeps, while the handlers for answers, activity and losses change them and wake it. A recording
 * is started node by node in the caller, then awaited and read back on a worker thread. Where both
 * locks are held, m_commandLock is taken first.
 */
#include "Sources/Utils/Network/Server/Core/ServerProcessing.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Network/NetLog.h"
#include "Sources/Utils/Threads/QueuedCall.h"

#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>

namespace {

// A range test on the enum's values: it holds only while the emitter and stream commands stay
// contiguous in NetStatus, from SetEmitterEnable to StopPointCloudStream.
bool IsEmitterOrStream(NetStatus command)
{
    const int code = static_cast<int>(command);
    return code >= static_cast<int>(NetStatus::SetEmitterEnable) && code <= static_cast<int>(NetStatus::StopPointCloudStream);
}

// An answer pays off the oldest debt first. With one late answer owed and one pending, the first
// arrival clears the late entry and leaves the current wait untouched; only the second clears the
// pending one. A socket found in neither map changes nothing.
void Count(std::map<QTcpSocket*, int>& pending, std::map<QTcpSocket*, int>& late, QTcpSocket* socket)
{
    auto owed = late.find(socket);
    if (owed != late.end()) {
        if (--owed->second <= 0)
            late.erase(owed);
        return;
    }
    auto found = pending.find(socket);
    if (found != pending.end() && --found->second <= 0)
        pending.erase(found);
}

} // namespace

ServerProcessing::ServerProcessing(Sender sender, Nodes nodes)
    : m_sender(std::move(sender))
    , m_nodes(std::move(nodes))
{
}

ServerProcessing::~ServerProcessing()
{
    // Joins the recording worker too; destroying a std::thread that is still joinable would end
    // the process.
    Stop();
}

void ServerProcessing::Stop()
{
    // Set before taking the command lock: a wait that holds it ends at once.
    m_stopped = true;
    {
        // The lock closes the gap between a waiter's test of m_stopped and its sleep: the waiter
        // either sees the flag or is already asleep and gets the notification.
        std::lock_guard<std::mutex> lock(m_waitLock);
        m_answered.notify_all();
        m_recordingChanged.notify_all();
    }
    // Joined before the command lock is taken, because the worker takes that lock for its own
    // commands and could otherwise never finish.
    JoinRecording();
    // Held for nothing but its wait: once it is acquired, the command that was running has
    // returned.
    std::lock_guard<std::mutex> lock(m_commandLock);
}

// False means that nothing could be sent or that an answer stayed out. True can also mean that the
// command was skipped because the present devices do not call for it.
bool ServerProcessing::SendCommand(NetStatus command, const std::string& serial, bool wait)
{
    std::lock_guard<std::mutex> lock(m_commandLock);
    const std::vector<QTcpSocket*> sockets = m_nodes.sockets();
    if (m_stopped || sockets.empty())
        return false;
    const bool everyone = serial == "alldevices";
    // A null socket addresses every node, so a serial that no node lists must be turned away here
    // or its command would go to all of them.
    QTcpSocket* socket = everyone ? nullptr : m_nodes.socketOfSerial(serial);
    if (!socket && !everyone)
        return false;
    const bool depth = m_nodes.hasDepthDevice();
    if ((command == NetStatus::StartListen || command == NetStatus::EndListen) && !depth)
        return true;
    if (IsEmitterOrStream(command)) {
        const int local = m_nodes.localDevice(serial);
        if (!depth || local == 1)
            return true;
    }
    // Even without waiting the command is sent under m_commandLock, so it cannot slip in between
    // another command and its answers.
    if (!wait) {
        m_sender(socket, command, serial, -1);
        return true;
    }
    QElapsedTimer timer;
    timer.start();
    // One answer is owed per node, not per device: "alldevices" with three nodes connected waits
    // for three answers, a single serial for one.
    const std::vector<QTcpSocket*> awaited = socket ? std::vector<QTcpSocket*>{socket} : sockets;
    const bool answered = Await(awaited, {}, [&] { m_sender(socket, command, serial, -1); }, NetStatusName(command));
    if (answered)
        LogHub::Log(QStringLiteral("The command \"%1\" sent: %2  %3")
                        .arg(QString::fromLatin1(NetStatusName(command)))
                        .arg(timer.elapsed())
                        .arg(QString::fromStdString(serial)),
                    false);
    return answered;
}

bool ServerProcessing::QueryDeviceType(QTcpSocket* socket)
{
    std::lock_guard<std::mutex> lock(m_commandLock);
    if (m_stopped || !socket)
        return false;
    // The wait covers this one socket although the serial says "alldevices", so other nodes
    // neither delay it nor make it fail.
    return Await({socket}, {}, [&] { m_sender(socket, NetStatus::DeviceType, "alldevices", -1); }, "DeviceType");
}

bool ServerProcessing::RunNetShot()
{
    std::lock_guard<std::mutex> lock(m_commandLock);
    const std::vector<QTcpSocket*> sockets = m_nodes.sockets();
    if (m_stopped || sockets.empty())
        return false;
    NetLog::Instance().Log(1, "MakeShot");
    QElapsedTimer timer;
    timer.start();
    LogHub::Progress(0.0f, "Make Net Shot");
    // A node lost during the wait is no longer owed, so this phase can succeed without it. Silence
    // from a node that is still connected ends the shot before any frames are asked for.
    if (!Await(sockets, {}, [&] { m_sender(nullptr, NetStatus::StartShot, "alldevices", -1); }, "StartShot"))
        return false;
    LogHub::Progress(0.0f, "Send frames from clients");
    LogHub::Log(QStringLiteral("Shot completed. Time NetShot: %1").arg(timer.elapsed()), false);
    LogHub::Log(QStringLiteral("Start send frames from clients"), false);
    const bool frames =
        Await(m_nodes.sockets(), {}, [&] { m_sender(nullptr, NetStatus::VideoData, "alldevices", -1); }, "VideoData");
    LogHub::Log(QStringLiteral("Received frames from clients. Total time: %1").arg(timer.elapsed()), false);
    return frames;
}

// Runs in three phases, each of which must be answered before the next: the nodes with devices
// shoot one after another, the nodes with a photo camera shoot together, then all nodes send their
// frames. The first phase left unanswered ends the shot with false.
bool ServerProcessing::RunNetShotWithColorShots()
{
    std::lock_guard<std::mutex> lock(m_commandLock);
    const std::vector<QTcpSocket*> sockets = m_nodes.sockets();
    if (m_stopped || sockets.empty())
        return false;
    NetLog::Instance().Log(1, "MakeShot");
    QElapsedTimer shot;
    shot.start();
    for (QTcpSocket* socket : sockets) {
        if (!m_nodes.hasDevices(socket))
            continue;
        QElapsedTimer phase;
        phase.start();
        if (!Await({socket}, {}, [&] { m_sender(socket, NetStatus::StartShot, "alldevices", 1); }, "StartShot"))
            return false;
        LogHub::Progress(0.0f, "Make Net Shot");
        LogHub::Log(QStringLiteral("shot %1 : %2").arg(0).arg(phase.elapsed()), false);
    }
    std::vector<QTcpSocket*> cameras;
    for (QTcpSocket* socket : m_nodes.sockets())
        if (m_nodes.hasPhotoCamera(socket))
            cameras.push_back(socket);
    if (!cameras.empty()) {
        QElapsedTimer phase;
        phase.start();
        const auto send = [&] {
            for (QTcpSocket* socket : cameras)
                m_sender(socket, NetStatus::StartShot, "alldevices", 0);
        };
        // Each camera node owes two things here, the ordinary answer and the colour shot's
        // completion. They are counted separately and may come in either order, but the phase ends
        // only when both are in.
        if (!Await(cameras, cameras, send, "StartShot"))
            return false;
        LogHub::Log(QStringLiteral("Color shot : %1").arg(phase.elapsed()), false);
    }
    LogHub::Log(QStringLiteral("Time netshot: %1").arg(shot.elapsed()), false);
    LogHub::Progress(0.0f, "Send frames from clients");
    if (!Await(m_nodes.sockets(), {}, [&] { m_sender(nullptr, NetStatus::VideoData, "alldevices", 0); },
               "VideoData"))
        return false;
    m_sender(nullptr, NetStatus::StartListen, "alldevices", 0);
    LogHub::Log(QStringLiteral("End netshot: %1").arg(shot.elapsed()), false);
    return true;
}

// Waits until the three groups owe nothing: `sockets` an answer, `colour` a colour shot, `steps` a
// NextStep. The caller must hold m_commandLock, because the counts belong to one wait at a time.
// `send` runs with m_waitLock held, so it must not lead back into an On... handler on this thread.
bool ServerProcessing::Await(const std::vector<QTcpSocket*>& sockets, const std::vector<QTcpSocket*>& colour,
                             const std::function<void()>& send, const char* what,
                             const std::vector<QTcpSocket*>& steps)
{
    // Held from filling the counts until the first sleep, so an answer that arrives right after
    // `send` blocks in its handler instead of being missed.
    std::unique_lock<std::mutex> lock(m_waitLock);
    m_pending.clear();
    m_pendingColour.clear();
    m_pendingStep.clear();
    for (QTcpSocket* socket : sockets)
        ++m_pending[socket];
    for (QTcpSocket* socket : colour)
        ++m_pendingColour[socket];
    for (QTcpSocket* socket : steps)
        ++m_pendingStep[socket];
    m_lastActivity = std::chrono::steady_clock::now();
    send();
    const std::size_t expected = sockets.size();
    const auto owed = [&] { return !m_pending.empty() || !m_pendingColour.empty() || !m_pendingStep.empty(); };
    // A device-by-device listening step also ends when the recording ended.
    const auto ended = [&] { return m_stopped.load() || (!steps.empty() && sockets.empty() && m_stopListenWait); };
    while (owed() && !ended()) {
        // The limit measures silence, not total time, so the deadline is worked out anew on each
        // pass. With a limit of 30000 ms and the last activity 20 s into the wait, it moves to 50
        // s.
        const auto deadline = m_lastActivity + std::chrono::milliseconds(m_limitMs);
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        m_answered.wait_until(lock, deadline);
        // With four nodes expected and one still pending the bar shows 0.75. Waits without
        // `sockets` are left out, as they would divide by zero.
        if (expected > 0)
            LogHub::Progress(1.0f - static_cast<float>(m_pending.size()) / static_cast<float>(expected), "");
    }
    if (!owed())
        return true;
    // The recording ended while a device's step was awaited. That step will not be needed any
    // more, so it counts as done and not as silence.
    if (ended() && !m_stopped) {
        m_pendingStep.clear();
        NetLog::Instance().Log(1, "Elapsed time is up");
        return true;
    }
    m_lastSilent.clear();
    // A late NextStep finds nothing pending and is dropped.
    for (const auto& entry : m_pendingStep)
        m_lastSilent << m_nodes.name(entry.first);
    m_pendingStep.clear();
    for (const auto& entry : m_pending) {
        // The debt is carried over so that a late answer cannot complete a later command. A node
        // silent through two commands owes 2; during a third, its first two answers only work off
        // that debt and the next one counts.
        m_late[entry.first] += entry.second;
        m_lastSilent << m_nodes.name(entry.first);
    }
    for (const auto& entry : m_pendingColour) {
        m_lateColour[entry.first] += entry.second;
        // A node that missed both its answer and its colour shot is named once.
        if (!m_lastSilent.contains(m_nodes.name(entry.first)))
            m_lastSilent << m_nodes.name(entry.first);
    }
    m_pending.clear();
    m_pendingColour.clear();
    LogHub::Log(QStringLiteral("Can't send command \"%1\": no answer from %2")
                    .arg(QString::fromLatin1(what), m_lastSilent.join(QStringLiteral(", "))),
                false);
    return false;
}

// Any answer restarts the silence limit, even one that only pays off a late debt or comes from a
// node not awaited.
void ServerProcessing::OnAnswer(QTcpSocket* socket)
{
    std::lock_guard<std::mutex> lock(m_waitLock);
    Count(m_pending, m_late, socket);
    m_lastActivity = std::chrono::steady_clock::now();
    m_answered.notify_all();
}

void ServerProcessing::OnColorShotAnswer(QTcpSocket* socket)
{
    std::lock_guard<std::mutex> lock(m_waitLock);
    Count(m_pendingColour, m_lateColour, socket);
    m_lastActivity = std::chrono::steady_clock::now();
    m_answered.notify_all();
}

// Data from a node that still owes something keeps the wait alive without counting as an answer.
// No wake-up is needed: the waiter wakes at its old deadline, computes the new one and goes back
// to sleep.
void ServerProcessing::OnActivity(QTcpSocket* socket)
{
    std::lock_guard<std::mutex> lock(m_waitLock);
    if (m_pending.count(socket) || m_pendingColour.count(socket) || m_pendingStep.count(socket))
        m_lastActivity = std::chrono::steady_clock::now();
    if (m_recordingOwed.count(socket))
        m_recordingActivity = std::chrono::steady_clock::now();
}

// Removes the node from whatever is being waited for, so a wait can succeed without it. Code that
// must know whether the node is still there has to check that itself after Await.
void ServerProcessing::OnSocketLost(QTcpSocket* socket)
{
    std::lock_guard<std::mutex> lock(m_waitLock);
    m_pending.erase(socket);
    m_pendingColour.erase(socket);
    m_pendingStep.erase(socket);
    // The maps are keyed by pointer, so a later socket at the same address must not inherit these
    // debts.
    m_late.erase(socket);
    m_lateColour.erase(socket);
    // The node stays in m_recordingClients and is only marked as lost; the mark keeps it from
    // entering the report twice and excludes it from the read-back.
    if (m_recordingClients.count(socket) && !m_recordingLost.count(socket)) {
        m_recordingLost.insert(socket);
        m_recordingOwed.erase(socket);
        m_report.lost << m_nodes.name(socket);
        const std::vector<std::string>& serials = m_recordingClients[socket];
        m_report.lostSerials.insert(m_report.lostSerials.end(), serials.begin(), serials.end());
        if (m_recordingOwed.empty() && !m_recordingStarting)
            m_stopListenWait = true;
        m_recordingChanged.notify_all();
    }
    m_answered.notify_all();
}

void ServerProcessing::OnNextStep(QTcpSocket* socket)
{
    std::lock_guard<std::mutex> lock(m_waitLock);
    std::map<QTcpSocket*, int> none;
    // Steps keep no late debt, so an empty map stands in for it.
    Count(m_pendingStep, none, socket);
    m_lastActivity = std::chrono::steady_clock::now();
    m_answered.notify_all();
}

QStringList ServerProcessing::LastSilent() const
{
    std::lock_guard<std::mutex> lock(m_waitLock);
    return m_lastSilent;
}

// Returns true once at least one node has acknowledged; recording and read-back then go on in the
// worker. Nodes that fail to start are reported as lost, and the others still record.
bool ServerProcessing::StartRecordVideo(const RecordingPlan& plan)
{
    // An earlier recording is waited out first: assigning to a std::thread that is still joinable
    // would end the process. No lock may be held here, as the worker needs both to finish.
    JoinRecording();
    if (m_stopped || plan.serials.empty())
        return false;
    NetLog::Instance().Log(1, "Start record video");
    LogHub::Log(QStringLiteral("Start record video"), false);
    LogHub::Progress(0.0f, "Recording video");
    // Sent before the lock below is taken, because SendCommand takes the same non-recursive lock
    // itself.
    if (plan.deviceByDevice)
        SendCommand(NetStatus::EndListen, "alldevices", true);
    std::lock_guard<std::mutex> command(m_commandLock);
    if (m_stopped)
        return false;
    {
        std::lock_guard<std::mutex> lock(m_waitLock);
        m_recordingClients.clear();
        m_recordingOwed.clear();
        m_recordingLost.clear();
        m_stopListenWait = false;
        // While this is set, nodes that finish early do not raise m_stopListenWait, which would
        // cut short the wait for the next node's acknowledgement.
        m_recordingStarting = true;
        m_report = RecordingReport();
        m_report.running = true;
    }
    // The nodes one after another, each told once the previous one
    // acknowledged; a copy of the sockets, so admitting a node meanwhile
    // does not wait behind this.
    for (QTcpSocket* socket : m_nodes.sockets()) {
        // Keeps the node's own devices that the plan names: a node listing A and B under a plan
        // for B and C is told to record B. A node with no match is left out altogether.
        std::vector<std::string> selected;
        for (const std::string& serial : m_nodes.serialsOf(socket))
            if (std::find(plan.serials.begin(), plan.serials.end(), serial) != plan.serials.end())
                selected.push_back(serial);
        if (selected.empty())
            continue;
        // Counted as recording before it is told: a node can end its
        // recording, or be lost, right after its acknowledgement, before
        // this thread wakes, and that end must not be missed.
        {
            std::lock_guard<std::mutex> lock(m_waitLock);
            m_recordingClients[socket] = selected;
            m_recordingOwed.insert(socket);
        }
        const bool acknowledged =
            Await({}, {}, [&] { plan.sendSettings(socket, selected); }, "StartRecordVideo", {socket});
        const std::vector<QTcpSocket*> now = m_nodes.sockets();
        std::lock_guard<std::mutex> lock(m_waitLock);
        // A lost node also ends the wait with success, since its step is erased, so the
        // acknowledgement alone does not show that the node is still there.
        if (!acknowledged || std::find(now.begin(), now.end(), socket) == now.end()) {
            // A node lost meanwhile is in the report already.
            if (!m_recordingLost.count(socket)) {
                m_report.lost << m_nodes.name(socket);
                m_report.lostSerials.insert(m_report.lostSerials.end(), selected.begin(), selected.end());
            }
            m_recordingClients.erase(socket);
            m_recordingOwed.erase(socket);
            m_recordingLost.erase(socket);
            continue;
        }
        NetLog::Printf(1, "DEBUG :: Number of clients = %d", static_cast<int>(m_recordingClients.size()));
    }
    std::vector<QTcpSocket*> started;
    {
        std::lock_guard<std::mutex> lock(m_waitLock);
        for (const auto& entry : m_recordingClients)
            started.push_back(entry.first);
        // Every node that ended or was lost while the others were being
        // started ends the listening now, not another node's start.
        m_recordingStarting = false;
        // If every node has ended already, no further event would raise the flag, so it is raised
        // here.
        if (m_recordingOwed.empty())
            m_stopListenWait = true;
        m_report.stations = static_cast<int>(started.size());
        m_recordingActivity = std::chrono::steady_clock::now();
        if (started.empty())
            m_report.running = false;
    }
    if (started.empty()) {
        LogHub::Log(QStringLiteral("No station started recording"), false);
        if (plan.finished)
            plan.finished();
        return false;
    }
    // Sent only after the last node has started, so no timer is restarted while other nodes are
    // still being told to record.
    for (QTcpSocket* socket : started)
        m_sender(socket, NetStatus::RestartRecordTimer, "alldevices", -1);
    m_recordingWorker = std::thread([this, plan] { RunRecording(plan); });
    return true;
}

void ServerProcessing::RunRecording(RecordingPlan plan)
{
    QElapsedTimer timer;
    timer.start();
    if (plan.deviceByDevice)
        ListenDeviceByDevice(plan);
    AwaitRecordingEnds(plan.expectedMs);
    LogHub::Log(QStringLiteral("Record time = %1").arg(timer.elapsed()), false);
    NetLog::Printf(1, "Record time = %d", static_cast<int>(timer.elapsed()));
    ReadBack(plan);
    LogHub::Log(QStringLiteral("End record video: %1").arg(timer.elapsed()), false);
    // Called without m_waitLock and before `running` is cleared, so whoever returns from
    // WaitForRecording finds the callback done.
    if (plan.finished)
        plan.finished();
    std::lock_guard<std::mutex> lock(m_waitLock);
    m_report.running = false;
    m_recordingChanged.notify_all();
}

void ServerProcessing::ListenDeviceByDevice(const RecordingPlan& plan)
{
    // Goes through the devices in the plan's order and at least once: two devices with `repeats` 2
    // give A, B, A, B, and 0 repeats still give one pass.
    for (int pass = 0; pass < std::max(1, plan.repeats) && !m_stopped; ++pass) {
        for (const std::string& serial : plan.serials) {
            QTcpSocket* socket = m_nodes.socketOfSerial(serial);
            {
                std::lock_guard<std::mutex> lock(m_waitLock);
                // Tested in a scope of its own, because Await takes m_waitLock again. A device
                // whose node has ended, was lost or is unknown is skipped.
                if (m_stopListenWait)
                    return;
                if (!socket || !m_recordingOwed.count(socket))
                    continue;
            }
            // Taken anew for every device, so other commands can get through between two steps.
            std::lock_guard<std::mutex> command(m_commandLock);
            Await({}, {}, [&] { m_sender(socket, NetStatus::StartListen, serial, -1); }, "StartListen", {socket});
        }
    }
}

void ServerProcessing::AwaitRecordingEnds(int expectedMs)
{
    std::unique_lock<std::mutex> lock(m_waitLock);
    const auto started = std::chrono::steady_clock::now();
    // The nodes record for the expected time; past it a node that has
    // sent nothing for the answer limit is taken for lost.
    while (!m_recordingOwed.empty() && !m_stopped) {
        // The limit runs from the later of the expected end and the last activity. With 10000 ms
        // expected and a limit of 30000 ms, a node silent throughout is given up after 40 s; data
        // at 25 s moves that to 55 s.
        const auto deadline = std::max(started + std::chrono::milliseconds(std::max(0, expectedMs)), m_recordingActivity)
                              + std::chrono::milliseconds(m_limitMs);
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        m_recordingChanged.wait_until(lock, deadline);
    }
    if (m_recordingOwed.empty())
        return;
    QStringList silent;
    // Reached after Stop as well as after silence; either way the nodes still recording are
    // reported as lost.
    for (QTcpSocket* socket : m_recordingOwed) {
        silent << m_nodes.name(socket);
        m_recordingLost.insert(socket);
        m_report.lost << m_nodes.name(socket);
        const std::vector<std::string>& serials = m_recordingClients[socket];
        m_report.lostSerials.insert(m_report.lostSerials.end(), serials.begin(), serials.end());
    }
    m_recordingOwed.clear();
    m_stopListenWait = true;
    m_answered.notify_all();
    LogHub::Log(QStringLiteral("Can't send command \"StopRecordVideo\": no answer from %1")
                    .arg(silent.join(QStringLiteral(", "))),
                false);
}

void ServerProcessing::ReadBack(const RecordingPlan& plan)
{
    LogHub::Progress(0.0f, "Reading video");
    std::vector<QTcpSocket*> readers;
    {
        std::lock_guard<std::mutex> lock(m_waitLock);
        NetLog::Printf(1, "DEBUG :: Number of clients = %d",
                       static_cast<int>(m_recordingClients.size() - m_recordingLost.size()));
        for (const auto& entry : m_recordingClients)
            if (!m_recordingLost.count(entry.first))
                readers.push_back(entry.first);
    }
    // One node at a time: the reader opens the recording's file once the
    // time-line lengths of every device of the target have come, so a node
    // whose frames came before another node's lengths would lose them.
    for (QTcpSocket* socket : readers) {
        if (m_stopped)
            break;
        std::vector<std::string> serials;
        {
            std::lock_guard<std::mutex> lock(m_waitLock);
            // Checked again for each node, as it may have been lost while the ones before it were
            // read.
            if (m_recordingLost.count(socket))
                continue;
            serials = m_recordingClients[socket];
        }
        std::lock_guard<std::mutex> command(m_commandLock);
        // Runs before the frames are asked for, so the target is prepared when the first one
        // comes. Without the callback the file name stays empty.
        const QString file = plan.prepareReadBack ? plan.prepareReadBack(socket, serials) : QString();
        const bool whole =
            Await({socket}, {}, [&] { m_sender(socket, NetStatus::VideoData, "alldevices", -1); }, "VideoData");
        std::lock_guard<std::mutex> lock(m_waitLock);
        const QString name = m_nodes.name(socket);
        // Comes before the test of `whole`: a node lost during the wait makes Await succeed, and
        // OnSocketLost has already put it in the report.
        if (m_recordingLost.count(socket))
            continue;
        if (!whole) {
            m_recordingLost.insert(socket);
            m_report.lost << name;
            m_report.lostSerials.insert(m_report.lostSerials.end(), serials.begin(), serials.end());
            continue;
        }
        // Both lists grow together, so the name and the file at the same index belong to the same
        // node.
        m_report.readBack << name;
        m_report.files << file;
        m_sender(socket, NetStatus::StartListen, "alldevices", -1);
    }
    std::lock_guard<std::mutex> lock(m_waitLock);
    // Nodes that never acknowledged the start are in `lost` too and make the recording incomplete,
    // as does having read back none.
    m_report.complete = m_report.lost.isEmpty() && !m_report.readBack.isEmpty();
    if (!m_report.lost.isEmpty()) {
        QStringList serials;
        for (const std::string& serial : m_report.lostSerials)
            serials << QString::fromStdString(serial);
        LogHub::Log(QStringLiteral("Recording incomplete: lost %1 (devices %2)")
                        .arg(m_report.lost.join(QStringLiteral(", ")), serials.join(QStringLiteral(", "))),
                    false);
    }
}

void ServerProcessing::OnRecordVideoCompleted(QTcpSocket* socket)
{
    std::lock_guard<std::mutex> lock(m_waitLock);
    // A repeated end, or one from a node that is not recording, is ignored. The node stays in
    // m_recordingClients, from which the read-back takes its nodes.
    if (!m_recordingOwed.erase(socket))
        return;
    NetLog::Printf(1, "DEBUG :: Number of clients = %d", static_cast<int>(m_recordingOwed.size()));
    if (m_recordingOwed.empty() && !m_recordingStarting)
        m_stopListenWait = true;
    m_answered.notify_all();
    m_recordingChanged.notify_all();
}

// Returns true at once when no recording is running, and false if one still runs after `ms`.
bool ServerProcessing::WaitForRecording(int ms)
{
    std::unique_lock<std::mutex> lock(m_waitLock);
    return m_recordingChanged.wait_for(lock, std::chrono::milliseconds(ms), [this] { return !m_report.running; });
}

ServerProcessing::RecordingReport ServerProcessing::LastRecording() const
{
    std::lock_guard<std::mutex> lock(m_waitLock);
    // The server's thread goes on adding to its own report: the lists are
    // copied without ever sharing theirs.
    RecordingReport report;
    report.running = m_report.running;
    report.complete = m_report.complete;
    report.stations = m_report.stations;
    report.readBack = vexathread::UnsharedCopy(m_report.readBack);
    report.files = vexathread::UnsharedCopy(m_report.files);
    report.lost = vexathread::UnsharedCopy(m_report.lost);
    // Copying a std::vector already gives storage of its own, so it needs no helper.
    report.lostSerials = m_report.lostSerials;
    return report;
}

// Does nothing when there is no worker or when the worker itself calls it, since a thread cannot
// join itself. The caller must hold neither lock, because the worker may need them to finish.
void ServerProcessing::JoinRecording()
{
    if (m_recordingWorker.joinable() && m_recordingWorker.get_id() != std::this_thread::get_id())
        m_recordingWorker.join();
}
