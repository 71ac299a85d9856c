/*
 * Carries a user's move between view modes from request to finished screen. A switch or a back
 * becomes a Request, Submit runs it or parks it, and both kinds check whether they may proceed
 * before entering Transition. Transition wraps the actual closing and opening, passed in as a
 * callable, between a part that hides the screen areas and a part that shows them again. The
 * current and previous ids come from the shared mode history, not from members, so the point at
 * which the history changes decides which mode the helpers act on.
 */
#include "viewmodes/manager/ViewModeManager.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "viewmodes/core/CommonInfo.h"
#include "viewmodes/core/IVexaMode.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/host/IVexaToolBar.h"

#include <QCoreApplication>
#include <QString>
#include <QWidget>

namespace {

// Pending events are handled on the spot, so a handler may submit another request from in here;
// the busy flag in Submit keeps that request out of the running transition.
void ProcessEventsTwice()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

} // namespace

ViewModeManager::ViewModeManager(QObject* mainWindow, IMainWindowForm* ui, SharedToolBar toolBarA,
                                 SharedToolBar toolBarB, ModeStartupObject startupObject)
    : m_commonInfo(std::make_shared<CommonInfo>()),
      m_composite(std::make_unique<viewmode::WinComposite>()),
      m_toolBarA(std::move(toolBarA)),
      m_toolBarB(std::move(toolBarB)),
      m_startupObject(std::move(startupObject)),
      m_groups(TransitionGroups::Default())
{
    m_commonInfo->mainWindow = mainWindow;
    m_commonInfo->ui = ui;
}

// The composite goes before the common info, so the manager still holds the record handed to
// BuildComponents while the composite is destroyed.
ViewModeManager::~ViewModeManager()
{
    m_chosenScanType = nullptr;
    m_startupObject.reset();
    m_toolBarB.reset();
    m_toolBarA.reset();
    m_composite.reset();
    m_commonInfo.reset();
}

void ViewModeManager::BuildComponents()
{
    m_composite->Build(m_commonInfo, m_toolBarA, m_toolBarB, m_startupObject);
}

IVexaMode* ViewModeManager::ModeForViewModeId(int viewId) const
{
    return m_composite->ModeForViewModeId(viewId);
}

IVexaMode* ViewModeManager::ModeForComponentId(int componentId) const
{
    return m_composite->ModeForComponentId(componentId);
}

// Compares components, not view ids: two view ids that map to the same component are looked up as
// the same entry.
bool ViewModeManager::CanSwitchFreely(int viewIdA, int viewIdB) const
{
    return m_groups.ShareFreeSwitchGroup(MapViewModeToComponent(viewIdA), MapViewModeToComponent(viewIdB));
}

int ViewModeManager::NextViewModeId(int viewId) const
{
    return NextViewModeIdOf(viewId, m_chosenScanType);
}

void ViewModeManager::SetChosenScanTypeProvider(ChosenScanTypeProvider provider)
{
    m_chosenScanType = std::move(provider);
}

void ViewModeManager::SetDeveloperConsole(VexaDeveloper* console)
{
    m_commonInfo->developerConsole = console;
}

void ViewModeManager::DoSwitch(int target, bool withSession, SharedTransmittedContainer data)
{
    Submit({false, target, withSession, std::move(data)});
}

void ViewModeManager::DoBack(bool withData, SharedTransmittedContainer data)
{
    // The 0 is not read for a back request. ExecuteBack takes its target from the history when it
    // runs, so a back that had to wait starts from wherever the running transition ended.
    Submit({true, 0, withData, std::move(data)});
}

void ViewModeManager::Submit(Request request)
{
    if (m_busy) {
        // A request from inside a running one (processed events or a hook)
        // would otherwise run half-way through the running transition.
        if (m_waiting)
            LogHub::Log(QStringLiteral("View modes: a waiting switch request was replaced by a newer one"), false);
        m_waiting = std::move(request);
        return;
    }
    m_busy = true;
    Execute(std::move(request));
    // A loop rather than one check, because the waiting request can itself cause another. If 7 and
    // then 9 are requested while a switch to 5 runs, 9 overwrites 7 and runs next. The slot is
    // emptied before Execute, so a request arriving during it is kept for the next round.
    while (m_waiting) {
        Request next = std::move(*m_waiting);
        m_waiting.reset();
        Execute(std::move(next));
    }
    m_busy = false;
}

