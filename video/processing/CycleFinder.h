#pragma once

#include "imageprocessing/vimage/IImageArray.h"
#include "video/processing/ICycleFinder.h"

#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace vcv {

// Finds one turn in the small grey frames of a video (8-bit, one channel,
// one size; anything else makes the image operations fail). Mode 0..3 names
// the axis and sign that make the turn reversed: 0 leftward, 1 upward,
// 2 rightward, 3 downward motion; any other mode is never reversed.
//
// Callbacks run on the searching thread. The final progress and finished
// calls hold the callbacks lock, so a callback must not set callbacks of the
// same finder, and a finder must not be destroyed from its own callbacks
// (the destructor waits for the worker).
class CycleFinder final : public ICycleFinder
{
public:
    explicit CycleFinder(std::shared_ptr<vimage::IImageArray> frames);
    ~CycleFinder();
    CycleFinder(const CycleFinder&) = delete;
    CycleFinder& operator=(const CycleFinder&) = delete;

    void SetProgressCallback(const std::function<void(double)>& callback) override;
    void SetFinishedCallback(std::function<void(bool)> callback) override;
    bool Find(int32_t n, int32_t mode) override;
    void FindAsync(int32_t n, int32_t mode) override;
    CycleInfo GetResult() override;

private:
    void Run();
    void RunCatching();

    const std::shared_ptr<vimage::IImageArray> m_frames;
    int32_t m_frameCount = 0;
    int32_t m_mode = 0;
    CycleInfo m_result;
    std::function<void(double)> m_progress;
    std::function<void(bool)> m_finished;
    std::thread m_worker;
    std::mutex m_callbacksMutex;
    std::mutex m_resultMutex;
};

// A finder over the frames, handed out through its interface.
std::shared_ptr<ICycleFinder> CreateCycleFinder(std::shared_ptr<vimage::IImageArray> frames);

} // namespace vcv
