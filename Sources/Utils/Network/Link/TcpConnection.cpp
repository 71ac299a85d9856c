/*
 * Runs one end of the multi-device TCP link: a listening server that keeps one peer, or a client
 * whose link looks for its server. Incoming bytes go from the socket to m_reader, which calls the
 * receiver and the hooks; these raise the network listeners, store data or queue answers. Queued
 * answers pass through QueueOnLink, which drops them unless the link is connected when their turn
 * comes. m_clientState is shared by the client's receiver and sender and by the shot and file
 * calls. Start opens the link, and Close, which the destructor also calls, ends it.
 */
#include "Sources/Utils/Network/Link/TcpConnection.h"

#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Device/IRecDevice.h"
#include "Sources/Device/RecDeviceInfo.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Network/Command/CommandRead.h"
#include "Sources/Utils/Network/Command/Write/CommandWrite.h"
#include "Sources/Utils/Network/Devices/DevicesListener.h"
#include "Sources/Utils/Network/Link/ClientReceiver.h"
#include "Sources/Utils/Network/Link/ClientSender.h"
#include "Sources/Utils/Network/Link/LinkReceiver.h"
#include "Sources/Utils/Network/NetListeners.h"
#include "Sources/Utils/Network/NetLog.h"
#include "Sources/Utils/Network/Server/ClientRegistry.h"
#include "Sources/Utils/Network/Tables/NetDeviceTable.h"
#include "Sources/Utils/Network/Tables/ServerDeviceTable.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstring>

// A server dials nothing, so the host and the search passed here only fill the shared
// constructor's parameters.
std::shared_ptr<TcpConnection> TcpConnection::MakeServer(quint16 port)
{
    return std::shared_ptr<TcpConnection>(new TcpConnection(true, QString(), ServerSearch(QString()), port, kAttemptMs));
}

std::shared_ptr<TcpConnection> TcpConnection::MakeClient(const QString& host, quint16 port, int stopPauseMs)
{
    return MakeClient(ServerSearch(host), port, kAttemptMs, stopPauseMs);
}

std::shared_ptr<TcpConnection> TcpConnection::MakeClient(ServerSearch search, quint16 port, int attemptMs, int stopPauseMs)
{
    // The first address is taken from a copy, because Next() advances the search. Taken from the
    // original, a search starting at last octet 10 would have its link begin at 11 wherever the
    // mask leaves room.
    ServerSearch first = search;
    const QString host = first.Next();
    auto client = std::shared_ptr<TcpConnection>(new TcpConnection(false, host, std::move(search), port, attemptMs));
    client->m_stopPauseMs = stopPauseMs;
    return client;
}

