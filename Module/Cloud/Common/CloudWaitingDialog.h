#pragma once

#include "Module/Cloud/Common/IWaitingConnectionInteractorObserver.h"

#include <functional>
#include <memory>

// The global waiting-for-connection dialog as the cloud layer sees it. The
// dialog belongs to the widget library, above this layer, so the program
// installs its presenter's show and hide requests and its cancel-observer
// registration at start-up; until then (and in programs without a GUI) the
// requests do nothing and no cancel reaches a service. The installed
// functions must be safe to call from any thread.
namespace CloudWaitingDialog {

using CancelObserver = std::weak_ptr<IWaitingConnectionInteractorObserver>;
using CancelRegistration = std::function<void(const CancelObserver&)>;

void Install(std::function<void()> show, std::function<void()> hide);
void InstallCancelRegistration(CancelRegistration add, CancelRegistration remove);
// Whether a show request reaches a dialog someone can cancel.
bool IsInstalled();
void Show();
void Hide();
// Adds or removes a cancel observer of the dialog (held weakly there).
void RegisterCancelObserver(const CancelObserver& observer);
void UnregisterCancelObserver(const CancelObserver& observer);

} // namespace CloudWaitingDialog
