// A 256 MiB file sent by the multi-part uploader in 5 MiB parts, 4 in
// flight, to a loopback sink, beside curl sending the same parts with
// --parallel --parallel-max 4 to the same sink, the two in turn each
// round. The iteration time is the uploader's; counters give both rates in
// MB/s, uploader / curl in time, the threads each side sends on, and
// whether the sink stored the same bytes for every part from both.
// A second run times Cancel while all 4 parts in flight stall: from the call
// to Upload's return (the uploader promises 100 ms), the worst of its runs.
// A third sends the same file over HTTPS through a proxy with a user and
// password beside curl --proxy through the same proxy: the loopback proxy
// of the proxy suites (HTTP CONNECT or SOCKS5, the peer under names only it
// reaches), Debian's tinyproxy (HTTP CONNECT, Basic authentication) and
// microsocks (SOCKS5), both started here on loopback and reaching the peer
// under this machine's own name (with a certificate made for it). Counters
// give the connections each side sent its parts on (each a tunnel) and
// their TLS key exchanges, in full and resumed.

#include "bench/support/BenchCheck.h"
#include "Module/Cloud/Common/CloudEndpoints.h"
#include "Module/Cloud/Common/MultiPart/MultiPartUploader.h"
#include "Module/Filtering/UploadData/FileProvider.h"
#include "bench/Module/Cloud/Common/MultiPart/PutSink.h"
#include "tests/support/LoopbackProxy.h"

#include <QCoreApplication>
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
#include <chrono>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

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

// curl reads the same parts from files (in the page cache after the first
// run), written into dir; each is added to the arguments with its address.
bool AddCurlParts(const QByteArray& file, const QTemporaryDir& dir, QString (*partUrl)(uint16_t, int), uint16_t port,
                  QStringList& arguments)
{
    int number = 1;
    for (int start = 0; start < kFileSize; start += kPartSize, ++number) {
        const QString path = dir.filePath(QStringLiteral("part%1").arg(number));
        QFile part(path);
        if (!part.open(QIODevice::WriteOnly) || part.write(file.mid(start, kPartSize)) != std::min(kPartSize, kFileSize - start))
            return false;
        arguments << "-T" << path << "-o" << "/dev/null" << partUrl(port, number);
    }
    return true;
}

// One upload of the file: its seconds, or a negative value with the error
// when it failed or the sink did not get every byte.
double TimedUpload(const QByteArray& file, const multipartbench::PutSink& sink, std::string& error)
{
    multipart::MultiPartUploader uploader;
    const uint64_t before = sink.PutBytes();
    const auto start = std::chrono::steady_clock::now();
    const multipart::UploadResult result = uploader.Upload(ConfigFor(file));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!result.success || sink.PutBytes() - before != uint64_t(kFileSize)) {
        error = "upload failed: " + result.errorMessage.toStdString();
        return -1;
    }
    return seconds;
}