void ViewModeManager::Execute(Request request)
{
    if (request.back)
        ExecuteBack(request.flag, std::move(request.data));
    else
        ExecuteSwitch(request.target, request.flag, std::move(request.data));
}

// Both refusals come before Transition, so a refused switch leaves buttons, progress and history
// as they were. A current id without a mode cannot object.
void ViewModeManager::ExecuteSwitch(int target, bool withSession, SharedTransmittedContainer data)
{
    if (!ModeForViewModeId(target)) {
        LogHub::Log(QStringLiteral("View modes: no screen serves view mode %1, switch refused").arg(target), false);
        return;
    }
    const int current = GetCurrentViewModeId();
    if (IVexaMode* currentMode = ModeForViewModeId(current))
        if (!currentMode->CanSwitchTo(target))
            return;

    // Capturing by reference and moving the data out works because Transition calls the body once,
    // before it returns.
    Transition(current, target, [&] {
        for (const SwitchStep& step : m_rules.ComputeSwitchSteps(target, current)) {
            IVexaMode* mode = ModeForViewModeId(step.id);
            if (!mode)
                continue;
            // A hidden mode keeps its state for a later Reshow in OpenTarget; closing is skipped
            // for a mode that is neither opened nor hidden.
            if (!step.close)
                mode->Hide(step.id);
            else if (mode->IsOpened() || mode->IsHidden())
                mode->Close(step.id);
        }
        LogHub::Progress(m_openingHalfwayValue, "Opening");
        OpenTarget(target, withSession, std::move(data));
    });
}

void ViewModeManager::ExecuteBack(bool withData, SharedTransmittedContainer data)
{
    // Both ids are read before the history is popped and stay fixed for the whole transition.
    const int previous = GetPreviousViewModeId();
    const int current = GetCurrentViewModeId();
    if (GetHistorySize() >= 2 && !ModeForViewModeId(previous)) {
        LogHub::Log(QStringLiteral("View modes: no screen serves view mode %1, back refused").arg(previous), false);
        return;
    }
    if (IVexaMode* currentMode = ModeForViewModeId(current))
        if (!currentMode->CanSwitchTo(previous))
            return;
    // With fewer than two entries there is nothing to go back to, though the current mode has
    // already been asked by then.
    if (GetHistorySize() < 2)
        return;

    Transition(current, previous, [&] {
        IVexaMode* currentMode = ModeForViewModeId(current);
        if (currentMode && (currentMode->IsOpened() || currentMode->IsHidden()))
            currentMode->Close(current);
        PopViewModeId();
        LogHub::Progress(m_openingHalfwayValue, "Opening");
        OpenTarget(previous, withData, std::move(data));
    });
}

void ViewModeManager::OpenTarget(int id, bool withSession, SharedTransmittedContainer data)
{
    IVexaMode* mode = ModeForViewModeId(id);
    if (!mode)
        return;
    // A hidden mode is reshown without a new history entry, and the session flag and the data are
    // dropped. A caller that must deliver data needs the target not to be hidden.
    if (mode->IsHidden()) {
        mode->Reshow(id);
        return;
    }
    // Pushed before opening, so code run by Open already finds this id in the history.
    PushViewModeId(id);
    if (withSession)
        mode->OpenWithSession(id, std::move(data));
    else
        mode->Open(id, std::move(data));
}

