#pragma once

#include "Sources/Utils/Network/Command/Packets/NetStatus.h"
#include "Sources/Utils/Network/Connection.h"
#include "Sources/Utils/Network/CustomBufferGate.h"
#include "Sources/Utils/Network/NetListeners.h"
#include "Sources/Utils/Network/Server/Core/ServerProcessing.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class ClientRegistry;
namespace vprogress {
class IProgressDisplay;
}
class PeerAllowList;
class CommandRead;
class CommandWrite;
class QIODevice;
class QTcpSocket;
class ServerDeviceTable;
class ServerListener;
class ServerProcessing;
class ServerReceiver;


// The station that drives a multi-device capture. It admits the capture
// nodes whose addresses "AllowedPeers" lists, learns their devices and
// relays this station's requests to them, waiting for their answers where
// a request needs one. Sockets are only touched on the listener's thread;
// the relaying operations may come from any thread.
class Server : public QObject, public Connection
{
    Q_OBJECT
public:
    // `allowedPeers` as the setting writes it; empty admits loopback only.
    Server(quint16 port, const QString& allowedPeers);
    ~Server() override;

    // Listens; false (and the error box) when the port cannot be taken.
    bool StartConnection() override;
    quint16 ListeningPort() const;
    // How the error box is shown; tests and headless runs replace it.
    using ErrorPresenter = std::function<void(const QString& title, const QString& text)>;
    static void SetErrorPresenter(ErrorPresenter presenter);
    // How long a waited answer may stay silent (30 s unless set).
    void SetAnswerLimit(int ms);
    void SetReceiveFolder(const QString& folder);
    // Transferred chessboard corners of a node's device; none until set.
    void SetCornersReceiver(CornersReceiver receiver) override;
    // Asks the station that lists the serial for its device's inner board
    // corners ("RequestChessboard3DCorners"); the answer reaches the
    // corners receiver. Nothing goes out for a serial no station lists.
    void RetrieveChessboard3DCornersFromDevice(const std::string& serial, int columns, int rows) override;

    bool IsServer() const override { return true; }
    bool IsActive() const override;
    bool IsConnected() const override;
    void CloseConnection() override;
    void EndListenAll() override;

    void StartListen(const std::string& serial) override;
    void EndListen(const std::string& serial) override;
    void SetEmitterEnable(const std::string& serial) override;
    void SetEmitterDisable(const std::string& serial) override;
    void AllowUseEmitter(const std::string& serial) override;
    void DisallowUseEmitter(const std::string& serial) override;
    void StartColorStream(const std::string& serial) override;
    void StartDepthStream(const std::string& serial) override;
    void StartIRStream(const std::string& serial) override;
    void StartPointCloudStream(const std::string& serial) override;
    void StopColorStream(const std::string& serial) override;
    void StopDepthStream(const std::string& serial) override;
    void StopIRStream(const std::string& serial) override;
    void StopPointCloudStream(const std::string& serial) override;

    bool RequestNextFrame(const std::string& serial, bool synchronised) override;
    int GetDeviceState(const std::string& serial) override;
    void SetDeviceState(const std::string& serial, int state) override;
    bool IsFrameSyncMode() const override { return false; }
    bool IsLiveViewStopped() const override { return m_liveViewStopped.load(); }
    bool IsNetShotInProgress() const override { return m_netShot.load(); }
    bool IsShotInProgress() const override;
    void SetShotInProgress(bool inProgress) override;
    // The net shot on every node that lists a device; false when a phase
    // ended without every answer.
    bool MakeNetShot() override;
    void SetFramesPaused(bool paused) override;
    bool IsFramesPaused() const override;
    void SetReservedFlag(bool reserved) override { m_reservedFlag = reserved; }
    // A network device's Stop (EndListen, waited for, without log lines)
    // and Start (StartListen, not waited for).
    void StopRemoteDevice(const std::string& serial) override { RelayWaited(NetStatus::EndListen, serial); }
    void StartRemoteDevice(const std::string& serial) override { RelayUnwaited(NetStatus::StartListen, serial); }
    void ReturnToMainWindow(const std::string& serial) override { RelayWaited(NetStatus::ReturnToMainWindow, serial); }
    // Told of every node's colour shot, each observer once; not owned.
    void AddShotObserver(INetShotObserver* observer) override;
    void RemoveShotObserver(INetShotObserver* observer) override;
    void OnColorShotCompleted();
    // A node that reported no device: it is no longer awaited.
    void OnNoDevices();
    // Nodes accepted whose device report is still awaited; every announced
    // device and every NoDevices counts one off, and a lost node two (it
    // can go below 0). While it is above 0 from a first admission on, the
    // progress dialog "Add new client" is shown.
    std::int64_t PendingClients() const;
    // Sends a command and, with `wait`, waits for its answers.
    bool SendCommand(NetStatus command, const std::string& serial, bool wait);

