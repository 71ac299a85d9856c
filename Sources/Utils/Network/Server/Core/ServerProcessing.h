#pragma once

#include "Sources/Utils/Network/Command/Packets/NetStatus.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <string>
#include <vector>

class QTcpSocket;

// What the server waits for from its nodes: acknowledged commands and the
// phases of a net shot. Each wait names the stations it expects an answer
// from and ends once each has answered or has been lost, or when none of
// them has sent a packet for the answer limit; a long transfer that keeps
// sending therefore keeps the wait alive. Answers arrive on the listener
// thread; the waits run on the caller's thread.
class ServerProcessing
{
public:
    // Writes one command to a socket (empty: every node) on the listener
    // thread, after its current read.
    using Sender = std::function<void(QTcpSocket* socket, NetStatus command, const std::string& serial, int parameter)>;
    struct Nodes
    {
        // The valid sockets now, the socket that lists a serial (null when
        // none does), a station's name for the log, whether a socket's
        // node has devices and a photo camera among them.
        std::function<std::vector<QTcpSocket*>()> sockets;
        std::function<QTcpSocket*(const std::string& serial)> socketOfSerial;
        std::function<QString(QTcpSocket*)> name;
        std::function<bool(QTcpSocket*)> hasDevices;
        std::function<bool(QTcpSocket*)> hasPhotoCamera;
        // Whether this station has a depth device of its own, and whether
        // the serial names one of its network depth devices (0), another
        // of its devices (1) or none (-1).
        std::function<bool()> hasDepthDevice;
        std::function<int(const std::string& serial)> localDevice;
        // The serials a socket's node listed.
        std::function<std::vector<std::string>(QTcpSocket*)> serialsOf;
    };

    // One recording across the nodes: the serials of the settings'
    // devices in order, how often device-by-device listening goes over
    // them, and how to hand a node the settings with the serials it
    // records.
    struct RecordingPlan
    {
        std::vector<std::string> serials;
        bool deviceByDevice = false;
        int repeats = 1;
        // How long the nodes are expected to record before they report.
        int expectedMs = 0;
        std::function<void(QTcpSocket* socket, const std::vector<std::string>& serials)> sendSettings;
        // Readies the recording target for one node's read-back; answers
        // the file its recording goes to.
        std::function<QString(QTcpSocket* socket, const std::vector<std::string>& serials)> prepareReadBack;
        // Called once the recordings were read back (or none could be).
        std::function<void()> finished;
    };
    // What came of the last recording: the stations that recorded and were
    // read back, those lost on the way (gone, or silent past the limit)
    // with the serials they held.
    struct RecordingReport
    {
        bool running = false;
        bool complete = false;
        int stations = 0;
        QStringList readBack;
        // The file of each station read back, in the order of readBack.
        QStringList files;
        QStringList lost;
        std::vector<std::string> lostSerials;
    };

    ServerProcessing(Sender sender, Nodes nodes);
    ~ServerProcessing();

    static constexpr int kAnswerLimitMs = 30000;
    void SetAnswerLimit(int ms) { m_limitMs = ms; }

    // False when stopped, without nodes, for a serial no node lists, or
    // when an awaited answer did not come ("Can't send command").
    bool SendCommand(NetStatus command, const std::string& serial, bool wait);
    // The shot on every node, then their frames; false when a phase ended
    // without every answer. With colour shots: depth shots one node after
    // another, then the photo cameras' shots at once, then the frames.
    bool RunNetShot();
    bool RunNetShotWithColorShots();
    void Stop();
    // Starts each node that lists one of the plan's serials, one after
    // another, each acknowledged by its NextStep; the rest of the recording
    // (device-by-device listening, the nodes' end reports, reading the
    // recordings back) runs on a worker of its own. False when no node
    // started; a node that did not acknowledge is left out and named.
    bool StartRecordVideo(const RecordingPlan& plan);
    // Waits at most `ms` for the running recording to be read back; true
    // when none runs by then.
    bool WaitForRecording(int ms);
    RecordingReport LastRecording() const;
    // Asks the node for its device type and waits for the answer, which
    // registers the node again.
    bool QueryDeviceType(QTcpSocket* socket);

    // From the listener thread.
    void OnAnswer(QTcpSocket* socket);
    void OnColorShotAnswer(QTcpSocket* socket);
    void OnNextStep(QTcpSocket* socket);
    // A node reports the end of its recording.
    void OnRecordVideoCompleted(QTcpSocket* socket);
    // Any packet of the socket: it is still working on its answer.
    void OnActivity(QTcpSocket* socket);
    // A lost node is owed nothing.
    void OnSocketLost(QTcpSocket* socket);

    // The stations named by the last wait that ended by the limit.
    QStringList LastSilent() const;

private:
    // Sends, then waits for one answer (and, for `colour`, one colour-shot
    // answer) from each of `sockets`. False when the limit ended it.
    bool Await(const std::vector<QTcpSocket*>& sockets, const std::vector<QTcpSocket*>& colour,
               const std::function<void()>& send, const char* what, const std::vector<QTcpSocket*>& steps = {});
    void RunRecording(RecordingPlan plan);
    void ListenDeviceByDevice(const RecordingPlan& plan);
    void AwaitRecordingEnds(int expectedMs);
    void ReadBack(const RecordingPlan& plan);
    void JoinRecording();

    Sender m_sender;
    Nodes m_nodes;
    int m_limitMs = kAnswerLimitMs;
    std::mutex m_commandLock;
    mutable std::mutex m_waitLock;
    std::condition_variable m_answered;
    // Answers still expected per socket; answers owed by a wait that ended
    // by the limit are dropped when they come late.
    std::map<QTcpSocket*, int> m_pending;
    std::map<QTcpSocket*, int> m_pendingColour;
    std::map<QTcpSocket*, int> m_late;
    std::map<QTcpSocket*, int> m_lateColour;
    std::chrono::steady_clock::time_point m_lastActivity;
    std::chrono::steady_clock::time_point m_recordingActivity;
    QStringList m_lastSilent;
    std::atomic<bool> m_stopped{false};
    // NextStep answers still expected, per socket.
    std::map<QTcpSocket*, int> m_pendingStep;

    // The running recording, guarded by m_waitLock: the nodes started with
    // their serials, those that have not reported their end, the lost.
    std::map<QTcpSocket*, std::vector<std::string>> m_recordingClients;
    std::set<QTcpSocket*> m_recordingOwed;
    std::set<QTcpSocket*> m_recordingLost;
    bool m_stopListenWait = false;
    // While the nodes are told one by one to record, the recording's end
    // must not end a later node's wait for its acknowledgement.
    bool m_recordingStarting = false;
    RecordingReport m_report;
    std::condition_variable m_recordingChanged;
    std::thread m_recordingWorker;
};
