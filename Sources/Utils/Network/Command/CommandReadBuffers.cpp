// Custom buffers: named byte buffers assembled from chunks by serial and
// handed to the handler of their name.
#include "Sources/Utils/Network/Command/CommandRead.h"

#include "Sources/Utils/Network/Command/CommandReadInput.h"
#include "Sources/Utils/Network/Command/ReadBlock.h"
#include "Sources/Utils/Network/NetLog.h"

#include <cstring>

namespace {

// Takes custom buffer records one at a time and acts on each once its payload is in. A begin
// record announces a length for the socket and serial, chunks fill the entry from the front, and
// the end record supplies the name, passes the entry to DispatchCustomBuffer and removes it. The
// entry map is the state these records share, so a chunk or an end without an earlier begin is
// consumed without effect. The two helpers decode the finished bytes.
std::int32_t LittleInt32(const std::vector<std::uint8_t>& data, std::int64_t offset)
{
    // There is no bounds check here, so callers test the length first. Values inside a custom
    // buffer are little-endian, while the packet fields read through Input are big-endian.
    return qFromLittleEndian<qint32>(data.data() + offset);
}

// count triples (or pairs) of little-endian floats after a count; false
// when the buffer holds fewer.
bool ReadFloats(const std::vector<std::uint8_t>& data, std::int64_t length, std::int32_t count, int perItem,
                std::vector<float>& out)
{
    // The product is taken in 64 bits, so a large count cannot wrap past the test. Two triples
    // need 2 * 3 * 4 = 24 bytes after the count, hence a length of at least 28; extra bytes are
    // ignored.
    if (count < 0 || length < 4 || static_cast<std::int64_t>(count) * perItem * 4 > length - 4)
        return false;
    out.resize(static_cast<std::size_t>(count) * perItem);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const quint32 bits = qFromLittleEndian<quint32>(data.data() + 4 + 4 * i);
        std::memcpy(&out[i], &bits, sizeof(float));
    }
    return true;
}

} // namespace

