// Bytes from a peer into a client-side and a server-side packet reader,
// whole and split in two: every record is read or refused, nothing crashes,
// and a refused socket is closed.
#include "Sources/Utils/Network/Command/CommandRead.h"
#include "Sources/Utils/Network/NetReceiver.h"
#include "Sources/Utils/Network/Tables/NetDeviceTable.h"
#include "Sources/Utils/Network/Tables/ServerDeviceTable.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QIODevice>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// Passes the input through an in-memory sequential device into a CommandRead, first in a client
// setup with a NetDeviceTable, then in a server setup whose Receiver merges announced devices into
// a ServerDeviceTable. The first pass delivers the bytes in one piece and the second in two.
// Tables, receivers and readers are new for each run of a setup, while the application and the
// receive folder are shared by the whole process.
class Feed : public QIODevice
{
public:
    Feed() { open(QIODevice::ReadOnly); }
    void Add(const char* data, int size) { m_pending.append(data, size); }
    bool isSequential() const override { return true; }
    // The base class counts bytes it has already pulled into its own buffer, which are no longer
    // in m_pending, so both parts are needed.
    qint64 bytesAvailable() const override { return m_pending.size() + QIODevice::bytesAvailable(); }

protected:
    // With nothing pending this returns 0, which on a sequential device means no data yet rather
    // than the end, so reading can go on after the next Add.
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 n = qMin<qint64>(maxSize, m_pending.size());
        std::memcpy(data, m_pending.constData(), static_cast<std::size_t>(n));
        m_pending.remove(0, static_cast<int>(n));
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_pending;
};

// Forwards device announcements to the table and drops everything else. The table is not owned and
// may be null, as in the client setup.
class Receiver : public NetReceiver
{
public:
    explicit Receiver(ServerDeviceTable* table)
        : m_table(table)
    {
    }
    void SetListener(QObject*) override {}
    void ReadyRead(QTcpSocket*) override {}
    void CommandReceived(QTcpSocket*, NetStatus, BiString, int) override {}
    void FileReceived(std::wstring, BiString) override {}
    void DeviceInfoReceived(QTcpSocket* socket, const BiVector<std::int32_t>& kinds,
                            const BiVector<BiString>& serials) override
    {
        if (m_table)
            m_table->MergeDevices(socket, kinds, serials);
    }

private:
    ServerDeviceTable* m_table;
};

// A made-up address that only tells the reader which peer the bytes belong to. No socket exists
// behind it, so it must not be dereferenced.
QTcpSocket* const kKey = reinterpret_cast<QTcpSocket*>(std::uintptr_t(0x100));

// The same reader gets both pieces, so a record cut at split has to be resumed from what the first
// call left. If the first call closes the feed, the rest is not delivered. With split equal to
// size the second call brings no new bytes.
void Run(CommandRead& reader, const uint8_t* data, size_t size, size_t split)
{
    Feed feed;
    feed.Add(reinterpret_cast<const char*>(data), static_cast<int>(split));
    reader.ReadFrom(kKey, feed);
    if (!feed.isOpen())
        return;
    feed.Add(reinterpret_cast<const char*>(data) + split, static_cast<int>(size - split));
    reader.ReadFrom(kKey, feed);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // QCoreApplication keeps using argc and argv for as long as it lives, so they must be static
    // too.
    static int argc = 1;
    static char name[] = "fuzz_NetPackets";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    static QTemporaryDir folder;
    (void)app;
    // The 4 MiB limit also keeps the size casts to int in range.
    if (size > (1u << 22))
        return 0;
    // The first byte picks the cut and is still part of the data. With 10 bytes and a first byte
    // of 25, 25 % 11 = 3, so 3 bytes come first and then 7.
    const size_t split = size > 0 ? data[0] % (size + 1) : 0;
    for (int pass = 0; pass < 2; ++pass) {
        {
            NetDeviceTable table;
            Receiver receiver(nullptr);
            CommandRead reader(&table, &receiver, CommandReadHooks());
            reader.SetReceiveFolder(folder.path());
            Run(reader, data, size, pass == 0 ? size : split);
        }
        {
            ServerDeviceTable table;
            Receiver receiver(&table);
            CommandReadHooks hooks;
            hooks.isRecordingVideo = [] { return true; };
            CommandRead reader(&table, &receiver, hooks);
            reader.SetReceiveFolder(folder.path());
            Run(reader, data, size, pass == 0 ? size : split);
        }
    }
    // The folder outlives the run, so received files are deleted to keep them from piling up.
    for (const QString& file : QDir(folder.path()).entryList(QDir::Files))
        QFile::remove(QDir(folder.path()).filePath(file));
    return 0;
}
