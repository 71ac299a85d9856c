#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace canon {
namespace sdk {

// Records the simulated camera's movie, encoded as H.264 into an MP4 file.
// Like a real sensor, it exposes frame k at k / 30 s whatever the machine
// does: a light thread keeps a time line of the scene (the table's angle,
// stamped with when it held and how fast it changed from then), and frame k
// shows the scene of its own moment. A busy machine then delays the file,
// never what it shows.
class SimMovie
{
public:
    struct SceneSample
    {
        double value = 0.0;
        std::chrono::steady_clock::time_point at;
        double ratePerSecond = 0.0; // until the next sample

    };
    using SceneSampler = std::function<SceneSample()>;
    // Renders frame `index` of scene state `scene` as BGR pixels,
    // width x height x 3 bytes.
    using FrameSource = std::function<std::vector<uint8_t>(uint32_t index, double scene)>;

    SimMovie();
    ~SimMovie();
    SimMovie(const SimMovie&) = delete;
    SimMovie& operator=(const SimMovie&) = delete;

    // False when the file or the encoder cannot be set up.
    bool Start(const std::string& path, int width, int height, SceneSampler sampler, FrameSource source);
    // Ends the recording and closes the file; false when writing failed.
    bool Stop();
    bool IsRecording() const { return m_thread.joinable(); }

    struct Encoder;

private:
    void Expose();
    void Run();
    // The scene at frame `index`'s moment once the time line has reached it
    // (or the last one after a stop); false past the stopped movie's end.
    bool WaitForScene(uint32_t index, double& scene);

    std::unique_ptr<Encoder> m_encoder;
    SceneSampler m_sampler;
    FrameSource m_source;
    std::thread m_shutter;
    std::thread m_thread;
    std::atomic<bool> m_running{false};
    std::atomic<uint32_t> m_frameLimit{0}; // frames the span held, set at stop
    std::chrono::steady_clock::time_point m_start;
    std::mutex m_samplesMutex;
    std::condition_variable m_samplesChanged;
    std::deque<SceneSample> m_timeline;
    bool m_exposuresDone = false;
    bool m_ok = false;
};

} // namespace sdk
} // namespace canon
