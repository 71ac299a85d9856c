#include "Module/Cloud/Common/CloudWaitingDialog.h"

#include <mutex>

namespace {

struct Handlers
{
    std::mutex mutex;
    std::function<void()> show;
    std::function<void()> hide;
};

Handlers& InstalledHandlers()
{
    static Handlers handlers;
    return handlers;
}

void Call(std::function<void()> Handlers::*which)
{
    std::function<void()> handler;
    {
        std::lock_guard<std::mutex> lock(InstalledHandlers().mutex);
        handler = InstalledHandlers().*which;
    }
    // Called outside the lock: a presenter may run an event loop.
    if (handler)
        handler();
}

} // namespace

namespace CloudWaitingDialog {

void Install(std::function<void()> show, std::function<void()> hide)
{
    std::lock_guard<std::mutex> lock(InstalledHandlers().mutex);
    InstalledHandlers().show = std::move(show);
    InstalledHandlers().hide = std::move(hide);
}

bool IsInstalled()
{
    std::lock_guard<std::mutex> lock(InstalledHandlers().mutex);
    return static_cast<bool>(InstalledHandlers().show);
}

void Show()
{
    Call(&Handlers::show);
}

void Hide()
{
    Call(&Handlers::hide);
}

} // namespace CloudWaitingDialog
