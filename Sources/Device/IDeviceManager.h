#pragma once

#include <memory>

class IRecDevice;

namespace devicecreator {

// A vendor's device manager: it brings up the vendor layer when made and
// makes device objects by index.
class IDeviceManager
{
public:
    virtual ~IDeviceManager() = default;
    // The number of devices the vendor layer reports.
    virtual int Count() = 0;
    // A new device for the index; empty when it cannot be made.
    virtual std::shared_ptr<IRecDevice> GetDevice(int index) = 0;
};

// Owns one vendor manager and forwards to it.
class IDeviceFactory
{
public:
    virtual ~IDeviceFactory() = default;
    IDeviceFactory(const IDeviceFactory&) = delete;
    IDeviceFactory& operator=(const IDeviceFactory&) = delete;

    int Count() { return m_manager ? m_manager->Count() : 0; }
    std::shared_ptr<IRecDevice> GetDevice(int index)
    {
        return m_manager ? m_manager->GetDevice(index) : std::shared_ptr<IRecDevice>();
    }

protected:
    IDeviceFactory() = default;
    // Replaces (and destroys) a manager held before.
    void SetManager(std::unique_ptr<IDeviceManager> manager) { m_manager = std::move(manager); }

private:
    std::unique_ptr<IDeviceManager> m_manager;
};

} // namespace devicecreator
