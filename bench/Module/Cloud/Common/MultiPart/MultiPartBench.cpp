// A 256 MiB file sent by the multi-part uploader in 5 MiB parts, 4 in
// flight, to a loopback sink, beside curl sending the same upload to the
// same sink, the two in turn each round. Both sides make the same three
// exchanges and are timed over all of them:
//  - the uploader: Upload() from call to return, which sends the create
//    request (POST api/files), the parts (PUT, 4 at a time, on its own
//    lanes) and the completion request (POST
//    api/files/multipart-complete), then ends its lanes and its thread;
//  - curl: three runs one after the other, timed as one: the create
//    request with the uploader's headers and body, the parts in one
//    process with --parallel --parallel-max 4 --http1.1, and the completion
//    request with the body the uploader sends for the same answers (the
//    sink's ETags are the parts' MD5s). Each run is a process of its own,
//    started within the time as a shell starts a command (posix_spawnp,
//    its output into a file), so its requests open connections of their
//    own: counted below beside the parts'.
// The rows count both ways, each paired round by round (uploader / curl,
// so a drift of the machine's speed or load cancels), as medians:
//  - time_over_curl_median: the whole upload against curl's three runs;
//  - part_phase_over_curl_median: the uploader's part phase, from reading
//    the create request's answer to having read its last part's answer
//    (its own log and progress callbacks), against curl's parts process
//    from its start to its end.
// The uploader is held to at most curl's time both ways: a row over it
// fails its check. Further counters give each side's time before the sink
// saw its first part and after it answered its last (and the paired ratio
// of the spans between, where neither side's start counts), and whether
// the sink stored the same bytes for every part from both.
// A second run times Cancel while all 4 parts in flight stall: from the call
// to Upload's return (the uploader promises 100 ms), the worst of its runs.
// A third sends the same upload over HTTPS through a proxy with a user and
// password beside curl --proxy through the same proxy, with the same
// credentials and trusting the same certificate: the loopback proxy of the
// proxy suites (HTTP CONNECT or SOCKS5, the peer under names only it
// reaches), Debian's tinyproxy (HTTP CONNECT, Basic authentication) and
// microsocks (SOCKS5), both started here on loopback and reaching the peer
// under this machine's own name (with a certificate made for it). Counters
// give the connections each side sent its parts on (each a tunnel), their
// TLS key exchanges in full and resumed, and the connections (tunnels) and
// full key exchanges of the create and completion requests.

#include "bench/support/BenchCheck.h"
#include "Module/Cloud/Common/CloudEndpoints.h"
#include "Module/Cloud/Common/MultiPart/MultiPartExchanges.h"
#include "Module/Cloud/Common/MultiPart/MultiPartUploader.h"
#include "Module/Filtering/UploadData/FileProvider.h"
#include "bench/Module/Cloud/Common/MultiPart/PutSink.h"
#include "tests/support/LoopbackProxy.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QHostInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QProcess>
#include <QSslConfiguration>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int kFileSize = 256 << 20;
constexpr int kPartSize = 5 << 20;
constexpr int kInFlight = 4;

QByteArray Pattern()
{
    QByteArray bytes(kFileSize, Qt::Uninitialized);
    uint32_t state = 0x9e3779b9u;
    for (int i = 0; i < kFileSize; i += 4) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        memcpy(bytes.data() + i, &state, 4);
    }
    return bytes;
}

QString PartUrl(uint16_t port, int number)
{
    return QStringLiteral("http://127.0.0.1:%1/store/0/%2?X-Signature=bench").arg(port).arg(number);
}

// Behind the proxy: the storage under a name only the proxy reaches.
const char kProxiedApiHost[] = "cloud.proxied.test";
const char kProxiedStorageHost[] = "storage.proxied.test";
const char kProxyUser[] = "bench";
const char kProxyPassword[] = "tunnel-s3cret";

// The storage's name in the signed part addresses of the proxied rows.
QString g_storageHost = QLatin1String(kProxiedStorageHost);

QString ProxiedPartUrl(uint16_t port, int number)
{
    return QStringLiteral("https://%1:%2/store/0/%3?X-Signature=bench").arg(g_storageHost).arg(port).arg(number);
}