// Builds the table, receiver and reader of one role and wires them together; the network is not
// touched until Start. The tables and the receiver are made before the reader because it is given
// raw pointers to them. An attemptMs of 0 or less falls back to kAttemptMs.
TcpConnection::TcpConnection(bool server, QString host, ServerSearch search, quint16 port, int attemptMs)
    : m_server(server)
    , m_host(std::move(host))
    , m_search(std::move(search))
    , m_port(port)
    , m_attemptMs(attemptMs > 0 ? attemptMs : kAttemptMs)
{
    auto onFile = [this](const QString& path, const std::string& serial) {
        m_networkListeners.ForEach([&](INetworkListener& listener) { listener.OnFileReceived(path, serial); });
    };
    CommandReadHooks hooks;
    // Files the received bytes in the same map that GetCustomBuffer and SendCustomBuffer use, so a
    // new buffer replaces whatever was held under that serial. The reader is asked before the lock
    // is taken, which keeps the locked part to the map alone.
    hooks.customBufferReceived = [this](const BiString& serial) {
        const std::string key(serial.CStr());
        std::vector<std::uint8_t> bytes = m_reader->CustomBuffer(key);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_customBuffers[key] = std::move(bytes);
    };
    if (m_server) {
        m_serverTable = std::make_unique<ServerDeviceTable>();
        m_clients = std::make_unique<ClientRegistry>();
        hooks.announceNetDevice = [this](std::int32_t kind, const INetworkListener::DeviceProperties& properties) {
            m_networkListeners.ForEach(
                [&](INetworkListener& listener) { listener.OnAddNewNetDevice(kind, properties); });
        };
        auto receiver = std::make_unique<LinkReceiver>(m_serverTable.get(), onFile);
        receiver->SetCommandHandler([this](NetStatus command, const BiString&, int) {
            if (command == NetStatus::CustomBufferReceived)
                m_customBufferGate.Acknowledge();
        });
        m_receiver = std::move(receiver);
        m_reader = std::make_unique<CommandRead>(m_serverTable.get(), m_receiver.get(), hooks);
        m_writer = std::make_unique<CommandWrite>(m_clients.get());
    } else {
        m_clientTable = std::make_unique<NetDeviceTable>();
        ClientReceiver::Replies replies;
        // The replies that write to the socket go through the queue and call LinkSocket() only
        // when they run. A reply queued before a reconnection therefore never holds on to the old
        // socket.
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
        // Ends the wait of a thread that is blocked in SendCustomBuffer.
        replies.customBufferAcknowledged = [this] { m_customBufferGate.Acknowledge(); };
        // The server's buffers for this station's devices are acknowledged
        // once handled.
        hooks.sensorParameter = [](const BiString& serial, std::int32_t id, std::int32_t value) {
            // The shared pointer keeps the device alive during SetParameter even if it is
            // unregistered meanwhile. A parameter for an unknown serial is dropped.
            if (const std::shared_ptr<IRecDevice> device =
                    RecDeviceManager::Instance().FindDeviceSharedBySerial(serial.CStr() ? serial.CStr() : ""))
                device->SetParameter(id, value);
        };
        // The storing hook set above is copied into the capture before this assignment replaces
        // it. Storing comes first, so the acknowledgement is not queued until the bytes can be
        // read from the map.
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
        // A plain owning pointer, deleted in the destructor. It asks for the connection state
        // through the function at each use, so it does not keep a stale copy of the flag.
        m_devicesListener = new DevicesListener([this] { return m_connected.load(); }, m_clientTable.get(),
                                                &RecDeviceManager::Instance());
        m_sender = std::make_unique<ClientSender>(*m_clientTable, *m_devicesListener, m_clientState,
                                                  RecDeviceManager::Instance());
    }
}

TcpConnection::~TcpConnection()
{
    // Must come before the delete: OnServerLost and queued announcements use m_devicesListener, so
    // the link has to be closed first.
    Close();
    delete m_devicesListener;
}

bool TcpConnection::Start()
{
    // A second call while the role is running changes nothing and reports success.
    if (m_active)
        return true;
    if (m_server) {
        m_listener = new QTcpServer(this);
        connect(m_listener.data(), &QTcpServer::newConnection, this, &TcpConnection::OnNewPeer);
        if (!m_listener->listen(QHostAddress::Any, m_port)) {
            LogHub::Log(QStringLiteral("The multi-device server cannot listen on port %1: %2")
                            .arg(m_port)
                            .arg(m_listener->errorString()),
                        false);
            delete m_listener;
            // m_active is still false here, so the caller may try Start again.
            return false;
        }
        // Reads back the port really in use: when asked for port 0, Qt lets the system choose a
        // free one.
        m_port = m_listener->serverPort();
    } else {
        if (m_host.trimmed().isEmpty())
            return false;
        ClientListener::Events events;
        events.connected = [this](QTcpSocket&) {
            NetLog::Instance().Log(0, "Received the connected() signal");
            LogHub::Log(QStringLiteral("Received the connected() signal"), false);
            // The flag has to be set first, because SendDeviceInfo returns without sending while
            // m_connected is false.
            SetConnected(true);
            SendDeviceInfo();
        };
        events.readyRead = [this](QTcpSocket& socket) { m_reader->ReadPackets(&socket); };
        events.disconnected = [this] { OnServerLost(); };
        events.forget = [this](QTcpSocket* socket) { m_reader->ForgetSocket(socket); };
        m_link = std::make_unique<ClientListener>(m_search, m_port, std::move(events), m_attemptMs, m_stopPauseMs,
                                                  m_localAddress);
        // Set before the link starts, since its events may arrive at once and OnServerLost skips
        // its clean-up while m_active is false.
        m_active = true;
        NetLog::Instance().Log(0, "Search server..");
        LogHub::Log(QStringLiteral("Search server.."), false);
        m_link->Start();
        return true;
    }
    m_active = true;
    return true;
}

