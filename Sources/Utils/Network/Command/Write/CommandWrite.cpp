/*
 * Builds and sends the ordinary packets of a connection: status records, commands, byte blocks,
 * custom buffers, files, time lines and video settings. A writer fills a PacketHead, lets a
 * PacketBuilder append the payload and hands the finished bytes to Send, which does the socket
 * write and the bounded wait. Building a status packet is kept apart from sending it, so that one
 * built packet can go to many sockets. Pointers a constructor does not set stay null, and the code
 * that needs them tests for that first. Transfers of several packets depend on their order:
 * opening, data, then close, on the same socket.
 */
#include "Sources/Utils/Network/Command/Write/CommandWrite.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Network/Command/Packets/PacketBuilder.h"
#include "Sources/Utils/Network/Command/Write/ByteBlockWait.h"
#include "Sources/Utils/Network/NetLog.h"
#include "Sources/Utils/Network/Server/ClientRegistry.h"
#include "Sources/Utils/Network/Tables/NetDeviceTable.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTcpSocket>

#include <algorithm>
#include <cstring>

CommandWrite::CommandWrite(NetDeviceTable* clientTable)
    : m_client(clientTable)
{
}

CommandWrite::CommandWrite(NetDeviceTable* clientTable, DevicesListener* devicesListener, RecDeviceManager* devices)
    : m_client(clientTable)
    , m_devicesListener(devicesListener)
    , m_devices(devices)
{
}

CommandWrite::CommandWrite(ClientRegistry* clients)
    : m_clients(clients)
{
}

// Only the fixed waits change here. WriteByteBlock takes neither of them, as it works out its own
// wait from the block's size.
void CommandWrite::SetWaits(int packetMs, int bufferMs)
{
    m_packetWaitMs = packetMs;
    m_bufferWaitMs = bufferMs;
}

void CommandWrite::SetStreamWaits(int frameInfoMs, int frameMs)
{
    m_frameInfoWaitMs = frameInfoMs;
    m_frameWaitMs = frameMs;
}

// A null socket is ignored, so callers need a check of their own only where they touch the socket
// directly. When the wait runs out, the bytes not yet sent stay in Qt's write buffer and go out
// later; the packet is not cut short.
void CommandWrite::Send(QTcpSocket* socket, const QByteArray& packet, int waitMs)
{
    if (!socket)
        return;
    socket->write(packet);
    socket->waitForBytesWritten(waitMs);
}

// Touches no socket, so the result can be sent any number of times. `first` and `second` count
// only for Command and SendOnDevice; a status without a case gives a packet with the head alone.
QByteArray CommandWrite::BuildStatusPacket(const PacketHead& head, std::int32_t first, std::int32_t second) const
{
    PacketBuilder builder(head);
    QDataStream& out = builder.Payload();
    switch (head.netStatus) {
    case NetStatus::DeviceInfo: {
        NetLog::Instance().Log(1, "-----Write Device Info");
        const NetDeviceTable::AnnouncedDevices* devices = m_client ? m_client->Announced() : nullptr;
        // The smaller of the announced count and the serials held, so that each index read below
        // exists. With a count of 3, two serials and one kind, two entries go out and the second
        // has kind 0.
        const std::int32_t count = devices ? std::min(devices->count, devices->serials.Count()) : 0;
        out << qint32(count);
        for (std::int32_t i = 0; i < count; ++i) {
            const std::int32_t kind = i < devices->kinds.Count() ? devices->kinds[i] : 0;
            out << qint32(kind);
            builder.WriteSerial(devices->serials[i].CStr());
        }
        break;
    }
    case NetStatus::Command:
        NetLog::Instance().Log(1, "-----Write Command");
        NetLog::Printf(1, "Command = %s", NetStatusName(first));
        NetLog::Printf(1, "Parameter = %d", second);
        out << qint32(first) << qint32(second);
        break;
    case NetStatus::SendTimeLineInfo:
        NetLog::Instance().Log(1, "-----Write TimeLine info");
        WriteHeadVideo(out);
        break;
    case NetStatus::SendOnDevice:
        NetLog::Instance().Log(1, "-----Write SwitchDevice");
        NetLog::Printf(1, "Device type = %d", first);
        NetLog::Printf(1, "Status = %d", second);
        out << qint32(first) << qint32(second);
        break;
    default:
        break;
    }
    QByteArray packet = builder.Finish();
    // The logged size leaves out 8 bytes of the packet, so a packet of 100 bytes is logged as 92.
    NetLog::Printf(2, "Write Head sizeBlock = %d", static_cast<int>(packet.size() - 8));
    return packet;
}

