#pragma once

#include "Sources/Device/IDeviceManager.h"

namespace devicecreator {

// The Intel factory's manager until the Intel camera layer is joined
// (devicecreator::JoinIntelCameras): it reports no cameras.
class NoIntelCamerasManager : public IDeviceManager
{
public:
    int Count() override { return 0; }
    std::shared_ptr<IRecDevice> GetDevice(int) override { return {}; }
};

} // namespace devicecreator
