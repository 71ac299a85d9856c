#pragma once

#include "Sources/Utils/ToneCurves/Histograms.h"

#include <opencv2/core/mat.hpp>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace vfilter {

// Counts histograms on a thread of its own. The mailbox holds one image:
// a newer post replaces one still waiting, so bursts collapse to the newest.
class HistogramWorker
{
public:
    using Callback = std::function<void(const Histograms&)>;

    // Starts the thread; the callback (may be empty) runs on it.
    explicit HistogramWorker(Callback callback);
    // Stops after the image being counted and joins.
    ~HistogramWorker();
    HistogramWorker(const HistogramWorker&) = delete;
    HistogramWorker& operator=(const HistogramWorker&) = delete;

    // Returns at once; the worker keeps a reference to the pixels.
    void Post(cv::Mat image);

private:
    void Run();

    std::atomic<bool> m_stop{false};
    Callback m_callback;
    std::mutex m_mailboxLock;
    std::condition_variable m_posted;
    cv::Mat m_pending;
    std::thread m_thread; // last: starts once the rest is made
};

} // namespace vfilter
