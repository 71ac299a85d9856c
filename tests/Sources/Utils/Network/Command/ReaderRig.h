#pragma once

#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Network/Command/CommandRead.h"
#include "Sources/Utils/Network/NetReceiver.h"
#include "Sources/Utils/Network/Tables/NetDeviceTable.h"
#include "Sources/Utils/Network/Tables/ServerDeviceTable.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace nettest {

// A sequential device whose bytes the test hands in piece by piece, so a
// reader sees exactly the splits a test wants.
class FeedDevice : public QIODevice
{
public:
    FeedDevice() { open(QIODevice::ReadOnly); }
    void Feed(const QByteArray& bytes) { m_pending.append(bytes); }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return m_pending.size() + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 n = qMin<qint64>(maxSize, m_pending.size());
        memcpy(data, m_pending.constData(), static_cast<size_t>(n));
        m_pending.remove(0, static_cast<int>(n));
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_pending;
};

// Lines the log hub received, for checks of what a breach reports.
class HubLines
{
public:
    static HubLines& Instance()
    {
        static HubLines lines;
        return lines;
    }
    QStringList Take()
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        QStringList taken = m_lines;
        m_lines.clear();
        return taken;
    }

private:
    HubLines()
    {
        LogHub::AddLogListener([](const QString& text, bool) {
            std::lock_guard<std::mutex> hold(Instance().m_mutex);
            Instance().m_lines << text;
        });
    }
    std::mutex m_mutex;
    QStringList m_lines;
};

// Writes every record the reader hands out as one line of text.
class RecordingReceiver : public NetReceiver
{
public:
    explicit RecordingReceiver(ServerDeviceTable* table = nullptr)
        : m_table(table)
    {
    }
    void SetListener(QObject*) override {}
    void ReadyRead(QTcpSocket*) override {}
    void CommandReceived(QTcpSocket*, NetStatus command, BiString serial, int parameter) override
    {
        events << QStringLiteral("command %1 %2 %3").arg(NetStatusName(command)).arg(serial.CStr()).arg(parameter);
    }
    void FileReceived(std::wstring path, BiString serial) override
    {
        files.push_back(QString::fromStdWString(path));
        events << QStringLiteral("file %1").arg(serial.CStr());
    }
    void DeviceInfoReceived(QTcpSocket* socket, const BiVector<std::int32_t>& kinds,
                            const BiVector<BiString>& serials) override
    {
        QString line = QStringLiteral("devices");
        for (int i = 0; i < serials.Count(); ++i)
            line += QStringLiteral(" %1:%2").arg(serials[i].CStr()).arg(kinds[i]);
        events << line;
        if (m_table)
            m_table->MergeDevices(socket, kinds, serials);
    }
    void FrameInfoReceived(QTcpSocket*, int type, const BiString& serial) override
    {
        events << QStringLiteral("frame info %1 %2").arg(type).arg(serial.CStr());
    }

    QStringList events;
    std::vector<QString> files;

private:
    ServerDeviceTable* m_table;
};

// A reader of one side with its table, its receiver and hooks that write
// their calls into the receiver's events.
struct ReaderRig
{
    explicit ReaderRig(bool server, const std::string& folder)
    {
        receiver = std::make_unique<RecordingReceiver>(server ? &serverTable : nullptr);
        QStringList* events = &receiver->events;
        CommandReadHooks hooks;
        hooks.isRecordingVideo = [this] { return recording; };
        hooks.customBufferReceived = [events](const BiString& s) {
            *events << QStringLiteral("buffer received %1").arg(s.CStr());
        };
        hooks.chessboardCorners = [events](const BiString& s, std::int32_t count, const std::vector<float>& xyz) {
            QString line = QStringLiteral("corners %1 %2").arg(s.CStr()).arg(count);
            for (float v : xyz)
                line += QStringLiteral(" %1").arg(v);
            *events << line;
        };
        hooks.sensorParameter = [events](const BiString& s, std::int32_t id, std::int32_t value) {
            *events << QStringLiteral("parameter %1 %2 %3").arg(s.CStr()).arg(id).arg(value);
        };
        hooks.volumeAndCalib = [events](const BiString& s, const std::vector<std::uint8_t>& bytes) {
            *events << QStringLiteral("calib %1 %2 %3").arg(s.CStr()).arg(bytes.size()).arg(bytes.empty() ? -1 : bytes.back());
        };
        hooks.switchDeviceReceived = [events](std::int32_t type) { *events << QStringLiteral("switch %1").arg(type); };
        hooks.startRecordVideoFromSettings = [events] { *events << QStringLiteral("record settings"); };
        hooks.announceNetDevice = [this, events](std::int32_t kind, const INetworkListener::DeviceProperties& p) {
            *events << QStringLiteral("announce %1 %2 colour %3")
                           .arg(kind)
                           .arg(QString::fromStdString(p.serial))
                           .arg(p.colourData ? static_cast<int>(p.colourData->size()) : -1);
            announced.push_back(p);
        };
        hooks.notifyFrameArrived = [events](const BiString& s) { *events << QStringLiteral("frame %1").arg(s.CStr()); };
        if (server)
            reader = std::make_unique<CommandRead>(&serverTable, receiver.get(), hooks);
        else
            reader = std::make_unique<CommandRead>(&clientTable, receiver.get(), hooks);
        reader->SetReceiveFolder(QString::fromStdString(folder));
    }

    ServerDeviceTable serverTable;
    NetDeviceTable clientTable;
    std::unique_ptr<RecordingReceiver> receiver;
    std::unique_ptr<CommandRead> reader;
    std::vector<INetworkListener::DeviceProperties> announced;
    bool recording = false;
};

} // namespace nettest
