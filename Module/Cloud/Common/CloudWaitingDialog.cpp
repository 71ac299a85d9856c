/*
 * Forwards show, hide and cancel-observer requests to functions that the program installs. They
 * sit in one record behind one mutex, and a request copies the function it needs under the lock
 * and calls the copy afterwards. Nothing is queued: an observer registered before the installation
 * isn't passed on later.
 */
#include "Module/Cloud/Common/CloudWaitingDialog.h"

#include <mutex>

namespace {

struct Handlers
{
    std::mutex mutex;
    std::function<void()> show;
    std::function<void()> hide;
    CloudWaitingDialog::CancelRegistration add;
    CloudWaitingDialog::CancelRegistration remove;
};

Handlers& InstalledHandlers()
{
    // Built on first use, so it is ready even for a call made during static initialisation.
    static Handlers handlers;
    return handlers;
}

template <typename Handler, typename... Arguments>
void Call(Handler Handlers::*which, const Arguments&... arguments)
{
    // The copy keeps the function alive for the whole call, even if another thread installs a new
    // one meanwhile.
    Handler handler;
    {
        std::lock_guard<std::mutex> lock(InstalledHandlers().mutex);
        handler = InstalledHandlers().*which;
    }
    // Called outside the lock: a presenter may run an event loop.
    if (handler)
        handler(arguments...);
}

} // namespace

namespace CloudWaitingDialog {

// Empty functions are accepted and turn the requests off again.
void Install(std::function<void()> show, std::function<void()> hide)
{
    std::lock_guard<std::mutex> lock(InstalledHandlers().mutex);
    InstalledHandlers().show = std::move(show);
    InstalledHandlers().hide = std::move(hide);
}

void InstallCancelRegistration(CancelRegistration add, CancelRegistration remove)
{
    std::lock_guard<std::mutex> lock(InstalledHandlers().mutex);
    InstalledHandlers().add = std::move(add);
    InstalledHandlers().remove = std::move(remove);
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

void RegisterCancelObserver(const CancelObserver& observer)
{
    Call(&Handlers::add, observer);
}

void UnregisterCancelObserver(const CancelObserver& observer)
{
    Call(&Handlers::remove, observer);
}

} // namespace CloudWaitingDialog
