/*
 * Owns the one view-mode manager of the process and passes calls on to it. Creating and destroying
 * swap the owning pointer, and the forwarding functions look the manager up anew on every call, so
 * they find nothing before creation or after destruction. A navigation request first tries to post
 * itself to the GUI thread. If that happens the caller returns at once, and the same function
 * later runs again there, this time going through to DoSwitch or DoBack.
 */
#include "viewmodes/manager/ViewModeSwitching.h"

#include "viewmodes/manager/ViewModeManager.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <memory>

namespace {

// Returns a reference to the owning pointer itself, so that creating and destroying can swap it in
// place.
std::unique_ptr<ViewModeManager>& Installed()
{
    static std::unique_ptr<ViewModeManager> manager;
    return manager;
}

// Navigation touches widgets, so a request made on another thread is
// carried out on the GUI thread instead, once that thread gets to it.
template <class Call>
bool PostedToGuiThread(Call&& call)
{
    // False tells the caller to do the work itself: either it is already on the GUI thread, or
    // there is no application object to post to. True means the call is only queued, so nothing
    // has been switched yet when the caller returns.
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        return false;
    QMetaObject::invokeMethod(app, std::forward<Call>(call), Qt::QueuedConnection);
    return true;
}

} // namespace

void CreateViewModeManager(QObject* mainWindow, IMainWindowForm* ui, SharedToolBar toolBarA,
                           SharedToolBar toolBarB, ModeStartupObject startupObject)
{
    // The constructor runs while the previous manager, if there is one, is still the installed
    // one.
    auto manager = std::make_unique<ViewModeManager>(mainWindow, ui, std::move(toolBarA), std::move(toolBarB),
                                                     std::move(startupObject));
    // The new manager is installed before the old one goes, so the old
    // modes' destructors already see the new one.
    Installed().swap(manager);
    // Its widgets must go while the application object still exists, also
    // on the exit paths that never reach DestroyViewModeManager: the
    // application's destructor runs its post routines first.
    if (QCoreApplication::instance()) {
        // Removing before adding keeps the routine registered once, however often a manager is
        // created.
        qRemovePostRoutine(&DestroyViewModeManager);
        qAddPostRoutine(&DestroyViewModeManager);
    }
}

void DestroyViewModeManager()
{
    std::unique_ptr<ViewModeManager> manager;
    // The local pointer destroys the manager on return, when the global one is already null, so
    // calls into this file from the modes' destructors do nothing. A second call swaps null for
    // null, which lets the post routine follow an explicit destroy.
    Installed().swap(manager);
}

ViewModeManager* GetViewModeManager()
{
    // The pointer is borrowed and dangles after the next create or destroy, so look it up again
    // rather than store it.
    return Installed().get();
}

void BuildViewModeComponents()
{
    if (ViewModeManager* manager = GetViewModeManager())
        manager->BuildComponents();
}

void SwitchViewMode(int viewId)
{
    if (PostedToGuiThread([viewId] { SwitchViewMode(viewId); }))
        return;
    if (ViewModeManager* manager = GetViewModeManager())
        manager->DoSwitch(viewId, false, nullptr);
}

void SwitchViewModeWithData(int viewId, SharedTransmittedContainer data)
{
    // The lambda copies data instead of moving it, because on the GUI thread the post is declined
    // and the original is still needed below.
    if (PostedToGuiThread([viewId, data] { SwitchViewModeWithData(viewId, data); }))
        return;
    if (ViewModeManager* manager = GetViewModeManager())
        manager->DoSwitch(viewId, false, std::move(data));
}

void OpenViewModeWithSession(int viewId, SharedTransmittedContainer data)
{
    if (PostedToGuiThread([viewId, data] { OpenViewModeWithSession(viewId, data); }))
        return;
    if (ViewModeManager* manager = GetViewModeManager())
        manager->DoSwitch(viewId, true, std::move(data));
}

void OpenPreviousViewMode()
{
    if (PostedToGuiThread([] { OpenPreviousViewMode(); }))
        return;
    if (ViewModeManager* manager = GetViewModeManager())
        manager->DoBack(false, nullptr);
}

void OpenPreviousViewModeWithData(SharedTransmittedContainer data)
{
    if (PostedToGuiThread([data] { OpenPreviousViewModeWithData(data); }))
        return;
    if (ViewModeManager* manager = GetViewModeManager())
        manager->DoBack(true, std::move(data));
}

int GetNextViewModeId(int viewId)
{
    // Queries run on the caller's thread, since a queued call could not hand back a result.
    ViewModeManager* manager = GetViewModeManager();
    return manager ? manager->NextViewModeId(viewId) : 0;
}

void SetChosenScanTypeProvider(ChosenScanTypeProvider provider)
{
    // Without a manager the provider is dropped, not kept for a manager created later, so this has
    // to follow CreateViewModeManager.
    if (ViewModeManager* manager = GetViewModeManager())
        manager->SetChosenScanTypeProvider(std::move(provider));
}

IVexaMode* GetModeByComponentId(int componentId)
{
    ViewModeManager* manager = GetViewModeManager();
    return manager ? manager->ModeForComponentId(componentId) : nullptr;
}

bool CanSwitchFreely(int viewIdA, int viewIdB)
{
    ViewModeManager* manager = GetViewModeManager();
    return manager && manager->CanSwitchFreely(viewIdA, viewIdB);
}

void SetModeButtonsEnabled(bool enabled)
{
    if (ViewModeManager* manager = GetViewModeManager())
        manager->SetModeButtonsEnabled(enabled);
}

void ForwardChangeEventToMode(QEvent* event)
{
    if (ViewModeManager* manager = GetViewModeManager())
        manager->ForwardChangeEvent(event);
}

void NotifyModesSessionOpened()
{
    if (ViewModeManager* manager = GetViewModeManager())
        manager->NotifyModesSessionOpened();
}

void SetDeveloperConsoleForModes(VexaDeveloper* console)
{
    if (ViewModeManager* manager = GetViewModeManager())
        manager->SetDeveloperConsole(console);
}

void ResizeViewModes()
{
    if (ViewModeManager* manager = GetViewModeManager())
        manager->ResizeModes();
}
