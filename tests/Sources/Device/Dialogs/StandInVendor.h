/*
 * Supplies a device manager backed by a plain list of cameras. A test fills the list and passes on
 * Maker's result; calling that creates a manager, which builds fake devices on request.
 */
#pragma once

#include "Sources/Device/DeviceFactories.h"
#include "tests/Sources/Device/FakeDevice.h"

#include <memory>
#include <string>
#include <vector>

namespace velmoratest {

// A vendor layer whose manager serves fake devices of the listed cameras.
struct StandInVendor
{
    struct Camera
    {
        std::string identifier;
        std::int32_t kind;
        std::string model;
    };
    std::vector<Camera> cameras;

    devicecreator::ManagerMaker Maker()
    {
        // Captures this object by pointer, so it must outlive the returned function. The list is
        // read when the function is called, and each manager keeps its own copy.
        return [this] { return std::unique_ptr<devicecreator::IDeviceManager>(new Manager(cameras)); };
    }

    class Manager : public devicecreator::IDeviceManager
    {
    public:
        explicit Manager(std::vector<Camera> cameras)
            : m_cameras(std::move(cameras))
        {
        }
        int Count() override { return static_cast<int>(m_cameras.size()); }
        std::shared_ptr<IRecDevice> GetDevice(int index) override
        {
            // An index outside the list gives a null pointer.
            if (index < 0 || index >= Count())
                return {};
            const Camera& camera = m_cameras[static_cast<std::size_t>(index)];
            // Asking twice for the same index gives two separate devices.
            return std::make_shared<FakeDevice>(camera.identifier, camera.kind, camera.model);
        }

    private:
        std::vector<Camera> m_cameras;
    };
};

} // namespace velmoratest
