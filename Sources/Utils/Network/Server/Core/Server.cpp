/*
 * Runs the serving end of the multi-device link: it admits peers, tracks their sockets, relays
 * commands to them and raises what they send on the registered listeners. Relayed commands pass
 * through ServerProcessing, which hands its packets to QueueCommand, and that posts the write to
 * the listener's thread. Incoming data travels from OnReadClient through the reader to the hooks
 * set in the constructor. Calls that talk to the nodes are serialised by dataMutex. Once
 * CloseConnection has set m_closing, new connections, reads and command packets are ignored.
 */
#include "Sources/Utils/Network/Server/Core/Server.h"

#include "recorder/CaptureVideoSettings.h"
#include "recorder/RecVideo.h"
#include "Sources/Device/IRecDevice.h"
#include "Sources/Device/RecDeviceInfo.h"
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Network/Command/CommandRead.h"
#include "Sources/Utils/Network/Command/Packets/PacketFormat.h"
#include "Sources/Utils/Network/Command/Write/CommandWrite.h"
#include "Sources/Utils/Network/NetLog.h"
#include "Sources/Utils/Network/Server/ClientRegistry.h"
#include "Sources/Utils/Network/Server/Core/PeerAllowList.h"
#include "Sources/Utils/Network/Server/Core/ServerListener.h"
#include "Sources/Utils/Network/Server/Core/ServerProcessing.h"
#include "Sources/Utils/Network/Server/Core/ServerReceiver.h"
#include "Sources/Utils/Network/Tables/NetDeviceTable.h"
#include "Sources/Utils/Network/Tables/ServerDeviceTable.h"
#include "Sources/Utils/ProgressDisplay/ProgressDisplay.h"
#include "Sources/Utils/Threads/QueuedCall.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>
#include <QThread>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Kind numbers of devices attached to a station, with their network counterparts on the next line;
// AnnounceNetDevice maps one to the other, so 2 becomes 5 and 7 becomes 8. SendSwitchDevice writes
// some of them into packets, so renumbering would change what the nodes receive.
constexpr std::int32_t kSensor = 1, kCanon = 2, kWeb = 6, kKinect = 7, kIntel = 9;
constexpr std::int32_t kNetSensor = 3, kNetWeb = 4, kNetCanon = 5, kNetKinect = 8, kNetIntel = 10;

// The function-local static is built on first use and shared by all Server objects in the process.
// Returning a reference lets SetErrorPresenter replace it in place.
Server::ErrorPresenter& Presenter()
{
    static Server::ErrorPresenter presenter = [](const QString& title, const QString& text) {
        LogHub::Log(title + QStringLiteral(": ") + text, true);
    };
    return presenter;
}

} // namespace

void Server::SetErrorPresenter(ErrorPresenter presenter)
{
    // An empty function is replaced by the logging one, because calling an empty std::function in
    // StartConnection would throw.
    Presenter() = presenter ? std::move(presenter) : [](const QString& title, const QString& text) {
        LogHub::Log(title + QStringLiteral(": ") + text, true);
    };
}

// Connects the parts through callbacks that capture this, so the object must stay where it is and
// outlive them. Listening begins later, in StartConnection.
Server::Server(quint16 port, const QString& allowedPeers)
    : m_allowed(std::make_unique<PeerAllowList>(allowedPeers))
    , m_registry(std::make_unique<ClientRegistry>())
    , m_table(std::make_unique<ServerDeviceTable>())
    , m_writer(std::make_unique<CommandWrite>(m_registry.get()))
{
    for (const QString& entry : m_allowed->Rejected())
        LogHub::Log(QStringLiteral("AllowedPeers: ignored \"%1\"").arg(entry), true);
    ServerProcessing::Nodes nodes;
    // Copies the pointers out while the client lock is held, so the caller can go through them and
    // call the registry again without a deadlock. The order is that of a hash map, not of
    // connection.
    nodes.sockets = [this] {
        std::vector<QTcpSocket*> sockets;
        m_registry->ApplyToClients([&](QTcpSocket* socket) { sockets.push_back(socket); });
        return sockets;
    };
    nodes.socketOfSerial = [this](const std::string& serial) { return m_table->SocketOfSerial(BiString(serial.c_str())); };
    nodes.name = [this](QTcpSocket* socket) { return NameOf(socket); };
    nodes.hasDevices = [this](QTcpSocket* socket) { return m_table->HasDevices(socket); };
    nodes.hasPhotoCamera = [this](QTcpSocket* socket) { return m_table->HasPhotoCamera(socket); };
    nodes.hasDepthDevice = [] { return RecDeviceManager::Instance().HasDepthDevice(); };
    // Three answers: -1 when this station has no device of that serial, 0 when the device is a
    // network sensor, Kinect or Intel, and 1 for the rest. A device without info counts as kind 0
    // and so answers 1.
    nodes.localDevice = [](const std::string& serial) {
        const std::shared_ptr<IRecDevice> device = RecDeviceManager::Instance().FindDeviceSharedBySerial(serial);
        if (!device)
            return -1;
        const RecDeviceInfo* info = device->GetDeviceInfo();
        const std::int32_t kind = info ? info->Kind() : 0;
        return kind == kNetSensor || kind == kNetKinect || kind == kNetIntel ? 0 : 1;
    };
    nodes.serialsOf = [this](QTcpSocket* socket) { return m_table->SerialsOfSocket(socket); };
    // Sending goes through QueueCommand, so the processing may ask for it from any thread while
    // the socket is written on the listener's.
    m_processing = std::make_unique<ServerProcessing>(
        [this](QTcpSocket* socket, NetStatus command, const std::string& serial, int parameter) {
            QueueCommand(socket, command, serial, parameter);
        },
        std::move(nodes));
    m_receiver = std::make_unique<ServerReceiver>(*this, *m_table, *m_processing, *m_registry);

    CommandReadHooks hooks;
    hooks.isRecordingVideo = [this] { return m_registry->IsRecordingVideo(); };
    // CStr can be null, and a std::string must not be built from a null pointer, so an empty text
    // takes its place here and in the hooks below.
    hooks.customBufferReceived = [this](const BiString& serial) {
        CustomBufferReceived(serial.CStr() ? serial.CStr() : "");
    };
    hooks.chessboardCorners = [this](const BiString& serial, std::int32_t count, const std::vector<float>& xyz) {
        if (m_cornersReceiver)
            m_cornersReceiver(serial.CStr() ? serial.CStr() : "", count, xyz);
    };
    // The pointer given to the listeners leads into the vector of this call; a listener that needs
    // the bytes later has to copy them.
    hooks.volumeAndShots = [this](const BiString&, const std::vector<std::uint8_t>& bytes) {
        m_registry->ForEachListener([&](INetworkListener& listener) {
            listener.OnServerGetVolumeAndShotData(static_cast<int>(bytes.size()), bytes.data());
        });
    };
    hooks.announceNetDevice = [this](std::int32_t kind, const INetworkListener::DeviceProperties& properties) {
        AnnounceNetDevice(kind, properties);
    };
    hooks.notifyFrameArrived = [this](const BiString& serial) { NotifyFrameArrived(serial.CStr() ? serial.CStr() : ""); };
    hooks.acceptFile = [this](QTcpSocket* socket) { return AcceptsFileFrom(socket); };
    m_reader = std::make_unique<CommandRead>(m_table.get(), m_receiver.get(), hooks);
    m_table->SetProgressReporter([](int current, int total) { ReportFrameProgress(current, total); });
    m_listener = std::make_unique<ServerListener>(port, this);
    // The receiver was built before the listener existed, so it gets the pointer only now.
    m_receiver->SetListener(m_listener.get());
}

