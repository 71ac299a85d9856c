#include "widgets/progress/StatusBarProgress.h"

#include <mutex>

namespace {

std::mutex g_mutex;

std::shared_ptr<IStatusBarProgress>& Installed()
{
    static std::shared_ptr<IStatusBarProgress> installed;
    return installed;
}

} // namespace

void SetStatusBarProgress(std::shared_ptr<IStatusBarProgress> statusBar)
{
    std::shared_ptr<IStatusBarProgress> previous;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        previous = std::exchange(Installed(), std::move(statusBar));
    }
    // The previous one is released outside the lock.
}

std::shared_ptr<IStatusBarProgress> GetStatusBarProgress()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return Installed();
}
