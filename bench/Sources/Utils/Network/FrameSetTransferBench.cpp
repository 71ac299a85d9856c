// One 640 x 480 Intel frame set (colour 921,600, depth 614,400, IR 307,200
// and point cloud 4,915,200 bytes) over loopback. The yardstick runs first:
// socat sends the same bytes from a file. The packet writers with the
// server's packet reader then report their speed as a multiple of it
// (x_socat, above 1 = faster than socat). socat's time includes starting
// the process, which makes the ratio slightly generous.
#include "bench/support/BenchCheck.h"
#include "Sources/Device/RecFrameInfo.h"
#include "Sources/Utils/Network/Command/CommandRead.h"
#include "Sources/Utils/Network/Command/Packets/PacketBuilder.h"
#include "Sources/Utils/Network/Command/Write/CommandWrite.h"
#include "Sources/Utils/Network/NetReceiver.h"
#include "Sources/Utils/Network/Tables/NetDeviceTable.h"
#include "Sources/Utils/Network/Tables/ServerDeviceTable.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryFile>

#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const char* const kSerial = "INTEL640";

struct Part
{
    const char* name;
    std::int32_t pixel;
    std::int32_t stream;
    NetStatus info;
    std::int64_t bytes;
};

const Part kParts[] = {
    {netpacket::kColorDataName, RecFrameInfo::Rgb24, RecFrameInfo::ColorStream, NetStatus::FrameColorInfo, 921600},
    {netpacket::kDepthDataName, RecFrameInfo::Depth16, RecFrameInfo::DepthStream, NetStatus::FrameDepthInfo, 614400},
    {netpacket::kIRDataName, RecFrameInfo::Infrared8, RecFrameInfo::InfraredStream, NetStatus::FrameIRInfo, 307200},
    {netpacket::kPointCloudDataName, RecFrameInfo::PointCloud, RecFrameInfo::PointCloudStream,
     NetStatus::FramePointCloudInfo, 4915200},
};

std::int64_t TotalBytes()
{
    std::int64_t total = 0;
    for (const Part& part : kParts)
        total += part.bytes;
    return total;
}

const std::vector<std::vector<std::uint8_t>>& PartBytes()
{
    static const std::vector<std::vector<std::uint8_t>> parts = [] {
        std::vector<std::vector<std::uint8_t>> all;
        std::uint32_t x = 640;
        for (const Part& part : kParts) {
            std::vector<std::uint8_t> bytes(static_cast<std::size_t>(part.bytes));
            for (std::uint8_t& b : bytes) {
                x = x * 1664525u + 1013904223u;
                b = static_cast<std::uint8_t>(x >> 24);
            }
            all.push_back(std::move(bytes));
        }
        return all;
    }();
    return parts;
}

double& SocatSeconds()
{
    static double seconds = 0.0;
    return seconds;
}

void App()
{
    static int argc = 1;
    static char name[] = "bench_Utils_Network";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

void BM_SocatLoopback(benchmark::State& state)
{
    App();
    QTemporaryFile file;
    if (!file.open()) {
        state.SkipWithError("no temporary file");
        return;
    }
    for (const std::vector<std::uint8_t>& bytes : PartBytes())
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    file.flush();
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        QProcess socat;
        socat.start(QStringLiteral("socat"), {QStringLiteral("-u"), QStringLiteral("OPEN:") + file.fileName(),
                                              QStringLiteral("TCP4:127.0.0.1:%1").arg(server.serverPort())});
        if (!server.waitForNewConnection(30000)) {
            state.SkipWithError("socat did not connect (is it installed?)");
            return;
        }
        std::unique_ptr<QTcpSocket> peer(server.nextPendingConnection());
        std::int64_t received = 0;
        while (received < TotalBytes() && peer->waitForReadyRead(30000))
            received += peer->readAll().size();
        socat.waitForFinished(30000);
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        seconds += elapsed;
        state.SetIterationTime(elapsed);
        if (received < TotalBytes()) {
            benchcheck::FailCheck(state, "socat sent less than the frame set");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * TotalBytes());
    if (state.iterations() > 0)
        SocatSeconds() = seconds / static_cast<double>(state.iterations());
}

// The server's side of the link: the node's device list goes into its
// table, so its frame infos and parts are taken.
class TableReceiver : public NetReceiver
{
public:
    explicit TableReceiver(ServerDeviceTable& table)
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
        m_table.MergeDevices(socket, kinds, serials);
    }

private:
    ServerDeviceTable& m_table;
};