// Runs when the client's link reports the loss of its server. The flag falls first, so that writes
// still in the queue are dropped. Then the table is cleared, foreign devices are closed and the
// listeners are told, and only at the end are waiting threads woken.
void TcpConnection::OnServerLost()
{
    SetConnected(false);
    NetLog::Instance().Log(0, "Server disconnected");
    LogHub::Log(QStringLiteral("Server disconnected"), false);
    // During Close the role is ending, not searching again: the listeners are already cleared and
    // Close wakes the waiting threads itself.
    if (!m_active)
        return;
    // The next server learns this station's devices afresh, when it asks.
    m_devicesListener->Exclusive([this] { m_clientTable->Clear(); });
    // Devices of other stations that came through the lost server are
    // closed; they stay registered until the role ends.
    RecDeviceManager& devices = RecDeviceManager::Instance();
    for (int i = 0; i < devices.GetDeviceCount(); ++i) {
        // Devices may leave the registry during this loop, so each one is held by a shared pointer
        // and tested for null. Only network kinds are closed; the station's own devices are left
        // to OnStopAll.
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

// A client reports 0 because it listens on no port. For a server that was given port 0, the real
// number is known only after Start.
quint16 TcpConnection::ListeningPort() const
{
    return m_server ? m_port : 0;
}

void TcpConnection::OnNewPeer()
{
    // One signal can stand for several waiting connections, so the queue is emptied in one go. The
    // listener is tested in each round.
    while (QTcpSocket* incoming = m_listener ? m_listener->nextPendingConnection() : nullptr) {
        // One client at a time: a second station is turned away.
        if (m_peer) {
            incoming->abort();
            incoming->deleteLater();
            continue;
        }
        m_peer = incoming;
        // Registered before readyRead is connected, so that the writer's registry knows the client
        // by the time its first packet is parsed.
        m_clients->SetClientSocket(incoming->peerAddress().toString(), incoming);
        connect(incoming, &QTcpSocket::readyRead, this, [this, incoming] { m_reader->ReadPackets(incoming); });
        connect(incoming, &QTcpSocket::disconnected, this, [this, incoming] {
            if (m_peer == incoming)
                m_peer.clear();
            // The reader and the table let go of the socket before RemoveClient schedules its
            // deletion, so neither keeps an entry for a deleted socket.
            m_reader->ForgetSocket(incoming);
            m_serverTable->TakeDevicesOfSocket(incoming);
            // Drops the node's entry and schedules the socket's deletion.
            m_clients->RemoveClient(incoming);
            SetConnected(false);
        });
        SetConnected(true);
    }
}

void TcpConnection::SetConnected(bool connected)
{
    // exchange returns the previous value, so the signal is sent only on a real change. When Close
    // follows a lost server, the second SetConnected(false) emits nothing.
    if (m_connected.exchange(connected) != connected)
        emit ConnectedChanged(connected);
}

void TcpConnection::Close()
{
    // First, so that no listener hears of the connection's end.
    m_networkListeners.Clear();
    // Cleared before the link is closed, so that a disconnected event raised by the closing makes
    // OnServerLost return early.
    m_active = false;
    // Blocks while the link lets go of its server (the stop pause).
    if (m_link)
        m_link->Close();
    if (m_peer) {
        QTcpSocket* peer = m_peer;
        m_peer.clear();
        // Keeps abort() below from running the disconnected handler set in OnNewPeer. The clean-up
        // of that handler is done here by hand instead, while the socket still exists.
        peer->disconnect(this);
        m_reader->ForgetSocket(peer);
        if (m_serverTable)
            m_serverTable->TakeDevicesOfSocket(peer);
        peer->abort();
        // The aborted socket is no longer valid, so its entry goes before
        // the socket itself is deleted here.
        if (m_clients)
            m_clients->RemoveClient(nullptr);
        delete peer;
    }
    if (m_listener) {
        m_listener->close();
        delete m_listener;
    }
    SetConnected(false);
    // Sent even if no link was up, so that a thread in WaitForDisconnection wakes at once and not
    // at its next one-second check.
    NotifyDisconnected();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_deviceListeners.clear();
}

// Returns the stored vector itself, not a copy, and creates an empty one for a serial not seen
// before. SendCustomBuffer sends whatever the vector holds when it is called.
std::vector<std::uint8_t>& TcpConnection::GetCustomBuffer(const std::string& serial)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_customBuffers[serial];
}

void TcpConnection::AnnounceDevices(int count, const std::vector<std::string>& identifiers,
                                    const std::vector<std::int32_t>& kinds)
{
    LogHub::Log(QStringLiteral("Multi-device: %1 local device(s) announced").arg(count), false);
    if (m_server)
        return;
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
    // Before Start a client has no link, so the table is filled on this object's own thread.
    // Nothing is sent then, as there is no socket; the connected event sends the list later.
    if (m_link)
        m_link->Run(std::move(announce));
    else
        QMetaObject::invokeMethod(this, [announce] { announce(nullptr); }, Qt::QueuedConnection);
}

void TcpConnection::SendDeviceInfo()
{
    // Called both on connecting and after each announcement, so the list goes out whichever of the
    // two comes last. The earlier call finds a condition unmet and returns quietly.
    if (m_server || !LinkSocket() || !m_connected || !m_clientTable->Announced())
        return;
    m_sender->SendDeviceInfo(LinkSocket());
}

// The arguments are copied into the queued write. Callers in this class pass "alldevices" and -1
// when the command concerns no single device.
void TcpConnection::QueueCommand(NetStatus command, const std::string& serial, int parameter)
{
    QueueOnLink([this, command, serial, parameter] { m_sender->SendCommand(LinkSocket(), serial, command, parameter); });
}

int TcpConnection::GetDeviceState(const std::string& serial)
{
    // A server has no client table and answers -1; SetDeviceState does nothing there.
    return m_clientTable ? m_clientTable->GetState(BiString(serial.c_str())) : -1;
}

void TcpConnection::SetDeviceState(const std::string& serial, int state)
{
    if (m_clientTable)
        m_clientTable->SetState(BiString(serial.c_str()), state);
}

// Turns the settings collected from the server into one recording request for the listeners. In
// the integer fields -1 means not sent: captureDepth 0 switches depth off, 1 switches it on, and
// -1 leaves the default. Some fields change names on the way, such as captureColor to openFlag and
// dampingSensors to stepMode.
void TcpConnection::StartRecordVideoFromSettings()
{
    PendingVideoSettings& pending = m_clientTable->PendingSettings();
    CaptureVideoSettings settings;
    // A field the server did not send keeps the recorder's default.
    if (pending.maxNumShots != -1)
        settings.framesPerDevice = pending.maxNumShots;
    // The timer uses any negative value for not sent, so 0.0 counts as a real setting and replaces
    // the default duration.
    if (pending.timer >= 0.0f)
        settings.durationSeconds = pending.timer;
    if (pending.captureDepth != -1)
        settings.useDepthFrames = pending.captureDepth != 0;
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
        // Serials this station does not know are skipped, so a list of three with one match
        // records that single device.
        if (IRecDevice* device = RecDeviceManager::Instance().FindDeviceBySerial(serial ? serial : ""))
            settings.devices.push_back(device);
    }
    // pending refers to the table's own data, so it must be read completely before this reset.
    // Resetting ahead of the early return keeps the fields of a refused recording out of the next
    // one.
    m_clientTable->ResetPendingVideoSettings();
    if (settings.devices.empty()) {
        LogHub::Log(QStringLiteral("The recording names no device of this station"), false);
        return;
    }
    m_networkListeners.ForEach([&](INetworkListener& listener) { listener.OnStartRecordVideo(settings); });
}