    void StartLiveView(const std::string& serial) override;
    void StopLiveView(const std::string& serial) override;
    void InitRemoteClientFusion(const std::string& serial) override;
    void RunRemoteClientFusion(const std::string& serial) override;
    void StopRemoteClientFusion(const std::string& serial) override;
    void RetrieveVolumeAndShotData(const std::string& serial) override;
    // Waited for, so a late answer cannot end the wait of a later command.
    void SendTest1(const std::string& serial) override { RelayWaited(NetStatus::Test1, serial); }
    void SendTest2(const std::string& serial) override { RelayWaited(NetStatus::Test2, serial); }

    void WriteFile(const std::vector<std::string>& serials) override;
    void WriteFile(const std::string& serial) override;
    void StopWriteFile(const std::vector<std::string>& serials) override;
    void StopWriteFile(const std::string& serial) override;
    using Connection::StopWriteFileMode;
    void StopWriteFileMode(const std::string& serial) override;

    std::vector<std::uint8_t>& GetCustomBuffer(const std::string& serial) override;
    // Sends the serial's buffer and waits for the node's acknowledgement
    // (at most 10 s; "Can't write custom buffer" otherwise).
    void WriteCustomBuffer(const std::string& name, const std::string& serial) override;
    void NotifyFileReady(const QString&) override {}
    void SendNextStep() override {}
    // What only a client tells its server.
    void SendCommandIsReceived() override {}
    void SendColorShotCompleted() override {}
    void SendTrackingLost(const std::string&) override {}
    void SetVideoShotSource(RecVideoFile*) override {}
    // A node's buffer was taken in: the node that lists the serial (none
    // for an unlisted one) hears CustomBufferReceived.
    void CustomBufferReceived(const std::string& serial) override;
    // Every node that lists one of the settings' devices records them; the
    // recordings are read back into the recording target, which has been
    // set up for the settings' devices. Returns once the nodes started
    // (false when none did); the rest follows on its own.
    void StartRecordVideo(const CaptureVideoSettings& settings) override;
    void SendStopRecordVideo() override {}
    void SetRecVideo(RecVideo* video) override;
    void SetRecordingVideo(bool recording) override;
    bool IsRecordingVideo() const override;
    // Waits at most `ms` for a running recording to be read back.
    bool WaitForRecording(int ms);
    // Each station's recording is read back into a file of its own beside
    // the recording target's.
    static QString StationRecordingPath(const QString& base, const QString& station);

    void AddNetDevice(INetDeviceListener* listener) override;
    void RemoveNetDevice(INetDeviceListener* listener) override;
    void AddNetworkListener(const std::shared_ptr<INetworkListener>& listener) override;
    void RemoveNetworkListener(const std::shared_ptr<INetworkListener>& listener) override;

    ClientRegistry& Registry() { return *m_registry; }
    ServerDeviceTable& DeviceTable() { return *m_table; }
    ServerProcessing& Processing() { return *m_processing; }
    ServerProcessing::RecordingReport LastRecording() const;

