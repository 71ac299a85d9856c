#include "Sources/Utils/Network/Command/CommandRead.h"

#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Network/Command/CommandReadInput.h"
#include "Sources/Utils/Network/Command/ReadBlock.h"
#include "Sources/Utils/Network/NetLog.h"
#include "Sources/Utils/Network/NetReceiver.h"
#include "Sources/Utils/Network/Tables/NetDeviceTable.h"
#include "Sources/Utils/Network/Tables/ServerDeviceTable.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QDataStream>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTime>

#include <algorithm>

namespace {

// The head after sizeBlock without the serial: status, lengthSN, packet,
// dataSize, numberOfFrame, totalSize.
constexpr std::int64_t kHeadAfterSizeBlock = 32;
// An unknown packet's rest is kept (and logged as a message) up to this.
constexpr std::int64_t kMaxMessageBytes = 1 << 20;
constexpr int kFlushWaitMs = 30000;

// The bytes of the packet after its head, by its sizeBlock; false when the
// head cannot be that long or the rest exceeds any payload. sizeBlock is
// the peer's 64-bit field, so it is bounded before anything is taken from
// it: near INT64_MIN the subtraction itself would overflow.
bool RestOfPacket(const ReadBlock& block, std::int64_t& rest)
{
    const std::int64_t head = kHeadAfterSizeBlock + block.lengthSN;
    if (block.sizeBlock < head || block.sizeBlock - head > netpacket::kMaxPayloadBytes)
        return false;
    rest = block.sizeBlock - head;
    return true;
}

} // namespace

CommandRead::CommandRead(NetDeviceTable* clientTable, NetReceiver* receiver, CommandReadHooks hooks)
    : m_client(clientTable)
    , m_receiver(receiver)
    , m_hooks(std::move(hooks))
{
}

CommandRead::CommandRead(ServerDeviceTable* serverTable, NetReceiver* receiver, CommandReadHooks hooks)
    : m_server(serverTable)
    , m_receiver(receiver)
    , m_hooks(std::move(hooks))
{
}

CommandRead::~CommandRead()
{
    for (auto& entry : *this) {
        QObject::disconnect(entry.second->gone);
        delete entry.second;
    }
    Clear();
}

QString CommandRead::ReceiveFolder() const
{
    return m_receiveFolder.isEmpty() ? FixedDataPaths::Video() : m_receiveFolder;
}

bool CommandRead::LastFileWhole(QTcpSocket* socket) const
{
    auto it = m_lastFileWhole.find(socket);
    return it != m_lastFileWhole.end() && it->second;
}

std::vector<std::uint8_t> CommandRead::CustomBuffer(const std::string& serial) const
{
    auto it = m_customBuffers.find(CustomBufferKey(m_reading, serial));
    if (it == m_customBuffers.end())
        return {};
    std::vector<std::uint8_t> bytes = it->second.data;
    bytes.resize(static_cast<std::size_t>(it->second.length), 0);
    return bytes;
}

std::int64_t CommandRead::CustomBufferBytes(QTcpSocket* socket) const
{
    std::int64_t bytes = 0;
    for (auto it = m_customBuffers.lower_bound(CustomBufferKey(socket, std::string()));
         it != m_customBuffers.end() && it->first.first == socket; ++it)
        bytes += it->second.length;
    return bytes;
}

ReadBlock& CommandRead::BlockOf(QTcpSocket* socket, QIODevice& device)
{
    ReadBlock*& block = FindOrInsert(socket);
    if (!block) {
        block = new ReadBlock;
        block->socket = socket;
        block->device = &device;
        if (auto* peer = qobject_cast<QAbstractSocket*>(&device)) {
            block->gone = QObject::connect(peer, &QAbstractSocket::disconnected,
                                           [this, socket] { ForgetSocket(socket); });
        }
    }
    block->device = &device;
    return *block;
}

void CommandRead::DropBlock(QTcpSocket* socket)
{
    ReadBlock** found = Find(socket);
    if (found && *found) {
        ReadBlock* block = *found;
        QObject::disconnect(block->gone);
        if (block->file)
            block->file->close(); // the ".part" stays: no clip from a cut-off link
        delete block;
    }
    Remove(socket);
    m_lastFileWhole.erase(socket);
    for (auto it = m_customBuffers.lower_bound(CustomBufferKey(socket, std::string()));
         it != m_customBuffers.end() && it->first.first == socket;)
        it = m_customBuffers.erase(it);
    if (m_server)
        m_server->ClearVideoHeadState(socket);
}

void CommandRead::ForgetSocket(QTcpSocket* socket)
{
    if (m_reading && m_reading == socket) {
        m_readingGone = true;
        return;
    }
    DropBlock(socket);
}

void CommandRead::ReadPackets(QTcpSocket* socket)
{
    if (socket)
        ReadFrom(socket, *socket);
}

