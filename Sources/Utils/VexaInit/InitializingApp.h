#pragma once

#include <memory>

class IDevice;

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
};
