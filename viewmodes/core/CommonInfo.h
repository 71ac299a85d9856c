#pragma once

#include <functional>
#include <vector>

class IMainWindowForm;
class QObject;
class VexaDeveloper;

// The record shared by the view-mode manager, every component and every
// mode. Everything here lives on the GUI thread.
struct CommonInfo
{
    // The main window object (receiver of the screens' resize and
    // enable-buttons requests), not owned.
    QObject* mainWindow = nullptr;
    // The main window's form, not owned.
    IMainWindowForm* ui = nullptr;
    // The developer console, not owned; null until the main window sets it.
    VexaDeveloper* developerConsole = nullptr;
    // Tool-bar changes that modes queue while a transition runs; the manager
    // runs them in order once the target is open, then empties the list.
    std::vector<std::function<void()>> queuedCallbacks;
};