void TcpConnection::SetRecVideo(RecVideo* video)
{
    if (m_clientTable)
        m_clientTable->SetRecVideo(video);
}

void TcpConnection::SetVideoShotSource(RecVideoFile* source)
{
    if (m_clientTable)
        m_clientTable->SetVideoShotSource(source);
}

// Raising the flag is all that happens when a shot begins. When it ends, the devices are stopped
// and the server gets either ShotCompleted or, if it asked for a frame during the shot, that frame
// followed by CommandIsReceived.
void TcpConnection::SetShotInProgress(bool inProgress)
{
    if (m_server)
        return;
    m_clientState.shotInProgress = inProgress;
    if (inProgress)
        return;
    RecDeviceManager::Instance().StopAllDevices();
    std::string serial;
    bool pending = false;
    {
        // The request is read and cleared under one lock, so it is answered once even if another
        // arrives right after. The lock is released before anything is queued.
        std::lock_guard<std::mutex> hold(m_clientState.mutex);
        pending = m_clientState.frameRequestPending;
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
    // The state change runs inside the queued write, just before the frame is sent, so it is
    // skipped too if the server has gone by then.
    QueueOnLink([this, serial] {
        m_clientTable->SetState(BiString(serial.c_str()), 6);
        m_sender->SendFrame(LinkSocket(), serial);
    });
    QueueCommand(NetStatus::CommandIsReceived, "alldevices", -1);
}

void TcpConnection::SetStreamWaits(int frameInfoMs, int frameMs)
{
    if (m_sender)
        m_sender->SetStreamWaits(frameInfoMs, frameMs);
}

// The connection is checked when the write runs, not when it is queued, so a server lost in
// between also causes the drop. The caller is not told.
void TcpConnection::QueueOnLink(std::function<void()> write)
{
    // Only while the server is connected: a write for a lost server is
    // dropped, its answer is asked for afresh.
    if (m_link) {
        m_link->Run([this, write = std::move(write)](QTcpSocket* socket) {
            if (socket && m_connected)
                write();
        });
        return;
    }
    // Taken by a server, and by a client before Start. That client has no peer, so its write is
    // dropped. Queued delivery also lets the current reading pass finish first.
    QMetaObject::invokeMethod(
        this,
        [this, write = std::move(write)] {
            if (m_peer && m_connected)
                write();
        },
        Qt::QueuedConnection);
}

void TcpConnection::SendCustomBuffer(const std::string& name, const std::string& serial)
{
    std::vector<std::uint8_t> bytes;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The bytes are copied under the lock, so later changes to the stored buffer do not alter
        // what is sent. An unknown serial gives an empty buffer.
        bytes = m_customBuffers[serial];
    }
    // The thread that reads the acknowledgement cannot wait for it.
    const bool waits = QThread::currentThread() != (m_link ? m_link->Thread() : thread());
    // Armed before the write is queued; otherwise an acknowledgement arriving before Wait begins
    // could be lost.
    if (waits)
        m_customBufferGate.Arm();
    QueueOnLink([this, name, serial, bytes] { m_sender->WriteCustomBuffer(LinkSocket(), name, serial, bytes); });
    // If the write was dropped for want of a connection, no answer to it can come, and the caller
    // may be held for the whole of m_customBufferWaitMs. A timeout is only logged.
    if (waits && !m_customBufferGate.Wait(m_customBufferWaitMs))
        LogHub::Log(QStringLiteral("Can't write custom buffer"), false);
}

