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
    };

    ServerProcessing(Sender sender, Nodes nodes);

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
    // Asks the node for its device type and waits for the answer, which
    // registers the node again.
    bool QueryDeviceType(QTcpSocket* socket);

    // From the listener thread.
    void OnAnswer(QTcpSocket* socket);
    void OnColorShotAnswer(QTcpSocket* socket);
    void OnNextStep() { m_nextStep = true; }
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
               const std::function<void()>& send, const char* what);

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
    QStringList m_lastSilent;
    bool m_stopped = false;
    std::atomic<bool> m_nextStep{false};
};