void CommandRead::ReadFrom(QTcpSocket* socket, QIODevice& device)
{
    Input in(device);
    m_reading = socket;
    m_readingGone = false;
    bool refused = false;
    while (!m_readingGone && device.isOpen() && in.Available() > 0) {
        ReadBlock& block = BlockOf(socket, device);
        const std::int64_t before = in.Consumed();
        Step step = ReadHead(block, in);
        if (step == Step::Complete)
            step = Dispatch(block, in);
        if (step == Step::Refused) {
            refused = true;
            break;
        }
        if (step == Step::Complete)
            block.ResetHead();
        else if (in.Consumed() == before || in.Available() == 0)
            break;
    }
    m_reading = nullptr;
    if (refused || m_readingGone) {
        DropBlock(socket);
        if (refused) {
            if (auto* peer = qobject_cast<QAbstractSocket*>(&device))
                peer->abort();
            else
                device.close();
        }
        return;
    }
    auto* peer = qobject_cast<QAbstractSocket*>(&device);
    if (peer && peer->bytesToWrite() > 0 && !peer->waitForBytesWritten(kFlushWaitMs)
        && peer->error() != QAbstractSocket::SocketTimeoutError)
        NetLog::Instance().Log(1, peer->errorString().toLatin1().constData());
}

CommandRead::Step CommandRead::Refuse(ReadBlock& block, const char* field)
{
    QString peer = QStringLiteral("(unnamed)");
    if (auto* socket = qobject_cast<QAbstractSocket*>(block.device)) {
        // IPv4 peers of a dual-stack server are named as IPv4.
        bool mapped = false;
        const quint32 v4 = socket->peerAddress().toIPv4Address(&mapped);
        const QString address = mapped ? QHostAddress(v4).toString() : socket->peerAddress().toString();
        peer = QStringLiteral("%1:%2").arg(address).arg(socket->peerPort());
    }
    LogHub::Log(QStringLiteral("Multi-device peer %1 sent a bad %2 (status %3); its connection is closed")
                    .arg(peer, QString::fromLatin1(field))
                    .arg(block.netStatus),
                false);
    return Step::Refused;
}

CommandRead::Step CommandRead::ReadHead(ReadBlock& block, Input& in)
{
    if (block.headComplete)
        return Step::Complete;
    while (block.headField < 8) {
        switch (block.headField) {
        case 0:
            if (!in.ReadInt64(block.sizeBlock))
                return Step::Incomplete;
            NetLog::Printf(2, "Read Head sizeBlock = %lld", static_cast<long long>(block.sizeBlock));
            break;
        case 1:
            if (!in.ReadInt32(block.netStatus))
                return Step::Incomplete;
            NetLog::Printf(2, "Head netStatus = %d", block.netStatus);
            break;
        case 2:
            if (!in.ReadInt32(block.lengthSN))
                return Step::Incomplete;
            NetLog::Printf(2, "Head lengthSN = %d", block.lengthSN);
            if (block.lengthSN < 0 || block.lengthSN > netpacket::kMaxSerialBytes) {
                NetLog::Instance().Log(1, "Error in serialNumber length");
                return Refuse(block, "lengthSN");
            }
            break;
        case 3: {
            const std::int64_t need = block.lengthSN - static_cast<std::int64_t>(block.serialBytes.size());
            if (need > 0) {
                char piece[netpacket::kMaxSerialBytes];
                const std::int64_t got = in.ReadSome(piece, std::min<std::int64_t>(need, in.Available()));
                block.serialBytes.append(piece, static_cast<std::size_t>(got));
                if (got < need)
                    return Step::Incomplete;
            }
            block.serialNumber.Assign(block.serialBytes.c_str());
            NetLog::Printf(2, "Head serialNumber = %s", block.serialNumber.CStr());
            break;
        }
        case 4:
            if (!in.ReadInt32(block.packet))
                return Step::Incomplete;
            NetLog::Printf(2, "Head packet = %d", block.packet);
            break;
        case 5:
            if (!in.ReadInt64(block.dataSize))
                return Step::Incomplete;
            NetLog::Printf(2, "Head dataSize = %lld", static_cast<long long>(block.dataSize));
            if (block.dataSize < 0 || block.dataSize > netpacket::kMaxPayloadBytes)
                return Refuse(block, "dataSize");
            break;
        case 6:
            if (!in.ReadInt32(block.numberOfFrame))
                return Step::Incomplete;
            NetLog::Printf(2, "Head numberOfFrame = %d", block.numberOfFrame);
            break;
        case 7:
            if (!in.ReadInt64(block.totalSize))
                return Step::Incomplete;
            NetLog::Printf(2, "Head totalSize = %lld", static_cast<long long>(block.totalSize));
            break;
        default: break;
        }
        ++block.headField;
    }
    block.headComplete = true;
    block.received = 0;
    return Step::Complete;
}