Server::~Server()
{
    CloseConnection();
    // The listener goes before the other members are destroyed, because calls posted to it use the
    // reader, the writer and the table.
    m_listener.reset();
}

bool Server::StartConnection()
{
    ShowProgress(QStringLiteral("Start connection"), QStringLiteral("Start connection"));
    // Raised before the port opens, so the listeners have been told to restart their devices
    // before a node can connect in this start.
    m_registry->ForEachListener([](INetworkListener& listener) { listener.OnRestartDevices(); });
    QString error;
    const bool listening = m_listener->StartConnection(error);
    // Listening (or not): the start is over either way.
    CloseProgress();
    if (listening)
        return true;
    Presenter()(QStringLiteral("Server Error"), QStringLiteral("Unable to start the server:") + error);
    m_listener->StopConnection();
    return false;
}

void Server::ShowProgress(const QString& title, const QString& label)
{
    // Title and label are captured by value since the call may run after this method has returned.
    // The display itself is made on first use and then kept for later calls.
    auto show = [this, title, label] {
        if (!m_progress)
            m_progress = vprogress::MakeDisplay();
        m_progress->Show(title, label, true, 0, 100);
        LogHub::Progress(0.0f, nullptr);
    };
    // The display is touched only on the thread this object lives on. From another thread the call
    // is posted, so the display may appear after ShowProgress has returned.
    if (QThread::currentThread() == thread())
        show();
    else
        vexathread::PostCall(this, std::move(show));
}

void Server::CloseProgress()
{
    auto close = [this] {
        if (m_progress)
            m_progress->Close();
    };
    // Same routing as in ShowProgress; closing before a display was ever made does nothing.
    if (QThread::currentThread() == thread())
        close();
    else
        vexathread::PostCall(this, std::move(close));
}

std::int64_t Server::PendingClients() const
{
    std::lock_guard<std::mutex> lock(m_countLock);
    return m_pendingClients;
}

// Takes one off the count that OnNewConnection raises. It is called when a node reports no
// devices, when one of its devices is announced and when it disconnects. CloseProgress takes none
// of this class's locks, so it may run while m_countLock is held.
void Server::CountOffPending()
{
    std::lock_guard<std::mutex> lock(m_countLock);
    if (m_pendingClients != 0)
        CloseProgress();
    --m_pendingClients;
}

void Server::OnNoDevices()
{
    if (!m_closing)
        CountOffPending();
}

void Server::ReportFrameProgress(int current, int total)
{
    const QByteArray label = QStringLiteral("Current frame %1 - Total frame %2").arg(current).arg(total).toLatin1();
    // Equals current / total: frame 25 of 100 gives 0.25 and is reported as 25 percent. A total of
    // zero or less counts as finished, which also avoids the division by zero.
    const float fraction = total > 0 ? 1.0f - static_cast<float>(total - current) / static_cast<float>(total) : 1.0f;
    LogHub::ProgressPercent(static_cast<int>(fraction * 100.0f), label.constData());
}

quint16 Server::ListeningPort() const
{
    return m_listener->Port();
}

void Server::SetAnswerLimit(int ms)
{
    m_processing->SetAnswerLimit(ms);
}

void Server::SetReceiveFolder(const QString& folder)
{
    // The reader is used on the listener's thread, so its folder is changed there too. The lambda
    // borrows folder by reference, which relies on Run finishing the call before it returns; Post
    // would need a copy.
    m_listener->Run([&] { m_reader->SetReceiveFolder(folder); });
}

void Server::SetCornersReceiver(CornersReceiver receiver)
{
    // Replaced on the listener's thread, where the chessboard hook reads it, so no lock is needed.
    // An empty receiver makes the hook drop the corners.
    m_listener->Run([&] { m_cornersReceiver = std::move(receiver); });
}

