// The server's resident memory while stations announce the largest sizes
// they may name (a colour frame beyond any device of its kind, point clouds
// past one connection's budget, custom buffers of the largest size for
// every device) beside an honest station that streams on. Reports the
// growth in MiB (grown_MiB); the target is below 64 MiB, and a run above
// it fails.
#include "bench/support/BenchCheck.h"
#include "Sources/Utils/Network/NetListeners.h"
#include "Sources/Utils/Network/Server/Core/Server.h"
#include "tests/Sources/Utils/Network/Server/NodeProcess.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr std::int64_t kTargetBytes = 64LL << 20;

void App()
{
    static int argc = 1;
    static char name[] = "bench_Utils_Network_Server";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

std::int64_t ResidentBytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, 6, "VmRSS:") == 0)
            return std::strtoll(line.c_str() + 6, nullptr, 10) * 1024;
    }
    return 0;
}

class Announcements : public INetworkListener
{
public:
    void OnAddNewNetDevice(int, DeviceProperties) override { ++count; }
    std::atomic<int> count{0};
};

void BM_HostileStationsBesideAnHonestOne(benchmark::State& state)
{
    App();
    std::int64_t grown = 0;
    for (auto _ : state) {
        Server server(0, QString());
        if (!server.StartConnection()) {
            benchcheck::FailCheck(state, "the server did not start");
            return;
        }
        auto heard = std::make_shared<Announcements>();
        server.AddNetworkListener(heard);
        NodeProcess good(QStringLiteral("127.0.0.2"), server.ListeningPort(), {"6:GOOD", "7:KINECT"});
        if (!QTest::qWaitFor([&] { return heard->count == 2; }, NodeProcess::kCeilingMs)) {
            benchcheck::FailCheck(state, "the honest station was not announced");
            return;
        }
        const std::int64_t before = ResidentBytes();
        QStringList clouds;
        for (int i = 0; i < 12; ++i)
            clouds << QStringLiteral("7:CLOUD%1").arg(i);
        NodeProcess frame(QStringLiteral("127.0.0.3"), server.ListeningPort(), {"6:HUGEFRAME"},
                          QStringLiteral("hugeframe"));
        NodeProcess parts(QStringLiteral("127.0.0.4"), server.ListeningPort(), clouds, QStringLiteral("hugeparts"));
        NodeProcess buffers(QStringLiteral("127.0.0.5"), server.ListeningPort(), {"6:BUFA", "6:BUFB", "6:BUFC"},
                            QStringLiteral("hugebuffers"));
        const bool dropped = frame.WaitFor("closed") && parts.WaitFor("closed") && buffers.WaitFor("closed");
        const bool streams = server.RequestNextFrame("GOOD", false) && good.WaitFor("command 10 GOOD");
        grown = ResidentBytes() - before;
        if (!dropped || !streams) {
            benchcheck::FailCheck(state, "a hostile station stayed or the honest one stopped");
            return;
        }
    }
    state.counters["grown_MiB"] = static_cast<double>(grown) / (1 << 20);
    if (grown >= kTargetBytes)
        benchcheck::FailCheck(state, "the server grew by 64 MiB or more");
}

} // namespace

BENCHMARK(BM_HostileStationsBesideAnHonestOne)->Unit(benchmark::kMillisecond)->Iterations(1);
