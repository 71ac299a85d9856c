#pragma once

#include "Sources/Utils/Network/NetReceiver.h"

#include <atomic>

class ClientRegistry;
class Server;
class ServerDeviceTable;
class ServerProcessing;

// What the server does with each record a node sends: answers counted for
// the waits, nodes and their devices registered, each new device walked
// through its frame infos, and the nodes' files collected one at a time.
// Runs on the listener thread, called by the packet reader.
class ServerReceiver : public NetReceiver
{
    Q_OBJECT
public:
    ServerReceiver(Server& server, ServerDeviceTable& table, ServerProcessing& processing, ClientRegistry& registry);

    void SetListener(QObject* listener) override { m_listener = listener; }
    void ReadyRead(QTcpSocket*) override {}
    void CommandReceived(QTcpSocket* socket, NetStatus command, BiString serial, int parameter) override;
    void FileReceived(std::wstring path, BiString serial) override;
    void DeviceInfoReceived(QTcpSocket* socket, const BiVector<std::int32_t>& kinds,
                            const BiVector<BiString>& serials) override;
    void FrameInfoReceived(QTcpSocket* socket, int frameInfoType, const BiString& serial) override;

    // Starts a file collection over the registry's transfer list; under
    // the registry's transfer lock, as every use of the count.
    void ResetFileAnswers() { m_fileAnswers = 0; }
    // The node's device type, -2 until a node reported one.
    static int SharedDeviceType() { return s_deviceType.load(); }

private:
    void OnFileReady();

    Server& m_server;
    ServerDeviceTable& m_table;
    ServerProcessing& m_processing;
    ClientRegistry& m_registry;
    QObject* m_listener = nullptr;
    std::atomic<int> m_fileAnswers{0};
    static std::atomic<int> s_deviceType;
};