// One curl run with the arguments, timed as TimedUpload.
double TimedCurl(const QStringList& arguments, const multipartbench::PutSink& sink, std::string& error)
{
    QProcess curl;
    const uint64_t before = sink.PutBytes();
    const auto start = std::chrono::steady_clock::now();
    curl.start(QStringLiteral("curl"), arguments);
    if (!curl.waitForFinished(600000) || curl.exitCode() != 0 || sink.PutBytes() - before != uint64_t(kFileSize)) {
        error = "curl failed: " + curl.readAllStandardError().toStdString();
        return -1;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void MultiPartUploadBesideCurl(benchmark::State& state)
{
    if (QStandardPaths::findExecutable(QStringLiteral("curl")).isEmpty()) {
        state.SkipWithError("curl is not installed");
        return;
    }
    QNetworkProxyFactory::setUseSystemConfiguration(false);
    uint16_t port = 0;
    multipartbench::PutSink sink([&port](const std::string& method, const std::string& path, const std::string&) {
        if (method == "POST" && path == "/api/files")
            return InitialReply(port);
        if (method == "POST" && path == "/api/files/multipart-complete")
            return std::string("{\"data\":{\"Key\":\"key-0\"}}");
        return std::string();
    });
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
    QStringList curlArguments{"--parallel", "--parallel-max", QString::number(kInFlight), "-s", "-S", "-f",
                              "-H", "Expect:"};
    if (!AddCurlParts(file, partsDir, PartUrl, port, curlArguments)) {
        state.SkipWithError("cannot write the parts for curl");
        return;
    }

    double uploaderSeconds = 0;
    double curlSeconds = 0;
    bool sameBytes = true;
    sink.TakeDigests();
    sink.TakePartConnections();
    for (auto _ : state) {
        std::string error;
        const double seconds = TimedUpload(file, sink, error);
        if (seconds < 0) {
            benchcheck::FailCheck(state, error);
            return;
        }
        state.SetIterationTime(seconds);
        uploaderSeconds += seconds;
        state.counters["uploader_connections"] = double(sink.TakePartConnections().connections);
        const std::map<std::string, std::string> uploaderParts = sink.TakeDigests();

        const double curlRun = TimedCurl(curlArguments, sink, error);
        if (curlRun < 0) {
            benchcheck::FailCheck(state, error);
            return;
        }
        curlSeconds += curlRun;
        state.counters["curl_connections"] = double(sink.TakePartConnections().connections);
        sameBytes = sameBytes && sink.TakeDigests() == uploaderParts;
    }
    const double runs = double(state.iterations());
    state.SetBytesProcessed(int64_t(state.iterations()) * kFileSize);
    state.counters["uploader_MBps"] = MegabytesPerSecond(uploaderSeconds / runs);
    state.counters["curl_MBps"] = MegabytesPerSecond(curlSeconds / runs);
    state.counters["ratio"] = curlSeconds > 0 ? curlSeconds / uploaderSeconds : 0;
    state.counters["time_over_curl"] = curlSeconds > 0 ? uploaderSeconds / curlSeconds : 0;
    state.counters["same_bytes"] = sameBytes ? 1 : 0;
    if (!sameBytes)
        benchcheck::FailCheck(state, "the sink did not receive the parts' bytes");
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


double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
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
    multipartbench::PutSink sink([&port](const std::string& method, const std::string& path, const std::string&) {
        if (method == "POST" && path == "/api/files")
            return InitialReply(port, ProxiedPartUrl);
        if (method == "POST" && path == "/api/files/multipart-complete")
            return std::string("{\"data\":{\"Key\":\"key-0\"}}");
        return std::string();
    });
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
    QStringList curlArguments{"--parallel", "--parallel-max", QString::number(kInFlight), "-s", "-S", "-f",
                              "-H", "Expect:", "--cacert", QString::fromStdString(certificate),
                              "--proxy", proxyUrl,
                              "--proxy-user", QStringLiteral("%1:%2").arg(kProxyUser, kProxyPassword)};
    if (!AddCurlParts(file, partsDir, ProxiedPartUrl, port, curlArguments)) {
        state.SkipWithError("cannot write the parts for curl");
        return;
    }

    std::vector<double> uploaderRuns;
    std::vector<double> curlRuns;
    std::vector<double> ratios; // pair by pair, so a drift of the machine's speed cancels
    bool sameBytes = true;
    multipartbench::PutSink::PartConnections uploaderConnections;
    multipartbench::PutSink::PartConnections curlConnections;
    sink.TakeDigests();
    sink.TakePartConnections();
    for (auto _ : state) {
        std::string error;
        const double seconds = TimedUpload(file, sink, error);
        if (seconds < 0) {
            benchcheck::FailCheck(state, error);
            break;
        }
        state.SetIterationTime(seconds);
        uploaderRuns.push_back(seconds);
        uploaderConnections = sink.TakePartConnections();
        const std::map<std::string, std::string> uploaderParts = sink.TakeDigests();

        const double curlRun = TimedCurl(curlArguments, sink, error);
        if (curlRun < 0) {
            benchcheck::FailCheck(state, error);
            break;
        }
        curlRuns.push_back(curlRun);
        curlConnections = sink.TakePartConnections();
        ratios.push_back(seconds / curlRun);
        sameBytes = sameBytes && sink.TakeDigests() == uploaderParts;
    }
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    QSslConfiguration::setDefaultConfiguration(defaultTls);
    state.SetBytesProcessed(int64_t(state.iterations()) * kFileSize);
    state.counters["uploader_median_ms"] = Median(uploaderRuns) * 1000;
    state.counters["curl_median_ms"] = Median(curlRuns) * 1000;
    state.counters["uploader_MBps"] = MegabytesPerSecond(Median(uploaderRuns));
    state.counters["curl_MBps"] = MegabytesPerSecond(Median(curlRuns));
    state.counters["time_over_curl_median"] = Median(ratios);
    state.counters["same_bytes"] = sameBytes ? 1 : 0;
    if (!sameBytes)
        benchcheck::FailCheck(state, "the sink did not receive the parts' bytes");
    // Of the last run of each side: the connections (tunnels) the parts
    // went on and their TLS key exchanges, in full and resumed.
    state.counters["uploader_tunnels"] = double(uploaderConnections.connections);
    state.counters["uploader_tls_full"] = double(uploaderConnections.fullHandshakes);
    state.counters["uploader_tls_resumed"] = double(uploaderConnections.resumedHandshakes);
    state.counters["curl_tunnels"] = double(curlConnections.connections);
    state.counters["curl_tls_full"] = double(curlConnections.fullHandshakes);
    state.counters["curl_tls_resumed"] = double(curlConnections.resumedHandshakes);
}

} // namespace

BENCHMARK(CancelWhilePartsStall)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(MultiPartUploadBesideCurl)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(MultiPartUploadThroughProxyBesideCurl)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Iterations(9)->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The uploader's worker thread and Qt's network stack want an application.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return benchcheck::RunBenchmarks(argc, argv);
}
