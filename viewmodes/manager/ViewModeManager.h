#pragma once

#include "viewmodes/core/Components.h"
#include "viewmodes/core/ITransmittedContainer.h"
#include "viewmodes/core/NextViewMode.h"
#include "viewmodes/core/TransitionRules.h"

#include <memory>
#include <optional>

class IVexaMode;
class QEvent;
class VexaDeveloper;

// Moves the user from one mode to another: asks the current mode whether it
// may be left, closes or hides modes by the transition rules, reports
// "Closing" and "Opening" progress on the log hub, opens or reshows the
// target and keeps the history. GUI thread only; reached through the free
// functions of ViewModeSwitching.h.
//
// Requests never nest: one that arrives while another is being carried out
// (from the events a transition processes, or from a hook) waits, and the
// latest waiting one runs when the running one has ended.
class ViewModeManager
{
public:
    ViewModeManager(QObject* mainWindow, IMainWindowForm* ui, SharedToolBar toolBarA, SharedToolBar toolBarB,
                    ModeStartupObject startupObject);
    ~ViewModeManager();
    ViewModeManager(const ViewModeManager&) = delete;
    ViewModeManager& operator=(const ViewModeManager&) = delete;

    // Creates every component, mode and screen through the composite.
    void BuildComponents();

    void DoSwitch(int target, bool withSession, SharedTransmittedContainer data);
    void DoBack(bool withData, SharedTransmittedContainer data);

    void ResizeModes();
    void SetModeButtonsEnabled(bool enabled);
    void ForwardChangeEvent(QEvent* event);
    void NotifyModesSessionOpened();
    void SetDeveloperConsole(VexaDeveloper* console);
    void SetChosenScanTypeProvider(ChosenScanTypeProvider provider);

    IVexaMode* ModeForViewModeId(int viewId) const;
    IVexaMode* ModeForComponentId(int componentId) const;
    bool CanSwitchFreely(int viewIdA, int viewIdB) const;
    int NextViewModeId(int viewId) const;
    const std::shared_ptr<CommonInfo>& GetCommonInfo() const { return m_commonInfo; }
    // True while a request is being carried out.
    bool IsBusy() const { return m_busy; }

private:
    struct Request
    {
        bool back = false;
        int target = 0;
        bool flag = false;
        SharedTransmittedContainer data;
    };

    void Submit(Request request);
    void Execute(Request request);
    void ExecuteSwitch(int target, bool withSession, SharedTransmittedContainer data);
    void ExecuteBack(bool withData, SharedTransmittedContainer data);
    template <class Body>
    void Transition(int current, int target, Body&& body);
    void OpenTarget(int id, bool withSession, SharedTransmittedContainer data);
    void RunQueuedCallbacks();
    void WarmUpToolBars();

    std::shared_ptr<CommonInfo> m_commonInfo;
    std::unique_ptr<viewmode::IComposite> m_composite;
    SharedToolBar m_toolBarA;
    SharedToolBar m_toolBarB;
    ModeStartupObject m_startupObject;
    ViewModeTransitionRules m_rules;
    TransitionGroups m_groups;
    ChosenScanTypeProvider m_chosenScanType;
    bool m_firstTransition = true;
    const float m_closingValue = 0.0f;
    const float m_openingHalfwayValue = 0.5f;
    const float m_openedValue = 1.0f;

    bool m_busy = false;
    std::optional<Request> m_waiting;
};