template <class Body>
void ViewModeManager::Transition(int current, int target, Body&& body)
{
    // The helper looks up the current mode on each call. Going from 4 to 7, this call disables
    // modes 0 and 4, while the one at the end enables 0 and 7, once 7 has become current.
    SetModeButtonsEnabled(false);
    LogHub::Progress(m_closingValue, "Closing");
    if (IVexaMode* mode = ModeForViewModeId(current))
        mode->BeforeClose();
    ProcessEventsTwice();
    if (IVexaMode* mode = ModeForViewModeId(current))
        mode->SetAreaVisible(false);
    if (IVexaMode* mode = ModeForViewModeId(target))
        mode->SetAreaVisible(false);
    if (m_toolBarA) {
        m_toolBarA->SetOpaque(false);
        m_toolBarA->HideScrollBar();
    }

    // Runs while both modes' areas are hidden and the first bar is transparent, so the half-closed
    // state in between stays out of sight.
    body();

    RunQueuedCallbacks();
    if (m_toolBarA) {
        m_toolBarA->SetOpaque(true);
        m_toolBarA->ShowScrollBar();
    }
    IVexaMode* targetMode = ModeForViewModeId(target);
    // The area is shown before ResizeModes but made opaque only after it, so the resize works on a
    // shown area before the user sees the result.
    if (targetMode) {
        targetMode->BeforeOpen();
        targetMode->SetOpaque(false);
        targetMode->SetAreaVisible(true);
    }
    ResizeModes();
    if (targetMode)
        targetMode->SetOpaque(true);
    LogHub::Progress(m_openedValue, "Opening");
    if (targetMode)
        targetMode->AfterOpen();
    SetModeButtonsEnabled(true);
}

void ViewModeManager::WarmUpToolBars()
{
    // Both bars are laid out once with every entry shown so that their
    // widths fit the widest entry, then their entries are hidden again;
    // the right bar's area stays hidden until a mode shows it.
    for (const SharedToolBar& bar : {m_toolBarA, m_toolBarB}) {
        if (!bar)
            continue;
        bar->SetVisibleTree(true);
        bar->SetAreaVisible(true);
    }
    // Lets the pending layout work happen while all unlocked entries are shown; FitWidth measures
    // after it.
    QCoreApplication::processEvents();
    for (const SharedToolBar& bar : {m_toolBarB, m_toolBarA})
        if (bar)
            bar->FitWidth(-1);
    for (const SharedToolBar& bar : {m_toolBarA, m_toolBarB})
        if (bar)
            bar->SetVisibleTree(false);
    if (m_toolBarB)
        m_toolBarB->SetAreaVisible(false);
}

void ViewModeManager::RunQueuedCallbacks()
{
    // Falls after the first target was opened but before its BeforeOpen, so what that hook shows
    // is not hidden again by the warm-up.
    if (m_firstTransition) {
        m_firstTransition = false;
        WarmUpToolBars();
    }
    // The list is taken out before it runs, so a callback may queue another
    // one (which runs in this pass) without invalidating the walk.
    auto& queued = m_commonInfo->queuedCallbacks;
    // Ends only when a pass queues nothing new, so a callback must not queue itself again
    // unconditionally.
    while (!queued.empty()) {
        std::vector<std::function<void()>> batch;
        batch.swap(queued);
        for (auto& callback : batch)
            if (callback)
                callback();
    }
    if (m_toolBarA && m_toolBarA->GetWidget()) {
        // repaint draws immediately instead of waiting for the event loop.
        m_toolBarA->GetWidget()->repaint();
        m_toolBarA->GetWidget()->repaint();
    }
    if (m_toolBarB && m_toolBarB->GetWidget())
        m_toolBarB->GetWidget()->repaint();
    ProcessEventsTwice();
}

void ViewModeManager::ResizeModes()
{
    if (IVexaMode* mainMode = ModeForViewModeId(0))
        mainMode->Resize();
    const int current = GetCurrentViewModeId();
    // Mode 0 was handled above; the check keeps it from being resized twice when it is also the
    // current one.
    if (current != 0)
        if (IVexaMode* mode = ModeForViewModeId(current))
            mode->Resize();
}

void ViewModeManager::SetModeButtonsEnabled(bool enabled)
{
    if (IVexaMode* mainMode = ModeForViewModeId(0))
        mainMode->EnableButtons(enabled);
    const int current = GetCurrentViewModeId();
    if (current != 0)
        if (IVexaMode* mode = ModeForViewModeId(current))
            mode->EnableButtons(enabled);
}

void ViewModeManager::ForwardChangeEvent(QEvent* event)
{
    if (IVexaMode* mode = ModeForViewModeId(GetCurrentViewModeId()))
        mode->ChangeEvent(event);
}

void ViewModeManager::NotifyModesSessionOpened()
{
    // Walks the whole history, so modes left hidden behind the current one hear of the session
    // too. A mode that serves several ids in the history is told once for each.
    for (int id : ModeHistory::Global().Entries())
        if (IVexaMode* mode = ModeForViewModeId(id))
            mode->OnSessionOpened();
}
