#pragma once

#include <functional>
#include <memory>

// Wraps a call so that, whichever thread runs the wrapper, the call itself
// runs later on the GUI thread (as a queued event of the application), and
// only while the guard is still alive there. Used for completion callbacks
// that other threads run (the after-save callback of a session) but whose
// work belongs to the GUI thread and to an object that may be gone by then.
// The owner releases its guard on the GUI thread, so the check and the
// owner's destruction never race.
std::function<void()> MakeGuiThreadCallback(std::weak_ptr<void> guard, std::function<void()> call);