void TcpConnection::WriteFileTo(const std::vector<std::string>& serials)
{
    for (const std::string& serial : serials)
        WriteFile(serial);
}

void TcpConnection::StopWriteFileTo(const std::vector<std::string>& serials)
{
    for (const std::string& serial : serials)
        StopWriteFile(serial);
}

void TcpConnection::NotifyFileReady(const QString& path)
{
    if (m_server)
        return;
    {
        // The path is stored before FileReady is queued, so that it is in place when the server
        // reacts. A second call replaces a path not yet fetched.
        std::lock_guard<std::mutex> hold(m_clientState.mutex);
        m_clientState.fileToSend = path;
    }
    QueueCommand(NetStatus::FileReady, "alldevices", -1);
}

void TcpConnection::AddNetDevice(INetDeviceListener* listener)
{
    if (!listener)
        return;
    // The raw pointer is kept but never deleted here. Duplicates are not filtered: a listener
    // added twice needs two removals, as RemoveNetDevice erases one entry per call.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_deviceListeners.push_back(listener);
}

void TcpConnection::RemoveNetDevice(INetDeviceListener* listener)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = std::find(m_deviceListeners.begin(), m_deviceListeners.end(), listener);
    // An unknown listener is ignored, which also covers removal after Close has emptied the list.
    if (found != m_deviceListeners.end())
        m_deviceListeners.erase(found);
}

