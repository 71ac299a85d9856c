/*
 * Runs the client side of a session: it searches for the server, announces the local devices and
 * answers the server's requests. m_link finds the server and holds the socket, m_reader turns
 * incoming packets into calls on m_receiver and the hooks, and m_sender writes the answers. The
 * socket belongs to the link's thread, so other threads hand their writes over through
 * QueueOnLink, and their changes of the recording pointers through OnTableThread. StartConnection
 * creates the link and CloseConnection ends it. After a lost server, OnServerLost resets the
 * station for the next one.
 */
#include "Sources/Utils/Network/Link/Client.h"

#include "Sources/Device/IRecDevice.h"
#include "Sources/Device/RecDeviceInfo.h"
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Network/Command/CommandRead.h"
#include "Sources/Utils/Network/Devices/DevicesListener.h"
#include "Sources/Utils/Network/Link/ClientReceiver.h"
#include "Sources/Utils/Network/Link/ClientSender.h"
#include "Sources/Utils/Network/NetListeners.h"
#include "Sources/Utils/Network/NetLog.h"
#include "Sources/Utils/Network/Server/Core/PeerAllowList.h"
#include "Sources/Utils/Network/Tables/NetDeviceTable.h"
#include "Sources/Utils/Threads/QueuedCall.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QThread>

#include <algorithm>
#include <cstring>

std::shared_ptr<Client> Client::MakeClient(const QString& host, quint16 port, int stopPauseMs)
{
    return MakeClient(ServerSearch(host), port, kAttemptMs, stopPauseMs);
}

std::shared_ptr<Client> Client::MakeClient(ServerSearch search, quint16 port, int attemptMs, int stopPauseMs)
{
    // Next is called on a copy, just to learn the first host for m_host; the search handed to the
    // client is still at its starting state.
    ServerSearch first = search;
    const QString host = first.Next();
    auto client = std::shared_ptr<Client>(new Client(host, std::move(search), port, attemptMs));
    client->m_stopPauseMs = stopPauseMs;
    return client;
}

// Builds the parts in the order they need each other: the table, the receiver, the reader that
// calls it, the devices listener, and the sender that uses the listener. The hooks and replies
// capture `this` and look up m_sender only when called, so they can be set up before it exists,
// but none of them may run during construction.
Client::Client(QString host, ServerSearch search, quint16 port, int attemptMs)
    : m_host(std::move(host))
    , m_search(std::move(search))
    , m_port(port)
    , m_attemptMs(attemptMs > 0 ? attemptMs : kAttemptMs)
    , m_allowedServers(std::make_unique<PeerAllowList>(QString()))
{
    CommandReadHooks hooks;
    hooks.acceptFile = [this](QTcpSocket* socket) { return TakesFrom(socket); };
    hooks.acceptCustomBuffer = [this](QTcpSocket* socket) { return TakesFrom(socket); };
    hooks.customBufferReceived = [this](const BiString& serial) {
        const std::string key(serial.CStr());
        // The bytes land in the map that GetCustomBuffer and WriteCustomBuffer use, so a received
        // buffer replaces whatever stood there for the same serial.
        std::vector<std::uint8_t> bytes = m_reader->CustomBuffer(key);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_customBuffers[key] = std::move(bytes);
    };
    m_clientTable = std::make_unique<NetDeviceTable>();
    ClientReceiver::Replies replies;
    replies.sendCommand = [this](NetStatus command, const std::string& serial, int parameter) {
        QueueCommand(command, serial, parameter);
    };
    replies.sendFile = [this](const QString& path, const std::string& serial) {
        QueueOnLink([this, path, serial] { m_sender->SendFile(LinkSocket(), path, serial); });
    };
    replies.sendFrameInfo = [this](const std::string& serial, int streamType) {
        QueueOnLink([this, serial, streamType] { m_sender->SendFrameInfo(LinkSocket(), serial, streamType); });
    };
    replies.sendFrame = [this](const std::string& serial) {
        QueueOnLink([this, serial] { m_sender->SendFrame(LinkSocket(), serial); });
    };
    replies.sendVideo = [this] { QueueOnLink([this] { m_sender->SendVideo(LinkSocket()); }); };
    replies.customBufferAcknowledged = [this] { CustomBufferAcknowledged(); };
    // The server's buffers for this station's devices are acknowledged
    // once handled.
    hooks.sensorParameter = [](const BiString& serial, std::int32_t id, std::int32_t value) {
        // The shared pointer keeps the device alive while the parameter is set. A serial this
        // station does not know is ignored.
        if (const std::shared_ptr<IRecDevice> device =
                RecDeviceManager::Instance().FindDeviceSharedBySerial(serial.CStr() ? serial.CStr() : ""))
            device->SetParameter(id, value);
    };
    // Wraps the hook set above: the capture takes the earlier function before the assignment
    // replaces it. Storing comes first, so the acknowledgement is queued only when GetCustomBuffer
    // can already return the bytes.
    hooks.customBufferReceived = [this, stored = hooks.customBufferReceived](const BiString& serial) {
        stored(serial);
        QueueCommand(NetStatus::CustomBufferReceived, "alldevices", -1);
    };
    hooks.requestChessboardCorners = [this](const BiString& serial, std::int32_t columns, std::int32_t rows) {
        const std::string key(serial.CStr() ? serial.CStr() : "");
        QueueOnLink(
            [this, key, columns, rows] { m_sender->SendChessboard3DCorners(LinkSocket(), key, columns, rows); });
    };
    // The server's 3D points come back as colour coordinates of the
    // device, written after the current reading pass.
    hooks.pointsToUV = [this](const BiString& serial, std::int32_t count, const std::vector<float>& xyz) {
        const std::string key(serial.CStr() ? serial.CStr() : "");
        QueueOnLink([this, key, count, xyz] { m_sender->SendUVFrom3DPoints(LinkSocket(), key, count, xyz); });
    };
    // The server's recording start: the listeners record those of its
    // devices this station has.
    hooks.startRecordVideoFromSettings = [this] { StartRecordVideoFromSettings(); };
    replies.setDeviceState = [this](const std::string& serial, int state) {
        m_clientTable->SetState(BiString(serial.c_str()), state);
    };
    m_receiver = std::make_unique<ClientReceiver>(m_networkListeners, m_clientState, RecDeviceManager::Instance(),
                                                  std::move(replies));
    m_receiver->SetListener(this);
    m_reader = std::make_unique<CommandRead>(m_clientTable.get(), m_receiver.get(), hooks);
    m_devicesListener = new DevicesListener([this] { return m_connected.load(); }, m_clientTable.get(),
                                            &RecDeviceManager::Instance());
    m_sender = std::make_unique<ClientSender>(*m_clientTable, *m_devicesListener, m_clientState,
                                              RecDeviceManager::Instance());
}