void CommandWrite::WriteStatusPacket(QTcpSocket* socket, const PacketHead& head, std::int32_t first,
                                     std::int32_t second)
{
    // Frames and videos take several packets and are refused here. Frame infos are passed on
    // because the devices listener must serve the stream before there is anything to send; `first`
    // and `second` are dropped on that path.
    switch (head.netStatus) {
    case NetStatus::FrameData:
        NetLog::Instance().Log(1, "ERROR: Use WriteFrame()");
        return;
    case NetStatus::VideoData:
        NetLog::Instance().Log(1, "ERROR: Use WriteVideo()");
        return;
    case NetStatus::FrameColorInfo:
    case NetStatus::FrameDepthInfo:
    case NetStatus::FrameIRInfo:
    case NetStatus::FramePointCloudInfo:
        WriteFrameInfo(socket, head.netStatus, head.serialNumber);
        return;
    default:
        break;
    }
    Send(socket, BuildStatusPacket(head, first, second), m_packetWaitMs);
}

void CommandWrite::WriteCommandToAll(const PacketHead& head, std::int32_t command, std::int32_t parameter)
{
    if (head.netStatus != NetStatus::Command) {
        NetLog::Instance().Log(1, "ERROR: Incorect method");
        return;
    }
    if (!m_clients)
        return;
    // Built once, outside the loop over the clients, so each node gets identical bytes. The
    // callback holds the packet by reference, so it may run only while this method is still
    // active.
    const QByteArray packet = BuildStatusPacket(head, command, parameter);
    m_clients->ApplyToClients([this, &packet](QTcpSocket* socket) { Send(socket, packet, m_packetWaitMs); });
}

void CommandWrite::WriteByteBlock(QTcpSocket* socket, const std::string& serial, NetStatus status, const void* bytes,
                                  std::int64_t count, std::int64_t total)
{
    if (!socket)
        return;
    // A negative count becomes 0, and at most kMaxPayloadBytes go out in the one packet. `total`
    // is left as given, so a caller that splits its data can announce the whole size with each
    // block.
    count = std::max<std::int64_t>(0, std::min(count, netpacket::kMaxPayloadBytes));
    PacketHead head;
    head.netStatus = status;
    head.serialNumber = serial;
    head.dataSize = count;
    head.totalSize = total;
    PacketBuilder builder(head);
    builder.WriteRaw(bytes, static_cast<int>(count));
    const QByteArray packet = builder.Finish();
    // Pushes out what earlier packets left in the buffer, so that less of the wait below is spent
    // on old bytes.
    socket->flush();
    // The wait follows the limited count: 10240000 bytes are 10 percent of the largest block and
    // wait up to 3000 ms, while 1000000 bytes round down to 0 percent and wait 10 ms.
    Send(socket, packet, static_cast<int>(netpacket::ByteBlockWaitMs(count)));
}

// Sends the array whole, with its size as both data size and total. Unlike WriteByteBlock it sets
// no upper limit on the size and waits the fixed m_bufferWaitMs.
void CommandWrite::WriteByteBuffer(QTcpSocket* socket, const std::string& serial, NetStatus status,
                                   const QByteArray& bytes)
{
    if (!socket)
        return;
    PacketHead head;
    head.netStatus = status;
    head.serialNumber = serial;
    head.dataSize = bytes.size();
    head.totalSize = bytes.size();
    PacketBuilder builder(head);
    builder.WriteRaw(bytes.constData(), bytes.size());
    const QByteArray packet = builder.Finish();
    socket->flush();
    Send(socket, packet, m_bufferWaitMs);
}

// The reference stays valid while entries for other serials are added, because a std::map does not
// move its elements. Calling this also creates the entry, after which WriteCustomBufferNamed sends
// Begin and End even if the buffer is still empty.
CustomBufferEntry& CommandWrite::GetCustomBufferEntry(const std::string& serial)
{
    return m_customBuffers[serial];
}

