/*
 * Passes images from posting threads to one worker thread through a single locked slot. The worker
 * empties the slot, counts outside the lock and hands the result to the callback.
 */
#include "Module/Filtering/Processors/HistogramWorker.h"

#include "imageprocessing/vimage/CvImage.h"

#include <chrono>

namespace vfilter {

namespace {

// An idle worker looks at its mailbox this often even without a post.
constexpr std::chrono::milliseconds kIdleWake(16);

bool HoldsPixels(const cv::Mat& image)
{
    return image.data && image.dims > 0 && image.total() > 0;
}

} // namespace

HistogramWorker::HistogramWorker(Callback callback)
    : m_callback(std::move(callback))
    , m_thread([this] { Run(); })
{
}

HistogramWorker::~HistogramWorker()
{
    {
        std::lock_guard<std::mutex> lock(m_mailboxLock);
        // Setting the flag under the lock keeps it from slipping in between the worker's test and
        // its wait, where the wake-up would be lost.
        m_stop = true;
    }
    m_posted.notify_all();
    m_thread.join();
}

void HistogramWorker::Post(cv::Mat image)
{
    {
        std::lock_guard<std::mutex> lock(m_mailboxLock);
        // An empty image also replaces a waiting one, which is then never counted.
        m_pending = std::move(image);
    }
    m_posted.notify_one();
}

void HistogramWorker::Run()
{
    while (!m_stop) {
        cv::Mat image;
        {
            std::unique_lock<std::mutex> lock(m_mailboxLock);
            image = std::move(m_pending);
            // Emptying the slot under the lock keeps an image from being counted twice.
            m_pending = cv::Mat();
            if (!HoldsPixels(image)) {
                m_posted.wait_for(lock, kIdleWake, [this] { return m_stop || HoldsPixels(m_pending); });
                // Back to the top, to test the stop flag and take whatever was posted during the
                // wait.
                continue;
            }
        }
        const Histograms result = Histograms::Compute(vimage::opencv::MakeImage(image));
        if (m_callback)
            m_callback(result);
    }
}

} // namespace vfilter
