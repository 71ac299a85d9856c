#pragma once

#include <QString>

#include <functional>

// The global progress display of the widget library, reached from code that
// sits below it. Start-up installs a show and a close hook that drive the
// progress dialog holder; until then, and in tests that install nothing,
// showing and closing do nothing.
namespace cloudprogress {

// asDialog true: the modal progress dialog with title and label. False: the
// progress plate with the range minimum..maximum, value 0 and the label.
using ShowHook = std::function<void(const QString& title, const QString& label, bool asDialog, int minimum, int maximum)>;
using CloseHook = std::function<void()>;

// Any thread. Empty hooks remove the installed ones.
void InstallProgressHooks(ShowHook show, CloseHook close);

void ShowProgress(const QString& title, const QString& label, bool asDialog, int minimum, int maximum);
// Hides the plate and closes the dialog when one is shown.
void CloseProgress();

} // namespace cloudprogress
