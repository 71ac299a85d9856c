/*
 * Builds each packet in a memory buffer through a Qt data stream. The constructor writes the head
 * with a zero size, the payload is appended behind it, and Finish goes back to fill in the size.
 * The static Make functions each run this whole sequence for one kind of packet, so their callers
 * get finished bytes.
 */
#include "Sources/Utils/Network/Command/Packets/PacketBuilder.h"

#include "Sources/Device/RecFrameInfo.h"

#include <cstring>

namespace netpacket {
// Only the values travel, without these names, so the order alone tells a reader which value is
// which.
const char* const kFrameInfoAttributes[10] = {
    "DEPTH_HORIZONTAL_FOV", "DEPTH_VERTICAL_FOV", "MIN_DEPTH", "MAX_DEPTH", "PROP_FOCAL_LENGTH",
    "PROP_FOCAL_LENGTH_PX", "DEPTH_CALIB_A0", "DEPTH_CALIB_A1", "DEPTH_CALIB_TYPE", "IR_SCALE",
};
} // namespace netpacket

PacketBuilder::PacketBuilder(const PacketHead& head)
    : m_device(&m_bytes)
{
    m_device.open(QIODevice::WriteOnly);
    m_stream.setDevice(&m_device);
    // Version and byte order must be set before the first write, because the stream encodes each
    // value with the settings it has at that moment.
    m_stream.setVersion(netpacket::kStreamVersion);
    m_stream.setByteOrder(QDataStream::BigEndian);
    // The zero holds the place of the 8-byte size. The explicit casts fix each field's width on
    // the wire; without the serial's bytes the head takes 40.
    m_stream << qint64(0) << static_cast<qint32>(head.netStatus);
    WriteSerial(head.serialNumber);
    m_stream << qint32(head.packet) << qint64(head.dataSize) << qint32(head.numberOfFrame) << qint64(head.totalSize);
}

void PacketBuilder::WriteRaw(const void* bytes, int count)
{
    if (count > 0)
        m_stream.writeRawData(static_cast<const char*>(bytes), count);
}

void PacketBuilder::WriteSerial(const std::string& serial)
{
    m_stream << static_cast<qint32>(serial.size());
    WriteRaw(serial.data(), static_cast<int>(serial.size()));
}

QByteArray PacketBuilder::Finish()
{
    // Overwrites the placeholder in place, so the length doesn't change. The size leaves out its
    // own 8 bytes: a command with a 3-byte serial is 40 + 3 + 8 = 51 bytes long and stores 43.
    // Closing the buffer ends writing, so this is the last call on a builder.
    m_device.seek(0);
    m_stream << static_cast<qint64>(m_bytes.size() - 8);
    m_device.close();
    return m_bytes;
}

QByteArray PacketBuilder::MakeCommand(const std::string& serial, NetStatus command, std::int32_t parameter)
{
    PacketHead head;
    head.netStatus = NetStatus::Command;
    head.serialNumber = serial;
    PacketBuilder builder(head);
    builder.Payload() << static_cast<qint32>(command) << qint32(parameter);
    return builder.Finish();
}

QByteArray PacketBuilder::MakePartMarker(NetStatus status, const std::string& serial, const char* name,
                                         std::int32_t frameIndex)
{
    PacketHead head;
    head.netStatus = status;
    head.serialNumber = serial;
    head.dataSize = netpacket::kPartMarkerBytes;
    head.numberOfFrame = frameIndex;
    PacketBuilder builder(head);
    // The field has a fixed 24 bytes, and at most 23 are copied so a zero always ends the name.
    // "IRData" takes 6 bytes and 18 zeros follow.
    char field[netpacket::kPartMarkerBytes] = {};
    std::strncpy(field, name, sizeof(field) - 1);
    builder.WriteRaw(field, sizeof(field));
    return builder.Finish();
}

QByteArray PacketBuilder::MakeFrameInfo(NetStatus status, const std::string& serial, const RecFrameInfo& info)
{
    PacketHead head;
    head.netStatus = status;
    head.serialNumber = serial;
    PacketBuilder builder(head);
    int width = 0;
    int height = 0;
    info.GetIntAttribute("RESOLUTION_X", &width);
    info.GetIntAttribute("RESOLUTION_Y", &height);
    builder.Payload() << qint32(width) << qint32(height) << qint32(info.PixelType()) << qint32(info.StreamType());
    for (const char* name : netpacket::kFrameInfoAttributes) {
        // Set anew on each pass so a missing attribute can't repeat the one before it. Four int32
        // and ten doubles make 16 + 80 = 96 bytes.
        double value = -1.0;
        info.GetAttribute(name, &value);
        builder.WriteReal(value);
    }
    return builder.Finish();
}

QByteArray PacketBuilder::MakePartData(NetStatus status, const std::string& serial, const void* bytes,
                                       std::int64_t count)
{
    PacketHead head;
    head.netStatus = status;
    head.serialNumber = serial;
    head.dataSize = count;
    head.totalSize = count;
    PacketBuilder builder(head);
    builder.WriteRaw(bytes, static_cast<int>(count));
    return builder.Finish();
}