void Server::RetrieveChessboard3DCornersFromDevice(const std::string& serial, int columns, int rows)
{
    if (m_closing)
        return;
    // Width, then height, as 32-bit integers in this machine's order, as
    // every custom buffer's values.
    std::vector<std::uint8_t> request(8);
    // For 9 columns and 6 rows the request is the integer 9 followed by the integer 6, eight bytes
    // in all.
    const std::int32_t values[2] = {static_cast<std::int32_t>(columns), static_cast<std::int32_t>(rows)};
    std::memcpy(request.data(), values, sizeof(values));
    // Serial and request are copied because this method returns before the call runs. The lambda
    // is mutable so that its own request can be swapped below.
    m_listener->Post([this, serial, request]() mutable {
        QTcpSocket* socket = m_table->SocketOfSerial(BiString(serial.c_str()));
        if (!socket)
            return;
        // The request borrows the serial's outgoing buffer only while it is
        // written, so a buffer a caller has filled for it still goes out.
        CustomBufferEntry& entry = m_writer->GetCustomBufferEntry(serial);
        // The first swap parks the caller's data in request and the second puts it back, without
        // copying either buffer. Length is saved and restored alongside, so data and length still
        // belong together afterwards. This relies on the writer being done with the entry when it
        // returns.
        std::swap(entry.data, request);
        const std::int64_t length = entry.length;
        entry.length = static_cast<std::int64_t>(entry.data.size());
        m_writer->WriteCustomBufferNamed(socket, "RequestChessboard3DCorners", serial);
        std::swap(entry.data, request);
        entry.length = length;
    });
}

bool Server::IsActive() const
{
    // m_listener is null until late in the constructor and again once the destructor has reset it.
    return m_listener && m_listener->IsListening();
}

bool Server::IsConnected() const
{
    return IsActive();
}

void Server::CloseConnection()
{
    // The exchange lets one caller through. A later or simultaneous call, the destructor's
    // included, returns at once without waiting for the first to finish.
    if (m_closing.exchange(true))
        return;
    // Shown only where this object lives: a close from elsewhere (or from
    // the destructor during the program's end) shows nothing.
    const bool here = QThread::currentThread() == thread();
    if (here)
        ShowProgress(QStringLiteral("Close connection"), QString());
    {
        // From here PendingClients tells how many nodes were registered when the close began.
        std::lock_guard<std::mutex> lock(m_countLock);
        m_pendingClients = m_registry->GetClientCount();
    }
    // Listeners are dropped before anything is torn down, so events raised by the closing itself
    // reach none of them.
    m_registry->ClearListeners();
    m_processing->Stop();
    m_listener->StopConnection();
    if (here)
        CloseProgress();
    std::lock_guard<std::mutex> lock(m_netDeviceLock);
    m_registry->netDevices.clear();
}

// dataMutex stays locked during the call, and with wait set also while the node's answer is
// awaited, so other relayed commands queue up behind it. The mutex is not recursive: code that
// already holds it, such as FillTransfer or StopWriteFileMode, calls m_processing directly instead
// of this method.
bool Server::SendCommand(NetStatus command, const std::string& serial, bool wait)
{
    std::lock_guard<std::mutex> lock(m_registry->dataMutex);
    return m_processing->SendCommand(command, serial, wait);
}

void Server::RelayWaited(NetStatus command, const std::string& serial)
{
    SendCommand(command, serial, true);
}

void Server::RelayUnwaited(NetStatus command, const std::string& serial)
{
    SendCommand(command, serial, false);
}

void Server::EndListenAll()
{
    // This serial addresses all nodes rather than one device; FillTransfer treats the same text as
    // a request for every usable socket.
    RelayWaited(NetStatus::EndListen, "alldevices");
}

void Server::StartListen(const std::string& serial)
{
    NetLog::Instance().Log(1, "start listen");
    NetLog::Instance().Log(1, serial.c_str());
    RelayWaited(NetStatus::StartListen, serial);
}

void Server::EndListen(const std::string& serial)
{
    NetLog::Instance().Log(1, "end listen");
    NetLog::Instance().Log(1, serial.c_str());
    RelayWaited(NetStatus::EndListen, serial);
}

// These relays block until the wait for the node is over and drop the result. A caller that has to
// know whether the command succeeded uses SendCommand with wait set.
void Server::SetEmitterEnable(const std::string& serial) { RelayWaited(NetStatus::SetEmitterEnable, serial); }
void Server::SetEmitterDisable(const std::string& serial) { RelayWaited(NetStatus::SetEmitterDisable, serial); }
void Server::AllowUseEmitter(const std::string& serial) { RelayWaited(NetStatus::AllowUseEmitter, serial); }
void Server::DisallowUseEmitter(const std::string& serial) { RelayWaited(NetStatus::DisallowUseEmitter, serial); }
void Server::StartColorStream(const std::string& serial) { RelayWaited(NetStatus::StartColorStream, serial); }
void Server::StartDepthStream(const std::string& serial) { RelayWaited(NetStatus::StartDepthStream, serial); }
void Server::StartIRStream(const std::string& serial) { RelayWaited(NetStatus::StartIRStream, serial); }
void Server::StartPointCloudStream(const std::string& serial) { RelayWaited(NetStatus::StartPointCloudStream, serial); }
void Server::StopColorStream(const std::string& serial) { RelayWaited(NetStatus::StopColorStream, serial); }
void Server::StopDepthStream(const std::string& serial) { RelayWaited(NetStatus::StopDepthStream, serial); }
void Server::StopIRStream(const std::string& serial) { RelayWaited(NetStatus::StopIRStream, serial); }
void Server::StopPointCloudStream(const std::string& serial) { RelayWaited(NetStatus::StopPointCloudStream, serial); }