Client::~Client()
{
    // The link is closed first, then the devices listener joins its worker. Both work on members
    // that are destroyed only after this body ends, so neither may still be running by then.
    CloseConnection();
    delete m_devicesListener;
}

bool Client::StartConnection()
{
    // A repeated call keeps the running link; making a new one would destroy it in mid-session.
    if (m_active)
        return true;
    if (m_host.trimmed().isEmpty())
        return false;
    ClientListener::Events events;
    events.connected = [this](QTcpSocket&) {
        NetLog::Instance().Log(0, "Received the connected() signal");
        LogHub::Log(QStringLiteral("Received the connected() signal"), false);
        // Comes before the announcement, since SendDeviceInfo writes nothing while m_connected is
        // false.
        SetConnected(true);
        SendDeviceInfo();
    };
    events.readyRead = [this](QTcpSocket& socket) { m_reader->ReadPackets(&socket); };
    events.disconnected = [this] { OnServerLost(); };
    events.forget = [this](QTcpSocket* socket) { m_reader->ForgetSocket(socket); };
    m_link = std::make_unique<ClientListener>(m_search, m_port, std::move(events), m_attemptMs, m_stopPauseMs,
                                              m_localAddress);
    // Set before Start, because OnServerLost skips its reset while m_active is false, and a loss
    // may be reported soon after the search begins.
    m_active = true;
    NetLog::Instance().Log(0, "Search server..");
    LogHub::Log(QStringLiteral("Search server.."), false);
    m_link->Start();
    return true;
}

