// The cloud browser's first page (the count, then the search's count and
// first page) and 100 tiles scrolled into view after it (five pages on the
// paging thread), against a loopback model list answering every list and
// count request after 50 ms, beside curl fetching the same pages with
// --parallel from the same server. The iteration time is the manager's;
// counters give curl's time and manager / curl.

#include "bench/support/BenchCheck.h"
#include "Module/Cloud/Common/CloudEndpoints.h"
#include "screens/cloud/manager/CloudBrowsingManager.h"
#include "Sources/Utils/RegService/RegService.h"
#include "tests/support/LoopbackWebServer.h"
#include "tests/support/ModelsPeer.h"

#include <QCoreApplication>
#include <QNetworkProxy>
#include <QProcess>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <chrono>
#include <thread>

namespace {

// Five requests sent one after the other would wait at least 250 ms, while five sent together wait
// about 50 ms. This makes the effect of parallel fetching visible.
constexpr int kLatencyMs = 50;

// Sets up the loopback server, the endpoints that lead to it and the signed-in user. The request
// handler uses models through this, so models is declared before server: it is constructed first
// and destroyed last.
struct Cloud
{
    Cloud()
        : server([this](const velmoratest::LoopbackWebServer::Request& request) {
            if (models.Serves(request))
                return models.Handle(request);
            return velmoratest::LoopbackWebServer::Response();
        })
    {
        // The owner given here, the id of the current user below and the owner in the curl
        // addresses are the same. 500 models leave plenty beyond the 120 that the scrolling
        // benchmark reaches.
        models.SetModels(velmoratest::ModelsPeer::MakeModels(500, QStringLiteral("user-7")));
        models.SetLatency(kLatencyMs);
        // The models and the latency are set before the server starts, so the first request
        // already meets both. The result is kept for the benchmarks to check.
        started = server.Start();
        // Starts from the current endpoints, so any field not assigned below keeps its value. The
        // four API addresses all get the loopback base.
        CloudEndpoints endpoints = CloudEndpoints::Current();
        const QString base = server.Url(QStringLiteral("/"));
        endpoints.worldApi = endpoints.worldStagingApi = endpoints.regionalApi = endpoints.regionalStagingApi = base;
        endpoints.probeSite = server.Url(QStringLiteral("/probe"));
        CloudEndpoints::Install(endpoints);
        auto user = std::make_shared<UserInfo>();
        user->id = QStringLiteral("user-7");
        user->username = QStringLiteral("bench");
        user->jwt = QStringLiteral("tok");
        user->tokenType = QStringLiteral("JWT");
        RegService::Instance().SetCurrentUser(user);
    }
    // One page holds 20 models, so offset 40 asks for models 40 to 59.
    QString Page(int offset) const
    {
        return server.Url(QStringLiteral("/api/files?limit=20&offset=%1&owner=user-7&shallow=1&sortBy=uploadedAt&order=desc")
                              .arg(offset));
    }
    QString Count() const { return server.Url(QStringLiteral("/api/files?limit=1&offset=0&owner=user-7&shallow=1")); }

