#pragma once

#include "Module/Filtering/Device/GpuDevices.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velmoratest {

// A table of made-up devices standing in for OpenCL: ids are tags that only
// this source understands, so nothing here may reach a real OpenCL call.
class FakeDeviceSource : public vexafilter::GpuDeviceSource
{
public:
    struct Device
    {
        std::uint32_t vendorId = 0;
        std::optional<std::string> name; // nullopt: the query fails
        std::string vendorName;
        std::string driver = "1.0";
        std::uint64_t memory = 0;
        cl_device_type type = CL_DEVICE_TYPE_GPU;
    };
    struct Platform
    {
        std::vector<Device> devices;
        cl_int status = CL_SUCCESS; // what listing its devices answers
    };

    std::vector<Platform> platforms;

    // The tag of device d of platform p.
    static cl_device_id Id(size_t p, size_t d) { return reinterpret_cast<cl_device_id>((p + 1) * 1000 + d + 1); }

    std::vector<cl_platform_id> Platforms() const override
    {
        std::vector<cl_platform_id> ids;
        for (size_t p = 0; p < platforms.size(); ++p)
            ids.push_back(reinterpret_cast<cl_platform_id>(p + 1));
        return ids;
    }

    cl_int DeviceIds(cl_platform_id platform, cl_device_type type, std::vector<cl_device_id>& ids) const override
    {
        ids.clear();
        const size_t p = reinterpret_cast<size_t>(platform) - 1;
        if (platforms[p].status != CL_SUCCESS)
            return platforms[p].status;
        for (size_t d = 0; d < platforms[p].devices.size(); ++d) {
            if (platforms[p].devices[d].type & type)
                ids.push_back(Id(p, d));
        }
        return ids.empty() ? CL_DEVICE_NOT_FOUND : CL_SUCCESS;
    }

    bool DeviceInfo(cl_device_id id, cl_device_info what, std::string& bytes) const override
    {
        const Device& device = Find(id);
        switch (what) {
        case CL_DEVICE_VENDOR_ID:
            return Number(static_cast<cl_uint>(device.vendorId), bytes);
        case CL_DEVICE_GLOBAL_MEM_SIZE:
            return Number(static_cast<cl_ulong>(device.memory), bytes);
        case CL_DEVICE_NAME:
            return device.name && Text(*device.name, bytes);
        case CL_DEVICE_VENDOR:
            return Text(device.vendorName, bytes);
        case CL_DRIVER_VERSION:
            return Text(device.driver, bytes);
        default:
            return false;
        }
    }

    cl_context CreateContext(cl_device_id) const override { return nullptr; }

    // A source of one platform holding these GPUs.
    static FakeDeviceSource OnePlatform(std::vector<Device> devices)
    {
        FakeDeviceSource source;
        source.platforms.push_back(Platform{std::move(devices), CL_SUCCESS});
        return source;
    }

private:
    const Device& Find(cl_device_id id) const
    {
        const auto tag = reinterpret_cast<size_t>(id);
        return platforms[tag / 1000 - 1].devices[tag % 1000 - 1];
    }

    template <typename T>
    static bool Number(T value, std::string& bytes)
    {
        bytes.assign(sizeof(T), '\0');
        std::memcpy(bytes.data(), &value, sizeof(T));
        return true;
    }

    static bool Text(const std::string& text, std::string& bytes)
    {
        bytes = text;
        bytes.push_back('\0'); // OpenCL counts the terminating NUL
        return true;
    }
};

// A GPU of the table by vendor and name.
inline FakeDeviceSource::Device Gpu(std::uint32_t vendorId, const char* name)
{
    FakeDeviceSource::Device device;
    device.vendorId = vendorId;
    device.name = name;
    device.vendorName = "vendor of " + std::string(name);
    return device;
}

} // namespace velmoratest
