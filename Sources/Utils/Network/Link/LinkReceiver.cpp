/*
 * Passes the records its reader has parsed to the owner's handlers or to the server's device
 * table, which it points to but never deletes.
 */
#include "Sources/Utils/Network/Link/LinkReceiver.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Network/NetLog.h"
#include "Sources/Utils/Network/Tables/ServerDeviceTable.h"

LinkReceiver::LinkReceiver(ServerDeviceTable* serverTable, FileHandler onFile)
    : m_serverTable(serverTable)
    , m_onFile(std::move(onFile))
{
}

void LinkReceiver::CommandReceived(QTcpSocket*, NetStatus command, BiString serial, int parameter)
{
    if (m_onCommand)
        m_onCommand(command, serial, parameter);
    NetLog::Printf(1, "Command %s for %s (%d) has no handler yet", NetStatusName(command), serial.CStr(), parameter);
}

void LinkReceiver::FileReceived(std::wstring path, BiString serial)
{
    // The handler is optional: without one a received file is dropped silently.
    if (m_onFile)
        m_onFile(QString::fromStdWString(path), std::string(serial.CStr()));
}

void LinkReceiver::DeviceInfoReceived(QTcpSocket* socket, const BiVector<std::int32_t>& kinds,
                                      const BiVector<BiString>& serials)
{
    // A receiver made without a table ignores device lists; nothing is merged and nothing is
    // logged.
    if (!m_serverTable)
        return;
    m_serverTable->MergeDevices(socket, kinds, serials);
    LogHub::Log(QStringLiteral("Multi-device: the client offers %1 device(s)").arg(serials.Count()), false);
}
