// A 256 MiB file sent by the multi-part uploader in 5 MiB parts, 4 in
// flight, to a loopback sink, beside curl sending the same parts with
// --parallel --parallel-max 4 to the same sink, the two in turn each
// round. The iteration time is the uploader's; counters give both rates in
// MB/s, uploader / curl in time, the threads each side sends on, and
// whether the sink stored the same bytes for every part from both.
// A second run times Cancel while all 4 parts in flight stall: from the call
// to Upload's return (the uploader promises 100 ms), the worst of its runs.

#include "Module/Cloud/Common/CloudEndpoints.h"
#include "Module/Cloud/Common/MultiPart/MultiPartUploader.h"
#include "Module/Filtering/UploadData/FileProvider.h"
#include "bench/Module/Cloud/Common/MultiPart/PutSink.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkProxyFactory>
#include <QProcess>
#include <QStandardPaths>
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

// The initial reply: one file cut into kPartSize parts.
std::string InitialReply(uint16_t port)
{
    QJsonArray parts;
    int number = 1;
    for (int start = 0; start < kFileSize; start += kPartSize, ++number) {
        const int end = std::min(kFileSize, start + kPartSize);
        parts.append(QJsonObject{{"ContentLength", end - start}, {"PartNumber", number}, {"startByte", start},
                                 {"endByte", end}, {"signedUrl", PartUrl(port, number)}});
    }
    const QJsonObject file{{"Bucket", "bench"}, {"Key", "key-0"}, {"UploadId", "upload-0"}, {"MultipartUpload", parts}};
    const QJsonObject data{{"id", "resource-1"}, {"attributes", QJsonObject{{"files", QJsonArray{file}}}}};
    return QJsonDocument(QJsonObject{{"data", data}}).toJson(QJsonDocument::Compact).toStdString();
}

double MegabytesPerSecond(double seconds)
{
    return seconds > 0 ? kFileSize / 1e6 / seconds : 0;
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
    // curl reads the same parts from files (in the page cache after the first run).
    QTemporaryDir partsDir;
    QStringList curlArguments{"--parallel", "--parallel-max", QString::number(kInFlight), "-s", "-S", "-f",
                              "-H", "Expect:"};
    int number = 1;
    for (int start = 0; start < kFileSize; start += kPartSize, ++number) {
        const QString path = partsDir.filePath(QStringLiteral("part%1").arg(number));
        QFile part(path);
        if (!part.open(QIODevice::WriteOnly) || part.write(file.mid(start, kPartSize)) != std::min(kPartSize, kFileSize - start)) {
            state.SkipWithError("cannot write the parts for curl");
            return;
        }
        curlArguments << "-T" << path << "-o" << "/dev/null" << PartUrl(port, number);
    }

    double uploaderSeconds = 0;
    double curlSeconds = 0;
    bool sameBytes = true;
    sink.TakeDigests();
    for (auto _ : state) {
        multipart::UploadConfig config;
        config.dataProviders = {std::make_shared<multipart::FileProvider>(file, QStringLiteral("file"),
                                                                          QStringLiteral("application/octet-stream"))};
        config.jsonBody = QStringLiteral("{}");
        config.authToken = QStringLiteral("bench");
        config.maxConcurrentChunks = kInFlight;
        multipart::MultiPartUploader uploader;
        const uint64_t before = sink.PutBytes();
        const auto start = std::chrono::steady_clock::now();
        const multipart::UploadResult result = uploader.Upload(config);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!result.success || sink.PutBytes() - before != uint64_t(kFileSize)) {
            state.SkipWithError(("upload failed: " + result.errorMessage.toStdString()).c_str());
            return;
        }
        state.SetIterationTime(seconds);
        uploaderSeconds += seconds;
        const std::map<std::string, std::string> uploaderParts = sink.TakeDigests();

        QProcess curl;
        const uint64_t curlBefore = sink.PutBytes();
        const auto curlStart = std::chrono::steady_clock::now();
        curl.start(QStringLiteral("curl"), curlArguments);
        if (!curl.waitForFinished(600000) || curl.exitCode() != 0 || sink.PutBytes() - curlBefore != uint64_t(kFileSize)) {
            state.SkipWithError(("curl failed: " + curl.readAllStandardError().toStdString()).c_str());
            return;
        }
        curlSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - curlStart).count();
        sameBytes = sameBytes && sink.TakeDigests() == uploaderParts;
    }
    const double runs = double(state.iterations());
    state.SetBytesProcessed(int64_t(state.iterations()) * kFileSize);
    state.counters["uploader_MBps"] = MegabytesPerSecond(uploaderSeconds / runs);
    state.counters["curl_MBps"] = MegabytesPerSecond(curlSeconds / runs);
    state.counters["ratio"] = curlSeconds > 0 ? curlSeconds / uploaderSeconds : 0;
    state.counters["time_over_curl"] = curlSeconds > 0 ? uploaderSeconds / curlSeconds : 0;
    state.counters["same_bytes"] = sameBytes ? 1 : 0;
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
        multipart::UploadConfig config;
        config.dataProviders = {std::make_shared<multipart::FileProvider>(file, QStringLiteral("file"),
                                                                          QStringLiteral("application/octet-stream"))};
        config.jsonBody = QStringLiteral("{}");
        config.authToken = QStringLiteral("bench");
        config.maxConcurrentChunks = kInFlight;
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
            state.SkipWithError("the upload did not end cancelled");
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

} // namespace

BENCHMARK(CancelWhilePartsStall)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(MultiPartUploadBesideCurl)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// The uploader's worker thread and Qt's network stack want an application.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
