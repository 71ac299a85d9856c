#include "Module/Cloud/Common/ProgressHooks/ProgressHooks.h"

#include <mutex>
#include <utility>

namespace cloudprogress {
namespace {

std::mutex g_mutex;
ShowHook g_show;
CloseHook g_close;

} // namespace

void InstallProgressHooks(ShowHook show, CloseHook close)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_show = std::move(show);
    g_close = std::move(close);
}

void ShowProgress(const QString& title, const QString& label, bool asDialog, int minimum, int maximum)
{
    ShowHook show;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        show = g_show;
    }
    // Called outside the lock: the hook may reach the GUI and come back here.
    if (show)
        show(title, label, asDialog, minimum, maximum);
}

void CloseProgress()
{
    CloseHook close;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        close = g_close;
    }
    if (close)
        close();
}

} // namespace cloudprogress