    velmoratest::ModelsPeer models;
    velmoratest::LoopbackWebServer server;
    bool started = false;
};

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Seconds curl takes for the addresses in parallel; negative when it fails.
double CurlSeconds(const QStringList& urls)
{
    // Eight parallel transfers are more than the three or five addresses passed in, so none has to
    // queue. With -f an HTTP error status ends in a failing exit code instead of counting as a
    // fast download.
    QStringList arguments{"--parallel", "--parallel-max", "8", "-s", "-S", "-f", "--noproxy", "*"};
    // Each address needs its own -o, otherwise its body would go to standard output.
    for (const QString& url : urls)
        arguments << "-o" << "/dev/null" << url;
    QProcess curl;
    const auto start = std::chrono::steady_clock::now();
    curl.start(QStringLiteral("curl"), arguments);
    // The time covers starting the curl process as well as its transfers. A timeout after 60 s
    // counts as a failure too.
    if (!curl.waitForFinished(60000) || curl.exitCode() != 0)
        return -1;
    return Seconds(start);
}

// Polls the condition while running the Qt event loop, so that queued events reach their receivers
// on this thread. The sleep of 1 ms limits how finely the end is seen, and after 60 s without
// success it returns false.
bool WaitFor(const std::function<bool()>& done)
{
    const auto start = std::chrono::steady_clock::now();
    while (!done()) {
        if (Seconds(start) > 60)
            return false;
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Takes sums over all iterations. With 0.3 s for curl and 0.45 s for the manager over 5
// iterations, it reports 60 ms and a ratio of 1.5.
void Report(benchmark::State& state, double managerSeconds, double curlSeconds, int iterations)
{
    state.counters["curl_ms"] = curlSeconds / iterations * 1000.0;
    state.counters["manager_per_curl"] = curlSeconds > 0 ? managerSeconds / curlSeconds : 0.0;
}

void FirstPageBesideCurl(benchmark::State& state)
{
    if (QStandardPaths::findExecutable(QStringLiteral("curl")).isEmpty()) {
        state.SkipWithError("curl is not installed");
        return;
    }
    // Keeps Qt's requests to the loopback server off any application proxy, as --noproxy does for
    // curl.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    Cloud cloud;
    if (!cloud.started) {
        state.SkipWithError("the loopback cloud does not listen");
        return;
    }
    cloud.server.Script("GET", "/probe", velmoratest::LoopbackWebServer::Response());
    double managerSeconds = 0;
    double curlSeconds = 0;
    int iterations = 0;
    for (auto _ : state) {
        CloudBrowsingManager manager;
        // Atomic, so the count stays correct even if the callback runs on another thread than the
        // waiting loop.
        std::atomic<int> searches{0};
        manager.SetSearchFinishedCallback([&] { ++searches; });
        const auto start = std::chrono::steady_clock::now();
        manager.Reload();
        manager.UpdateItems(QString());
        // Items count from 0, so item 19 is the last one of the first page. Both the finished
        // search and the filled item are required before the time is taken.
        if (!WaitFor([&] { return searches > 0 && manager.GetItem(19); })) {
            benchcheck::FailCheck(state, "the first page did not come");
            return;
        }
        const double seconds = Seconds(start);
        state.SetIterationTime(seconds);
        managerSeconds += seconds;
        // The count address appears twice, once for the opening count and once for the search's
        // own. curl runs after the manager's time is taken, so the two do not compete for the
        // server.
        const double curl = CurlSeconds({cloud.Count(), cloud.Count(), cloud.Page(0)});
        if (curl < 0) {
            benchcheck::FailCheck(state, "curl failed");
            return;
        }
        curlSeconds += curl;
        ++iterations;
    }
    Report(state, managerSeconds, curlSeconds, iterations);
}

void HundredScrolledTilesBesideCurl(benchmark::State& state)
{
    if (QStandardPaths::findExecutable(QStringLiteral("curl")).isEmpty()) {
        state.SkipWithError("curl is not installed");
        return;
    }
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    Cloud cloud;
    if (!cloud.started) {
        state.SkipWithError("the loopback cloud does not listen");
        return;
    }
    cloud.server.Script("GET", "/probe", velmoratest::LoopbackWebServer::Response());
    double managerSeconds = 0;
    double curlSeconds = 0;
    int iterations = 0;
    for (auto _ : state) {
        CloudBrowsingManager manager;
        std::atomic<int> searches{0};
        manager.SetSearchFinishedCallback([&] { ++searches; });
        manager.Reload();
        manager.UpdateItems(QString());
        // The first page is fetched before the clock starts, so the measured time covers the tiles
        // after it.
        if (!WaitFor([&] { return searches > 0; })) {
            benchcheck::FailCheck(state, "the first page did not come");
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        // As a scroll paints them: every tile asked for, row by row.
        for (int i = 20; i < 120; ++i)
            manager.GetItem(i);
        // Each poll asks for the tiles again from the start and stops at the first one still
        // missing. The wait ends when tiles 20 to 119 are all there in one pass.
        if (!WaitFor([&] {
                for (int i = 20; i < 120; ++i)
                    if (!manager.GetItem(i))
                        return false;
                return true;
            })) {
            // Counts the tiles that did arrive before the timeout, to tell a slow run from one
            // that got nothing.
            int filled = 0;
            for (int i = 20; i < 120; ++i)
                filled += manager.GetItem(i) ? 1 : 0;
            fprintf(stderr, "%d of the 100 tiles came\n", filled);
            benchcheck::FailCheck(state, "the scrolled tiles did not come");
            return;
        }
        const double seconds = Seconds(start);
        state.SetIterationTime(seconds);
        managerSeconds += seconds;
        QStringList pages;
        // Gives the offsets 20, 40, 60, 80 and 100, five pages that cover exactly the tiles 20 to
        // 119.
        for (int offset = 20; offset < 120; offset += 20)
            pages << cloud.Page(offset);
        const double curl = CurlSeconds(pages);
        if (curl < 0) {
            benchcheck::FailCheck(state, "curl failed");
            return;
        }
        curlSeconds += curl;
        ++iterations;
    }
    Report(state, managerSeconds, curlSeconds, iterations);
}

} // namespace

// The reported time is the manager's, set by hand in each iteration; curl's run inside the same
// loop would otherwise be counted in.
BENCHMARK(FirstPageBesideCurl)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(HundredScrolledTilesBesideCurl)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// Qt's network stack and the preview loader want an application.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return benchcheck::RunBenchmarks(argc, argv);
}
