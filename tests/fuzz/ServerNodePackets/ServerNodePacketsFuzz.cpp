// Bytes from a capture node into the server's packet reader and on into
// the server's handling of its nodes (answers, device lists, frame infos,
// files, custom buffers): every record is handled, ignored or refused,
// nothing crashes. The node's socket is never connected, so what the
// server answers goes nowhere.
#include "Sources/Utils/Network/Server/Core/Server.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QIODevice>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

class Feed : public QIODevice
{
public:
    Feed() { open(QIODevice::ReadOnly); }
    void Add(const char* data, int size) { m_pending.append(data, size); }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return m_pending.size() + QIODevice::bytesAvailable(); }

protected:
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

void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_ServerNodePackets";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    static QTemporaryDir folder;
    (void)app;
    qInstallMessageHandler(&Quiet);
    if (size > (1u << 22))
        return 0;

    // The node outlives the server, which closes its registered nodes.
    QTcpSocket node;
    Server server(0, QString());
    server.SetReceiveFolder(folder.path());
    const size_t split = size > 0 ? data[0] % (size + 1) : 0;
    Feed feed;
    feed.Add(reinterpret_cast<const char*>(data), static_cast<int>(split));
    server.ReadFrom(&node, feed);
    if (feed.isOpen()) {
        feed.Add(reinterpret_cast<const char*>(data) + split, static_cast<int>(size - split));
        server.ReadFrom(&node, feed);
    }
    return 0;
}
