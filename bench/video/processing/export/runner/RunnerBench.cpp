// The export runner beside the ffmpeg command on the same 300 generated
// frames at 30 fps, 1080 x 1080 and 3840 x 2160: both H.264 Main, 20 Mb/s,
// a key frame every 30 frames. The runner takes the frames as a photo 3D
// View with an empty processing profile, so what is measured is its own
// path (pipeline, order, resampling, table conversion) and the encoder;
// ffmpeg reads the same frames raw from a pipe and converts them with
// swscale. The colour table is generated before the timed run.
// Counters: `fps` (runner), `cpu_s` (runner, all its threads), `ffmpeg_fps`,
// `ffmpeg_cpu_s` and `fps_ratio` (runner over ffmpeg).

#include "bench/support/BenchCheck.h"
#include "Sources/Utils/vstreams/OpenMode.h"
#include "Sources/Utils/vstreams/QtStreams.h"
#include "imageprocessing/vimage/IImage.h"
#include "imageprocessing/vimage/IImageArray.h"
#include "imageprocessing/vimage/ImageBufferView.h"
#include "imageprocessing/vimage/MemoryImage.h"
#include "video/processing/export/runner/VideoExportRunner.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

extern "C" {
#include <libavutil/log.h>
}

#include <chrono>
#include <cstdio>
#include <vector>

#include <sys/resource.h>

namespace {

const int kFrames = 300;
const int kDistinct = 30;

double CpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Diagonal stripes that move 4 pixels a frame over a vertical ramp.
std::shared_ptr<vimage::IImage> Picture(int index, int width, int height)
{
    std::shared_ptr<vimage::IImage> image = vimage::CreateMemoryImage(width, height, 3);
    vimage::ImageBufferView view(image);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* pixel = view.data + (size_t(y) * width + x) * 3;
            const int stripe = ((x + y + 4 * index) / 24) % 3;
            pixel[0] = uint8_t(stripe == 0 ? 200 : 40 + y * 100 / height);
            pixel[1] = uint8_t(stripe == 1 ? 190 : 60);
            pixel[2] = uint8_t(stripe == 2 ? 210 : 30 + x * 120 / width);
        }
    return image;
}

class GeneratedClip : public vimage::IImageArray
{
public:
    GeneratedClip(int width, int height)
    {
        for (int i = 0; i < kDistinct; ++i)
            m_pictures.push_back(Picture(i, width, height));
    }
    size_t Count() override { return kFrames; }
    std::shared_ptr<vimage::IImage> GetImage(size_t index) override
    {
        return index < kFrames ? m_pictures[index % kDistinct] : nullptr;
    }

private:
    std::vector<std::shared_ptr<vimage::IImage>> m_pictures;
};

revidovuz::VideoExportRunnerParams Params(const std::string& path, const std::string& tables)
{
    revidovuz::VideoExportRunnerParams params;
    params.profileJson = "{}";
    params.lutFolder = tables;
    params.colorDescription = {1, 1, 1, 1, 0};
    params.outputPath = path;
    params.outputStream = vstreams::OpenFileStream(path, vstreams::OpenMode::Write | vstreams::OpenMode::Truncate);
    return params;
}

double FfmpegSeconds(GeneratedClip& clip, int width, int height, const std::string& path)
{
    const std::string command = "ffmpeg -nostdin -hide_banner -loglevel error -y -f rawvideo -pix_fmt bgr24 -s "
        + std::to_string(width) + "x" + std::to_string(height)
        + " -r 30 -i - -vf scale=out_color_matrix=bt709:out_range=tv -pix_fmt yuv420p -c:v libx264 -profile:v main "
          "-b:v 20M -g 30 '"
        + path + "'";
    const auto start = std::chrono::steady_clock::now();
    FILE* pipe = popen(command.c_str(), "w");
    if (!pipe)
        return -1;
    bool written = true;
    for (size_t i = 0; i < kFrames && written; ++i) {
        const auto image = clip.GetImage(i);
        const uint8_t* pixels = image->LockData();
        written = fwrite(pixels, 1, image->DataSize(), pipe) == image->DataSize();
        image->UnlockData();
    }
    const bool ok = pclose(pipe) == 0 && written;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return ok ? seconds : -1;
}

void BM_RunWithImages(benchmark::State& state)
{
    av_log_set_level(AV_LOG_ERROR);
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    QTemporaryDir folder;
    const std::string tables = folder.filePath("tables").toStdString();
    const std::string ours = folder.filePath("runner.mp4").toStdString();
    const std::string theirs = folder.filePath("ffmpeg.mp4").toStdString();
    auto clip = std::make_shared<GeneratedClip>(width, height);
    revidovuz::VideoExportRunner runner;
    // Generates the colour table outside the measurement.
    revidovuz::VideoExportRunnerParams warm = Params(folder.filePath("warm.mp4").toStdString(), tables);
    warm.durationUs = 1000000 / 30 + 1;
    if (!runner.RunWithImages(clip, warm, nullptr)) {
        benchcheck::FailCheck(state, "the warm-up export failed");
        return;
    }
    double seconds = 0;
    double cpu = 0;
    bool done = true;
    for (auto _ : state) {
        const double cpuStart = CpuSeconds(RUSAGE_SELF);
        const auto start = std::chrono::steady_clock::now();
        done = runner.RunWithImages(clip, Params(ours, tables), nullptr) && done;
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpu = CpuSeconds(RUSAGE_SELF) - cpuStart;
    }
    const double childCpuStart = CpuSeconds(RUSAGE_CHILDREN);
    const double theirSeconds = FfmpegSeconds(*clip, width, height, theirs);
    const double theirCpu = CpuSeconds(RUSAGE_CHILDREN) - childCpuStart;
    if (!done || seconds <= 0 || theirSeconds <= 0) {
        benchcheck::FailCheck(state, "an export failed");
        return;
    }
    state.counters["fps"] = kFrames / seconds;
    state.counters["cpu_s"] = cpu;
    state.counters["ffmpeg_fps"] = kFrames / theirSeconds;
    state.counters["ffmpeg_cpu_s"] = theirCpu;
    state.counters["fps_ratio"] = theirSeconds / seconds;
}
BENCHMARK(BM_RunWithImages)->Args({1080, 1080})->Args({3840, 2160})->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