    // The packet reader and the server's handling on bytes from another
    // device, as if `socket` had sent them; for checking the reading alone.
    void ReadFrom(QTcpSocket* socket, QIODevice& device);

    // Listener thread.
    bool Admits(const QTcpSocket& socket);
    void OnNewConnection(QTcpSocket* socket);
    void OnReadClient(QTcpSocket* socket);
    void OnClientDisconnected(QTcpSocket* socket);
    void AddClient(QTcpSocket* socket);
    bool DropClientAtAddress(const QString& address);
    void SendCommandPacket(QTcpSocket* socket, NetStatus command, const std::string& serial, int parameter);
    void SendSwitchDevice(QTcpSocket* socket);
    void CloseAllNodes();
    void AnnounceNetDevice(std::int32_t kind, INetworkListener::DeviceProperties properties);
    void NotifyFrameArrived(const std::string& serial);
    void OnDeviceClosed(const std::string& serial);
    void CustomBufferAcknowledged() override { m_customBufferGate.Acknowledge(); }
    // The node's file once it asked for it, taken only from the node last
    // told to send one, and only once.
    void RequestFile(QTcpSocket* socket);
    bool AcceptsFileFrom(QTcpSocket* socket) const { return socket && socket == m_fileSender; }
    void OnFileClosed(const QString& path, const std::string& serial);
    // The progress of a recording read back, as a percentage and a label.
    static void ReportFrameProgress(int current, int total);
    // The peer's IPv4 text as logged.
    QString NameOf(QTcpSocket* socket) const;

    // Any thread: queued to the listener, written after its current read.
    void QueueCommand(QTcpSocket* socket, NetStatus command, const std::string& serial, int parameter);
    // The recording settings for the node's `serials`, written on the
    // listener thread.
    void QueueVideoSettings(QTcpSocket* socket, const std::vector<std::string>& serials,
                            const CaptureVideoSettings& settings);

private:
    void RelayWaited(NetStatus command, const std::string& serial);
    void RelayUnwaited(NetStatus command, const std::string& serial);
    void ForgetNode(QTcpSocket* socket);
    void FillTransfer(const std::vector<std::string>& serials, NetStatus command);

    std::unique_ptr<PeerAllowList> m_allowed;
    std::unique_ptr<ClientRegistry> m_registry;
    std::unique_ptr<ServerDeviceTable> m_table;
    std::unique_ptr<CommandWrite> m_writer;
    std::unique_ptr<ServerReceiver> m_receiver;
    std::unique_ptr<CommandRead> m_reader;
    std::unique_ptr<ServerProcessing> m_processing;
    std::unique_ptr<ServerListener> m_listener;
    CustomBufferGate m_customBufferGate;
    std::mutex m_customBufferLock;
    // The server's own progress dialog ("Start connection", "Add new
    // client", "Close connection"), shown and closed on this object's
    // thread.
    void ShowProgress(const QString& title, const QString& label);
    void CloseProgress();
    // Counts one awaited node off, closing the dialog while any was
    // awaited.
    void CountOffPending();
    std::unique_ptr<vprogress::IProgressDisplay> m_progress;
    mutable std::mutex m_countLock;
    std::int64_t m_pendingClients = 0;
    std::atomic<bool> m_closing{false};
    std::atomic<bool> m_liveViewStopped{false};
    std::atomic<bool> m_netShot{false};
    bool m_reservedFlag = false;
    std::mutex m_shotObserversLock;
    std::vector<INetShotObserver*> m_shotObservers;
    std::mutex m_netDeviceLock;
    mutable std::mutex m_namesLock;
    std::map<QTcpSocket*, QString> m_names;
    // Addresses refused while the server runs: each is told of once, so a
    // host that keeps knocking cannot flood the log or the screen.
    std::set<QString> m_refusedPeers;
    // Listener thread only.
    QTcpSocket* m_fileSender = nullptr;
    CornersReceiver m_cornersReceiver;
    // The recording target's own file name while stations are read back
    // (recording worker only).
    std::string m_recordingBase;
};
