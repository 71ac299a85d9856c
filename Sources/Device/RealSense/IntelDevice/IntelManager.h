#pragma once

#include "Sources/Device/IDeviceManager.h"

#include <memory>
#include <vector>

class IntelCameraSession;

namespace devicecreator {

// The Intel camera manager: holds the one camera session when the SDK and a
// supported camera are there, none otherwise. Every GetDevice builds a new
// device on that session.
class IntelManager : public IDeviceManager
{
public:
    IntelManager();
    ~IntelManager() override;

    int Count() override;
    // A new RecIntelDevice on the session at index; empty out of range.
    std::shared_ptr<IRecDevice> GetDevice(int index) override;

    IntelCameraSession* Session(int index) const;

private:
    std::vector<std::unique_ptr<IntelCameraSession>> m_sessions;
};

// Has every Intel factory made from now on hold a real IntelManager (the
// device layer alone knows no Intel cameras). Run once at start-up.
void JoinIntelCameras();

} // namespace devicecreator