void Client::OnServerLost()
{
    // The flag falls first, so writes still queued are dropped and the devices listener's next
    // pass touches no device while the table is being cleared.
    SetConnected(false);
    NetLog::Instance().Log(0, "Server disconnected");
    LogHub::Log(QStringLiteral("Server disconnected"), false);
    // On a closing client the listeners are already gone and CloseConnection wakes the waiting
    // threads itself, so there is nothing to reset.
    if (!m_active)
        return;
    // The next server learns this station's devices afresh, when it asks.
    m_devicesListener->Exclusive([this] { m_clientTable->Clear(); });
    // Devices of other stations that came through the lost server are
    // closed; they stay registered until the role ends.
    RecDeviceManager& devices = RecDeviceManager::Instance();
    for (int i = 0; i < devices.GetDeviceCount(); ++i) {
        const std::shared_ptr<IRecDevice> device = devices.GetDeviceShared(i);
        if (device && device->GetDeviceInfo() && IsNetworkDeviceKind(device->GetDeviceInfo()->Kind()))
            device->Close();
    }
    // The listeners stay registered across the search for a new server.
    m_networkListeners.ForEach([](INetworkListener& listener) {
        listener.OnDisconnected();
        listener.OnStopAll();
    });
    NetLog::Instance().Log(0, "Search server..");
    LogHub::Log(QStringLiteral("Search server.."), false);
    NotifyDisconnected();
}

void Client::SetConnected(bool connected)
{
    // exchange returns the former state, so the signal goes out only on a change: a loss followed
    // by CloseConnection sets false twice and emits once.
    if (m_connected.exchange(connected) != connected)
        emit ConnectedChanged(connected);
}

void Client::CloseConnection()
{
    // First, so that no listener hears of the connection's end.
    m_networkListeners.Clear();
    // Falls before the link closes, so a disconnected event raised by the closing returns early in
    // OnServerLost instead of preparing for another server.
    m_active = false;
    // Blocks while the link lets go of its server (the stop pause).
    if (m_link)
        m_link->Close();
    SetConnected(false);
    NotifyDisconnected();
}

void Client::SetAllowedPeers(const QString& allowedPeers)
{
    m_allowedServers = std::make_unique<PeerAllowList>(allowedPeers);
    // A rejected entry is logged and does not fail the call.
    for (const QString& entry : m_allowedServers->Rejected())
        LogHub::Log(QStringLiteral("AllowedPeers: ignored \"%1\"").arg(entry), true);
}

// Asked through the reader's hooks about files and custom buffers. The socket must be the link's
// current one; any other is refused without a log line, while a server outside the allowed list is
// refused with one.
bool Client::TakesFrom(QTcpSocket* socket) const
{
    if (!socket || socket != LinkSocket())
        return false;
    if (m_allowedServers->Allows(socket->peerAddress()))
        return true;
    LogHub::Log(QStringLiteral("Multi-device server %1 is not in AllowedPeers: nothing is taken from it")
                    .arg(PeerAllowList::PeerText(socket->peerAddress())),
                false);
    return false;
}

std::vector<std::uint8_t>& Client::GetCustomBuffer(const std::string& serial)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A serial seen for the first time gets an empty buffer here, for the caller to fill.
    return m_customBuffers[serial];
}

void Client::SetDeviceInfo(int count, const std::vector<std::string>& identifiers,
                           const std::vector<std::int32_t>& kinds)
{
    LogHub::Log(QStringLiteral("Multi-device: %1 local device(s) announced").arg(count), false);
    // Nothing to announce: the server hears so, and the last list stays.
    if (count <= 0) {
        QueueCommand(NetStatus::NoDevices, "alldevices", -1);
        return;
    }
    BiVector<BiString> serials;
    for (const std::string& identifier : identifiers)
        serials.PushBack(BiString(identifier.c_str()));
    BiVector<std::int32_t> listed;
    for (std::int32_t kind : kinds)
        listed.PushBack(kind);
    // The table and the socket belong to the connection's thread; the
    // announcement may come from any other.
    auto announce = [this, count, serials, listed](QTcpSocket*) {
        m_devicesListener->Exclusive([&] { m_clientTable->SetDevices(count, serials, listed); });
        SendDeviceInfo();
    };
    // Before StartConnection there is no link: the list is then stored on this object's own thread
    // and nothing is sent until the connected event announces it.
    if (m_link)
        m_link->Run(std::move(announce));
    else
        vexathread::PostCall(this, [announce] { announce(nullptr); });
}

// Called for a new list and for a new connection, so the announcement goes out whichever of the
// two comes second. Until both are there it does nothing.
void Client::SendDeviceInfo()
{
    if (!LinkSocket() || !m_connected || !m_clientTable->Announced())
        return;
    m_sender->SendDeviceInfo(LinkSocket());
}

void Client::QueueCommand(NetStatus command, const std::string& serial, int parameter)
{
    // LinkSocket is evaluated when the write runs, not when it is queued, so the command goes to
    // the server connected at that moment.
    QueueOnLink([this, command, serial, parameter] { m_sender->SendCommand(LinkSocket(), serial, command, parameter); });
}

