#pragma once

#include <functional>
#include <thread>

namespace vimage {

// The one worker thread of an exporter. Every start, and destruction, first
// joins the previous run, so at most one job of an exporter runs at a time
// and no job outlives its exporter. Driven by one owner thread; a job's
// completion callback must not destroy the exporter (a thread cannot join
// itself).
class ExportWorker
{
public:
    ExportWorker() = default;
    ~ExportWorker() { Join(); }
    ExportWorker(const ExportWorker&) = delete;
    ExportWorker& operator=(const ExportWorker&) = delete;

    void Join()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

    // Joins, then runs the job on a new thread and hands its result to
    // onFinished (when set) on that thread.
    void Start(std::function<bool()> job, std::function<void(bool)> onFinished)
    {
        Join();
        m_thread = std::thread([job = std::move(job), onFinished = std::move(onFinished)]() {
            const bool result = job();
            if (onFinished)
                onFinished(result);
        });
    }

private:
    std::thread m_thread;
};

} // namespace vimage
