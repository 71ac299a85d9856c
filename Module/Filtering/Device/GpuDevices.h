#pragma once

#include "Module/Filtering/Device/OpenCLHeaders.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

// Which OpenCL devices the GPU filters are tried on, in which order, how they
// are described in the device report, and the work-group shape of a device.
namespace vexafilter {

constexpr std::uint32_t kVendorNvidia = 0x10DE;
constexpr std::uint32_t kVendorAmd = 0x1002;
constexpr std::uint32_t kVendorIntel = 0x8086;

// Work-items per group along the image width (x) and height (y).
struct LocalWorkSize
{
    std::int32_t x = 1;
    std::int32_t y = 1;
    bool operator==(const LocalWorkSize& other) const { return x == other.x && y == other.y; }
};

// Where devices come from: OpenCL itself in the program, a table in tests.
// The calls mirror the OpenCL queries so every rule above them is shared.
class GpuDeviceSource
{
public:
    virtual ~GpuDeviceSource() = default;
    // The platforms in the order OpenCL returns them; empty when that fails.
    virtual std::vector<cl_platform_id> Platforms() const = 0;
    // clGetDeviceIDs for one platform and device type.
    virtual cl_int DeviceIds(cl_platform_id platform, cl_device_type type, std::vector<cl_device_id>& ids) const = 0;
    // The raw bytes of one device attribute; false when the query fails.
    virtual bool DeviceInfo(cl_device_id device, cl_device_info what, std::string& bytes) const = 0;
    // A context holding just this device; null when none can be made.
    virtual cl_context CreateContext(cl_device_id device) const = 0;
};

// The machine's OpenCL (through the ICD loader).
const GpuDeviceSource& SystemDeviceSource();

// Rank of a vendor under a preference: the preferred vendor first, then
// NVIDIA, AMD, Intel and everything else.
int VendorRank(std::uint32_t vendorId, std::uint32_t preferredVendorId);

// The most nearly square split of the work-group size G into x * y with
// y <= M1, x <= M0 and x >= y; (1, 1) when none exists.
LocalWorkSize ComputeLocalWorkSize(std::int64_t maxGroupSize, std::int64_t maxItemsX, std::int64_t maxItemsY);
LocalWorkSize ComputeLocalWorkSize(const GpuDeviceSource& source, cl_device_id device);
LocalWorkSize ComputeLocalWorkSize(const cl::Device& device);

// The devices the filter program is tried on, best first: every GPU of every
// platform. A machine without any GPU offers its CPU devices instead when
// cpuFallback is on (logged once per run), so a CPU OpenCL still serves.
std::vector<cl_device_id> EnumerateGpuDeviceIds(const GpuDeviceSource& source, std::uint32_t preferredVendorId,
                                                bool cpuFallback);
// The same on this machine, with the fallback as the "AllowCpuOpenCL" setting
// says; the devices are retained.
std::vector<cl::Device> EnumerateGpuDevices(std::uint32_t preferredVendorId);

// {"deviceName", "driverVersion", "memorySize", "vendorName"} of one device;
// a failed text query reads "", a failed number 0.
nlohmann::json DeviceInfoJson(const GpuDeviceSource& source, cl_device_id device);
nlohmann::json DeviceInfoJson(const cl::Device& device);

// {"availableGpuDevices": [...]} in the default order.
nlohmann::json BuildDeviceReport(const GpuDeviceSource& source, bool cpuFallback);
nlohmann::json BuildDeviceReport();

// Two-space indented JSON text; texts that are not UTF-8 keep their valid
// parts and show a replacement character for each broken byte.
std::string WriteIndentedJson(const nlohmann::json& value);

// Whether the "AllowCpuOpenCL" setting lets CPU devices stand in for GPUs.
bool CpuFallbackAllowed();

} // namespace vexafilter