// The initial reply: one file cut into kPartSize parts.
std::string InitialReply(uint16_t port, QString (*partUrl)(uint16_t, int) = PartUrl)
{
    QJsonArray parts;
    int number = 1;
    for (int start = 0; start < kFileSize; start += kPartSize, ++number) {
        const int end = std::min(kFileSize, start + kPartSize);
        parts.append(QJsonObject{{"ContentLength", end - start}, {"PartNumber", number}, {"startByte", start},
                                 {"endByte", end}, {"signedUrl", partUrl(port, number)}});
    }
    const QJsonObject file{{"Bucket", "bench"}, {"Key", "key-0"}, {"UploadId", "upload-0"}, {"MultipartUpload", parts}};
    const QJsonObject data{{"id", "resource-1"}, {"attributes", QJsonObject{{"files", QJsonArray{file}}}}};
    return QJsonDocument(QJsonObject{{"data", data}}).toJson(QJsonDocument::Compact).toStdString();
}

double MegabytesPerSecond(double seconds)
{
    return seconds > 0 ? kFileSize / 1e6 / seconds : 0;
}

multipart::UploadConfig ConfigFor(const QByteArray& file)
{
    multipart::UploadConfig config;
    config.dataProviders = {std::make_shared<multipart::FileProvider>(file, QStringLiteral("file"),
                                                                      QStringLiteral("application/octet-stream"))};
    config.jsonBody = QStringLiteral("{}");
    config.authToken = QStringLiteral("bench");
    config.maxConcurrentChunks = kInFlight;
    return config;
}

// The create and completion requests the sink answers, counted so that a
// run that skipped one is seen.
struct ApiRequests
{
    std::atomic<int> creates{0};
    std::atomic<int> completes{0};
};

multipartbench::PutSink::JsonRoute ApiRoute(const uint16_t& port, QString (*partUrl)(uint16_t, int), ApiRequests& requests)
{
    return [&port, partUrl, &requests](const std::string& method, const std::string& path, const std::string&) {
        if (method == "POST" && path == "/api/files") {
            ++requests.creates;
            return InitialReply(port, partUrl);
        }
        if (method == "POST" && path == "/api/files/multipart-complete") {
            ++requests.completes;
            return std::string("{\"data\":{\"Key\":\"key-0\"}}");
        }
        return std::string();
    };
}

// One curl process: its arguments after the program's name, and the files
// its output and its complaints go to.
struct CurlRun
{
    std::vector<std::string> arguments;
    std::string output;
    std::string errors;
};

// curl's three runs (the options every run shares come first in each).
struct CurlRuns
{
    CurlRun create;
    CurlRun parts;
    CurlRun complete;
};

CurlRun MakeCurlRun(const QStringList& arguments, const QString& output, const QString& errors)
{
    CurlRun run;
    for (const QString& argument : arguments)
        run.arguments.push_back(argument.toLocal8Bit().toStdString());
    run.output = output.toLocal8Bit().toStdString();
    run.errors = errors.toLocal8Bit().toStdString();
    return run;
}

// curl reads the parts and the two request bodies from files (in the page
// cache after the first run), written into dir. shared: the options of
// every run (proxy, credentials, trust).
bool MakeCurlRuns(const QByteArray& file, const QTemporaryDir& dir, QString (*partUrl)(uint16_t, int), uint16_t port,
                  const QStringList& shared, CurlRuns& runs)
{
    auto write = [](const QString& path, const QByteArray& bytes) {
        QFile out(path);
        return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
    };
    const multipart::UploadConfig config = ConfigFor(file);
    QStringList headers;
    const QHash<QString, QString> standard =
        multipart::internal::StandardHeaders(config.authScheme, config.authToken, config.userAgent);
    for (auto it = standard.cbegin(); it != standard.cend(); ++it)
        headers << "-H" << it.key() + QStringLiteral(": ") + it.value();

    QStringList parts = QStringList{"--parallel", "--parallel-max", QString::number(kInFlight), "--http1.1"} + shared;
    QMap<int, QString> etags;
    int number = 1;
    for (int start = 0; start < kFileSize; start += kPartSize, ++number) {
        const QString path = dir.filePath(QStringLiteral("part%1").arg(number));
        const QByteArray part = file.mid(start, kPartSize);
        if (!write(path, part))
            return false;
        parts << "-T" << path << "-o" << "/dev/null" << partUrl(port, number);
        // What the sink answers as the part's ETag.
        etags.insert(number, QStringLiteral("\"%1\"").arg(
                                 QString::fromLatin1(QCryptographicHash::hash(part, QCryptographicHash::Md5).toHex())));
    }
    multipart::internal::FileInstructions instructions;
    instructions.bucket = QStringLiteral("bench");
    instructions.key = QStringLiteral("key-0");
    instructions.uploadId = QStringLiteral("upload-0");
    const QString createBody = dir.filePath(QStringLiteral("create.json"));
    const QString completeBody = dir.filePath(QStringLiteral("complete.json"));
    if (!write(createBody, config.jsonBody.toUtf8()) ||
        !write(completeBody, multipart::internal::BuildCompleteBody(instructions, etags)))
        return false;
    const QString host = partUrl(port, 1).section(QLatin1Char('/'), 0, 2) + QLatin1Char('/');
    const QString errors = dir.filePath(QStringLiteral("curl-errors.txt"));
    runs.create = MakeCurlRun(shared + headers + QStringList{"--data-binary", "@" + createBody, host + "api/files"},
                              dir.filePath(QStringLiteral("created.json")), errors);
    runs.parts = MakeCurlRun(parts, QStringLiteral("/dev/null"), errors);
    runs.complete = MakeCurlRun(shared + headers +
                                    QStringList{"--data-binary", "@" + completeBody, host + "api/files/multipart-complete"},
                                QStringLiteral("/dev/null"), errors);
    return true;
}

