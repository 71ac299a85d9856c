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
#include <QPointer>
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
class CommandWrite;
class DevicesListener;
class NetDeviceTable;
class NetReceiver;
class QTcpServer;
class QTcpSocket;
class QTimer;
class RecVideo;
class RecVideoFile;
class ClientRegistry;
class ServerDeviceTable;

// A multi-device connection over TCP: the server listens on its port and
// takes one client at a time, a client connects to the server's address.
// What a peer sends is parsed by the side's packet reader into the side's
// device table (a client's device lists, files into the "Video" folder).
// A client announces its local devices to the server whenever it is
// connected and its list changes. The listener lists are kept
// weakly and called in registration order. Made, started and closed on the
// GUI thread; the state queries may come from any thread.
class TcpConnection : public QObject, public Connection
{
    Q_OBJECT
public:
    // The server of `port`, or a client of `host`:`port`, or a client that
    // dials the addresses of `search` on `port` one after another until a
    // server answers, and again after it lost its server. Each attempt
    // waits at most `attemptMs` for an answer. A client's socket lives on
    // its own listener thread; closing a connected client pauses
    // `stopPauseMs` with the socket closed before it lets go.
    static constexpr int kAttemptMs = ClientListener::kAttemptMs;
    static constexpr int kStopPauseMs = ClientListener::kStopPauseMs;
    static std::shared_ptr<TcpConnection> MakeServer(quint16 port);
    static std::shared_ptr<TcpConnection> MakeClient(const QString& host, quint16 port,
                                                     int stopPauseMs = kStopPauseMs);
    static std::shared_ptr<TcpConnection> MakeClient(ServerSearch search, quint16 port, int attemptMs = kAttemptMs,
                                                     int stopPauseMs = kStopPauseMs);
    ~TcpConnection() override;

    // Server: listens (false when the port cannot be taken). Client: starts
    // connecting (false for an empty address); connected later, or never.
    bool Start();
    // The server's port (the one chosen when made with 0); 0 for a client.
    quint16 ListeningPort() const;

    bool IsServer() const override { return m_server; }
    bool IsActive() const override { return m_active.load(); }
    bool IsConnected() const override { return m_connected.load(); }
    void Close() override;
    // A client: returns once its server is gone (at once when not
    // connected). A server returns at once.
    void WaitForDisconnection() override;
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

    // A client's server asks for frames itself: a request is taken as sent.
    // A server does not request frames yet.
    bool RequestNextFrame(const std::string&, bool) override { return !m_server; }
    // A client's device-table stage of the serial (0 when not listed); -1
    // on a server, which has no receiver of frames yet.
    int GetDeviceState(const std::string& serial) override;
    void SetDeviceState(const std::string& serial, int state) override;
    bool IsFrameSyncMode() const override { return false; }
    bool IsLiveViewStopped() const override { return false; }
    bool IsNetShotInProgress() const override { return false; }
    bool IsShotInProgress() const override { return !m_server && m_clientState.shotInProgress; }

    // A client's shot, set by the screen that takes it. Clearing it stops
    // the local devices and then answers the server: the frame it asked
    // for during the shot (and CommandIsReceived), or ShotCompleted.
    void SetShotInProgress(bool inProgress) override;
    void SetFramesPaused(bool paused) override { m_clientState.framesPaused = paused; }
    bool IsFramesPaused() const override { return m_clientState.framesPaused; }
    // While set, a recorded video is sent from its file rather than from
    // memory.
    void SetRecordingVideo(bool recording) override { m_clientState.recordingVideo = recording; }
    bool IsRecordingVideo() const override { return m_clientState.recordingVideo; }
    // The recording a client sends on request, and the video shot it is
    // written to; not owned, kept until replaced.
    void SetRecVideo(RecVideo* video) override;
    void SetVideoShotSource(RecVideoFile* source) override;

    // A client tells its server; a server sends nothing yet.
    void StartLiveView(const std::string& serial) override { ClientCommand(NetStatus::StartLiveView, serial); }
    void InitRemoteClientFusion(const std::string&) override {}
    void RunRemoteClientFusion(const std::string&) override {}
    void StopRemoteClientFusion(const std::string&) override {}
    void RetrieveVolumeAndShotData(const std::string&) override {}
    // A client sends one command per serial, in order; a server sends
    // nothing yet.
    void WriteFileTo(const std::vector<std::string>& serials) override;
    void WriteFile(const std::string& serial) override { ClientCommand(NetStatus::WriteFile, serial); }
    void StopWriteFileTo(const std::vector<std::string>& serials) override;
    void StopWriteFile(const std::string& serial) override { ClientCommand(NetStatus::StopWriteFile, serial); }
    void StopWriteFileMode(const std::string& serial) override { ClientCommand(NetStatus::StopWriteFileMode, serial); }

