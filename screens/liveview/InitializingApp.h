#pragma once

#include <memory>

class IVexaToolBar;

namespace liveview {
class ILiveView;
}

// Base of the per-mode start-up helpers (3D View, 3D Model, 3Z Orov): each
// prepares its mode's devices and folders when the mode's screen opens, owns
// that screen's live view and tears the devices down when it closes.
// GUI thread only.
class InitializingApp
{
public:
    virtual ~InitializingApp() = default;

    // A new reference to the helper's live view; empty before Init.
    virtual std::shared_ptr<liveview::ILiveView> GetLiveView() const = 0;
    // Prepares the mode's devices and folders and makes a new live view.
    virtual bool Init() = 0;
    // Closes and drops the devices.
    virtual void Release() = 0;

    // Init with the splash shown.
    bool InitWithSplash();
    // Release with the splash shown.
    void Close();
    // The depth-fusion OpenCL set-up (once per process); a failure is
    // reported to the user and answers false.
    static bool InitForIntelDevices();
    // Shows or hides a mode's tool-bar node that must stay as the mode set
    // it: unlocks it, sets its visibility when the view mode is the current
    // one, and locks it again when hidden so that tree-wide shows leave it
    // hidden. Nothing for an empty node.
    static void SetToolBarVisible(int viewModeId, const std::shared_ptr<IVexaToolBar>& node, bool visible);
};