bool Server::RequestNextFrame(const std::string& serial, bool synchronised)
{
    std::lock_guard<std::mutex> lock(m_registry->dataMutex);
    // The flag set by StopLiveView and RunRemoteClientFusion is tested under dataMutex, so a
    // request that had to queue behind a stop command sees it and sends nothing.
    if ((!m_closing && !m_listener->IsListening()) || m_liveViewStopped)
        return false;
    // synchronised is passed on as the wait argument: a synchronised request holds dataMutex until
    // its wait ends, an unsynchronised one just sends.
    return m_processing->SendCommand(NetStatus::NextFrame, serial, synchronised);
}

int Server::GetDeviceState(const std::string& serial)
{
    const BiString key(serial.c_str());
    // A serial without a socket reads as 0, whatever SetDeviceState was given for it.
    return m_table->SocketOfSerial(key) ? m_table->GetStage(key) : 0;
}

void Server::SetDeviceState(const std::string& serial, int state)
{
    m_table->SetStage(BiString(serial.c_str()), state);
}

bool Server::IsShotInProgress() const
{
    return m_registry->IsShotInProgress();
}

void Server::SetShotInProgress(bool inProgress)
{
    if (!m_closing)
        m_registry->SetShotInProgress(inProgress);
}

void Server::SetFramesPaused(bool paused)
{
    m_registry->SetFramesPaused(paused);
}

bool Server::IsFramesPaused() const
{
    return m_registry->IsFramesPaused();
}

// Null and repeated observers are ignored, so an observer hears each event once, unlike a network
// listener, which may be added twice. The pointers are not owned: an observer has to be removed
// before it is destroyed.
void Server::AddShotObserver(INetShotObserver* observer)
{
    std::lock_guard<std::mutex> lock(m_shotObserversLock);
    if (observer && std::find(m_shotObservers.begin(), m_shotObservers.end(), observer) == m_shotObservers.end())
        m_shotObservers.push_back(observer);
}

void Server::RemoveShotObserver(INetShotObserver* observer)
{
    // Events are raised under the same lock, so this waits for a running callback, and once it has
    // returned the observer is not called any more.
    std::lock_guard<std::mutex> lock(m_shotObserversLock);
    m_shotObservers.erase(std::remove(m_shotObservers.begin(), m_shotObservers.end(), observer),
                          m_shotObservers.end());
}

void Server::OnColorShotCompleted()
{
    // The lock is held across the callbacks. An observer that adds or removes observers from
    // inside one would deadlock.
    std::lock_guard<std::mutex> lock(m_shotObserversLock);
    for (INetShotObserver* observer : m_shotObservers)
        observer->OnColorShotCompleted();
}

void Server::CustomBufferReceived(const std::string& serial)
{
    if (m_closing)
        return;
    // A serial no station lists is answered to none: a broadcast would end
    // the buffer waits of every station.
    QTcpSocket* socket = m_table->SocketOfSerial(BiString(serial.c_str()));
    // The test is needed because QueueCommand takes a null socket to mean all nodes.
    if (socket)
        QueueCommand(socket, NetStatus::CustomBufferReceived, serial, -1);
}

// Holds dataMutex for the whole shot, so relayed commands and frame requests from other threads
// wait until it is over. With no device in the table nothing is triggered and the answer is false.
// A depth device on this station selects the variant that includes colour shots.
bool Server::MakeNetShot()
{
    std::lock_guard<std::mutex> lock(m_registry->dataMutex);
    if (m_table->DeviceCount() < 1)
        return false;
    m_netShot = true;
    const bool done = RecDeviceManager::Instance().HasDepthDevice() ? m_processing->RunNetShotWithColorShots()
                                                                    : m_processing->RunNetShot();
    m_netShot = false;
    return done;
}

void Server::StartLiveView(const std::string& serial)
{
    // The command goes out before the flag is cleared, so RequestNextFrame keeps refusing until
    // the start has been handed on.
    RelayUnwaited(NetStatus::StartLiveView, serial);
    m_liveViewStopped = false;
}

void Server::StopLiveView(const std::string& serial)
{
    // Set before the command, so no new frame request gets in while the stop waits. A request that
    // already holds dataMutex finishes first.
    m_liveViewStopped = true;
    RelayWaited(NetStatus::StopLiveView, serial);
}

void Server::InitRemoteClientFusion(const std::string& serial) { RelayWaited(NetStatus::InitRemoteClientFusion, serial); }

void Server::RunRemoteClientFusion(const std::string& serial)
{
    // Frame requests are refused from here until StartLiveView clears the flag.
    m_liveViewStopped = true;
    RelayWaited(NetStatus::RunRemoteClientFusion, serial);
}

void Server::StopRemoteClientFusion(const std::string& serial) { RelayWaited(NetStatus::StopRemoteClientFusion, serial); }
void Server::RetrieveVolumeAndShotData(const std::string& serial) { RelayWaited(NetStatus::RetrieveVolumeAndShotData, serial); }

