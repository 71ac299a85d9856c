#pragma once

#include "Sources/Device/IDeviceManager.h"

// The Canon SDK's device manager. It brings up the process's camera SDK
// (logged); the camera device itself does not exist yet, so it reports no
// cameras.
class CanonManager : public devicecreator::IDeviceManager
{
public:
    CanonManager();
    ~CanonManager() override;
    int Count() override;
    std::shared_ptr<IRecDevice> GetDevice(int index) override;

private:
    bool m_sdkReady = false;
};
