#pragma once

#include "Sources/Utils/Network/Command/Packets/NetStatus.h"
#include "Sources/Utils/Network/Connection.h"
#include "Sources/Utils/Network/Link/ClientListener.h"
#include "Sources/Utils/Network/Link/ClientState.h"
#include "Sources/Utils/Network/CustomBufferGate.h"
#include "Sources/Utils/Network/Link/ServerSearch.h"
#include "Sources/Utils/Network/NetworkListenerList.h"

#include <QHostAddress>
#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CommandRead;
class IRecDevice;
class ClientSender;
class DevicesListener;
class NetDeviceTable;
class NetReceiver;
class PeerAllowList;
class QTcpSocket;
class RecVideo;
class RecVideoFile;

// A capture node of a multi-device session: it finds its server (one
// address, or a search of the subnet), announces this station's devices
// whenever it is connected and its list changes, and answers the server's
// commands with its devices' frames, files and data. Its socket, reader,
// receiver and sender live on the listener thread; the device table on the
// devices listener's. Made, started and closed on the GUI thread; the
// interface operations may come from any thread, under the holder's lock.
class Client : public QObject, public Connection
{
    Q_OBJECT
public:
    // A client of `host`:`port`, or a client that dials the addresses of
    // `search` on `port` one after another until a server answers, and
    // again after it lost its server. Each attempt waits at most
    // `attemptMs` for an answer. Closing a connected client pauses
    // `stopPauseMs` with the socket closed before it lets go.
    static constexpr int kAttemptMs = ClientListener::kAttemptMs;
    static constexpr int kStopPauseMs = ClientListener::kStopPauseMs;
    static std::shared_ptr<Client> MakeClient(const QString& host, quint16 port, int stopPauseMs = kStopPauseMs);
    static std::shared_ptr<Client> MakeClient(ServerSearch search, quint16 port, int attemptMs = kAttemptMs,
                                              int stopPauseMs = kStopPauseMs);
    ~Client() override;

    // Starts connecting (false for an empty address); connected later, or
    // never.
    bool StartConnection() override;
    // Clears the hub listeners first, so none hears of the end; blocks
    // while the listener lets go of its server (the stop pause).
    void CloseConnection() override;
    // Returns once the server is gone (at once when not connected).
    void WaitForDisconnection() override;

    bool IsServer() const override { return false; }
    bool IsActive() const override { return m_active.load(); }
    bool IsConnected() const override { return m_connected.load(); }

    // The server's commands to remote devices: a client has none to send.
    void EndListenAll() override {}
    void StartListen(const std::string&) override {}
    void EndListen(const std::string&) override {}
    void SetEmitterEnable(const std::string&) override {}
    void SetEmitterDisable(const std::string&) override {}
    void AllowUseEmitter(const std::string&) override {}
    void DisallowUseEmitter(const std::string&) override {}
    void StartColorStream(const std::string&) override {}
    void StartDepthStream(const std::string&) override {}
    void StartIRStream(const std::string&) override {}
    void StartPointCloudStream(const std::string&) override {}
    void StopColorStream(const std::string&) override {}
    void StopDepthStream(const std::string&) override {}
    void StopIRStream(const std::string&) override {}
    void StopPointCloudStream(const std::string&) override {}
    void InitRemoteClientFusion(const std::string&) override {}
    void RunRemoteClientFusion(const std::string&) override {}
    void StopRemoteClientFusion(const std::string&) override {}
    void RetrieveVolumeAndShotData(const std::string&) override {}
    void StartRecordVideo(const CaptureVideoSettings&) override {}
    void SendTest1(const std::string&) override {}
    void SendTest2(const std::string&) override {}

    // The server asks for frames itself: a request is taken as sent.
    bool RequestNextFrame(const std::string&, bool) override { return true; }
    // The device-table stage of the serial (0 when not listed).
    int GetDeviceState(const std::string& serial) override;
    void SetDeviceState(const std::string& serial, int state) override;
    bool IsShotInProgress() const override { return m_clientState.shotInProgress; }

