#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace canon {
namespace sdk {

// Records the simulated camera's movie: on its own thread, frames at 30 per
// second by its own clock, encoded as H.264 into an MP4 file.
class SimMovie
{
public:
    // Renders frame `index` as BGR pixels, width x height x 3 bytes.
    using FrameSource = std::function<std::vector<uint8_t>(uint32_t index)>;

    SimMovie();
    ~SimMovie();
    SimMovie(const SimMovie&) = delete;
    SimMovie& operator=(const SimMovie&) = delete;

    // False when the file or the encoder cannot be set up.
    bool Start(const std::string& path, int width, int height, FrameSource source);
    // Ends the recording and closes the file; false when writing failed.
    bool Stop();
    bool IsRecording() const { return m_thread.joinable(); }

    struct Encoder;

private:
    void Run();

    std::unique_ptr<Encoder> m_encoder;
    FrameSource m_source;
    std::thread m_thread;
    std::atomic<bool> m_running{false};
    std::atomic<uint32_t> m_frameLimit{0}; // frames the span held, set at stop
    std::chrono::steady_clock::time_point m_start;
    bool m_ok = false;
};

} // namespace sdk
} // namespace canon
