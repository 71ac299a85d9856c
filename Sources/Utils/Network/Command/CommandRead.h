#pragma once

#include "Sources/Utils/BiVector/BiMap.h"
#include "Sources/Utils/Network/Command/CommandReadHooks.h"
#include "Sources/Utils/Network/Command/Packets/PacketFormat.h"

#include <QMetaObject>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class NetDeviceTable;
class NetReceiver;
class QFile;
class QIODevice;
class QTcpSocket;
class ServerDeviceTable;
struct ReadBlock;

// Turns the bytes arriving on the sockets of one connection side into
// packets and hands each complete record to the receiver, the hooks and the
// device table. Every record keeps its own cursor, so a packet split at any
// byte reads exactly as one delivered whole, and every record is consumed
// whole. Counts and sizes from the peer are checked before anything is
// allocated or copied; a breach closes only that socket, with a log-hub
// line naming the peer and the field, and forgets everything the socket had
// in progress (a file being received stays as its ".part"). Runs on the
// thread that owns the sockets; writes nothing to them.
class CommandRead : protected BiMap<QTcpSocket*, ReadBlock*>
{
public:
    // Client side: commands, video settings, custom buffers, switch-device
    // records, byte buffers and files.
    CommandRead(NetDeviceTable* clientTable, NetReceiver* receiver, CommandReadHooks hooks);
    // Server side: device and frame infos, frames, commands, HeadVideo
    // records, custom buffers, byte buffers and files.
    CommandRead(ServerDeviceTable* serverTable, NetReceiver* receiver, CommandReadHooks hooks);
    ~CommandRead();
    CommandRead(const CommandRead&) = delete;
    CommandRead& operator=(const CommandRead&) = delete;

    // Parses every complete packet buffered on the socket.
    void ReadPackets(QTcpSocket* socket);
    // The same from any device standing for the socket (tests, fuzzing):
    // a breach closes the device instead.
    void ReadFrom(QTcpSocket* socket, QIODevice& device);
    // Drops the socket's progress and partial records; a file it was
    // receiving is closed and left as its ".part".
    void ForgetSocket(QTcpSocket* socket);

    // Where received files go; the documents root's "Video" folder unless
    // set.
    void SetReceiveFolder(const QString& folder) { m_receiveFolder = folder; }
    QString ReceiveFolder() const;
    // Whether the socket's last closed file was written whole at the size
    // its sender announced.
    bool LastFileWhole(QTcpSocket* socket) const;
    // The custom buffer being assembled for a serial on the socket now read
    // (empty when none). A buffer is kept from its begin to its end record,
    // and no longer than its socket.
    std::vector<std::uint8_t> CustomBuffer(const std::string& serial) const;
    // The custom-buffer bytes the socket's peer has announced and not yet
    // ended.
    std::int64_t CustomBufferBytes(QTcpSocket* socket) const;
    bool IsServerSide() const { return m_server != nullptr; }

private:
    enum class Step { Incomplete, Complete, Refused };
    class Input;
    // The bytes grow as chunks arrive, in order, so an announced length
    // costs nothing until it is sent.
    struct CustomBufferEntry
    {
        std::vector<std::uint8_t> data;
        std::int64_t length = 0;
    };
    using CustomBufferKey = std::pair<QTcpSocket*, std::string>;

    Step ReadHead(ReadBlock& block, Input& in);
    Step Dispatch(ReadBlock& block, Input& in);
    Step ReadPayload(ReadBlock& block, Input& in, std::int64_t size);
    Step SkipPayload(ReadBlock& block, Input& in, std::int64_t size);
    Step ReadDeviceInfo(ReadBlock& block, Input& in);
    Step ReadFrameInfo(ReadBlock& block, Input& in);
    Step ReadFrame(ReadBlock& block, Input& in);
    Step ReadPartData(ReadBlock& block);
    Step EndFrame(ReadBlock& block);
    Step ReadCommand(ReadBlock& block, Input& in);
    Step ReadSwitchDevice(ReadBlock& block, Input& in);
    Step ReadVideoSettings(ReadBlock& block, Input& in);
    Step ReadVideoHead(ReadBlock& block, Input& in);
    Step ReadCustomBuffer(ReadBlock& block, Input& in);
    void DispatchCustomBuffer(const BiString& serial, const char* name, const CustomBufferEntry& entry);
    Step ReadFile(ReadBlock& block, Input& in);
    Step OpenReceivedFile(ReadBlock& block);
    Step CloseFile(ReadBlock& block);
    Step ReadUnknown(ReadBlock& block, Input& in);

    // Logs the breach, forgets the socket and closes it.
    Step Refuse(ReadBlock& block, const char* field);
    ReadBlock& BlockOf(QTcpSocket* socket, QIODevice& device);
    void DropBlock(QTcpSocket* socket);
    // The rest of a packet by its sizeBlock, for records this side has no
    // reader of.
    Step SkipRest(ReadBlock& block, Input& in);

    NetDeviceTable* m_client = nullptr;
    ServerDeviceTable* m_server = nullptr;
    NetReceiver* m_receiver = nullptr;
    CommandReadHooks m_hooks;
    QString m_receiveFolder;
    std::map<CustomBufferKey, CustomBufferEntry> m_customBuffers;
    std::map<QTcpSocket*, bool> m_lastFileWhole;
    // The socket being read and whether it went away meanwhile.
    QTcpSocket* m_reading = nullptr;
    bool m_readingGone = false;
};