int Client::GetDeviceState(const std::string& serial)
{
    return m_clientTable->GetState(BiString(serial.c_str()));
}

void Client::SetDeviceState(const std::string& serial, int state)
{
    m_clientTable->SetState(BiString(serial.c_str()), state);
}

// Turns the table's pending settings into one OnStartRecordVideo call. With maxNumShots 100,
// isTimer 0 and the other values at -1, framesPerDevice becomes 100, byTime becomes false and the
// remaining options keep their defaults.
void Client::StartRecordVideoFromSettings()
{
    PendingVideoSettings& pending = m_clientTable->PendingSettings();
    CaptureVideoSettings settings;
    // A field the server did not send keeps the recorder's default.
    if (pending.maxNumShots != -1)
        settings.framesPerDevice = pending.maxNumShots;
    if (pending.timer >= 0.0f)
        settings.durationSeconds = pending.timer;
    if (pending.captureDepth != -1)
        settings.useDepthFrames = pending.captureDepth != 0;
    // Some fields change their name on the way: captureColor ends up in openFlag here, and
    // dampingSensors in stepMode below.
    if (pending.captureColor != -1)
        settings.openFlag = pending.captureColor != 0;
    if (pending.colorResolution != -1)
        settings.colorResolution = pending.colorResolution;
    if (pending.isTimer != -1)
        settings.byTime = pending.isTimer != 0;
    if (pending.dampingSensors != -1)
        settings.stepMode = pending.dampingSensors != 0;
    for (std::int32_t i = 0; i < pending.serials.Count(); ++i) {
        const char* serial = pending.serials[i].CStr();
        // Serials that are not registered on this station are left out of the recording.
        if (IRecDevice* device = RecDeviceManager::Instance().FindDeviceBySerial(serial ? serial : ""))
            settings.devices.push_back(device);
    }
    // Done before the early return as well, so values of this start cannot carry over into the
    // next one.
    m_clientTable->ResetPendingVideoSettings();
    if (settings.devices.empty()) {
        LogHub::Log(QStringLiteral("The recording names no device of this station"), false);
        return;
    }
    m_networkListeners.ForEach([&](INetworkListener& listener) { listener.OnStartRecordVideo(settings); });
}

void Client::SetRecVideo(RecVideo* video)
{
    // Called from a thread other than the link's, this may return before the table holds the new
    // pointer.
    OnTableThread([this, video] { m_clientTable->SetRecVideo(video); });
}

void Client::SetVideoShotSource(RecVideoFile* source)
{
    OnTableThread([this, source] { m_clientTable->SetVideoShotSource(source); });
}

void Client::OnTableThread(std::function<void()> change)
{
    // The connection's thread reads the table when the server asks; a
    // change from another thread goes there, after what is queued now.
    if (!m_link || !m_link->IsRunning() || QThread::currentThread() == m_link->Thread()) {
        change();
        return;
    }
    m_link->Run([change = std::move(change)](QTcpSocket*) { change(); });
}

// Lets `read` look at the table while the link's thread cannot change it. The caller blocks until
// `read` has run, so its captures by reference stay valid. On the link's own thread it is called
// directly, because blocking there would mean waiting for itself.
void Client::ReadTable(const std::function<void(const NetDeviceTable&)>& read) const
{
    if (!m_link || !m_link->IsRunning() || QThread::currentThread() == m_link->Thread()) {
        read(*m_clientTable);
        return;
    }
    vexathread::CallBlocking(m_link.get(), [&] { read(*m_clientTable); });
}

// Passing true only raises the flag. Passing false stops the local devices and then answers the
// server: with ShotCompleted when no frame request is pending, otherwise with the requested frame
// followed by CommandIsReceived.
void Client::SetShotInProgress(bool inProgress)
{
    m_clientState.shotInProgress = inProgress;
    if (inProgress)
        return;
    RecDeviceManager::Instance().StopAllDevices();
    std::string serial;
    bool pending = false;
    {
        std::lock_guard<std::mutex> hold(m_clientState.mutex);
        pending = m_clientState.frameRequestPending;
        // Read and cleared under the same lock, so one pending request is not answered twice.
        m_clientState.frameRequestPending = false;
        serial = m_clientState.pendingFrameSerial;
    }
    if (!pending) {
        QueueCommand(NetStatus::ShotCompleted, "alldevices", -1);
        return;
    }
    // The camera that took the shot may have gone meanwhile: nothing to
    // send then.
    if (!RecDeviceManager::Instance().FindDeviceSharedBySerial(serial))
        return;
    // The state changes on the link's thread right before the frame is written, and the command
    // below is queued afterwards so that it follows the frame.
    QueueOnLink([this, serial] {
        m_clientTable->SetState(BiString(serial.c_str()), 6);
        m_sender->SendFrame(LinkSocket(), serial);
    });
    QueueCommand(NetStatus::CommandIsReceived, "alldevices", -1);
}