    // The station's shot, set by the screen that takes it. Clearing it
    // stops the local devices and then answers the server: the frame it
    // asked for during the shot (and CommandIsReceived), or ShotCompleted.
    void SetShotInProgress(bool inProgress) override;
    void SetFramesPaused(bool paused) override { m_clientState.framesPaused = paused; }
    bool IsFramesPaused() const override { return m_clientState.framesPaused; }
    // While set, a recorded video is sent from its file rather than from
    // memory.
    void SetRecordingVideo(bool recording) override { m_clientState.recordingVideo = recording; }
    bool IsRecordingVideo() const override { return m_clientState.recordingVideo; }
    // The recording sent on request, and the video shot it is written to;
    // not owned, kept until replaced.
    void SetRecVideo(RecVideo* video) override;
    void SetVideoShotSource(RecVideoFile* source) override;

    void StartLiveView(const std::string& serial) override { QueueCommand(NetStatus::StartLiveView, serial, -1); }
    void StopLiveView(const std::string& serial) override { QueueCommand(NetStatus::StopLiveView, serial, -1); }
    // One command per serial of a list, in order.
    using Connection::StopWriteFile;
    using Connection::StopWriteFileMode;
    using Connection::WriteFile;
    void WriteFile(const std::string& serial) override { QueueCommand(NetStatus::WriteFile, serial, -1); }
    void StopWriteFile(const std::string& serial) override { QueueCommand(NetStatus::StopWriteFile, serial, -1); }
    void StopWriteFileMode(const std::string& serial) override
    {
        QueueCommand(NetStatus::StopWriteFileMode, serial, -1);
    }

    std::vector<std::uint8_t>& GetCustomBuffer(const std::string& serial) override;
    // Sends the serial's buffer under `name` and waits for the server's
    // acknowledgement (at most the buffer wait; "Can't write custom
    // buffer" when it does not come). On the listener thread, which reads
    // the acknowledgement, it only sends.
    void WriteCustomBuffer(const std::string& name, const std::string& serial) override;
    void CustomBufferAcknowledged() override { m_customBufferGate.Acknowledge(); }
    void SetCustomBufferWait(int ms) { m_customBufferWaitMs = ms; }
    // Bounds on serving a frame info and a frame from the station's
    // devices before the request is given up.
    void SetStreamWaits(int frameInfoMs, int frameMs);
    // Dials from this local address (a station of several on one machine);
    // any when unset.
    void SetLocalAddress(const QHostAddress& address) { m_localAddress = address; }
    // The servers this station takes files and custom buffers from, as the
    // "AllowedPeers" setting lists them (empty: the loopback range only);
    // set before StartConnection. What any other server sends of them
    // closes the link, as does anything of them from a socket that is not
    // the link to the joined server.
    void SetAllowedPeers(const QString& allowedPeers);
    // How the chessboard corners the server asks for are found: x, y, z
    // per corner, empty when none. The board finder of the calibration
    // unless the program installs another.
    using CornersCollector = std::function<std::vector<float>(IRecDevice& device, int columns, int rows)>;
    void SetCornersCollector(CornersCollector collector);
    // A node computes its own corners when asked; it keeps no receiver.
    void SetCornersReceiver(CornersReceiver) override {}
    // The station's own device's corners, sent to the server from the
    // listener thread.
    void RetrieveChessboard3DCornersFromDevice(const std::string& serial, int columns, int rows) override;
    // Offered to the server (FileReady); sent when it asks and deleted once
    // it confirms.
    void NotifyFileReady(const QString& path) override;
    void SendNextStep() override { QueueCommand(NetStatus::NextStep, "alldevices", -1); }
    // The station's photo cameras took their colour shot.
    void SendColorShotCompleted() override { QueueCommand(NetStatus::ColorShotCompleted, "alldevices", -1); }
    void SendCommandIsReceived() override { QueueCommand(NetStatus::CommandIsReceived, "alldevices", -1); }
    // The serial's tracking was lost on this station.
    void SendTrackingLost(const std::string& serial) override { QueueCommand(NetStatus::TrackingLost, serial, -1); }
    // The server's buffer was taken in; the serial is not part of the answer.
    void CustomBufferReceived(const std::string&) override
    {
        QueueCommand(NetStatus::CustomBufferReceived, "alldevices", -1);
    }
    void SetReservedFlag(bool reserved) override { m_reservedFlag = reserved; }
    // The station's recording ended.
    void SendStopRecordVideo() override { QueueCommand(NetStatus::StopRecordVideo, "alldevices", -1); }
    // Stores the local devices and sends DeviceInfo, or NoDevices for none
    // (the last list stays).
    void SetDeviceInfo(int count, const std::vector<std::string>& identifiers,
                       const std::vector<std::int32_t>& kinds) override;

