// Decoding of the simulated camera's live-view JPEGs (960 x 640, a turning
// cylinder) by the camera JPEG reader into RGB rows, beside libjpeg-turbo's
// tjbench decompressing the same files. The iteration time is the reader's
// per picture; counters give both rates in Mpixels/s and reader / tjbench.

#include "bench/support/BenchCheck.h"
#include "Sources/Device/Canon/JpegExifReader.h"
#include "Sources/Device/Canon/Sdk/SimPicture.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 640;
constexpr int kPictures = 8;

// Encoded pictures at 45-degree steps: i = 0 gives 0 and i = 7 gives 315, so the eight cover one
// full turn without repeating a view.
std::vector<std::vector<uint8_t>> LiveViewPictures()
{
    std::vector<std::vector<uint8_t>> pictures;
    for (int i = 0; i < kPictures; ++i) {
        const std::vector<uint8_t> bgr =
            canon::sdk::RenderSimFrame(kWidth, kHeight, i * 45.0, static_cast<uint32_t>(i));
        pictures.push_back(canon::sdk::EncodeSimJpeg(bgr, kWidth, kHeight, nullptr));
    }
    return pictures;
}

// tjbench's decompression rate of one file in Mpixels/s: the last number of
// its quiet table; 0 when it cannot be run or read.
double TjbenchMpixels(const QString& path)
{
    QProcess tjbench;
    tjbench.start(QStringLiteral("tjbench"), {path, QStringLiteral("-quiet"), QStringLiteral("-nowrite"),
                                              QStringLiteral("-rgb"), QStringLiteral("-benchtime"),
                                              QStringLiteral("1"), QStringLiteral("-warmup"), QStringLiteral("0.2")});
    // The wait also returns false when the program never started, so a failed start, a run over 60
    // seconds and a non-zero exit all give 0.
    if (!tjbench.waitForFinished(60000) || tjbench.exitCode() != 0)
        return 0;
    const QStringList lines =
        QString::fromLocal8Bit(tjbench.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Read from the end, so that the last line that looks like a table row wins over headings and
    // earlier rows.
    for (int i = lines.size() - 1; i >= 0; --i) {
        // A line of blanks still splits into one empty field, so last() has an element to read;
        // the conversion then fails and the line is passed over.
        const QStringList fields = lines[i].simplified().split(QLatin1Char(' '));
        bool ok = false;
        const double value = fields.last().toDouble(&ok);
        if (ok && fields.size() > 4)
            return value;
    }
    return 0;
}

void LiveViewDecodeBesideTjbench(benchmark::State& state)
{
    if (QStandardPaths::findExecutable(QStringLiteral("tjbench")).isEmpty()) {
        state.SkipWithError("tjbench (libjpeg-turbo-progs) is not installed");
        return;
    }
    const std::vector<std::vector<uint8_t>> pictures = LiveViewPictures();
    QTemporaryDir folder;
    double tjbenchSum = 0;
    for (size_t i = 0; i < pictures.size(); ++i) {
        const QString path = folder.filePath(QStringLiteral("live-%1.jpg").arg(i));
        // The stream is a temporary, destroyed at the end of this statement. That flushes and
        // closes the file before tjbench opens it on the next line.
        std::ofstream(path.toStdString(), std::ios::binary)
            .write(reinterpret_cast<const char*>(pictures[i].data()), static_cast<std::streamsize>(pictures[i].size()));
        tjbenchSum += TjbenchMpixels(path);
    }
    const double tjbench = tjbenchSum / static_cast<double>(pictures.size());

    // The reader and its row buffer live outside the loop, so the iterations share them and their
    // construction is not timed.
    JpegExifReader reader;
    BiBuffer<unsigned char> pixels;
    size_t next = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // Loading must come first, since the decoding works on the picture just loaded; the short
        // circuit skips it when loading fails.
        if (!reader.LoadFromMemory(pictures[next]) || !reader.DecodeRows(pixels)) {
            benchcheck::FailCheck(state, "the reader could not decode a live-view picture");
            return;
        }
        benchmark::DoNotOptimize(pixels.Data());
        // Wraps round after the last picture: (7 + 1) % 8 is 0, so the time is averaged over all
        // views.
        next = (next + 1) % pictures.size();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // For example, 1000 iterations in 2 seconds are 1000 * 960 * 640 / 1e6 = 614.4 Mpixels, hence
    // 307.2 Mpixels/s.
    const double readerMpixels =
        seconds > 0 ? static_cast<double>(state.iterations()) * kWidth * kHeight / 1e6 / seconds : 0;
    state.SetItemsProcessed(state.iterations());
    state.counters["reader_Mpix_s"] = readerMpixels;
    state.counters["tjbench_Mpix_s"] = tjbench;
    // A ratio of 0 means that tjbench gave no rate, not that the reader was infinitely slow.
    state.counters["reader_over_tjbench"] = tjbench > 0 ? readerMpixels / tjbench : 0;
}

BENCHMARK(LiveViewDecodeBesideTjbench)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