void Client::SetStreamWaits(int frameInfoMs, int frameMs)
{
    m_sender->SetStreamWaits(frameInfoMs, frameMs);
}

void Client::QueueOnLink(std::function<void()> write)
{
    // Only while the server is connected: a write for a lost server is
    // dropped, its answer is asked for afresh.
    if (!m_link)
        return;
    // The connection is checked when the write runs, so a write queued while connected but reached
    // after the loss is dropped too.
    m_link->Run([this, write = std::move(write)](QTcpSocket* socket) {
        if (socket && m_connected)
            write();
    });
}

void Client::WriteCustomBuffer(const std::string& name, const std::string& serial)
{
    std::vector<std::uint8_t> bytes;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The copy is what gets sent; changes made to the buffer after this point do not reach the
        // queued write.
        bytes = m_customBuffers[serial];
    }
    // The thread that reads the acknowledgement cannot wait for it.
    const bool waits = !m_link || QThread::currentThread() != m_link->Thread();
    // Armed before the write is queued: the acknowledgement may arrive before Wait is reached, and
    // the gate ignores one that comes while it is not armed.
    if (waits)
        m_customBufferGate.Arm();
    QueueOnLink([this, name, serial, bytes] { m_sender->WriteCustomBuffer(LinkSocket(), name, serial, bytes); });
    // A write that QueueOnLink dropped brings no acknowledgement, so the wait then lasts its full
    // time and ends in this log line.
    if (waits && !m_customBufferGate.Wait(m_customBufferWaitMs))
        LogHub::Log(QStringLiteral("Can't write custom buffer"), false);
}

// The path is stored before the server is told, because its request for the file may follow at
// once. Only one path is held, so a second call replaces the first.
void Client::NotifyFileReady(const QString& path)
{
    {
        std::lock_guard<std::mutex> hold(m_clientState.mutex);
        m_clientState.fileToSend = path;
    }
    QueueCommand(NetStatus::FileReady, "alldevices", -1);
}

void Client::AddNetworkListener(const std::shared_ptr<INetworkListener>& listener)
{
    m_networkListeners.Add(listener);
}

void Client::RemoveNetworkListener(const std::shared_ptr<INetworkListener>& listener)
{
    m_networkListeners.Remove(listener);
}

std::vector<std::shared_ptr<INetworkListener>> Client::NetworkListeners() const
{
    return m_networkListeners.Alive();
}

QTcpSocket* Client::LinkSocket() const
{
    // Null until StartConnection has made the link, so callers have to allow for that.
    return m_link ? m_link->Socket() : nullptr;
}

void Client::WaitForDisconnection()
{
    std::unique_lock<std::mutex> lock(m_disconnectMutex);
    // A loss counts even when the search has found a server again by the
    // time this thread wakes.
    const std::uint64_t losses = m_losses;
    // If m_losses is 3 on entry, a loss raises it to 4 and ends the loop even if m_connected is
    // true again. The one-second limit covers m_connected, which changes without this mutex, so
    // the call can return before the listeners have been told of the loss.
    while (m_connected.load() && m_losses == losses)
        m_disconnected.wait_for(lock, std::chrono::seconds(1));
}

// The count rises under the mutex, so a waiter cannot test the old count and then sleep through
// the notification.
void Client::NotifyDisconnected()
{
    {
        std::lock_guard<std::mutex> lock(m_disconnectMutex);
        ++m_losses;
    }
    m_disconnected.notify_all();
}

void Client::SetCornersCollector(CornersCollector collector)
{
    m_sender->SetCornersCollector(std::move(collector));
}

void Client::RetrieveChessboard3DCornersFromDevice(const std::string& serial, int columns, int rows)
{
    // Queues the same write as the reader's corner request hook; without a connected server the
    // corners are neither computed nor sent.
    QueueOnLink([this, serial, columns, rows] { m_sender->SendChessboard3DCorners(LinkSocket(), serial, columns, rows); });
}
