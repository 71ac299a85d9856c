#pragma once

#include "Sources/Utils/Network/Command/Packets/PacketFormat.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class ClientRegistry;
class DevicesListener;
class NetDeviceTable;
class QDataStream;
class QTcpSocket;
class RecDeviceManager;
class RecFrameSet;
class RecVideo;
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
    // Client side with the station's own devices: frame infos, frames and
    // recorded videos are taken from them through the devices listener.
    CommandWrite(NetDeviceTable* clientTable, DevicesListener* devicesListener, RecDeviceManager* devices);
    // Server side: commands go to every node of the registry.
    explicit CommandWrite(ClientRegistry* clients);

    // The waits after ordinary packets and after a whole byte buffer;
    // tests shorten them.
    void SetWaits(int packetMs, int bufferMs);
    // How long a frame info and a frame wait for the devices listener to
    // serve their streams.
    void SetStreamWaits(int frameInfoMs, int frameMs);
    static constexpr int kFrameInfoWaitMs = 10000;
    static constexpr int kFrameWaitMs = 9999;

    // The packet of the head's status: device list (1), frame info (2..5,
    // client side with its devices only), command (8), the recording's
    // HeadVideo (35), switch device (41) or the head alone. Frames (6) and
    // videos (7) have their own writers and write nothing here.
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

    // Client side: the frame info of one stream (2 colour, 3 depth, 4 IR,
    // 5 point cloud) once the devices listener served it; nothing when it
    // is not served in time or the table holds no info for it.
    void WriteFrameInfo(QTcpSocket* socket, NetStatus status, const std::string& serial);
    // Client side: the device's current frame, the parts it streams, then
    // "EndFrame"; DeviceIsClosed for a device that is not open, nothing
    // when its parts are not served in time.
    void WriteFrame(QTcpSocket* socket, const std::string& serial);
    // One recorded frame set of a device with the frame index on its
    // markers; the colour part only when `withColour`.
    void WriteRecordedFrame(QTcpSocket* socket, const std::string& serial, const RecFrameSet& frames,
                            std::int32_t index, bool withColour);
    // The table's recording held in memory, device by device, each with its
    // colour once and its time line; under the multi-device connection's
    // lock, so no other user interleaves.
    void SendRecordedVideo(QTcpSocket* socket);
    // The table's recording read back from its file, every frame with its
    // colour and a "NextFrame" marker. The caller sends the HeadVideo
    // record (SendTimeLineInfo) first.
    void SendRecordedVideoFromFile(QTcpSocket* socket);

    // Server side: the recording start for the listed serials, head serial
    // "alldevices". Flags go out as 0 or 1.
    void SendVideoSettings(QTcpSocket* socket, const std::vector<std::string>& serials,
                           const PendingVideoSettings& settings);

private:
    void Send(QTcpSocket* socket, const QByteArray& packet, int waitMs);
    QByteArray BuildStatusPacket(const PacketHead& head, std::int32_t first, std::int32_t second) const;
    void WriteHeadVideo(QDataStream& out) const;
    // Runs the devices listener until `pending` is false or `waitMs` passed;
    // true when it is no longer pending.
    bool ServeUntil(const std::function<bool()>& pending, int waitMs);
    // A recorded device's time line and its end.
    void WriteTimeLineAndEnd(QTcpSocket* socket, const std::string& serial, const std::vector<std::int32_t>& times);

    NetDeviceTable* m_client = nullptr;
    ClientRegistry* m_clients = nullptr;
    DevicesListener* m_devicesListener = nullptr;
    RecDeviceManager* m_devices = nullptr;
    int m_packetWaitMs = 10;
    int m_bufferWaitMs = 30000;
    int m_frameInfoWaitMs = kFrameInfoWaitMs;
    int m_frameWaitMs = kFrameWaitMs;
    std::map<std::string, CustomBufferEntry> m_customBuffers;
};
