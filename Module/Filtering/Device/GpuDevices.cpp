#include "Module/Filtering/Device/GpuDevices.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SettingsGroups/Settings.h"

#include <QString>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <numeric>

namespace vexafilter {

namespace {

class SystemSource final : public GpuDeviceSource
{
public:
    std::vector<cl_platform_id> Platforms() const override
    {
        cl_uint count = 0;
        if (clGetPlatformIDs(0, nullptr, &count) != CL_SUCCESS || count == 0)
            return {};
        std::vector<cl_platform_id> platforms(count);
        if (clGetPlatformIDs(count, platforms.data(), nullptr) != CL_SUCCESS)
            return {};
        return platforms;
    }

    cl_int DeviceIds(cl_platform_id platform, cl_device_type type, std::vector<cl_device_id>& ids) const override
    {
        ids.clear();
        cl_uint count = 0;
        const cl_int status = clGetDeviceIDs(platform, type, 0, nullptr, &count);
        if (status != CL_SUCCESS || count == 0)
            return status;
        std::vector<cl_device_id> found(count);
        const cl_int fetched = clGetDeviceIDs(platform, type, count, found.data(), nullptr);
        if (fetched == CL_SUCCESS)
            ids = std::move(found);
        return fetched;
    }

    bool DeviceInfo(cl_device_id device, cl_device_info what, std::string& bytes) const override
    {
        size_t size = 0;
        if (clGetDeviceInfo(device, what, 0, nullptr, &size) != CL_SUCCESS)
            return false;
        bytes.assign(size, '\0');
        return size == 0 || clGetDeviceInfo(device, what, size, bytes.data(), nullptr) == CL_SUCCESS;
    }

    cl_context CreateContext(cl_device_id device) const override
    {
        cl_int error = CL_SUCCESS;
        cl_context context = clCreateContext(nullptr, 1, &device, nullptr, nullptr, &error);
        return error == CL_SUCCESS ? context : nullptr;
    }
};

// A text attribute: the returned bytes less the terminating NUL OpenCL counts.
std::string DeviceText(const GpuDeviceSource& source, cl_device_id device, cl_device_info what)
{
    std::string bytes;
    if (!source.DeviceInfo(device, what, bytes))
        return std::string();
    if (!bytes.empty())
        bytes.pop_back();
    return bytes;
}

// A numeric attribute; 0 when the query fails or answers too few bytes.
template <typename T>
T DeviceNumber(const GpuDeviceSource& source, cl_device_id device, cl_device_info what)
{
    std::string bytes;
    T value{};
    if (source.DeviceInfo(device, what, bytes) && bytes.size() >= sizeof(T))
        std::memcpy(&value, bytes.data(), sizeof(T));
    return value;
}

std::vector<cl_device_id> DevicesOfType(const GpuDeviceSource& source, cl_device_type type)
{
    std::vector<cl_device_id> devices;
    for (cl_platform_id platform : source.Platforms()) {
        std::vector<cl_device_id> ids;
        const cl_int status = source.DeviceIds(platform, type, ids);
        if (status != CL_SUCCESS)
            continue; // CL_DEVICE_NOT_FOUND adds nothing either
        devices.insert(devices.end(), ids.begin(), ids.end());
    }
    return devices;
}

std::atomic_bool g_cpuFallbackLogged{false};

std::vector<cl_device_id> CandidateDevices(const GpuDeviceSource& source, bool cpuFallback)
{
    std::vector<cl_device_id> devices = DevicesOfType(source, CL_DEVICE_TYPE_GPU);
    if (!devices.empty() || !cpuFallback)
        return devices;
    devices = DevicesOfType(source, CL_DEVICE_TYPE_CPU);
    if (!devices.empty() && !g_cpuFallbackLogged.exchange(true))
        LogHub::Log(QStringLiteral("No OpenCL GPU found; the GPU filters use the CPU OpenCL devices (AllowCpuOpenCL)"),
                    false);
    return devices;
}

cl::Device Retained(cl_device_id id)
{
    return cl::Device(id, true);
}

} // namespace

const GpuDeviceSource& SystemDeviceSource()
{
    static const SystemSource source;
    return source;
}

bool CpuFallbackAllowed()
{
    return Settings::General().AllowCpuOpenCL;
}

int VendorRank(std::uint32_t vendorId, std::uint32_t preferredVendorId)
{
    if (preferredVendorId != 0 && vendorId == preferredVendorId)
        return -1000;
    switch (vendorId) {
    case kVendorNvidia:
        return 0;
    case kVendorAmd:
        return 1;
    case kVendorIntel:
        return 2;
    default:
        return 1000;
    }
}

LocalWorkSize ComputeLocalWorkSize(std::int64_t maxGroupSize, std::int64_t maxItemsX, std::int64_t maxItemsY)
{
    const auto g = static_cast<std::int32_t>(maxGroupSize);
    const auto m0 = static_cast<std::int32_t>(maxItemsX);
    const auto m1 = static_cast<std::int32_t>(maxItemsY);
    LocalWorkSize best;
    std::int32_t bestDivisor = 0;
    for (std::int32_t i = 1; i <= m1 && g > 0; ++i) {
        if (g % i != 0)
            continue;
        const std::int32_t other = g / i;
        if (i > other)
            break; // larger divisors only make x smaller than y
        if (other <= m0)
            bestDivisor = i;
    }
    if (bestDivisor > 0) {
        best.x = g / bestDivisor;
        best.y = bestDivisor;
    }
    return best;
}

LocalWorkSize ComputeLocalWorkSize(const GpuDeviceSource& source, cl_device_id device)
{
    const auto groupSize = DeviceNumber<size_t>(source, device, CL_DEVICE_MAX_WORK_GROUP_SIZE);
    std::string limits;
    size_t m0 = 0;
    size_t m1 = 0;
    if (source.DeviceInfo(device, CL_DEVICE_MAX_WORK_ITEM_SIZES, limits) && limits.size() >= 2 * sizeof(size_t)) {
        std::memcpy(&m0, limits.data(), sizeof(size_t));
        std::memcpy(&m1, limits.data() + sizeof(size_t), sizeof(size_t));
    }
    return ComputeLocalWorkSize(static_cast<std::int64_t>(groupSize), static_cast<std::int64_t>(m0),
                                static_cast<std::int64_t>(m1));
}

LocalWorkSize ComputeLocalWorkSize(const cl::Device& device)
{
    return ComputeLocalWorkSize(SystemDeviceSource(), device());
}

std::vector<cl_device_id> EnumerateGpuDeviceIds(const GpuDeviceSource& source, std::uint32_t preferredVendorId,
                                                bool cpuFallback)
{
    std::vector<cl_device_id> devices = CandidateDevices(source, cpuFallback);
    std::vector<int> ranks;
    ranks.reserve(devices.size());
    for (cl_device_id device : devices)
        ranks.push_back(VendorRank(DeviceNumber<cl_uint>(source, device, CL_DEVICE_VENDOR_ID), preferredVendorId));
    std::vector<size_t> order(devices.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return ranks[a] < ranks[b]; });
    std::vector<cl_device_id> ranked;
    ranked.reserve(order.size());
    for (size_t index : order)
        ranked.push_back(devices[index]);
    return ranked;
}

