#pragma once

#include "Sources/Utils/Network/NetReceiver.h"

#include <functional>

class ServerDeviceTable;

// What the link does with the records its reader parses while the server
// and client of the multi-device session are not there: a server keeps
// each client's device list, both sides log commands and hand received
// files to the owner.
class LinkReceiver : public NetReceiver
{
    Q_OBJECT
public:
    using FileHandler = std::function<void(const QString& path, const std::string& serial)>;

    using CommandHandler = std::function<void(NetStatus command, const BiString& serial, int parameter)>;

    LinkReceiver(ServerDeviceTable* serverTable, FileHandler onFile);
    // Commands the server acts on; the others are only logged.
    void SetCommandHandler(CommandHandler handler) { m_onCommand = std::move(handler); }

    void SetListener(QObject* listener) override { m_listener = listener; }
    void ReadyRead(QTcpSocket*) override {}
    void CommandReceived(QTcpSocket* socket, NetStatus command, BiString serial, int parameter) override;
    void FileReceived(std::wstring path, BiString serial) override;
    void DeviceInfoReceived(QTcpSocket* socket, const BiVector<std::int32_t>& kinds,
                            const BiVector<BiString>& serials) override;

private:
    ServerDeviceTable* m_serverTable;
    FileHandler m_onFile;
    CommandHandler m_onCommand;
    QObject* m_listener = nullptr;
};
