#pragma once

#include "viewmodes/core/CreationInfo.h"
#include "viewmodes/core/ITransmittedContainer.h"
#include "viewmodes/core/NextViewMode.h"

class IVexaMode;
class QEvent;
class VexaDeveloper;
class ViewModeManager;

// The free functions over the one process-wide view-mode manager. Without a
// manager each does nothing and returns 0, false or null.
//
// The navigation requests (switch, open with session, back) belong to the
// GUI thread; one made on another thread is handed to the GUI thread and
// carried out there.

// Installs a new manager, then destroys the one installed before.
void CreateViewModeManager(QObject* mainWindow, IMainWindowForm* ui, SharedToolBar toolBarA,
                           SharedToolBar toolBarB, ModeStartupObject startupObject);
// Clears the global pointer, then destroys the manager.
void DestroyViewModeManager();
// The installed manager; null when there is none.
ViewModeManager* GetViewModeManager();
// Creates every component, mode and screen.
void BuildViewModeComponents();

// Switch without data, not through the session route.
void SwitchViewMode(int viewId);
// Switch handing the container to the target's Open.
void SwitchViewModeWithData(int viewId, SharedTransmittedContainer data);
// Switch through the session route: the target's OpenWithSession.
void OpenViewModeWithSession(int viewId, SharedTransmittedContainer data);
// Back one history step.
void OpenPreviousViewMode();
// Back one step; a previous mode that is not hidden gets the container
// through OpenWithSession.
void OpenPreviousViewModeWithData(SharedTransmittedContainer data);

// Where the next-step action of a wizard screen leads from viewId; 0 none.
int GetNextViewModeId(int viewId);
// The scan chooser's mode installs where its chosen scan type is read.
void SetChosenScanTypeProvider(ChosenScanTypeProvider provider);
// The mode of a component id, not owned; null when none.
IVexaMode* GetModeByComponentId(int componentId);
// True when the components of both ids lie in one free-switch group, so a
// screen skips its leave question.
bool CanSwitchFreely(int viewIdA, int viewIdB);
// EnableButtons on the main mode, then on the current mode when it is not 0.
void SetModeButtonsEnabled(bool enabled);
// Passes a change event of the main window to the current mode.
void ForwardChangeEventToMode(QEvent* event);
// OnSessionOpened on the mode of every history entry, oldest first.
void NotifyModesSessionOpened();
void SetDeveloperConsoleForModes(VexaDeveloper* console);
// Resize on the main mode, then on the current mode when it is not 0.
void ResizeViewModes();
