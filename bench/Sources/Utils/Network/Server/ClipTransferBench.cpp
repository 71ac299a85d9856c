// A 500 MB recording clip sent by a capture station to the server over
// loopback, as a booth session collects it: the server asks for the file,
// the station reports it ready and sends it when its turn comes, the server
// writes it to its receive folder. The yardstick runs first: socat copies
// the same file to a socket. The station-to-server transfer then reports
// its speed as a multiple of it (x_socat, above 1 = faster than socat).
#include "bench/support/BenchCheck.h"
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/Network/Link/Client.h"
#include "Sources/Utils/Network/NetListeners.h"
#include "Sources/Utils/Network/Server/Core/Server.h"
#include "Sources/Utils/Network/Tables/ServerDeviceTable.h"
#include "tests/Sources/Device/FakeDevice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace {

// A closing client's pause with its socket closed, short here: the peers
// are on this machine.
constexpr int kStopPauseMs = 50;

using Clock = std::chrono::steady_clock;

constexpr std::int64_t kClipBytes = 500LL * 1000 * 1000;
constexpr int kCeilingMs = 300000;
const char* const kSerial = "CLIPDEPTH";

void App()
{
    static int argc = 1;
    static char name[] = "bench_Utils_Network_Server";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

// The clip, written once: 500 MB of a pattern that does not compress.
const QString& Clip()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = QDir(folder.path()).filePath(QStringLiteral("clip.vxv"));
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            return QString();
        QByteArray block(1 << 20, '\0');
        std::uint32_t x = 500;
        for (std::int64_t written = 0; written < kClipBytes; written += block.size()) {
            for (char& b : block) {
                x = x * 1664525u + 1013904223u;
                b = static_cast<char>(x >> 24);
            }
            out.write(block.constData(), std::min<std::int64_t>(block.size(), kClipBytes - written));
        }
        return file;
    }();
    return path;
}

double& SocatSeconds()
{
    static double seconds = 0.0;
    return seconds;
}

void BM_SocatClip(benchmark::State& state)
{
    App();
    if (Clip().isEmpty()) {
        state.SkipWithError("no clip");
        return;
    }
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        QProcess socat;
        socat.start(QStringLiteral("socat"), {QStringLiteral("-u"), QStringLiteral("OPEN:") + Clip(),
                                              QStringLiteral("TCP4:127.0.0.1:%1").arg(server.serverPort())});
        if (!server.waitForNewConnection(30000)) {
            state.SkipWithError("socat did not connect (is it installed?)");
            return;
        }
        std::unique_ptr<QTcpSocket> peer(server.nextPendingConnection());
        std::int64_t received = 0;
        while (received < kClipBytes && peer->waitForReadyRead(30000))
            received += peer->readAll().size();
        socat.waitForFinished(30000);
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        seconds += elapsed;
        state.SetIterationTime(elapsed);
        if (received < kClipBytes) {
            benchcheck::FailCheck(state, "socat sent less than the clip");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kClipBytes);
    if (state.iterations() > 0)
        SocatSeconds() = seconds / static_cast<double>(state.iterations());
}

// The station's recorder: when the server asks for the file it offers the
// clip, a fresh name of it each time (the station deletes what the server
// confirmed).
class ClipOffer : public INetworkListener
{
public:
    explicit ClipOffer(Client& link, QString folder)
        : m_link(link)
        , m_folder(std::move(folder))
    {
    }
    void OnWriteFile() override
    {
        const QString name = QDir(m_folder).filePath(QStringLiteral("take%1.vxv").arg(++m_taken));
        if (::link(Clip().toLocal8Bit().constData(), name.toLocal8Bit().constData()) == 0)
            m_link.NotifyFileReady(name);
    }

private:
    Client& m_link;
    QString m_folder;
    int m_taken = 0;
};

class Arrivals : public INetworkListener
{
public:
    void OnFileReceived(const QString& path, const std::string&) override
    {
        last = path;
        ++count;
    }
    QString last;
    std::atomic<int> count{0};
};

bool Spin(const std::function<bool()>& done)
{
    const auto until = Clock::now() + std::chrono::milliseconds(kCeilingMs);
    while (!done()) {
        if (Clock::now() > until)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

void BM_StationClipToServer(benchmark::State& state)
{
    App();
    if (Clip().isEmpty() || !LoadBuiltInDefaults()) {
        state.SkipWithError("no clip");
        return;
    }
    RecDeviceManager::Instance().ClearDevices();
    RecDeviceManager::Instance().AddDevice(std::make_shared<velmoratest::FakeDevice>(kSerial, 9));
    QTemporaryDir received;
    QTemporaryDir offered(QFileInfo(Clip()).absolutePath() + QStringLiteral("/offeredXXXXXX"));
    Server server(0, QString());
    if (!server.StartConnection()) {
        benchcheck::FailCheck(state, "the server did not start");
        return;
    }
    server.SetReceiveFolder(received.path());
    auto arrivals = std::make_shared<Arrivals>();
    server.AddNetworkListener(arrivals);
    std::shared_ptr<Client> station = Client::MakeClient(QStringLiteral("127.0.0.1"), server.ListeningPort(), kStopPauseMs);
    auto offer = std::make_shared<ClipOffer>(*station, offered.path());
    station->AddNetworkListener(offer);
    if (!station->StartConnection() || !Spin([&] { return station->IsConnected(); })) {
        benchcheck::FailCheck(state, "the station did not connect");
        return;
    }
    station->SetDeviceInfo(1, {kSerial}, {9});
    if (!Spin([&] { return server.DeviceTable().DeviceCount() == 1; })) {
        benchcheck::FailCheck(state, "the station's device did not arrive");
        return;
    }
    double seconds = 0.0;
    for (auto _ : state) {
        const int before = arrivals->count;
        const auto start = Clock::now();
        server.WriteFile(kSerial);
        const bool arrived = Spin([&] { return arrivals->count > before; });
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        seconds += elapsed;
        state.SetIterationTime(elapsed);
        if (!arrived || QFileInfo(arrivals->last).size() != kClipBytes) {
            benchcheck::FailCheck(state, "the clip did not arrive whole");
            break;
        }
        QFile::remove(arrivals->last);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kClipBytes);
    const double perIteration = state.iterations() > 0 ? seconds / static_cast<double>(state.iterations()) : 0.0;
    if (perIteration > 0.0 && SocatSeconds() > 0.0)
        state.counters["x_socat"] = SocatSeconds() / perIteration;
    station->CloseConnection();
    server.CloseConnection();
    RecDeviceManager::Instance().ClearDevices();
}

BENCHMARK(BM_SocatClip)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StationClipToServer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