// Starts a new file step for the given serials: the answers and the socket list of the previous
// step are dropped, then the list is rebuilt while the command goes out. Start and stop share this
// path, so a stop also replaces the list with the nodes being stopped.
void Server::FillTransfer(const std::vector<std::string>& serials, NetStatus command)
{
    if (m_closing)
        return;
    // dataMutex comes first and transferMutex second; ApplyToClients then takes the client lock
    // inside both. Another order elsewhere could deadlock.
    std::lock_guard<std::mutex> lock(m_registry->dataMutex);
    std::lock_guard<std::mutex> transfer(m_registry->transferMutex);
    m_receiver->ResetFileAnswers();
    m_registry->transferSockets.clear();
    for (const std::string& serial : serials) {
        // One "alldevices" entry lists every usable socket yet leads to a single SendCommand. A
        // serial that belongs to no socket is skipped and gets no command.
        if (serial == "alldevices") {
            m_registry->ApplyToClients([&](QTcpSocket* socket) { m_registry->transferSockets.push_back(socket); });
        } else if (QTcpSocket* socket = m_table->SocketOfSerial(BiString(serial.c_str()))) {
            m_registry->transferSockets.push_back(socket);
        } else {
            continue;
        }
        // Must not wait: transferMutex is held here, and the listener's thread needs it to handle
        // the nodes' file steps.
        m_processing->SendCommand(command, serial, false);
    }
}

void Server::WriteFile(const std::vector<std::string>& serials) { FillTransfer(serials, NetStatus::WriteFile); }
void Server::WriteFile(const std::string& serial) { FillTransfer({serial}, NetStatus::WriteFile); }
void Server::StopWriteFile(const std::vector<std::string>& serials) { FillTransfer(serials, NetStatus::StopWriteFile); }
void Server::StopWriteFile(const std::string& serial) { FillTransfer({serial}, NetStatus::StopWriteFile); }

void Server::StopWriteFileMode(const std::string& serial)
{
    std::lock_guard<std::mutex> lock(m_registry->dataMutex);
    {
        // The inner scope frees transferMutex before the command is sent; dataMutex stays held to
        // the end.
        std::lock_guard<std::mutex> transfer(m_registry->transferMutex);
        auto& list = m_registry->transferSockets;
        // "alldevices" empties the list, while a single serial removes every entry of its socket.
        // An unknown serial leaves the list as it is, and the command is still passed on.
        if (serial == "alldevices")
            list.clear();
        else if (QTcpSocket* socket = m_table->SocketOfSerial(BiString(serial.c_str())))
            list.erase(std::remove(list.begin(), list.end(), socket), list.end());
    }
    m_processing->SendCommand(NetStatus::StopWriteFileMode, serial, false);
}

// The lock covers the lookup, not the use of the returned reference. A caller fills the buffer and
// then calls WriteCustomBuffer with the same serial, which takes the length from the data.
std::vector<std::uint8_t>& Server::GetCustomBuffer(const std::string& serial)
{
    std::lock_guard<std::mutex> lock(m_customBufferLock);
    return m_writer->GetCustomBufferEntry(serial).data;
}

void Server::WriteCustomBuffer(const std::string& name, const std::string& serial)
{
    // One buffer at a time: the next waits for the acknowledgement of this.
    std::lock_guard<std::mutex> lock(m_customBufferLock);
    CustomBufferEntry& entry = m_writer->GetCustomBufferEntry(serial);
    entry.length = static_cast<std::int64_t>(entry.data.size());
    // On the listener's own thread the posted write could not run while this method blocks, so
    // waiting there would only use up the time limit.
    const bool waits = QThread::currentThread() != m_listener->thread();
    // Armed before the write is posted, so an acknowledgement that comes back quickly is not
    // missed.
    if (waits)
        m_customBufferGate.Arm();
    m_listener->Post([this, name, serial] {
        if (QTcpSocket* socket = m_table->SocketOfSerial(BiString(serial.c_str())))
            m_writer->WriteCustomBufferNamed(socket, name, serial);
    });
    // Gives up after 10 seconds with a log line; the caller gets no result.
    if (waits && !m_customBufferGate.Wait(10000))
        LogHub::Log(QStringLiteral("Can't write custom buffer"), false);
}

// The list holds plain pointers, and a listener added twice is called twice. RemoveNetDevice drops
// one entry per call, so additions and removals have to be paired before the listener is
// destroyed.
void Server::AddNetDevice(INetDeviceListener* listener)
{
    std::lock_guard<std::mutex> lock(m_netDeviceLock);
    if (listener)
        m_registry->netDevices.push_back(listener);
}

void Server::RemoveNetDevice(INetDeviceListener* listener)
{
    std::lock_guard<std::mutex> lock(m_netDeviceLock);
    auto& list = m_registry->netDevices;
    const auto found = std::find(list.begin(), list.end(), listener);
    if (found != list.end())
        list.erase(found);
}

void Server::AddNetworkListener(const std::shared_ptr<INetworkListener>& listener)
{
    m_registry->AddListener(listener);
}

void Server::RemoveNetworkListener(const std::shared_ptr<INetworkListener>& listener)
{
    m_registry->RemoveListener(listener);
}

bool Server::Admits(const QTcpSocket& socket)
{
    const QString name = PeerAllowList::PeerText(socket.peerAddress());
    if (m_closing)
        return false;
    if (m_allowed->Allows(socket.peerAddress()))
        return true;
    {
        std::lock_guard<std::mutex> lock(m_namesLock);
        // insert tells whether the address is new. A refused peer that keeps trying is logged the
        // first time and turned away silently afterwards.
        if (!m_refusedPeers.insert(name).second)
            return false;
    }
    LogHub::Log(QStringLiteral("Refused multi-device peer %1: not in AllowedPeers").arg(name), true);
    NetLog::Printf(0, "Refused peer %s", name.toLatin1().constData());
    return false;
}

// Gives an empty text for a socket that was never named or whose name has been erased.
QString Server::NameOf(QTcpSocket* socket) const
{
    std::lock_guard<std::mutex> lock(m_namesLock);
    const auto found = m_names.find(socket);
    return found != m_names.end() ? found->second : QString();
}