// The node: its own thread and socket, one frame set written per request.
class Sender
{
public:
    explicit Sender(quint16 port)
        : m_thread([this, port] { Run(port); })
    {
    }
    ~Sender()
    {
        {
            std::lock_guard<std::mutex> hold(m_mutex);
            m_quit = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    void RequestFrameSet()
    {
        {
            std::lock_guard<std::mutex> hold(m_mutex);
            ++m_requests;
        }
        m_wake.notify_all();
    }

private:
    // Without an event loop on this thread nothing else sends what the
    // writers' bounded waits left in the socket's buffer.
    static void Drain(QTcpSocket& socket)
    {
        while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(30000)) {
        }
    }

    void Run(quint16 port)
    {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (!socket.waitForConnected(30000))
            return;
        NetDeviceTable table;
        BiVector<BiString> serials;
        serials.PushBack(BiString(kSerial));
        BiVector<std::int32_t> kinds;
        kinds.PushBack(9);
        table.SetDevices(1, serials, kinds);
        CommandWrite writer(&table);
        PacketHead head;
        head.netStatus = NetStatus::DeviceInfo;
        writer.WriteStatusPacket(&socket, head, 0, 0);
        for (const Part& part : kParts) {
            RecFrameInfo info;
            info.Init(kSerial, 640, 480, part.pixel, part.stream);
            socket.write(PacketBuilder::MakeFrameInfo(part.info, kSerial, info));
        }
        Drain(socket);
        for (;;) {
            {
                std::unique_lock<std::mutex> hold(m_mutex);
                m_wake.wait(hold, [this] { return m_quit || m_requests > 0; });
                if (m_quit)
                    return;
                --m_requests;
            }
            const std::vector<std::vector<std::uint8_t>>& bytes = PartBytes();
            for (std::size_t i = 0; i < bytes.size(); ++i) {
                writer.WritePartMarker(&socket, kSerial, kParts[i].name, 0, NetStatus::FrameData);
                writer.WriteFramePartData(&socket, kSerial, bytes[i].data(), kParts[i].bytes, NetStatus::FrameData);
            }
            writer.WritePartMarker(&socket, kSerial, netpacket::kEndFrameName, 0, NetStatus::FrameData);
            Drain(socket);
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    int m_requests = 0;
    bool m_quit = false;
    std::thread m_thread;
};

void BM_PacketWritersAndReader(benchmark::State& state)
{
    App();
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    ServerDeviceTable table;
    TableReceiver receiver(table);
    int frames = 0;
    CommandReadHooks hooks;
    hooks.notifyFrameArrived = [&frames](const BiString&) { ++frames; };
    CommandRead reader(&table, &receiver, hooks);
    Sender sender(server.serverPort());
    if (!server.waitForNewConnection(30000)) {
        benchcheck::FailCheck(state, "the node did not connect");
        return;
    }
    std::unique_ptr<QTcpSocket> peer(server.nextPendingConnection());
    const auto receiveFrame = [&] {
        const int wanted = frames + 1;
        sender.RequestFrameSet();
        while (frames < wanted && peer->state() == QAbstractSocket::ConnectedState) {
            if (peer->bytesAvailable() == 0 && !peer->waitForReadyRead(30000))
                break;
            reader.ReadPackets(peer.get());
        }
        return frames == wanted;
    };
    // The first frame set introduces the device; it is not timed.
    if (!receiveFrame()) {
        benchcheck::FailCheck(state, "the first frame set did not arrive");
        return;
    }
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const bool arrived = receiveFrame();
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        seconds += elapsed;
        state.SetIterationTime(elapsed);
        if (!arrived) {
            benchcheck::FailCheck(state, "a frame set did not arrive");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * TotalBytes());
    const double perIteration = state.iterations() > 0 ? seconds / static_cast<double>(state.iterations()) : 0.0;
    if (perIteration > 0.0 && SocatSeconds() > 0.0)
        state.counters["x_socat"] = SocatSeconds() / perIteration;
    reader.ForgetSocket(peer.get());
}

BENCHMARK(BM_SocatLoopback)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PacketWritersAndReader)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
