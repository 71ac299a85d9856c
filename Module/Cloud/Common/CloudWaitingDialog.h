#pragma once

#include <functional>

// The global waiting-for-connection dialog as the cloud layer sees it. The
// dialog belongs to the widget library, above this layer, so the program
// installs its presenter's show and hide requests at start-up; until then
// (and in programs without a GUI) the requests do nothing. The installed
// functions must be safe to call from any thread.
//
// The dialog's cancel button ends a waiting retry loop by calling
// NetworkRetryManager::Instance().Stop().
namespace CloudWaitingDialog {

void Install(std::function<void()> show, std::function<void()> hide);
// Whether a show request reaches a dialog someone can cancel.
bool IsInstalled();
void Show();
void Hide();

} // namespace CloudWaitingDialog
