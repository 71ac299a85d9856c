#pragma once

#include "Sources/Device/IDeviceManager.h"

#include <memory>
#include <vector>

class IntelCameraSession;

namespace devicecreator {

// The Intel camera manager: holds the one camera session when the SDK and a
// supported camera are there, none otherwise.
class IntelManager : public IDeviceManager
{
public:
    IntelManager();
    ~IntelManager() override;

    int Count() override;
    // The Intel camera device is built on the session by the device layer;
    // until it is joined here no device object is made.
    std::shared_ptr<IRecDevice> GetDevice(int index) override;

    IntelCameraSession* Session(int index) const;

private:
    std::vector<std::unique_ptr<IntelCameraSession>> m_sessions;
};

} // namespace devicecreator