void Server::OnNewConnection(QTcpSocket* socket)
{
    if (m_closing || !socket || !socket->isValid())
        return;
    {
        std::lock_guard<std::mutex> lock(m_countLock);
        // Progress is opened by the first connection pending; further ones arriving meanwhile only
        // raise the count.
        if (m_pendingClients == 0)
            ShowProgress(QStringLiteral("Add new client"), QStringLiteral("Add new client"));
        ++m_pendingClients;
    }
    const QString name = PeerAllowList::PeerText(socket->peerAddress());
    {
        std::lock_guard<std::mutex> lock(m_namesLock);
        // The address is stored now because a Qt socket no longer reports its peer once it is
        // disconnected, while the log and the registry lookup at the disconnect still need it.
        m_names[socket] = name;
    }
    // A node that reconnects may still have its old socket in the registry. It has to be dropped
    // before AddClient, whose SetClientSocket would overwrite the entry and leave the old socket
    // and its devices behind.
    DropClientAtAddress(name);
    AddClient(socket);
}

bool Server::DropClientAtAddress(const QString& address)
{
    QTcpSocket* old = m_registry->FindSocketByAddress(address);
    if (!old)
        return false;
    ForgetNode(old);
    // abort can emit disconnected on the spot. With the signals to the listener cut first, the old
    // socket does not also run through the normal disconnect handling while it is being replaced.
    old->disconnect(m_listener.get());
    old->abort();
    m_registry->RemoveClient(old);
    // The name goes last, so NameOf still answers during the steps above. The lock is taken only
    // here because ForgetNode calls listeners and the processing, which may ask for names.
    std::lock_guard<std::mutex> lock(m_namesLock);
    m_names.erase(old);
    return true;
}

// Removes what the other parts hold about a node: its devices, its partly read data, pending waits
// and its place in a file collection. Both a replaced and a disconnected socket come through here,
// before RemoveClient schedules the deletion.
void Server::ForgetNode(QTcpSocket* socket)
{
    const std::vector<std::string> names = m_table->TakeDevicesOfSocket(socket);
    m_registry->ForEachListener([&](INetworkListener& listener) { listener.OnDisconnected(names); });
    m_reader->ForgetSocket(socket);
    m_processing->OnSocketLost(socket);
    // With the sender cleared, OnFileClosed reports a file cut off by the disconnect as incomplete
    // instead of using a dead pointer.
    if (m_fileSender == socket)
        m_fileSender = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_registry->transferMutex);
        auto& list = m_registry->transferSockets;
        list.erase(std::remove(list.begin(), list.end(), socket), list.end());
    }
}

void Server::AddClient(QTcpSocket* socket)
{
    // Sent before the socket is registered, so the first packet the node gets from here is the
    // device switch; commands to all nodes reach it only after SetClientSocket.
    SendSwitchDevice(socket);
    // The write can meet a peer that has reset the connection and end it on
    // the spot: its disconnect has then removed the socket and scheduled it
    // for deletion, and registered again it would outlive itself.
    if (socket->state() != QAbstractSocket::ConnectedState)
        return;
    const QString name = NameOf(socket);
    m_registry->SetClientSocket(name, socket);
    SendCommandPacket(socket, NetStatus::DeviceInfo, "alldevices", -1);
    NetLog::Printf(0, " Add new client - %s", name.toLatin1().constData());
    LogHub::Log(QStringLiteral(" Add new client - %1").arg(name), false);
}

void Server::OnReadClient(QTcpSocket* socket)
{
    if (m_closing || !socket || !m_listener->IsListening())
        return;
    // Noted before parsing, so a node counts as active even when only part of a packet has
    // arrived.
    m_processing->OnActivity(socket);
    m_reader->ReadPackets(socket);
}

void Server::ReadFrom(QTcpSocket* socket, QIODevice& device)
{
    // The bytes come from device, while socket still tells the reader which node they belong to.
    m_reader->ReadFrom(socket, device);
}

void Server::OnClientDisconnected(QTcpSocket* socket)
{
    if (m_closing)
        return;
    const QString name = NameOf(socket);
    NetLog::Printf(0, " Client disconnected - %s", name.toLatin1().constData());
    LogHub::Log(QStringLiteral(" Client disconnected - %1").arg(name), false);
    // Normally the registry holds this very socket under its address. If it holds another or none,
    // this one was replaced or never registered, and only the processing is told, so the
    // successor's devices stay in place.
    if (m_registry->FindSocketByAddress(name) == socket) {
        ForgetNode(socket);
        std::lock_guard<std::mutex> lock(m_countLock);
        --m_pendingClients;
    } else {
        m_processing->OnSocketLost(socket);
    }
    m_registry->RemoveClient(socket);
    // The fraction below is n / (n + 1) for n remaining nodes: 3 left give 0.75, 1 left gives 0.5.
    const std::int64_t left = m_registry->GetClientCount();
    // With no node left the disconnection is complete.
    LogHub::Progress(left > 0 ? 1.0f - 1.0f / static_cast<float>(left + 1) : 1.0f, "");
    NetLog::Instance().Log(0, "Delete device");
    // Raised after the node has left the registry, so the listeners start again without it.
    m_registry->ForEachListener([](INetworkListener& listener) { listener.OnStartAll(); });
    CountOffPending();
    // Erased because a later socket may be created at the same memory address and must not inherit
    // this name. The pointer serves only as a key here.
    std::lock_guard<std::mutex> lock(m_namesLock);
    m_names.erase(socket);
}

void Server::QueueCommand(QTcpSocket* socket, NetStatus command, const std::string& serial, int parameter)
{
    // The guard moves into the call: a copy kept here would be let go of
    // after the hand-off, while the socket's end on the listener thread frees
    // the guard's count inside Qt, unseen by the race detector.
    QPointer<QTcpSocket> target(socket);
    // Remembered apart from the guard, because a socket deleted before the call runs also leaves
    // the guard null. Without this flag, a command meant for one lost node would go out to all of
    // them.
    const bool everyone = socket == nullptr;
    m_listener->Post([this, target = std::move(target), everyone, command, serial, parameter] {
        if (everyone || target)
            SendCommandPacket(target.data(), command, serial, parameter);
    });
}