CommandRead::Step CommandRead::Dispatch(ReadBlock& block, Input& in)
{
    const bool server = m_server != nullptr;
    switch (static_cast<NetStatus>(block.netStatus)) {
    case NetStatus::DeviceInfo:
        if (!server)
            return SkipRest(block, in);
        if (block.received == 0 && block.deviceInfo.count < 0)
            NetLog::Instance().Log(1, "-----Read Device Info");
        return ReadDeviceInfo(block, in);
    case NetStatus::FrameColorInfo:
    case NetStatus::FrameDepthInfo:
    case NetStatus::FrameIRInfo:
    case NetStatus::FramePointCloudInfo:
        return server ? ReadFrameInfo(block, in) : SkipRest(block, in);
    case NetStatus::FrameData:
    case NetStatus::VideoData:
        return server ? ReadFrame(block, in) : SkipRest(block, in);
    case NetStatus::Command:
        return ReadCommand(block, in);
    case NetStatus::StartRecordVideo:
        return server ? SkipRest(block, in) : ReadVideoSettings(block, in);
    case NetStatus::SendTimeLineInfo:
        return server ? ReadVideoHead(block, in) : SkipRest(block, in);
    case NetStatus::CustomBufferBegin:
    case NetStatus::CustomBufferChunk:
    case NetStatus::CustomBufferEnd:
        return ReadCustomBuffer(block, in);
    case NetStatus::SendOnDevice:
        return server ? SkipRest(block, in) : ReadSwitchDevice(block, in);
    case NetStatus::ByteBuffer:
        if (block.received == 0)
            NetLog::Instance().Log(1, "-----Read ByteBuffer");
        // The content has no use on either side: read past it.
        return SkipPayload(block, in, block.dataSize);
    case NetStatus::SendFile:
        return ReadFile(block, in);
    case NetStatus::SendCloseFile:
        NetLog::Instance().Log(1, "-----Read CloseFile");
        return CloseFile(block);
    default:
        return ReadUnknown(block, in);
    }
}

CommandRead::Step CommandRead::ReadPayload(ReadBlock& block, Input& in, std::int64_t size)
{
    // The buffer grows with the bytes that really came, never with what a
    // head merely announced.
    while (block.received < size) {
        const std::int64_t n = std::min(size - block.received, in.Available());
        if (n < 1)
            return Step::Incomplete;
        block.payload.resize(static_cast<std::size_t>(block.received + n));
        block.received += in.ReadSome(block.payload.data() + block.received, n);
    }
    block.payload.resize(static_cast<std::size_t>(size));
    return Step::Complete;
}

CommandRead::Step CommandRead::SkipPayload(ReadBlock& block, Input& in, std::int64_t size)
{
    char scrap[16384];
    while (block.received < size) {
        const std::int64_t n = std::min<std::int64_t>({size - block.received, in.Available(),
                                                       static_cast<std::int64_t>(sizeof(scrap))});
        if (n < 1)
            return Step::Incomplete;
        block.received += in.ReadSome(scrap, n);
    }
    return Step::Complete;
}

CommandRead::Step CommandRead::SkipRest(ReadBlock& block, Input& in)
{
    std::int64_t rest = 0;
    if (!RestOfPacket(block, rest))
        return Refuse(block, "sizeBlock");
    return SkipPayload(block, in, rest);
}

CommandRead::Step CommandRead::ReadUnknown(ReadBlock& block, Input& in)
{
    std::int64_t rest = 0;
    if (!RestOfPacket(block, rest))
        return Refuse(block, "sizeBlock");
    if (block.received == 0 && block.first < 0) {
        NetLog::Instance().Log(1, "----------------------------ERROR------------------------------------");
        block.first = 0;
    }
    if (rest > kMaxMessageBytes)
        return SkipPayload(block, in, rest);
    if (ReadPayload(block, in, rest) != Step::Complete)
        return Step::Incomplete;
    QByteArray bytes(reinterpret_cast<const char*>(block.payload.data()), static_cast<int>(rest));
    QDataStream stream(bytes);
    stream.setVersion(netpacket::kStreamVersion);
    stream.setByteOrder(QDataStream::BigEndian);
    QTime time;
    QString text;
    stream >> time >> text;
    if (stream.status() == QDataStream::Ok) {
        const QString line = time.toString(Qt::TextDate) + QStringLiteral(" Client has sended - ") + text;
        NetLog::Instance().Log(1, line.toLatin1().constData());
    }
    return Step::Complete;
}