CommandRead::Step CommandRead::ReadCustomBuffer(ReadBlock& block, Input& in)
{
    const auto status = static_cast<NetStatus>(block.netStatus);
    // The hook is asked at the begin record; chunks and ends depend on the entry which that record
    // made.
    if (status == NetStatus::CustomBufferBegin && m_hooks.acceptCustomBuffer
        && !m_hooks.acceptCustomBuffer(block.socket))
        return Refuse(block, "custom buffer from a peer not taken from");
    if (status == NetStatus::CustomBufferBegin && (block.totalSize > netpacket::kMaxCustomBufferBytes))
        return Refuse(block, "custom buffer size");
    // The payload of a begin or end record is a name, so it gets a small limit before it is
    // buffered. A chunk is measured against its entry below.
    if (status != NetStatus::CustomBufferChunk && block.dataSize > 4096)
        return Refuse(block, "custom buffer name");
    if (ReadPayload(block, in, block.dataSize) != Step::Complete)
        return Step::Incomplete;
    // The socket is part of the key, so two peers using the same serial fill separate entries.
    const CustomBufferKey key(block.socket, std::string(block.serialNumber.CStr()));
    switch (status) {
    case NetStatus::CustomBufferBegin: {
        if (block.totalSize <= 0)
            break;
        auto it = m_customBuffers.find(key);
        // A repeated begin replaces its own earlier announcement, so that length comes off first:
        // with 100 bytes announced, 40 of them under this serial, a new length of 60 counts as 100
        // - 40 + 60 = 120.
        const std::int64_t previous = it == m_customBuffers.end() ? 0 : it->second.length;
        if (CustomBufferBytes(block.socket) - previous + block.totalSize > netpacket::kMaxConnectionCustomBytes)
            return Refuse(block, "custom buffer beyond the connection's buffer budget");
        CustomBufferEntry& entry = m_customBuffers[key];
        entry.length = block.totalSize;
        if (static_cast<std::int64_t>(entry.data.size()) > entry.length)
            entry.data.resize(static_cast<std::size_t>(entry.length));
        break;
    }
    case NetStatus::CustomBufferChunk: {
        auto it = m_customBuffers.find(key);
        const std::int64_t offset = static_cast<std::int64_t>(block.packet) * netpacket::kCustomChunkBytes;
        // Chunks come in order: one past the bytes so far would leave a
        // hole the peer never fills.
        if (it == m_customBuffers.end() || it->second.length == 0 || block.packet < 0
            || offset + block.dataSize > it->second.length
            || offset > static_cast<std::int64_t>(it->second.data.size())) {
            // The payload has already been consumed, so dropping the chunk leaves the stream at
            // the next record.
            NetLog::Instance().Log(1, "Custom buffer chunk outside its buffer dropped");
            break;
        }
        std::vector<std::uint8_t>& data = it->second.data;
        if (static_cast<std::int64_t>(data.size()) < offset + block.dataSize)
            data.resize(static_cast<std::size_t>(offset + block.dataSize));
        if (block.dataSize > 0)
            std::memcpy(data.data() + offset, block.payload.data(), static_cast<std::size_t>(block.dataSize));
        break;
    }
    case NetStatus::CustomBufferEnd: {
        auto it = m_customBuffers.find(key);
        if (it == m_customBuffers.end() || it->second.length == 0)
            break;
        // The name counts only in the end record and need not be terminated; it stops at the first
        // zero byte or at the payload's end.
        const std::string name(reinterpret_cast<const char*>(block.payload.data()),
                               strnlen(reinterpret_cast<const char*>(block.payload.data()), block.payload.size()));
        // What the peer did not send reads as zeros.
        it->second.data.resize(static_cast<std::size_t>(it->second.length), 0);
        DispatchCustomBuffer(block.serialNumber, name.c_str(), it->second);
        if (m_hooks.customBufferReceived)
            m_hooks.customBufferReceived(block.serialNumber);
        // Consumed: the handlers took their copies.
        m_customBuffers.erase(key);
        break;
    }
    default: break;
    }
    return Step::Complete;
}

void CommandRead::DispatchCustomBuffer(const BiString& serial, const char* name, const CustomBufferEntry& entry)
{
    // The end record has sized data to exactly this length, so testing length also bounds the
    // reads below. A name that matches no branch is ignored.
    const std::int64_t length = entry.length;
    const std::vector<std::uint8_t>& data = entry.data;
    const std::string text(name);
    std::vector<float> floats;
    if (text == "RequestChessboard3DCorners") {
        if (length >= 8 && m_hooks.requestChessboardCorners)
            m_hooks.requestChessboardCorners(serial, LittleInt32(data, 0), LittleInt32(data, 4));
    } else if (text == "TransferChessboard3DCorners") {
        if (length >= 4 && ReadFloats(data, length, LittleInt32(data, 0), 3, floats) && m_hooks.chessboardCorners)
            m_hooks.chessboardCorners(serial, LittleInt32(data, 0), floats);
    } else if (text == "3DPointsToUV") {
        if (length >= 4 && ReadFloats(data, length, LittleInt32(data, 0), 3, floats) && m_hooks.pointsToUV)
            m_hooks.pointsToUV(serial, LittleInt32(data, 0), floats);
    } else if (text == "SensorSpecificParameter") {
        if (length >= 8 && m_hooks.sensorParameter)
            m_hooks.sensorParameter(serial, LittleInt32(data, 0), LittleInt32(data, 4));
    } else if (text == "VolumeAndShots") {
        if (m_hooks.volumeAndShots)
            m_hooks.volumeAndShots(serial, std::vector<std::uint8_t>(data.begin(), data.begin() + length));
    } else if (text == "VolumeAndCalib") {
        if (m_hooks.volumeAndCalib)
            m_hooks.volumeAndCalib(serial, std::vector<std::uint8_t>(data.begin(), data.begin() + length));
    }
}