    std::vector<std::uint8_t>& GetCustomBuffer(const std::string& serial) override;
    // Sends the serial's buffer under `name` and waits for the peer's
    // acknowledgement (at most the buffer wait; "Can't write custom
    // buffer" when it does not come). On the connection's own thread,
    // which reads the acknowledgement, it only sends.
    void SendCustomBuffer(const std::string& name, const std::string& serial) override;
    void SetCustomBufferWait(int ms) { m_customBufferWaitMs = ms; }
    // A client's bounds on serving a frame info and a frame from its
    // devices before it gives up on the request.
    void SetStreamWaits(int frameInfoMs, int frameMs);
    // A client dials from this local address (a station of several on one
    // machine); any when unset.
    void SetLocalAddress(const QHostAddress& address) { m_localAddress = address; }
    // How a client finds the chessboard corners its server asks for: x, y,
    // z per corner, empty when none. The board finder of the calibration
    // unless the program installs another.
    using CornersCollector = std::function<std::vector<float>(IRecDevice& device, int columns, int rows)>;
    void SetCornersCollector(CornersCollector collector);
    // Client: offered to the server (FileReady); sent when it asks and
    // deleted once it confirms.
    void NotifyFileReady(const QString& path) override;
    void SendNextStep() override { ClientCommand(NetStatus::NextStep, "alldevices"); }
    // A client's photo cameras took their colour shot.
    void SendColorShotCompleted() override { ClientCommand(NetStatus::ColorShotCompleted, "alldevices"); }
    void SendCommandIsReceived() override { ClientCommand(NetStatus::CommandIsReceived, "alldevices"); }
    // The serial's tracking was lost on this station.
    void SendTrackingLost(const std::string& serial) override { ClientCommand(NetStatus::TrackingLost, serial); }
    // The server's buffer was taken in; the serial is not part of the answer.
    void CustomBufferReceived(const std::string&) override
    {
        ClientCommand(NetStatus::CustomBufferReceived, "alldevices");
    }
    void SetReservedFlag(bool reserved) override { m_reservedFlag = reserved; }
    // A client's recording ended; a server sends nothing.
    void SendStopRecordVideo() override { ClientCommand(NetStatus::StopRecordVideo, "alldevices"); }
    void AnnounceDevices(int count, const std::vector<std::string>& identifiers,
                         const std::vector<std::int32_t>& kinds) override;

    void AddNetDevice(INetDeviceListener* listener) override;
    void RemoveNetDevice(INetDeviceListener* listener) override;
    void AddNetworkListener(const std::shared_ptr<INetworkListener>& listener) override;
    void RemoveNetworkListener(const std::shared_ptr<INetworkListener>& listener) override;
    // The side's device table (a server's or a client's; the other null).
    ServerDeviceTable* ServerTable() const { return m_serverTable.get(); }
    NetDeviceTable* ClientTable() const { return m_clientTable.get(); }
    // A server's nodes by peer address; null on a client.
    ClientRegistry* Clients() const { return m_clients.get(); }
    // A client's flags and files; unused on a server.
    ClientState& State() { return m_clientState; }
    // The network listeners still alive, in registration order.
    std::vector<std::shared_ptr<INetworkListener>> NetworkListeners() const;

signals:
    void ConnectedChanged(bool connected);

private:
    // Video settings read whole: the listeners start recording the local
    // devices they name; the record is read afresh next time.
    void StartRecordVideoFromSettings();
    TcpConnection(bool server, QString host, ServerSearch search, quint16 port, int attemptMs);
    // A client's search: one attempt, the next one, the loss of the server.
    void OnServerLost();
    // The socket writes go to: a client's on its listener's thread (valid
    // there only), a server's peer.
    QTcpSocket* LinkSocket() const;
    void NotifyDisconnected();
    void OnNewPeer();
    void SetConnected(bool connected);
    // On the connection's own thread, which owns the socket.
    void SendDeviceInfo();
    // From any thread: written on the connection's thread, after the
    // current reading pass.
    void QueueCommand(NetStatus command, const std::string& serial, int parameter);
    // From any thread: `write` runs on the connection's thread while the
    // server is connected.
    void QueueOnLink(std::function<void()> write);
    void ClientCommand(NetStatus command, const std::string& serial)
    {
        if (!m_server)
            QueueCommand(command, serial, -1);
    }

    const bool m_server;
    const QString m_host;
    ServerSearch m_search;
    quint16 m_port;
    QHostAddress m_localAddress;
    const int m_attemptMs;
    int m_stopPauseMs = kStopPauseMs;
    // A client's socket and connect loop; made by Start.
    std::unique_ptr<ClientListener> m_link;
    std::mutex m_disconnectMutex;
    std::condition_variable m_disconnected;
    // Losses of the server and closes, for WaitForDisconnection.
    std::uint64_t m_losses = 0;
    bool m_reservedFlag = false;
    std::atomic<bool> m_active{false};
    std::atomic<bool> m_connected{false};
    QPointer<QTcpServer> m_listener;
    QPointer<QTcpSocket> m_peer;

    mutable std::mutex m_mutex;
    NetworkListenerList m_networkListeners;
    std::vector<INetDeviceListener*> m_deviceListeners;
    std::map<std::string, std::vector<std::uint8_t>> m_customBuffers;

    std::unique_ptr<ServerDeviceTable> m_serverTable;
    std::unique_ptr<ClientRegistry> m_clients;
    std::unique_ptr<NetDeviceTable> m_clientTable;
    ClientState m_clientState;
    CustomBufferGate m_customBufferGate;
    int m_customBufferWaitMs = 10000;
    std::unique_ptr<NetReceiver> m_receiver;
    std::unique_ptr<CommandRead> m_reader;
    // A server's writer; a client writes through its sender.
    std::unique_ptr<CommandWrite> m_writer;
    std::unique_ptr<ClientSender> m_sender;
    // A client's; deleted with the connection, which joins its thread.
    DevicesListener* m_devicesListener = nullptr;
};
