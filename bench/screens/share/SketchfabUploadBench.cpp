// One 50 MiB model upload through SketchfabService::shareImage (the form
// streamed from the file, then the status poll and the options) next to
// `curl -F modelFile=@file` posting the same file to the same peer. Reports
// both times, their ratio, and the peak resident set of each uploader
// (the client's growth over its state before the upload; curl's whole
// process). The peer discards what it receives.
#include "bench/support/BenchCheck.h"
#include "screens/share/SketchfabEndpoints.h"
#include "screens/share/SketchfabService.h"
#include "tests/support/PeakResidentSet.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkProxy>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs curl and answers its wall time and peak resident set (MiB).
bool RunCurl(const QString& file, const QString& url, double& seconds, double& peakMiB)
{
    const QByteArray form = "modelFile=@" + file.toLocal8Bit();
    const QByteArray address = url.toLocal8Bit();
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execlp("curl", "curl", "-s", "-o", "/dev/null", "-F", form.constData(), address.constData(),
               static_cast<char*>(nullptr));
        _exit(127);
    }
    if (child < 0)
        return false;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child)
        return false;
    seconds = Seconds(start);
    peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_SketchfabUpload50MiB(benchmark::State& state)
{
    QProcess peer;
    peer.start(QStringLiteral("python3"), {QStringLiteral(VELMORA_BENCH_PEER)});
    if (!peer.waitForStarted(10000) || !peer.waitForReadyRead(10000)) {
        state.SkipWithError("the peer did not start");
        return;
    }
    const QString port = QString::fromLatin1(peer.readLine().trimmed());
    const QString host = QStringLiteral("http://127.0.0.1:%1/").arg(port);
    SketchfabEndpoints endpoints;
    endpoints.webHost = host;
    endpoints.apiHost = host;
    endpoints.redirectUri = host + QStringLiteral("done/");
    SketchfabEndpoints::Install(endpoints);

    QTemporaryDir folder;
    const QString model = folder.filePath(QStringLiteral("meshFramed_bench.zip"));
    {
        QFile file(model);
        file.open(QIODevice::WriteOnly);
        QByteArray block(1 << 20, '\0');
        for (int i = 0; i < block.size(); ++i)
            block[i] = static_cast<char>(i * 131 + 17);
        for (int mib = 0; mib < 50; ++mib)
            file.write(block);
    }

    SketchfabService client;
    double clientSeconds = 0, curlSeconds = 0, clientPeak = 0, clientAbsolute = 0, curlPeak = 0;
    bool shared = true;
    for (auto _ : state) {
        // A stored token: no sign-in window, the upload alone.
        QDir().mkpath(QFileInfo(client.tokenFilePath()).absolutePath());
        QFile token(client.tokenFilePath());
        token.open(QIODevice::WriteOnly);
        token.write("<?xml version=\"1.0\"?>\n<apiToken>bench-token</apiToken>\n");
        token.close();
        SharingData data;
        data.title = QStringLiteral("bench");
        data.filePath = model;
        peakrss::Reset();
        const double before = peakrss::PeakMiB();
        const auto start = std::chrono::steady_clock::now();
        shared = client.shareImage(data) && shared;
        clientSeconds = Seconds(start);
        clientAbsolute = peakrss::PeakMiB();
        clientPeak = clientAbsolute - before;
        client.logout();
        if (!RunCurl(model, host + QStringLiteral("v2/models"), curlSeconds, curlPeak))
            benchcheck::FailCheck(state, "curl failed");
        state.SetIterationTime(clientSeconds);
    }
    state.counters["client_s"] = clientSeconds;
    state.counters["curl_s"] = curlSeconds;
    state.counters["time_ratio"] = curlSeconds > 0 ? clientSeconds / curlSeconds : 0;
    state.counters["client_peak_growth_MiB"] = clientPeak;
    state.counters["client_peak_MiB"] = clientAbsolute;
    state.counters["curl_peak_MiB"] = curlPeak;
    state.counters["shared"] = shared ? 1 : 0;
    SketchfabEndpoints::Uninstall();
    peer.kill();
    peer.waitForFinished(5000);
}

} // namespace

BENCHMARK(BM_SketchfabUpload50MiB)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The client keeps its token file in the data folder: a folder of the
    // run's own, so no user's token is touched.
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return benchcheck::ExitStatus();
}