    void AddNetworkListener(const std::shared_ptr<INetworkListener>& listener) override;
    void RemoveNetworkListener(const std::shared_ptr<INetworkListener>& listener) override;
    NetDeviceTable* ClientTable() const { return m_clientTable.get(); }
    // Runs `read` with the table on the connection's thread, which owns it,
    // and returns once it has run (at once without a running connection):
    // for an observer on another thread.
    void ReadTable(const std::function<void(const NetDeviceTable&)>& read) const;
    // The flags and files shared with the receiver and sender.
    ClientState& State() { return m_clientState; }
    // The network listeners still alive, in registration order.
    std::vector<std::shared_ptr<INetworkListener>> NetworkListeners() const;

signals:
    void ConnectedChanged(bool connected);

private:
    Client(QString host, ServerSearch search, quint16 port, int attemptMs);
    // Video settings read whole: the listeners start recording the local
    // devices they name; the record is read afresh next time.
    void StartRecordVideoFromSettings();
    // The server is gone: the table emptied, remote devices closed, the
    // listeners told; the search goes on.
    void OnServerLost();
    // The listener's socket; valid on the listener's thread only.
    QTcpSocket* LinkSocket() const;
    void NotifyDisconnected();
    void SetConnected(bool connected);
    // On the listener thread, which owns the socket.
    void SendDeviceInfo();
    // From any thread: written on the listener thread, after the current
    // reading pass.
    void QueueCommand(NetStatus command, const std::string& serial, int parameter);
    // From any thread: `write` runs on the listener thread while the server
    // is connected.
    void QueueOnLink(std::function<void()> write);
    // Runs the change of the table on the connection's thread (at once on
    // it or without a running connection).
    void OnTableThread(std::function<void()> change);
    // Whether the socket is the link to the joined server and that server
    // is in this station's "AllowedPeers"; on the listener thread.
    bool TakesFrom(QTcpSocket* socket) const;

    const QString m_host;
    ServerSearch m_search;
    quint16 m_port;
    QHostAddress m_localAddress;
    const int m_attemptMs;
    int m_stopPauseMs = kStopPauseMs;
    // The socket and connect loop; made by StartConnection.
    std::unique_ptr<ClientListener> m_link;
    std::mutex m_disconnectMutex;
    std::condition_variable m_disconnected;
    // Losses of the server and closes, for WaitForDisconnection.
    std::uint64_t m_losses = 0;
    bool m_reservedFlag = false;
    std::atomic<bool> m_active{false};
    std::atomic<bool> m_connected{false};

    mutable std::mutex m_mutex;
    NetworkListenerList m_networkListeners;
    std::map<std::string, std::vector<std::uint8_t>> m_customBuffers;

    std::unique_ptr<NetDeviceTable> m_clientTable;
    ClientState m_clientState;
    CustomBufferGate m_customBufferGate;
    int m_customBufferWaitMs = 10000;
    std::unique_ptr<NetReceiver> m_receiver;
    std::unique_ptr<CommandRead> m_reader;
    std::unique_ptr<PeerAllowList> m_allowedServers;
    std::unique_ptr<ClientSender> m_sender;
    // Deleted with the client, which joins its thread.
    DevicesListener* m_devicesListener = nullptr;
};
