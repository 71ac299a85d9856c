// The small grey frame cache of the video import on one minute of 1080p30
// H.264 beside ffmpeg making the same 640-wide grey frames
// ("-vf scale=640:-2,format=gray") into a raw file on the same disk. The
// benchmark reports `ratio`, its time over the tool's, and the cache's
// bytes. VELMORA_BENCH_VIDEO_SECONDS shortens the file.
#include "bench/support/BenchCheck.h"
#include "Sources/Utils/vstreams/OpenMode.h"
#include "Sources/Utils/vstreams/QtStreams.h"
#include "Sources/Utils/vstreams/TempFolder.h"
#include "video/processing/import/SmallGrayCacheGenerator.h"
#include "video/processing/loading/MultipleVideoLoader.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>

namespace {

// The clip length in whole seconds. atoi gives 0 for text that is not a number, so an unset
// variable, "abc" and "-5" all fall back to 60, while "10" gives 10.
int Seconds()
{
    const char* text = std::getenv("VELMORA_BENCH_VIDEO_SECONDS");
    const int seconds = text ? std::atoi(text) : 0;
    return seconds > 0 ? seconds : 60;
}

// Wall time of one shell command, the start of the shell and the tool included, or -1 when the
// command does not exit with 0. Callers must test the sign before dividing by it.
double RunSeconds(const std::string& command)
{
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0)
        return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The name is fixed, so the clip made by one run is found again by the next. mkpath also succeeds
// on a folder that exists, so this can be called any number of times.
QString Folder()
{
    const QString folder = QDir::tempPath() + QStringLiteral("/velmora-bench-greycache");
    QDir().mkpath(folder);
    return folder;
}

const std::string& VideoPath()
{
    // The static makes the lookup, and any encoding, happen once per process. The length is part
    // of the file name, so a 10 second clip never stands in for a 60 second one.
    static const std::string path = [] {
        const std::string file = Folder().toStdString() + "/h264-1080p30-" + std::to_string(Seconds()) + "s.mp4";
        if (!QFileInfo::exists(QString::fromStdString(file))) {
            // The clip is encoded under a second name and moved only if ffmpeg succeeds, so an
            // interrupted run leaves nothing under the name tested above. The part name still ends
            // in .mp4 because ffmpeg picks the container by the extension.
            const std::string part = file + ".part.mp4";
            RunSeconds("ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i testsrc2=size=1920x1080:rate=30 -t "
                       + std::to_string(Seconds())
                       + " -c:v libx264 -preset veryfast -x264-params log-level=error -pix_fmt yuv420p "
                         "-color_primaries bt709 -color_trc bt709 -colorspace bt709 -color_range tv '"
                       + part + "' && mv '" + part + "' '" + file + "'");
        }
        return file;
    }();
    return path;
}

// Turns the generator's callbacks into a blocking call: either ending sets the result and wakes
// Wait.
class Waiter : public revidovuz::ICacheGenerationDelegate
{
public:
    void OnCacheGenerationProgress(double) override {}
    void OnCacheGenerationComplete() override { End(true); }
    int OnCacheGenerationError(int) override
    {
        End(false);
        return 0;
    }
    bool Wait()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The flag is tested under the lock, so an ending that comes before Wait is called is not
        // lost.
        m_changed.wait(lock, [this] { return m_ended; });
        // Cleared so the same object can wait for the run of the next iteration.
        m_ended = false;
        return m_ok;
    }

private:
    void End(bool ok)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ok = ok;
        m_ended = true;
        m_changed.notify_all();
    }
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_ended = false;
    bool m_ok = false;
};

void BM_GreyCacheOfAMinute(benchmark::State& state)
{
    revidovuz::MultipleVideoLoadingParams params;
    params.streams.push_back(vstreams::OpenFileStream(VideoPath(), vstreams::OpenMode::Read));
    params.lutFolder = (Folder() + QStringLiteral("/tables")).toStdString();
    revidovuz::MultipleVideoLoader loader;
    const auto results = loader.Load(params, nullptr);
    if (results.size() != 1 || !results[0].Succeeded()) {
        state.SkipWithError("the clip does not load");
        return;
    }
    // The reference runs once, before the measured loop. 640:-2 keeps the aspect with an even
    // height, so 1920x1080 becomes 640x360; 60 seconds at 30 fps are 1800 frames of 230400 bytes,
    // about 415 MB, hence the removal right after.
    const std::string raw = Folder().toStdString() + "/ffmpeg-grey.raw";
    const double reference = RunSeconds("ffmpeg -nostdin -hide_banner -loglevel error -y -i '" + VideoPath()
                                        + "' -vf scale=640:-2,format=gray -f rawvideo '" + raw + "'");
    std::remove(raw.c_str());
    const auto folder = vstreams::MakeTempFolder((Folder() + QStringLiteral("/caches")).toStdString());
    Waiter waiter;
    double total = 0;
    int64_t bytes = 0;
    for (auto _ : state) {
        // Each iteration has its own generator and temporary file, both made before the clock
        // starts. The generator is given the address of waiter, which is declared outside the loop
        // and so outlives it.
        revidovuz::SmallGrayCacheGenerator generator(&waiter, 640);
        const auto stream = folder->CreateTempFile(std::string(), false);
        const auto start = std::chrono::steady_clock::now();
        generator.Start(results[0].video, results[0].converter, stream);
        if (!waiter.Wait()) {
            benchcheck::FailCheck(state, "the cache was not written");
            return;
        }
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        bytes = stream->Size();
    }
    state.counters["cache_bytes"] = double(bytes);
    // A failed reference is -1 and gives no ratio. Otherwise the mean time is divided by it: 6
    // seconds in one iteration against 4 seconds give 1.5.
    if (reference > 0)
        state.counters["ratio"] = total / double(state.iterations()) / reference;
}
// Wall time counts what this thread spends blocked in Wait, which its CPU time would leave out.
BENCHMARK(BM_GreyCacheOfAMinute)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace
