#pragma once

#include <functional>

// Runs the task on the application's GUI thread and returns when it has
// run: at once when called there, otherwise through a blocking queued call,
// so the GUI thread's event loop must be running (a nested modal loop will
// do). The way for a worker to build and show a message box:
//     int answer = MessageBoxCancel;
//     RunOnGuiThread([&] { VexaMessageBoxYesNoCancel box(key); answer = ExecMessageBoxButton(&box); });
// Returns false, without running the task, when no application exists.
bool RunOnGuiThread(const std::function<void()>& task);
// True on the application's GUI thread; false without an application.
bool IsGuiThread();