std::vector<cl::Device> EnumerateGpuDevices(std::uint32_t preferredVendorId)
{
    std::vector<cl::Device> devices;
    for (cl_device_id id : EnumerateGpuDeviceIds(SystemDeviceSource(), preferredVendorId, CpuFallbackAllowed()))
        devices.push_back(Retained(id));
    return devices;
}

nlohmann::json DeviceInfoJson(const GpuDeviceSource& source, cl_device_id device)
{
    nlohmann::json info = nlohmann::json::object();
    info["vendorName"] = DeviceText(source, device, CL_DEVICE_VENDOR);
    info["deviceName"] = DeviceText(source, device, CL_DEVICE_NAME);
    info["driverVersion"] = DeviceText(source, device, CL_DRIVER_VERSION);
    info["memorySize"] = static_cast<std::uint64_t>(DeviceNumber<cl_ulong>(source, device, CL_DEVICE_GLOBAL_MEM_SIZE));
    return info;
}

nlohmann::json DeviceInfoJson(const cl::Device& device)
{
    return DeviceInfoJson(SystemDeviceSource(), device());
}

nlohmann::json BuildDeviceReport(const GpuDeviceSource& source, bool cpuFallback)
{
    nlohmann::json devices = nlohmann::json::array();
    for (cl_device_id device : EnumerateGpuDeviceIds(source, 0, cpuFallback))
        devices.push_back(DeviceInfoJson(source, device));
    return nlohmann::json{{"availableGpuDevices", devices}};
}

nlohmann::json BuildDeviceReport()
{
    return BuildDeviceReport(SystemDeviceSource(), CpuFallbackAllowed());
}

std::string WriteIndentedJson(const nlohmann::json& value)
{
    return value.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace vexafilter