void CommandWrite::WriteCustomBufferNamed(QTcpSocket* socket, const std::string& name, const std::string& serial)
{
    const auto found = m_customBuffers.find(serial);
    if (found == m_customBuffers.end())
        return;
    const CustomBufferEntry& entry = found->second;
    // `length` is set by callers apart from `data`, so it is held between 0 and the bytes really
    // there. A length of 3000 over 2500 bytes sends 2500.
    const std::int64_t length =
        std::max<std::int64_t>(0, std::min<std::int64_t>(entry.length, static_cast<std::int64_t>(entry.data.size())));

    // Begin and End have the same form: the name with its closing zero byte, which is the + 1 in
    // both sizes. The total is the buffer's length, so the peer can learn it before the first
    // chunk.
    auto nameMark = [&](NetStatus status) {
        PacketHead head;
        head.netStatus = status;
        head.serialNumber = serial;
        head.dataSize = static_cast<std::int64_t>(name.size()) + 1;
        head.totalSize = length;
        PacketBuilder builder(head);
        builder.WriteRaw(name.c_str(), static_cast<int>(name.size()) + 1);
        Send(socket, builder.Finish(), m_packetWaitMs);
    };

    nameMark(NetStatus::CustomBufferBegin);
    // The packet number is the chunk's index. For 2500 bytes, chunks 0 and 1 carry 1024 bytes each
    // and chunk 2 the remaining 452; a length of 0 skips the loop.
    for (std::int64_t i = 0; netpacket::kCustomChunkBytes * i < length; ++i) {
        const std::int64_t offset = netpacket::kCustomChunkBytes * i;
        const std::int64_t size = std::min<std::int64_t>(netpacket::kCustomChunkBytes, length - offset);
        PacketHead head;
        head.netStatus = NetStatus::CustomBufferChunk;
        head.serialNumber = serial;
        head.packet = static_cast<std::int32_t>(i);
        head.dataSize = size;
        head.totalSize = length;
        PacketBuilder builder(head);
        builder.WriteRaw(entry.data.data() + offset, static_cast<int>(size));
        Send(socket, builder.Finish(), m_packetWaitMs);
    }
    nameMark(NetStatus::CustomBufferEnd);
}

void CommandWrite::WriteFile(QTcpSocket* socket, const std::string& serial, const QString& path)
{
    NetLog::Instance().Log(1, "-----Write File");
    QElapsedTimer timer;
    timer.start();
    QFile file(path);
    // The peer is told through an ordinary Command packet with CantOpenFile as the command and -1
    // as the parameter, and no SendFile packet goes out.
    if (!file.open(QIODevice::ReadOnly)) {
        LogHub::Log(QStringLiteral("Can't open file %1").arg(path), false);
        PacketHead head;
        head.netStatus = NetStatus::Command;
        head.serialNumber = serial;
        WriteStatusPacket(socket, head, static_cast<std::int32_t>(NetStatus::CantOpenFile), -1);
        return;
    }

    // All that follows the first dot of the file name, so "take.tar.gz" gives "tar.gz". A name
    // without a dot gives an empty suffix, which is still sent, with length 0.
    const QByteArray suffix = QFileInfo(path).completeSuffix().toLocal8Bit();
    PacketHead head;
    head.netStatus = NetStatus::SendFile;
    head.serialNumber = serial;
    // The 4 bytes are the length written ahead of the suffix: "mp4" gives a data size of 7. The
    // file's bytes travel under the same status, so this packet has to go first.
    head.dataSize = suffix.size() + 4;
    PacketBuilder builder(head);
    builder.Payload() << qint32(suffix.size());
    builder.WriteRaw(suffix.constData(), suffix.size());
    Send(socket, builder.Finish(), m_packetWaitMs);

    // Read once, so that the data packets all announce the same total.
    const qint64 size = file.size();
    while (!file.atEnd()) {
        const QByteArray bytes = file.read(std::min<qint64>(size, netpacket::kMaxPayloadBytes));
        // A failed read returns nothing while atEnd() may stay false; without this break the loop
        // could run forever. An empty file does not enter the loop and sends just its suffix and
        // the close packet.
        if (bytes.isEmpty())
            break;
        PacketHead part;
        part.netStatus = NetStatus::SendFile;
        part.serialNumber = serial;
        part.dataSize = bytes.size();
        part.totalSize = size;
        PacketBuilder block(part);
        block.WriteRaw(bytes.constData(), bytes.size());
        const QByteArray packet = block.Finish();
        // Send accepts a null socket, but this direct call would not.
        if (socket)
            socket->flush();
        Send(socket, packet, m_bufferWaitMs);
    }
    file.close();

    // Sent however the loop ended. The total in the data packets is what tells the peer how many
    // bytes to expect.
    PacketHead close;
    close.netStatus = NetStatus::SendCloseFile;
    close.serialNumber = serial;
    Send(socket, PacketBuilder(close).Finish(), m_packetWaitMs);
    LogHub::Log(QStringLiteral("File sent in %1 ms").arg(timer.elapsed()), false);
}

