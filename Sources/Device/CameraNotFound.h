#pragma once

#include <functional>

// What the depth search does when no depth camera could be found and the
// caller asked for the message. By default "#CantFindCamera" is reported as
// an error the operator sees; the program installs a presenter that hides
// the start-up splash around the message box and shows it again.
namespace devicemessages {

using CameraNotFoundPresenter = std::function<void()>;

// An empty presenter restores the default.
void SetCameraNotFoundPresenter(CameraNotFoundPresenter presenter);
void PresentCameraNotFound();

} // namespace devicemessages