CommandRead::Step CommandRead::ReadCommand(ReadBlock& block, Input& in)
{
    if (block.first < 0 && block.second < 0 && block.received == 0)
        NetLog::Instance().Log(1, "-----Read Command");
    // received counts the values read, so a real -1 is never read twice.
    if (block.received == 0) {
        if (!in.ReadInt32(block.first))
            return Step::Incomplete;
        block.received = 1;
        NetLog::Printf(1, "Command = %s", NetStatusName(block.first));
    }
    if (block.received == 1) {
        if (!in.ReadInt32(block.second))
            return Step::Incomplete;
        block.received = 2;
        NetLog::Printf(1, "Command parameter = %d", block.second);
    }
    if (m_receiver)
        m_receiver->CommandReceived(block.socket, static_cast<NetStatus>(block.first), block.serialNumber,
                                    block.second);
    return Step::Complete;
}

CommandRead::Step CommandRead::ReadSwitchDevice(ReadBlock& block, Input& in)
{
    if (block.received == 0) {
        if (!in.ReadInt32(block.first))
            return Step::Incomplete;
        block.received = 1;
        NetLog::Instance().Log(1, "-----Read SwitchDevice");
        NetLog::Printf(1, "Type = %d", block.first);
    }
    if (block.received == 1) {
        if (!in.ReadInt32(block.second))
            return Step::Incomplete;
        block.received = 2;
        NetLog::Printf(2, "Status = %d", block.second);
    }
    if (m_hooks.switchDeviceReceived)
        m_hooks.switchDeviceReceived(block.first);
    return Step::Complete;
}

CommandRead::Step CommandRead::ReadVideoSettings(ReadBlock& block, Input& in)
{
    if (!m_client)
        return SkipRest(block, in);
    PendingVideoSettings& settings = m_client->PendingSettings();
    // Values in wire order: Count, then per serial its length and bytes,
    // then the seven settings. settingsCursor counts the values read.
    for (;;) {
        const std::int32_t cursor = block.settingsCursor;
        if (cursor == 0) {
            std::int32_t value = 0;
            if (!in.ReadInt32(value))
                return Step::Incomplete;
            NetLog::Printf(1, "Read Video settings::Count = %d", value);
            if (value < 0 || value > netpacket::kMaxListedDevices)
                return Refuse(block, "video settings count");
            settings.serialLengths = BiVector<std::int32_t>(value, 1);
            settings.serials = BiVector<BiString>(value, 10);
            block.settingsCursor = 1;
            block.first = value;
            continue;
        }
        const std::int32_t serialValues = 2 * block.first;
        if (cursor <= serialValues) {
            const std::int32_t index = (cursor - 1) / 2;
            if ((cursor - 1) % 2 == 0) {
                std::int32_t length = 0;
                if (!in.ReadInt32(length))
                    return Step::Incomplete;
                NetLog::Printf(1, "Read Video settings::LengthSN = %i", length);
                if (length < 0 || length > netpacket::kMaxSerialBytes) {
                    NetLog::Instance().Log(1, "Error in serialNumber length");
                    return Refuse(block, "video settings LengthSN");
                }
                settings.serialLengths[index] = length;
            } else {
                char bytes[netpacket::kMaxSerialBytes + 1] = {};
                if (!in.ReadExact(bytes, settings.serialLengths[index]))
                    return Step::Incomplete;
                settings.serials[index].Assign(bytes);
                NetLog::Printf(1, "Read Video settings::SerialNumber = %s", bytes);
            }
            block.settingsCursor = cursor + 1;
            continue;
        }
        const std::int32_t field = cursor - serialValues - 1;
        if (field >= 7)
            break;
        if (field == 4) {
            double timer = 0;
            if (!in.ReadDouble(timer))
                return Step::Incomplete;
            settings.timer = static_cast<float>(timer);
            NetLog::Printf(1, "Read Video settings::Timer = %f", timer);
        } else {
            std::int32_t value = 0;
            if (!in.ReadInt32(value))
                return Step::Incomplete;
            switch (field) {
            case 0: settings.captureColor = value; NetLog::Printf(1, "Read Video settings::CaptureColor = %d", value); break;
            case 1: settings.captureDepth = value; NetLog::Printf(1, "Read Video settings::CaptureDepth = %d", value); break;
            case 2: settings.colorResolution = value; NetLog::Printf(1, "Read Video settings::ColorResolution = %d", value); break;
            case 3: settings.maxNumShots = value; NetLog::Printf(1, "Read Video settings::MaxNumShots = %d", value); break;
            case 5: settings.isTimer = value; NetLog::Printf(1, "Read Video settings::IsTimer = %d", value); break;
            case 6: settings.dampingSensors = value; NetLog::Printf(1, "Read Video settings::DampingSensors  = %d", value); break;
            default: break;
            }
        }
        block.settingsCursor = cursor + 1;
    }
    block.settingsCursor = 0;
    if (m_hooks.startRecordVideoFromSettings)
        m_hooks.startRecordVideoFromSettings();
    return Step::Complete;
}