void Server::QueueVideoSettings(QTcpSocket* socket, const std::vector<std::string>& serials,
                                const CaptureVideoSettings& settings)
{
    // Only plain numbers are copied into the posted call, so it does not depend on the device
    // pointers in settings. Names differ between the two sides: openFlag fills captureColor,
    // framesPerDevice fills maxNumShots and stepMode fills dampingSensors.
    PendingVideoSettings record;
    record.captureColor = settings.openFlag ? 1 : 0;
    record.captureDepth = settings.useDepthFrames ? 1 : 0;
    record.colorResolution = settings.colorResolution;
    record.maxNumShots = settings.framesPerDevice;
    record.timer = settings.durationSeconds;
    record.isTimer = settings.byTime ? 1 : 0;
    record.dampingSensors = settings.stepMode ? 1 : 0;
    QPointer<QTcpSocket> target(socket);
    // Unlike in QueueCommand, a null socket here means that nothing is sent.
    m_listener->Post([this, target = std::move(target), serials, record] {
        if (target && !m_closing)
            m_writer->SendVideoSettings(target.data(), serials, record);
    });
}

// Builds a plan of serials, timing and callbacks and leaves the sequence to the processing. The
// callbacks run later and hold a copy of settings, so the devices it points to must stay valid
// until the recording has finished.
void Server::StartRecordVideo(const CaptureVideoSettings& settings)
{
    if (m_closing || settings.devices.empty())
        return;
    ServerProcessing::RecordingPlan plan;
    for (IRecDevice* device : settings.devices)
        if (const RecDeviceInfo* info = device ? device->GetDeviceInfo() : nullptr)
            plan.serials.push_back(info->Identifier());
    // Null devices and devices without info were passed over. If none is left, this returns before
    // the recording flag is set, since nothing would clear it again.
    if (plan.serials.empty())
        return;
    // Set before the plan starts and cleared by plan.finished.
    m_registry->SetRecordingVideo(true);
    if (RecVideo* target = m_table->Recording())
        target->SetDevices(settings.devices);
    plan.deviceByDevice = settings.stepMode;
    // The frame count also feeds the estimate below: 50 frames with a pause of 0.5 s give 50 * 200
    // + 500 * 50 = 35000 ms, while a recording by time of 12.5 s gives 12500 ms. In the estimate a
    // negative count is taken as 0.
    plan.repeats = settings.framesPerDevice;
    // By time the nodes know how long they record; by frames a device
    // takes at most 200 ms a frame.
    plan.expectedMs = settings.byTime ? static_cast<int>(settings.durationSeconds * 1000.0f)
                                      : std::max(0, settings.framesPerDevice) * 200
                                            + static_cast<int>(settings.pauseSeconds * 1000.0f)
                                                  * std::max(0, settings.framesPerDevice);
    plan.sendSettings = [this, settings](QTcpSocket* socket, const std::vector<std::string>& serials) {
        QueueVideoSettings(socket, serials, settings);
    };
    // Called for one station at a time. It narrows the recording target to the devices of that
    // station and points it at a file of its own; an empty path means there is no target.
    plan.prepareReadBack = [this, settings](QTcpSocket* socket, const std::vector<std::string>& serials) {
        RecVideo* target = m_table->Recording();
        if (!target)
            return QString();
        std::vector<IRecDevice*> devices;
        for (IRecDevice* device : settings.devices) {
            const RecDeviceInfo* info = device ? device->GetDeviceInfo() : nullptr;
            if (info && std::find(serials.begin(), serials.end(), info->Identifier()) != serials.end())
                devices.push_back(device);
        }
        target->SetDevices(devices);
        // The named path is remembered at the first station, before SetFilePath replaces it.
        // Otherwise the names would pile up, and station B after station A would get
        // "take-A-B.3dvideo".
        if (m_recordingBase.empty())
            m_recordingBase = target->mFilePath;
        const QString path = StationRecordingPath(QString::fromStdString(m_recordingBase), NameOf(socket));
        target->SetFilePath(path.toUtf8().constData());
        return path;
    };
    plan.finished = [this] {
        if (RecVideo* target = m_table->Recording()) {
            // An empty base means no station was read back, so the target's path was not changed.
            // Clearing it afterwards makes the next recording pick up its own path.
            if (!m_recordingBase.empty())
                target->SetFilePath(m_recordingBase.c_str());
        }
        m_recordingBase.clear();
        m_registry->SetRecordingVideo(false);
    };
    m_processing->StartRecordVideo(plan);
}

QString Server::StationRecordingPath(const QString& base, const QString& station)
{
    // "take.3dvideo" from 127.0.0.2 -> "take-127.0.0.2.3dvideo": one file a
    // station, beside the one named.
    QString name = station;
    // IPv6 addresses contain colons, which Windows does not allow in file names.
    name.replace(QLatin1Char(':'), QLatin1Char('_'));
    const int slash = std::max(base.lastIndexOf(QLatin1Char('/')), base.lastIndexOf(QLatin1Char('\\')));
    const int dot = base.lastIndexOf(QLatin1Char('.'));
    // The dot has to lie behind the last slash to begin an extension. In "C:/rec.v1/take" the
    // slash is at 9 and the dot at 6, so the station is appended at the end. With neither present
    // both are -1 and it is appended too.
    if (dot > slash)
        return base.left(dot) + QLatin1Char('-') + name + base.mid(dot);
    return base + QLatin1Char('-') + name;
}