// A side's time and where it went, as the sink saw it.
struct TimedRun
{
    double seconds = -1; // negative when it failed
    // The uploader's reading of the create answer to its reading of the
    // last part's answer; curl's parts process from start to end.
    double partPhase = 0;
    double beforeFirstPart = 0;
    double afterLastPart = 0;
};

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

TimedRun Spanned(Clock::time_point start, Clock::time_point end, double partPhase,
                 const multipartbench::PutSink::PutSpan& span)
{
    TimedRun run;
    run.seconds = Seconds(start, end);
    run.partPhase = partPhase;
    if (span.any) {
        run.beforeFirstPart = Seconds(start, span.firstHead);
        run.afterLastPart = Seconds(span.lastAnswer, end);
    }
    return run;
}

bool EachRequestOnce(ApiRequests& requests, const char* side, std::string& error)
{
    const int creates = requests.creates.exchange(0);
    const int completes = requests.completes.exchange(0);
    if (creates == 1 && completes == 1)
        return true;
    error = std::string(side) + " sent " + std::to_string(creates) + " create and " + std::to_string(completes) +
            " completion requests, not one of each";
    return false;
}

// One upload of the file, with error set when it failed or the sink did
// not get every byte and both requests.
TimedRun TimedUpload(const QByteArray& file, multipartbench::PutSink& sink, ApiRequests& requests, std::string& error)
{
    multipart::MultiPartUploader uploader;
    // Both callbacks run on the upload thread, which has ended when Upload
    // returns. The file's line is logged once the create answer is read,
    // just before the first part goes.
    Clock::time_point partsBegin, partsEnd;
    bool begun = false, ended = false;
    uploader.SetLogCallback([&](const QString& line) {
        if (!begun && line.startsWith(QLatin1String("File 1/"))) {
            partsBegin = Clock::now();
            begun = true;
        }
    });
    uploader.SetProgressCallback([&](int done, int total, double) {
        if (!ended && done == total - 1) {
            partsEnd = Clock::now();
            ended = true;
        }
    });
    const uint64_t before = sink.PutBytes();
    sink.TakePutSpan();
    const auto start = Clock::now();
    const multipart::UploadResult result = uploader.Upload(ConfigFor(file));
    const auto end = Clock::now();
    if (!result.success || sink.PutBytes() - before != uint64_t(kFileSize) || !begun || !ended) {
        error = "upload failed: " + result.errorMessage.toStdString();
        return TimedRun();
    }
    if (!EachRequestOnce(requests, "the uploader", error))
        return TimedRun();
    return Spanned(start, end, Seconds(partsBegin, partsEnd), sink.TakePutSpan());
}

// One curl process, started as a shell starts a command: posix_spawnp,
// which shares this process's memory until the program runs, where
// QProcess forks and copies the page tables of this process (the 256 MiB
// file and Qt), 20-30 ms a start. False with error set when it failed.
bool RunCurl(const CurlRun& run, std::string& error)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>("curl"));
    for (const std::string& argument : run.arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, run.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, run.errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "curl", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        error = std::string("curl did not start: ") + std::strerror(spawned);
        return false;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            error = std::string("curl could not be waited for: ") + std::strerror(errno);
            return false;
        }
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return true;
    QFile errors(QString::fromLocal8Bit(run.errors.c_str()));
    error = "curl failed: " + (errors.open(QIODevice::ReadOnly) ? errors.readAll().toStdString() : std::string());
    return false;
}

