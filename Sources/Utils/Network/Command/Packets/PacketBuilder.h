#pragma once

#include "Sources/Utils/Network/Command/Packets/PacketFormat.h"

#include <QByteArray>
#include <QBuffer>
#include <QDataStream>

#include <cstdint>
#include <string>

class RecFrameInfo;

// One packet in the wire format: the head (sizeBlock first written as 0),
// then whatever the caller streams as payload; Finish writes the real
// sizeBlock and hands the bytes out. Builds only: sending is the caller's.
class PacketBuilder
{
public:
    explicit PacketBuilder(const PacketHead& head);
    PacketBuilder(const PacketBuilder&) = delete;
    PacketBuilder& operator=(const PacketBuilder&) = delete;

    QDataStream& Payload() { return m_stream; }
    void WriteRaw(const void* bytes, int count);
    // A float field: 8 bytes, a big-endian double.
    void WriteReal(double value) { m_stream << value; }
    // Length int32, then the serial's bytes.
    void WriteSerial(const std::string& serial);
    QByteArray Finish();

    // Head fields only; the payload fields by their records.
    static QByteArray MakeCommand(const std::string& serial, NetStatus command, std::int32_t parameter);
    static QByteArray MakePartMarker(NetStatus status, const std::string& serial, const char* name,
                                     std::int32_t frameIndex);
    // The 96-byte record; an attribute the info lacks goes out as -1.
    static QByteArray MakeFrameInfo(NetStatus status, const std::string& serial, const RecFrameInfo& info);
    // A frame part's bytes (dataSize = totalSize = count).
    static QByteArray MakePartData(NetStatus status, const std::string& serial, const void* bytes,
                                   std::int64_t count);

private:
    QByteArray m_bytes;
    QBuffer m_device;
    QDataStream m_stream;
};

namespace netpacket {
// The ten double attributes of a frame-info record in wire order.
extern const char* const kFrameInfoAttributes[10];
} // namespace netpacket
