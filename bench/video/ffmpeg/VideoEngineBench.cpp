// The video engine on a two-minute 1080p H.264 file (25 fps, GOP 50 with
// B-frames) beside the ffmpeg tools on the same file: loading (the packet
// scan) beside ffprobe counting packets, decoding every frame beside
// ffmpeg decoding to the null muxer, and exact seeks beside ffmpeg's
// accurate seek to the same times. Each benchmark reports `ratio`, its
// time over the tool's. VELMORA_BENCH_VIDEO_SECONDS shortens the file.

#include "Sources/Utils/vstreams/OpenMode.h"
#include "Sources/Utils/vstreams/QtStreams.h"
#include "video/engine/IVideo.h"
#include "video/engine/IVideoFrame.h"
#include "video/engine/IVideoReader.h"
#include "video/ffmpeg/VideoLoading.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>

#include <chrono>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// Times loading, full decoding and exact seeking on one generated file, and divides the mean time
// of a pass by the wall time of a command-line tool doing the matching work. The file is made on
// first use and kept in the temp folder, so later runs with the same length reuse it. Tool times
// are cached for the life of the process and are taken outside the timed loops. Each benchmark
// asks for its reference first, which also makes the file before the engine opens it.
int Seconds()
{
    const char* text = std::getenv("VELMORA_BENCH_VIDEO_SECONDS");
    // atoi gives 0 for text with no leading number, so an unset, non-numeric, zero or negative
    // setting falls back to 120, while "30" gives 30.
    const int seconds = text ? std::atoi(text) : 0;
    return seconds > 0 ? seconds : 120;
}

// Wall time, so it includes starting the shell and the tool. A non-zero exit status gives -1,
// which no real measurement can be.
double RunSeconds(const std::string& command)
{
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0)
        return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

const std::string& VideoPath()
{
    // The static initialiser runs once per process. The length is part of the file name, so
    // another length makes another file instead of reusing a wrong one.
    static const std::string path = [] {
        const QString folder = QDir::tempPath() + QStringLiteral("/velmora-bench-video");
        QDir().mkpath(folder);
        const std::string file = folder.toStdString() + "/h264-1080p-" + std::to_string(Seconds()) + "s.mp4";
        if (!QFileInfo::exists(QString::fromStdString(file))) {
            // ffmpeg writes under a temporary name and the rename runs only if it succeeded, so an
            // interrupted encode does not leave a partial file that the existence check would
            // accept. The name still ends in .mp4 because ffmpeg picks the container from the
            // extension.
            const std::string part = file + ".part.mp4";
            RunSeconds("ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i testsrc2=size=1920x1080:rate=25 -t "
                       + std::to_string(Seconds())
                       + " -c:v libx264 -preset veryfast -x264-params keyint=50:bframes=2:log-level=error "
                         "-pix_fmt yuv420p '"
                       + part + "' && mv '" + part + "' '" + file + "'");
        }
        return file;
    }();
    return path;
}

// The tool's time for a command, measured once.
double Reference(const std::string& command)
{
    // Keyed by the full command text, so a different path or seek time is measured separately and
    // a repeated benchmark does not run the tool again.
    static std::map<std::string, double> times;
    auto found = times.find(command);
    if (found == times.end())
        found = times.emplace(command, RunSeconds(command + " > /dev/null 2>&1")).first;
    return found->second;
}

vvideo::SharedVideo Load()
{
    vvideo::SharedVideo video = vvideo::CreateVideo();
    video->Load(nullptr, vstreams::OpenFileStream(VideoPath(), vstreams::OpenMode::Read), 0, false);
    return video;
}

// Eight times at ninths of the length plus 0.52 s: for 120 s they run from 13.853 to 107.187. The
// tool and the engine both take their times from here, so they seek to the same places.
std::vector<double> SeekTimes()
{
    std::vector<double> times;
    for (int i = 1; i <= 8; ++i)
        times.push_back(Seconds() * (i / 9.0) + 0.52);
    return times;
}

void BM_LoadVideo(benchmark::State& state)
{
    const double reference = Reference("ffprobe -v error -count_packets -select_streams v:0 -show_entries "
                                       "stream=nb_read_packets '"
                                       + VideoPath() + "'");
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const vvideo::SharedVideo video = Load();
        benchmark::DoNotOptimize(video->IsLoaded());
        // The clock is read while the video is still in scope, so releasing it is not counted.
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // Mean time per load over the tool's time: 1.5 s in three loads beside a reference of 2 s
    // gives 0.25. Below 1 the engine is faster.
    state.counters["ratio"] = total / double(state.iterations()) / reference;
}
BENCHMARK(BM_LoadVideo)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DecodeEveryFrame(benchmark::State& state)
{
    const double reference = Reference("ffmpeg -nostdin -threads 0 -i '" + VideoPath() + "' -f null -");
    const vvideo::SharedVideo video = Load();
    const vvideo::SharedVideoReader reader = video->GetReader();
    double total = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // The previous pass left the reader at the end of the file. Without going back, the next
        // pass would find no frames to decode.
        reader->SeekToStart();
        while (const vvideo::SharedVideoFrame frame = reader->ReadFrame())
            ++frames;
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // Divided by the passes, so the counter is the frames of one pass: 120 s at 25 fps should show
    // 3000.
    state.counters["frames"] = double(frames) / double(state.iterations());
    state.counters["ratio"] = total / double(state.iterations()) / reference;
}
BENCHMARK(BM_DecodeEveryFrame)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ExactSeeks(benchmark::State& state)
{
    double reference = 0;
    // The sum over eight separate ffmpeg runs, each with its own process start and file opening.
    // The engine's time for one iteration likewise covers all eight seeks, but on a reader opened
    // beforehand.
    for (const double t : SeekTimes())
        reference += Reference("ffmpeg -nostdin -ss " + std::to_string(t) + " -i '" + VideoPath()
                               + "' -frames:v 1 -f null -");
    const vvideo::SharedVideo video = Load();
    const vvideo::SharedVideoReader reader = video->GetReader();
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (const double t : SeekTimes()) {
            // The index lookup takes microseconds, so 13.853 s is passed as about 13853000.
            // Reading a frame after the seek puts its decoding in the measured time.
            reader->SeekToFrame(reader->GetFrameIndex(int64_t(t * 1e6)));
            benchmark::DoNotOptimize(reader->ReadFrame());
        }
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["ratio"] = total / double(state.iterations()) / reference;
}
BENCHMARK(BM_ExactSeeks)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
