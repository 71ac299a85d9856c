// How close to their presentation times a single player shows the frames of
// a 1080p H.264 video at 25 and 60 fps on the steady clock: each played
// frame's wall-clock offset from the first played frame, less its time
// offset in the video. Reports the error's p50 and p99 (and the largest)
// in microseconds, and the frames seen. VELMORA_BENCH_PLAY_SECONDS sets the
// length of each file (default 4).

#include "Sources/Utils/vstreams/OpenMode.h"
#include "Sources/Utils/vstreams/QtStreams.h"
#include "video/engine/IVideo.h"
#include "video/engine/IVideoFrame.h"
#include "video/engine/VideoListeners.h"
#include "video/ffmpeg/VideoLoading.h"
#include "video/player/VideoPlayer.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Plays a generated file to its end and compares when each frame arrives with when its timestamp
// says it should. The player reports to a listener that records arrivals under a mutex, while the
// benchmark waits for the finish signal. Only then is the record copied and turned into errors, so
// no statistics compete with playback. Errors from every iteration share one list, while the frame
// counter keeps the last iteration's count.
int Seconds()
{
    const char* text = std::getenv("VELMORA_BENCH_PLAY_SECONDS");
    const int seconds = text ? std::atoi(text) : 0;
    return seconds > 0 ? seconds : 4;
}

// Both rate and length are in the name, so the 25 and 60 fps files lie side by side and are reused
// by later runs. An empty result means the command failed, and the caller skips the benchmark.
std::string VideoPath(int fps)
{
    const QString folder = QDir::tempPath() + QStringLiteral("/velmora-bench-video");
    QDir().mkpath(folder);
    const std::string file = folder.toStdString() + "/h264-1080p-" + std::to_string(fps) + "fps-"
        + std::to_string(Seconds()) + "s.mp4";
    if (!QFileInfo::exists(QString::fromStdString(file))) {
        // Renamed only after ffmpeg succeeds, so the existence check does not accept a
        // half-written file.
        const std::string part = file + ".part.mp4";
        const std::string command = "ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i testsrc2=size=1920x1080:rate="
            + std::to_string(fps) + " -t " + std::to_string(Seconds())
            + " -c:v libx264 -preset veryfast -x264-params keyint=50:bframes=2:log-level=error -pix_fmt yuv420p '"
            + part + "' && mv '" + part + "' '" + file + "'";
        if (std::system(command.c_str()) != 0)
            return {};
    }
    return file;
}

// Wall-clock arrival and presentation time of every played frame.
class ArrivalRecorder : public vvideo::PlayerListener
{
public:
    void FrameChangedDuringPlay(vvideo::SharedVideoFrame frame) override
    {
        // The clock is read before the lock is taken, so waiting for the mutex does not add to the
        // measured arrival.
        const int64_t now = std::chrono::duration_cast<std::chrono::microseconds>(
                                std::chrono::steady_clock::now().time_since_epoch())
                                .count();
        std::lock_guard<std::mutex> lock(m_mutex);
        m_arrivals.emplace_back(now, frame->GetTime());
    }
    void PlaybackHasFinished() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_finished = true;
        m_done.notify_all();
    }
    void WaitForEnd()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The flag is tested under the lock, so a finish signalled before this call is not missed
        // and a spurious wake-up does not end the wait.
        m_done.wait(lock, [&] { return m_finished; });
    }
    std::vector<std::pair<int64_t, int64_t>> Arrivals()
    {
        // Returns a copy, so the caller can walk it without holding the lock.
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_arrivals;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    std::vector<std::pair<int64_t, int64_t>> m_arrivals;
    bool m_finished = false;
};

double Percentile(std::vector<int64_t> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return double(values[std::min(values.size() - 1, size_t(fraction * double(values.size() - 1) + 0.5))]);
}

void BM_PresentationTimeError(benchmark::State& state)
{
    const int fps = int(state.range(0));
    const std::string path = VideoPath(fps);
    if (path.empty()) {
        state.SkipWithError("ffmpeg could not write the video");
        return;
    }
    std::vector<int64_t> errors;
    for (auto _ : state) {
        const vvideo::SharedVideo video = vvideo::CreateVideo();
        video->Load(nullptr, vstreams::OpenFileStream(path, vstreams::OpenMode::Read), 0, false);
        const vvideo::SharedSingleVideoPlayer player = vvideo::CreateSingleVideoPlayer(video);
        if (!player) {
            state.SkipWithError("the video does not load");
            return;
        }
        auto recorder = std::make_shared<ArrivalRecorder>();
        // The listener is added before playback starts, because the first frame recorded is the
        // zero point for all the errors.
        player->AddListener(recorder);
        player->Play();
        recorder->WaitForEnd();
        const auto arrivals = recorder->Arrivals();
        // Both offsets count from the first frame, so a constant start delay cancels out. A frame
        // stamped 80000 us after the first that arrives 80350 us after it has an error of 350.
        // Early and late count alike, and the first frame adds a 0.
        for (const auto& [arrival, time] : arrivals)
            errors.push_back(std::abs((arrival - arrivals.front().first) - (time - arrivals.front().second)));
        state.counters["frames"] = double(arrivals.size());
    }
    state.counters["p50_us"] = Percentile(errors, 0.50);
    state.counters["p99_us"] = Percentile(errors, 0.99);
    state.counters["max_us"] = errors.empty() ? 0 : double(*std::max_element(errors.begin(), errors.end()));
}

// The argument is the frame rate. The benchmark thread mostly sleeps during playback, so real time
// is reported instead of its CPU time.
BENCHMARK(BM_PresentationTimeError)->Arg(25)->Arg(60)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
