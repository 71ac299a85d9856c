#pragma once

#include "Sources/Device/Canon/Sdk/EdsTypes.h"
#include "Sources/Device/IDeviceManager.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace canon {
class CameraController;
namespace sdk {
class IEds;
}
} // namespace canon

// The camera SDK's session for the whole program: made, it starts the SDK,
// lists the cameras connected at that moment and keeps one controller per
// usable camera; destroyed, it drops them and ends the SDK. It never fails:
// errors are logged and it keeps what it has. Devices it makes point to its
// controllers and must not outlive it.
class CanonManager : public devicecreator::IDeviceManager
{
public:
    // The process's SDK (the software camera of the "CanonSdkProfile"
    // profile on this platform).
    CanonManager();
    // Another SDK layer; it must outlive the manager.
    explicit CanonManager(canon::sdk::IEds& eds);
    ~CanonManager() override;
    CanonManager(const CanonManager&) = delete;
    CanonManager& operator=(const CanonManager&) = delete;

    std::uint64_t GetDeviceCount() const { return m_controllers.size(); }
    // A new camera device for the controller at index; empty past the end.
    // A second device for an index takes over the controller's callbacks.
    std::shared_ptr<IRecDevice> CreateDevice(std::uint64_t index);

    int Count() override { return static_cast<int>(GetDeviceCount()); }
    std::shared_ptr<IRecDevice> GetDevice(int index) override;

private:
    void Enumerate();

    canon::sdk::IEds& m_eds;
    bool m_sdkStarted = false;
    canon::sdk::EdsRef m_cameraList = nullptr;
    std::vector<std::unique_ptr<canon::CameraController>> m_controllers;
};