void TcpConnection::AddNetworkListener(const std::shared_ptr<INetworkListener>& listener)
{
    m_networkListeners.Add(listener);
}

void TcpConnection::RemoveNetworkListener(const std::shared_ptr<INetworkListener>& listener)
{
    m_networkListeners.Remove(listener);
}

std::vector<std::shared_ptr<INetworkListener>> TcpConnection::NetworkListeners() const
{
    return m_networkListeners.Alive();
}

QTcpSocket* TcpConnection::LinkSocket() const
{
    // A client's socket comes from its link and may be null between servers. Otherwise this is the
    // server's single peer, or null when there is none.
    if (m_link)
        return m_link->Socket();
    return m_peer.data();
}

// Blocks the caller until the current connection is lost or closed; a server, or a client that is
// not connected, returns at once. It must not run on the thread that reports the loss.
void TcpConnection::WaitForDisconnection()
{
    if (m_server)
        return;
    std::unique_lock<std::mutex> lock(m_disconnectMutex);
    // A loss counts even when the search has found a server again by the
    // time this thread wakes.
    const std::uint64_t losses = m_losses;
    // If m_losses was 3 and the link dropped and came back, m_connected is true again but the
    // count is 4, so the loop ends. The one-second limit is needed because SetConnected changes
    // the flag without this mutex or a notification.
    while (m_connected.load() && m_losses == losses)
        m_disconnected.wait_for(lock, std::chrono::seconds(1));
}

void TcpConnection::NotifyDisconnected()
{
    {
        // Counting under the mutex means a waiter cannot miss the change between testing its
        // condition and going to sleep. The notification follows after unlocking, so woken threads
        // can take the mutex at once.
        std::lock_guard<std::mutex> lock(m_disconnectMutex);
        ++m_losses;
    }
    m_disconnected.notify_all();
}

void TcpConnection::SetCornersCollector(CornersCollector collector)
{
    // Only a client has a sender; on a server the collector is ignored.
    if (m_sender)
        m_sender->SetCornersCollector(std::move(collector));
}