// curl's three runs timed as one, checked as TimedUpload.
TimedRun TimedCurl(const CurlRuns& runs, multipartbench::PutSink& sink, ApiRequests& requests, std::string& error)
{
    const uint64_t before = sink.PutBytes();
    sink.TakePutSpan();
    const auto start = Clock::now();
    if (!RunCurl(runs.create, error))
        return TimedRun();
    const auto partsStart = Clock::now();
    if (!RunCurl(runs.parts, error))
        return TimedRun();
    const auto partsEnd = Clock::now();
    if (!RunCurl(runs.complete, error))
        return TimedRun();
    const auto end = Clock::now();
    QFile created(QString::fromLocal8Bit(runs.create.output.c_str()));
    if (!created.open(QIODevice::ReadOnly) || !created.readAll().contains("upload-0") ||
        sink.PutBytes() - before != uint64_t(kFileSize)) {
        error = "curl's upload did not reach the sink";
        return TimedRun();
    }
    if (!EachRequestOnce(requests, "curl", error))
        return TimedRun();
    return Spanned(start, end, Seconds(partsStart, partsEnd), sink.TakePutSpan());
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// One side's figures over the iterations, and the connections of its
// last run.
struct SideFigures
{
    std::vector<double> runs, partPhases, beforeParts, afterParts;
    multipartbench::PutSink::PartConnections connections;

    void Add(const TimedRun& run, const multipartbench::PutSink::PartConnections& lastConnections)
    {
        runs.push_back(run.seconds);
        partPhases.push_back(run.partPhase);
        beforeParts.push_back(run.beforeFirstPart);
        afterParts.push_back(run.afterLastPart);
        connections = lastConnections;
    }

    void SetTimeCounters(benchmark::State& state, const std::string& side) const
    {
        state.counters[side + "_median_ms"] = Median(runs) * 1000;
        state.counters[side + "_MBps"] = MegabytesPerSecond(Median(runs));
        state.counters[side + "_part_phase_ms"] = Median(partPhases) * 1000;
        state.counters[side + "_before_parts_ms"] = Median(beforeParts) * 1000;
        state.counters[side + "_after_parts_ms"] = Median(afterParts) * 1000;
    }

    // The connections (through a proxy, tunnels) the parts went on and their
    // TLS key exchanges, in full and resumed; then those of the create and
    // completion requests.
    void SetConnectionCounters(benchmark::State& state, const std::string& side) const
    {
        state.counters[side + "_tunnels"] = double(connections.connections);
        state.counters[side + "_tls_full"] = double(connections.fullHandshakes);
        state.counters[side + "_tls_resumed"] = double(connections.resumedHandshakes);
        state.counters[side + "_api_tunnels"] = double(connections.otherConnections);
        state.counters[side + "_api_tls_full"] = double(connections.otherFullHandshakes);
    }
};

// Each iteration: the uploader, then curl. Sets the rows' counters and
// holds the uploader to curl's time, counted both ways.
void UploadBesideCurl(benchmark::State& state, const QByteArray& file, multipartbench::PutSink& sink,
                      ApiRequests& requests, const CurlRuns& curlRuns)
{
    SideFigures uploader, curl;
    // Pair by pair: the whole uploads, the part phases, and the spans from
    // the sink's first part to its last answer.
    std::vector<double> ratios, partPhaseRatios, partSpanRatios;
    bool sameBytes = true;
    bool failed = false;
    sink.TakeDigests();
    sink.TakePartConnections();
    requests.creates = 0;
    requests.completes = 0;
    const auto partSpan = [](const TimedRun& run) { return run.seconds - run.beforeFirstPart - run.afterLastPart; };
    for (auto _ : state) {
        std::string error;
        const TimedRun upload = TimedUpload(file, sink, requests, error);
        if (upload.seconds < 0) {
            benchcheck::FailCheck(state, error);
            failed = true;
            break;
        }
        state.SetIterationTime(upload.seconds);
        uploader.Add(upload, sink.TakePartConnections());
        const std::map<std::string, std::string> uploaderParts = sink.TakeDigests();

        const TimedRun curlRun = TimedCurl(curlRuns, sink, requests, error);
        if (curlRun.seconds < 0) {
            benchcheck::FailCheck(state, error);
            failed = true;
            break;
        }
        curl.Add(curlRun, sink.TakePartConnections());
        ratios.push_back(upload.seconds / curlRun.seconds);
        partPhaseRatios.push_back(upload.partPhase / curlRun.partPhase);
        partSpanRatios.push_back(partSpan(upload) / partSpan(curlRun));
        sameBytes = sameBytes && sink.TakeDigests() == uploaderParts;
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kFileSize);
    uploader.SetTimeCounters(state, "uploader");
    curl.SetTimeCounters(state, "curl");
    const double whole = Median(ratios);
    const double partPhase = Median(partPhaseRatios);
    state.counters["time_over_curl_median"] = whole;
    state.counters["part_phase_over_curl_median"] = partPhase;
    state.counters["part_span_over_curl_median"] = Median(partSpanRatios);
    state.counters["same_bytes"] = sameBytes ? 1 : 0;
    // Of the last run of each side.
    uploader.SetConnectionCounters(state, "uploader");
    curl.SetConnectionCounters(state, "curl");
    if (failed)
        return;
    if (!sameBytes) {
        benchcheck::FailCheck(state, "the sink did not receive the parts' bytes");
        return;
    }
    if (whole > 1 || partPhase > 1)
        benchcheck::FailCheck(state, "the uploader took longer than curl: " + std::to_string(whole) +
                                         " of its whole upload's time, " + std::to_string(partPhase) +
                                         " of its parts process's");
}

void MultiPartUploadBesideCurl(benchmark::State& state)
{
    if (QStandardPaths::findExecutable(QStringLiteral("curl")).isEmpty()) {
        state.SkipWithError("curl is not installed");
        return;
    }
    QNetworkProxyFactory::setUseSystemConfiguration(false);
    uint16_t port = 0;
    ApiRequests requests;
    multipartbench::PutSink sink(ApiRoute(port, PartUrl, requests));
    if (!sink.Start()) {
        state.SkipWithError("the sink does not listen");
        return;
    }
    port = sink.Port();
    CloudEndpoints endpoints = CloudEndpoints::Current();
    endpoints.multipartHost = QStringLiteral("http://127.0.0.1:%1/").arg(port);
    CloudEndpoints::Install(endpoints);

    const QByteArray file = Pattern();
    QTemporaryDir partsDir;
    CurlRuns curlRuns;
    if (!MakeCurlRuns(file, partsDir, PartUrl, port, {"-s", "-S", "-f", "-H", "Expect:"}, curlRuns)) {
        state.SkipWithError("cannot write the parts for curl");
        return;
    }
    UploadBesideCurl(state, file, sink, requests, curlRuns);
    // The uploader's upload thread and a lane thread for each part in
    // flight; curl runs its transfers on one thread.
    state.counters["uploader_threads"] = 1 + kInFlight;
    state.counters["curl_threads"] = 1;
}

void CancelWhilePartsStall(benchmark::State& state)
{
    QNetworkProxyFactory::setUseSystemConfiguration(false);
    uint16_t port = 0;
    multipartbench::PutSink sink([&port](const std::string& method, const std::string& path, const std::string&) {
        return method == "POST" && path == "/api/files" ? InitialReply(port) : std::string();
    });
    if (!sink.Start()) {
        state.SkipWithError("the sink does not listen");
        return;
    }
    sink.SetStallPuts(true);
    port = sink.Port();
    CloudEndpoints endpoints = CloudEndpoints::Current();
    endpoints.multipartHost = QStringLiteral("http://127.0.0.1:%1/").arg(port);
    CloudEndpoints::Install(endpoints);
    const QByteArray file = Pattern();

    double worstMs = 0;
    int over = 0;
    for (auto _ : state) {
        const multipart::UploadConfig config = ConfigFor(file);
        multipart::MultiPartUploader uploader;
        const uint64_t before = sink.PutsReceived();
        multipart::UploadResult result;
        std::chrono::steady_clock::time_point returned;
        std::thread upload([&] {
            result = uploader.Upload(config);
            returned = std::chrono::steady_clock::now();
        });
        while (sink.PutsReceived() - before < uint64_t(kInFlight))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const auto cancelled = std::chrono::steady_clock::now();
        uploader.Cancel();
        upload.join();
        if (!result.cancelled) {
            benchcheck::FailCheck(state, "the upload did not end cancelled");
            return;
        }
        const double seconds = std::chrono::duration<double>(returned - cancelled).count();
        state.SetIterationTime(seconds);
        worstMs = std::max(worstMs, seconds * 1000);
        over += seconds * 1000 > 100 ? 1 : 0;
    }
    state.counters["worst_cancel_ms"] = worstMs;
    state.counters["over_100ms"] = over;
}


enum class ProxyKind { ownHttp, ownSocks5, tinyproxy, microsocks };

const char* ProxyLabel(ProxyKind kind)
{
    switch (kind) {
    case ProxyKind::ownHttp: return "loopback HTTP CONNECT";
    case ProxyKind::ownSocks5: return "loopback SOCKS5";
    case ProxyKind::tinyproxy: return "tinyproxy HTTP CONNECT";
    case ProxyKind::microsocks: return "microsocks SOCKS5";
    }
    return "";
}

// A free port on 127.0.0.1 for a proxy started here.
uint16_t FreePort()
{
    uint16_t port = 0;
    const int socket = velmoratest::ListenOnLoopback(port);
    if (socket < 0)
        return 0;
    ::close(socket);
    return port;
}

bool Listens(uint16_t port)
{
    for (int tries = 0; tries < 500; ++tries) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, port);
        if (probe.waitForConnected(100))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// One of Debian's proxies, run on loopback for the rows and ended after.
class OutsideProxy
{
public:
    ~OutsideProxy()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(3000))
                m_process.kill();
            m_process.waitForFinished(3000);
        }
    }
    // An empty text when it listens, else why not.
    std::string Start(ProxyKind kind, const QTemporaryDir& dir, uint16_t storagePort)
    {
        const QString program = kind == ProxyKind::tinyproxy ? QStringLiteral("tinyproxy") : QStringLiteral("microsocks");
        if (QStandardPaths::findExecutable(program).isEmpty())
            return program.toStdString() + " is not installed";
        m_port = FreePort();
        QStringList arguments;
        if (kind == ProxyKind::tinyproxy) {
            const QString config = dir.filePath(QStringLiteral("tinyproxy.conf"));
            QFile file(config);
            if (!file.open(QIODevice::WriteOnly))
                return "cannot write tinyproxy's configuration";
            file.write(QStringLiteral("Port %1\nListen 127.0.0.1\nTimeout 600\nMaxClients 64\nAllow 127.0.0.1\n"
                                      "BasicAuth %2 %3\nConnectPort %4\nLogLevel Critical\n")
                           .arg(m_port)
                           .arg(QLatin1String(kProxyUser), QLatin1String(kProxyPassword))
                           .arg(storagePort)
                           .toUtf8());
            file.close();
            arguments << "-d" << "-c" << config;
        } else {
            arguments << "-i" << "127.0.0.1" << "-p" << QString::number(m_port) << "-u" << kProxyUser << "-P"
                      << kProxyPassword;
        }
        // Their logs of every connection would bury the rows.
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_process.start(program, arguments);
        if (!m_process.waitForStarted(5000) || !Listens(m_port))
            return program.toStdString() + " does not listen";
        return std::string();
    }
    uint16_t Port() const { return m_port; }