// Names the data that follows it on the same socket, so a marker and its block must go out back to
// back and under the same status.
void CommandWrite::WritePartMarker(QTcpSocket* socket, const std::string& serial, const char* name,
                                   std::int32_t frameIndex, NetStatus status)
{
    NetLog::Printf(2, "Write frame type %s", name);
    const QByteArray packet = PacketBuilder::MakePartMarker(status, serial, name, frameIndex);
    NetLog::Printf(2, "Write sizeBlock = %d", static_cast<int>(packet.size() - 8));
    Send(socket, packet, m_packetWaitMs);
}

// The whole part goes as one block, which makes count and total equal. The size limit and the wait
// are those of WriteByteBlock.
void CommandWrite::WriteFramePartData(QTcpSocket* socket, const std::string& serial, const void* bytes,
                                      std::int64_t count, NetStatus status)
{
    WriteByteBlock(socket, serial, status, bytes, count, count);
}

void CommandWrite::WriteTimeLine(QTcpSocket* socket, const std::string& serial, const std::vector<std::int32_t>& times)
{
    const std::int64_t count = static_cast<std::int64_t>(times.size());
    // Both sizes in the head count entries here, not bytes. For 600 times the packets hold 256,
    // 256 and 88 entries, numbered 0 to 2, and the last one announces 88 although its payload is
    // 352 bytes. An empty list sends nothing.
    for (std::int64_t start = 0, k = 0; start < count; start += netpacket::kTimeLineChunkEntries, ++k) {
        const std::int64_t entries = std::min<std::int64_t>(netpacket::kTimeLineChunkEntries, count - start);
        PacketHead head;
        head.netStatus = NetStatus::VideoData;
        head.serialNumber = serial;
        head.packet = static_cast<std::int32_t>(k);
        head.dataSize = entries;
        head.totalSize = count;
        PacketBuilder builder(head);
        for (std::int64_t i = start; i < start + entries; ++i) {
            NetLog::Printf(1, "times[%d] = %d", static_cast<int>(i), times[static_cast<std::size_t>(i)]);
            builder.Payload() << qint32(times[static_cast<std::size_t>(i)]);
        }
        const QByteArray packet = builder.Finish();
        NetLog::Printf(2, "Write sizeBlock = %d", static_cast<int>(packet.size() - 8));
        Send(socket, packet, m_packetWaitMs);
    }
}

void CommandWrite::SendVideoSettings(QTcpSocket* socket, const std::vector<std::string>& serials,
                                     const PendingVideoSettings& settings)
{
    PacketHead head;
    head.netStatus = NetStatus::StartRecordVideo;
    // The head addresses all devices; the ones that are meant are listed in the payload.
    head.serialNumber = netpacket::kAllDevices;
    PacketBuilder builder(head);
    QDataStream& out = builder.Payload();
    // Any value but 0 goes out as 1, so 2 and -1 both become 1.
    const auto flag = [](std::int32_t value) { return qint32(value != 0 ? 1 : 0); };
    NetLog::Printf(1, "Write Video settings::Count = %d", static_cast<int>(serials.size()));
    out << qint32(serials.size());
    for (const std::string& serial : serials) {
        NetLog::Printf(1, "Write Video settings::LengthSN = %d", static_cast<int>(serial.size()));
        NetLog::Printf(1, "Write Video settings::SerialNumber = %s", serial.c_str());
        builder.WriteSerial(serial);
    }
    NetLog::Printf(1, "Write Video settings::CaptureColor = %d", settings.captureColor);
    NetLog::Printf(1, "Write Video settings::CaptureDepth = %d", settings.captureDepth);
    NetLog::Printf(1, "Write Video settings::ColorResolution = %d", settings.colorResolution);
    NetLog::Printf(1, "Write Video settings::MaxNumShots = %d", settings.maxNumShots);
    NetLog::Printf(1, "Write Video settings::Timer = %f", static_cast<double>(settings.timer));
    NetLog::Printf(1, "Write Video settings::IsTimer = %d", settings.isTimer);
    NetLog::Printf(1, "Write Video settings::DampingSensors = %d", settings.dampingSensors);
    // The fields carry no tags and are known by position alone, so the order of these writes is
    // part of the format. The timer goes through the builder between two stream writes and has to
    // stay there.
    out << flag(settings.captureColor) << flag(settings.captureDepth) << qint32(settings.colorResolution)
        << qint32(settings.maxNumShots);
    builder.WriteReal(static_cast<double>(settings.timer));
    out << flag(settings.isTimer) << flag(settings.dampingSensors);
    const QByteArray packet = builder.Finish();
    NetLog::Printf(1, "Write video settings size = %d", static_cast<int>(packet.size() - 8));
    Send(socket, packet, m_packetWaitMs);
}
