#pragma once

#include <memory>

class IDevice;
class IVexaToolBar;

// Base of the per-mode device initializers (3D View, 3D Model, 3Z Orov):
// each opens and prepares its mode's devices and keeps the device it opened.
// GUI thread only.
class InitializingApp
{
public:
    virtual ~InitializingApp() = default;

    // The device the initializer opened; empty before Init.
    virtual std::shared_ptr<IDevice> GetDevice() const = 0;
    // Opens and prepares the mode's devices.
    virtual bool Init() = 0;
    // Closes them.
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