private:
    QProcess m_process;
    uint16_t m_port = 0;
};

// The outside proxies resolve the storage's name themselves, so the rows
// use this machine's own name, which must lead to 127.0.0.1 (where the sink
// listens), with a certificate made for it: an empty text when done.
std::string UseThisMachinesName(const QTemporaryDir& dir, std::string& certificate, std::string& key)
{
    const QString name = QHostInfo::localHostName();
    const QList<QHostAddress> addresses = QHostInfo::fromName(name).addresses();
    if (name.isEmpty() || !addresses.contains(QHostAddress(QHostAddress::LocalHost)))
        return "this machine's name does not lead to 127.0.0.1";
    if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
        return "openssl is not installed";
    certificate = dir.filePath(QStringLiteral("peer-cert.pem")).toStdString();
    key = dir.filePath(QStringLiteral("peer-key.pem")).toStdString();
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=" + name, "-addext",
                   "subjectAltName=DNS:" + name, "-keyout", QString::fromStdString(key), "-out",
                   QString::fromStdString(certificate)});
    if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
        return "openssl made no certificate: " + openssl.readAllStandardError().toStdString();
    g_storageHost = name;
    return std::string();
}

// state.range(0): a ProxyKind.
void MultiPartUploadThroughProxyBesideCurl(benchmark::State& state)
{
    const ProxyKind kind = static_cast<ProxyKind>(state.range(0));
    const bool socks = kind == ProxyKind::ownSocks5 || kind == ProxyKind::microsocks;
    const bool outside = kind == ProxyKind::tinyproxy || kind == ProxyKind::microsocks;
    state.SetLabel(ProxyLabel(kind));
    if (QStandardPaths::findExecutable(QStringLiteral("curl")).isEmpty()) {
        state.SkipWithError("curl is not installed");
        return;
    }
    QTemporaryDir partsDir;
    std::string certificate = VELMORA_TEST_DATA_DIR "/support/proxied-peer-cert.pem";
    std::string key = VELMORA_TEST_DATA_DIR "/support/proxied-peer-key.pem";
    g_storageHost = QLatin1String(kProxiedStorageHost);
    QString apiHost = QLatin1String(kProxiedApiHost);
    if (outside) {
        const std::string why = UseThisMachinesName(partsDir, certificate, key);
        if (!why.empty()) {
            state.SkipWithError(why.c_str());
            return;
        }
        apiHost = g_storageHost;
    }
    uint16_t port = 0;
    ApiRequests requests;
    multipartbench::PutSink sink(ApiRoute(port, ProxiedPartUrl, requests));
    if (!sink.UseTls(certificate, key) || !sink.Start()) {
        state.SkipWithError("the HTTPS sink does not listen");
        return;
    }
    port = sink.Port();
    std::unique_ptr<velmoratest::LoopbackProxy> ownProxy;
    OutsideProxy outsideProxy;
    uint16_t proxyPort = 0;
    if (outside) {
        const std::string why = outsideProxy.Start(kind, partsDir, port);
        if (!why.empty()) {
            state.SkipWithError(why.c_str());
            return;
        }
        proxyPort = outsideProxy.Port();
    } else {
        ownProxy = std::make_unique<velmoratest::LoopbackProxy>(
            socks ? velmoratest::LoopbackProxy::Protocol::Socks5 : velmoratest::LoopbackProxy::Protocol::HttpConnect,
            kProxyUser, kProxyPassword);
        if (!ownProxy->Start()) {
            state.SkipWithError("the proxy does not listen");
            return;
        }
        proxyPort = ownProxy->Port();
    }
    const QSslConfiguration defaultTls = QSslConfiguration::defaultConfiguration();
    QSslConfiguration tls = defaultTls;
    tls.addCaCertificates(QString::fromStdString(certificate));
    QSslConfiguration::setDefaultConfiguration(tls);
    QNetworkProxy::setApplicationProxy(QNetworkProxy(socks ? QNetworkProxy::Socks5Proxy : QNetworkProxy::HttpProxy,
                                                     QStringLiteral("127.0.0.1"), proxyPort,
                                                     QString::fromLatin1(kProxyUser),
                                                     QString::fromLatin1(kProxyPassword)));
    CloudEndpoints endpoints = CloudEndpoints::Current();
    endpoints.multipartHost = QStringLiteral("https://%1:%2/").arg(apiHost).arg(port);
    CloudEndpoints::Install(endpoints);

    const QByteArray file = Pattern();
    const QString proxyUrl = QStringLiteral("%1://127.0.0.1:%2").arg(socks ? "socks5h" : "http").arg(proxyPort);
    const QStringList shared{"-s", "-S", "-f", "-H", "Expect:", "--cacert", QString::fromStdString(certificate),
                             "--proxy", proxyUrl,
                             "--proxy-user", QStringLiteral("%1:%2").arg(kProxyUser, kProxyPassword)};
    CurlRuns curlRuns;
    if (!MakeCurlRuns(file, partsDir, ProxiedPartUrl, port, shared, curlRuns)) {
        state.SkipWithError("cannot write the parts for curl");
        return;
    }
    UploadBesideCurl(state, file, sink, requests, curlRuns);
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    QSslConfiguration::setDefaultConfiguration(defaultTls);
}

} // namespace

BENCHMARK(CancelWhilePartsStall)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(MultiPartUploadBesideCurl)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(MultiPartUploadThroughProxyBesideCurl)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Iterations(9)->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The uploader's worker thread and Qt's network stack want an application.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return benchcheck::RunBenchmarks(argc, argv);
}