ServerProcessing::RecordingReport Server::LastRecording() const
{
    return m_processing->LastRecording();
}

bool Server::WaitForRecording(int ms)
{
    return m_processing->WaitForRecording(ms);
}

void Server::SetRecVideo(RecVideo* video)
{
    // The table hands this pointer to StartRecordVideo and to the read-back through Recording; a
    // change is ignored once the server is closing.
    if (!m_closing)
        m_table->SetRecording(video);
}

void Server::SetRecordingVideo(bool recording)
{
    m_registry->SetRecordingVideo(recording);
}

bool Server::IsRecordingVideo() const
{
    return m_registry->IsRecordingVideo();
}

// Writes on the calling thread, so code on other threads goes through QueueCommand. The head says
// that the packet is a command, and the command itself travels as a number beside the parameter.
void Server::SendCommandPacket(QTcpSocket* socket, NetStatus command, const std::string& serial, int parameter)
{
    if (m_closing)
        return;
    PacketHead head;
    head.netStatus = NetStatus::Command;
    head.serialNumber = serial;
    if (socket)
        m_writer->WriteStatusPacket(socket, head, static_cast<std::int32_t>(command), parameter);
    else
        m_writer->WriteCommandToAll(head, static_cast<std::int32_t>(command), parameter);
}

void Server::SendSwitchDevice(QTcpSocket* socket)
{
    if (m_closing)
        return;
    RecDeviceManager& devices = RecDeviceManager::Instance();
    // Picks one kind, Intel before Kinect, with the sensor as the fallback. The flag then tells
    // whether that kind is enabled: with none of the three enabled the packet carries type 1 and
    // flag 0.
    std::int32_t type = kSensor;
    if (devices.IsKindEnabled(kIntel))
        type = kIntel;
    else if (devices.IsKindEnabled(kKinect))
        type = kKinect;
    PacketHead head;
    head.netStatus = NetStatus::SendOnDevice;
    head.serialNumber = "alldevices";
    m_writer->WriteStatusPacket(socket, head, type, devices.IsKindEnabled(type) ? 1 : 0);
}

void Server::CloseAllNodes()
{
    std::vector<QTcpSocket*> sockets;
    // Collected first and closed outside the client lock: close can emit disconnected at once, and
    // its handling locks the registry again, which would deadlock inside ApplyToClients.
    m_registry->ApplyToClients([&](QTcpSocket* socket) { sockets.push_back(socket); });
    for (QTcpSocket* socket : sockets)
        socket->close();
}

// Takes the properties by value, so clearing members below leaves the reader's data as it was. An
// unknown kind is dropped without an event and without counting off a pending client.
void Server::AnnounceNetDevice(std::int32_t kind, INetworkListener::DeviceProperties properties)
{
    if (m_closing)
        return;
    std::int32_t announced = 0;
    switch (kind) {
    case kCanon: announced = kNetCanon; break;
    case kIntel: announced = kNetIntel; break;
    case kKinect: announced = kNetKinect; break;
    case kSensor: announced = kNetSensor; break;
    case kWeb: announced = kNetWeb; break;
    default: return;
    }
    // Each kind passes only the parts its network device reads.
    if (kind == kSensor)
        properties.pointCloudData = nullptr;
    if (kind == kWeb || kind == kCanon) {
        properties.depthData = nullptr;
        properties.infraredData = nullptr;
        properties.pointCloudData = nullptr;
    }
    // Only this kind keeps its byte count; a Kinect or Intel device keeps its depth, infrared and
    // point cloud data but is announced with a count of 0.
    if (kind != kCanon)
        properties.byteCount = 0;
    m_registry->ForEachListener([&](INetworkListener& listener) { listener.OnAddNewNetDevice(announced, properties); });
    CountOffPending();
}

void Server::NotifyFrameArrived(const std::string& serial)
{
    // Each network device hears every serial and has to pick out its own. The lock is held across
    // the callbacks, so a device must not add or remove itself inside one, and RemoveNetDevice
    // waits for a running callback.
    std::lock_guard<std::mutex> lock(m_netDeviceLock);
    for (INetDeviceListener* listener : m_registry->netDevices)
        listener->OnFrameReceived(serial);
}

void Server::OnDeviceClosed(const std::string& serial)
{
    std::lock_guard<std::mutex> lock(m_netDeviceLock);
    for (INetDeviceListener* listener : m_registry->netDevices)
        listener->OnDeviceClosed(serial);
}

void Server::RequestFile(QTcpSocket* socket)
{
    // Stored before the request is queued, so the sender is known when the file arrives. There is
    // a single slot, so requests have to follow one another, each after the previous file has
    // closed.
    m_fileSender = socket;
    QueueCommand(socket, NetStatus::StartSendFile, "alldevices", -1);
}

void Server::OnFileClosed(const QString& path, const std::string& serial)
{
    QTcpSocket* sender = m_fileSender;
    // One file per request.
    m_fileSender = nullptr;
    // A null sender means that no request was open or that the node was lost in the meantime. The
    // file is then only logged: the node gets no confirmation and the listeners hear nothing.
    if (!sender || !m_reader->LastFileWhole(sender)) {
        LogHub::Log(QStringLiteral("The file of %1 arrived incomplete: %2").arg(QString::fromStdString(serial), path), true);
        return;
    }
    // The node deletes its copy only on this confirmation.
    SendCommandPacket(sender, NetStatus::CommandIsReceived, serial, -1);
    // Listeners hear of whole files only, after the confirmation has been written to the node.
    m_registry->ForEachListener([&](INetworkListener& listener) { listener.OnFileReceived(path, serial); });
}
