#pragma once

#include "Sources/Utils/Network/Command/Packets/PacketFormat.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class ClientRegistry;
class NetDeviceTable;
class QTcpSocket;
struct PendingVideoSettings;

// An outgoing custom buffer; callers fill it, the writer sends its first
// `length` bytes.
struct CustomBufferEntry
{
    std::vector<std::uint8_t> data;
    std::int64_t length = 0;
};

// The packet writers of one connection side. Each packet is built whole in
// memory, written with one socket write and then waited for, so the reader
// on the other side always meets whole heads. Runs on the thread that owns
// the sockets. A failed or late write is not reported: the wait only bounds
// how long the caller is held.
class CommandWrite
{
public:
    // Client side: the device table supplies the announced device list.
    explicit CommandWrite(NetDeviceTable* clientTable);
    // Server side: commands go to every node of the registry.
    explicit CommandWrite(ClientRegistry* clients);

    // The waits after ordinary packets and after a whole byte buffer;
    // tests shorten them.
    void SetWaits(int packetMs, int bufferMs);

    // The packet of the head's status: device list (1), command (8),
    // switch device (41) or the head alone. Frames (6) and videos (7) have
    // their own writers, and frame infos (2..5) wait on a devices listener
    // this writer does not hold, so those write nothing.
    void WriteStatusPacket(QTcpSocket* socket, const PacketHead& head, std::int32_t first, std::int32_t second);
    // Server side: the same Command packet to every node; any other status
    // writes nothing.
    void WriteCommandToAll(const PacketHead& head, std::int32_t command, std::int32_t parameter);

    void WriteByteBlock(QTcpSocket* socket, const std::string& serial, NetStatus status, const void* bytes,
                        std::int64_t count, std::int64_t total);
    void WriteByteBuffer(QTcpSocket* socket, const std::string& serial, NetStatus status, const QByteArray& bytes);

    // Created empty on first use.
    CustomBufferEntry& GetCustomBufferEntry(const std::string& serial);
    // Begin, 1024-byte chunks, End; nothing without an entry.
    void WriteCustomBufferNamed(QTcpSocket* socket, const std::string& name, const std::string& serial);

    // The file's suffix, its bytes and the close packet, or CantOpenFile.
    // The file stays: only the peer's confirmation proves it arrived.
    void WriteFile(QTcpSocket* socket, const std::string& serial, const QString& path);

    void WritePartMarker(QTcpSocket* socket, const std::string& serial, const char* name, std::int32_t frameIndex,
                         NetStatus status);
    void WriteFramePartData(QTcpSocket* socket, const std::string& serial, const void* bytes, std::int64_t count,
                            NetStatus status);
    // In packets of at most 256 entries, all with the whole count as total.
    void WriteTimeLine(QTcpSocket* socket, const std::string& serial, const std::vector<std::int32_t>& times);

    // Server side: the recording start for the listed serials, head serial
    // "alldevices". Flags go out as 0 or 1.
    void SendVideoSettings(QTcpSocket* socket, const std::vector<std::string>& serials,
                           const PendingVideoSettings& settings);

private:
    void Send(QTcpSocket* socket, const QByteArray& packet, int waitMs);
    QByteArray BuildStatusPacket(const PacketHead& head, std::int32_t first, std::int32_t second) const;

    NetDeviceTable* m_client = nullptr;
    ClientRegistry* m_clients = nullptr;
    int m_packetWaitMs = 10;
    int m_bufferWaitMs = 30000;
    std::map<std::string, CustomBufferEntry> m_customBuffers;
};
