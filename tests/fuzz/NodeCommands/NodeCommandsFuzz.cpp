// Bytes from a server into a capture node's packet reader and on into the
// node's command handling over a few stand-in devices: every command is
// handled or ignored, nothing crashes, no file is touched unless it was
// sent.
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Utils/Network/Command/CommandRead.h"
#include "Sources/Utils/Network/Link/ClientReceiver.h"
#include "Sources/Utils/Network/Link/ClientState.h"
#include "Sources/Utils/Network/NetworkListenerList.h"
#include "Sources/Utils/Network/Tables/NetDeviceTable.h"
#include "tests/Sources/Device/FakeDevice.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QIODevice>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

// Runs the input through a CommandRead into a ClientReceiver that works on a device manager
// holding two fake devices. The bytes arrive through a Feed in two pieces, the second only if the
// feed is still open after the first. Manager, listeners, state, table and reader are built anew
// for each input, so no command carries over, while the application and the receive folder last
// for the whole process.
class Feed : public QIODevice
{
public:
    Feed() { open(QIODevice::ReadOnly); }
    void Add(const char* data, int size) { m_pending.append(data, size); }
    bool isSequential() const override { return true; }
    // Bytes buffered by QIODevice have already left m_pending, so the base count is added to
    // report what a read can still get.
    qint64 bytesAvailable() const override { return m_pending.size() + QIODevice::bytesAvailable(); }

protected:
    // Hands out at most maxSize bytes and drops them from the front. An empty buffer gives 0, not
    // -1, so the device does not look finished between the two pieces.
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

// Serves only as the peer's identity; there is no QTcpSocket at this address to call into.
QTcpSocket* const kKey = reinterpret_cast<QTcpSocket*>(std::uintptr_t(0x100));

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_NodeCommands";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    static QTemporaryDir folder;
    (void)app;
    if (size > (1u << 22))
        return 0;

    RecDeviceManager devices(false, false);
    devices.AddDevice(std::make_shared<velmoratest::FakeDevice>("INTEL1", 9));
    devices.AddDevice(std::make_shared<velmoratest::FakeDevice>("CANON1", 2));
    NetworkListenerList listeners;
    ClientState state;
    // The reply callbacks hold a reference to this counter, so it is declared before the receiver
    // and outlives it. They only count, so no connection is needed to answer a command.
    int replies = 0;
    ClientReceiver::Replies sent;
    sent.sendCommand = [&](NetStatus, const std::string&, int) { ++replies; };
    sent.sendFrame = [&](const std::string&) { ++replies; };
    sent.sendFile = [&](const QString&, const std::string&) { ++replies; };
    ClientReceiver receiver(listeners, state, devices, sent, 1);
    QObject listener;
    receiver.SetListener(&listener);
    NetDeviceTable table;
    CommandRead reader(&table, &receiver, CommandReadHooks());
    reader.SetReceiveFolder(folder.path());

    // The remainder is taken over size + 1 so that the cut can also fall at the very end. With 100
    // bytes and a first byte of 200, 200 % 101 = 99, which leaves 1 byte for the second piece.
    const size_t split = size > 0 ? data[0] % (size + 1) : 0;
    Feed feed;
    feed.Add(reinterpret_cast<const char*>(data), static_cast<int>(split));
    reader.ReadFrom(kKey, feed);
    if (feed.isOpen()) {
        feed.Add(reinterpret_cast<const char*>(data) + split, static_cast<int>(size - split));
        reader.ReadFrom(kKey, feed);
    }
    return 0;
}
