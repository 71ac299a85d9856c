#pragma once

#include "Sources/Device/IDeviceManager.h"

// The Canon SDK's device manager. No Canon SDK layer exists on this
// platform yet, so bringing it up fails (logged) and it reports no cameras.
class CanonManager : public devicecreator::IDeviceManager
{
public:
    CanonManager();
    int Count() override;
    std::shared_ptr<IRecDevice> GetDevice(int index) override;

private:
    bool m_sdkReady = false;
};
