/*
 * Compiles each given program for one OpenCL device and collects the driver's binaries under the
 * program names, in input order. The devices of all platforms are listed first, one is picked, and
 * a single context on it serves every build. Each program object lives only for its own build,
 * while the context outlives them all. The first program that fails ends the run, with the reason
 * and the build log in the error text.
 */
#include "tools/kernelpack/DeviceBinaries.h"

// Has to come before the OpenCL header, which reads it to decide which API version to declare; 120
// means 1.2.
#define CL_TARGET_OPENCL_VERSION 120
#include <CL/cl.h>

#include <memory>

namespace kernelpack {

namespace {

// The defaults also stand for a failed query: a device whose type cannot be read counts as no GPU.
struct Device
{
    cl_device_id id = nullptr;
    cl_uint vendorId = 0;
    bool isGpu = false;
};

// Each list is asked for twice, first for its length and then for its items. A platform without
// usable devices is skipped and does not end the search; an empty result means there is nothing to
// build on.
std::vector<Device> ListDevices()
{
    std::vector<Device> devices;
    cl_uint platformCount = 0;
    if (clGetPlatformIDs(0, nullptr, &platformCount) != CL_SUCCESS || platformCount == 0)
        return devices;
    std::vector<cl_platform_id> platforms(platformCount);
    if (clGetPlatformIDs(platformCount, platforms.data(), nullptr) != CL_SUCCESS)
        return devices;
    for (cl_platform_id platform : platforms) {
        cl_uint count = 0;
        if (clGetDeviceIDs(platform, CL_DEVICE_TYPE_ALL, 0, nullptr, &count) != CL_SUCCESS || count == 0)
            continue;
        std::vector<cl_device_id> ids(count);
        if (clGetDeviceIDs(platform, CL_DEVICE_TYPE_ALL, count, ids.data(), nullptr) != CL_SUCCESS)
            continue;
        for (cl_device_id id : ids) {
            Device device;
            device.id = id;
            cl_device_type type = 0;
            clGetDeviceInfo(id, CL_DEVICE_VENDOR_ID, sizeof device.vendorId, &device.vendorId, nullptr);
            clGetDeviceInfo(id, CL_DEVICE_TYPE, sizeof type, &type, nullptr);
            device.isGpu = (type & CL_DEVICE_TYPE_GPU) != 0;
            devices.push_back(device);
        }
    }
    return devices;
}

// With an Intel GPU, a CPU and another vendor's GPU listed in that order, the CPU drops out and
// the other vendor's GPU wins. Equal candidates are decided by listing order, and null means the
// list was empty.
cl_device_id PickDevice(const std::vector<Device>& all)
{
    std::vector<Device> candidates;
    for (const Device& device : all)
        if (device.isGpu)
            candidates.push_back(device);
    // Without a GPU every device competes, and the vendor preference below still applies.
    if (candidates.empty())
        candidates = all;
    if (candidates.empty())
        return nullptr;
    for (const Device& device : candidates)
        if (device.vendorId != 0x8086)
            return device.id;
    return candidates.front().id;
}

std::string DeviceText(cl_device_id device, cl_device_info what)
{
    size_t size = 0;
    if (clGetDeviceInfo(device, what, 0, nullptr, &size) != CL_SUCCESS || size == 0)
        return std::string();
    std::string text(size, '\0');
    clGetDeviceInfo(device, what, size, &text[0], nullptr);
    // The size OpenCL reports counts the closing NUL, so the text is cut at the first one;
    // otherwise it would sit inside messages joined from this name.
    text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
    return text;
}

// The OpenCL handle types are already pointers, so the aliases below strip one pointer level for
// unique_ptr to add back. The release functions then run on every return path, and not at all for
// a null handle.
struct ContextRelease
{
    void operator()(cl_context context) const { clReleaseContext(context); }
};
struct ProgramRelease
{
    void operator()(cl_program program) const { clReleaseProgram(program); }
};
using ContextHandle = std::unique_ptr<std::remove_pointer_t<cl_context>, ContextRelease>;
using ProgramHandle = std::unique_ptr<std::remove_pointer_t<cl_program>, ProgramRelease>;

std::string BuildLog(cl_program program, cl_device_id device)
{
    size_t size = 0;
    if (clGetProgramBuildInfo(program, device, CL_PROGRAM_BUILD_LOG, 0, nullptr, &size) != CL_SUCCESS || size == 0)
        return std::string();
    std::string log(size, '\0');
    clGetProgramBuildInfo(program, device, CL_PROGRAM_BUILD_LOG, size, &log[0], nullptr);
    return log;
}

// The context must have been made for this one device, because the binary queries below leave room
// for a single result.
bool BuildOne(cl_context context, cl_device_id device, const NamedBytes& source, std::string& binary,
              std::string& error)
{
    // No length is passed with the text, so OpenCL reads up to the first NUL.
    // ReadSelfContainedProgram refuses files holding one, which keeps a program from being cut
    // short here.
    const char* text = source.second.c_str();
    cl_int status = CL_SUCCESS;
    ProgramHandle program(clCreateProgramWithSource(context, 1, &text, nullptr, &status));
    if (status != CL_SUCCESS || !program) {
        error = "cannot create program " + source.first + " (" + std::to_string(status) + ")";
        return false;
    }
    if (clBuildProgram(program.get(), 1, &device, "", nullptr, nullptr) != CL_SUCCESS) {
        error = "building " + source.first + " failed:\n" + BuildLog(program.get(), device);
        return false;
    }
    size_t size = 0;
    // This query fills an array with one size per device of the program; with one device a single
    // size_t is enough.
    if (clGetProgramInfo(program.get(), CL_PROGRAM_BINARY_SIZES, sizeof size, &size, nullptr) != CL_SUCCESS ||
        size == 0) {
        error = "no binary for " + source.first;
        return false;
    }
    binary.assign(size, '\0');
    // CL_PROGRAM_BINARIES expects an array of pointers to buffers the caller owns, so the address
    // of the pointer is passed with the size of a pointer. The string must already have its full
    // size, as OpenCL writes straight into it.
    unsigned char* data = reinterpret_cast<unsigned char*>(&binary[0]);
    if (clGetProgramInfo(program.get(), CL_PROGRAM_BINARIES, sizeof data, &data, nullptr) != CL_SUCCESS) {
        error = "cannot read the binary of " + source.first;
        return false;
    }
    return true;
}

} // namespace

// With NoDevice, both the device name and the error stay untouched. After Failed, the list may
// still hold the programs built before the fault, so only Built makes it complete.
BinaryBuild BuildDeviceBinaries(const std::vector<NamedBytes>& sources, std::vector<NamedBytes>& binaries,
                                std::string& deviceName, std::string& error)
{
    binaries.clear();
    cl_device_id device = PickDevice(ListDevices());
    if (!device)
        return BinaryBuild::NoDevice;
    deviceName = DeviceText(device, CL_DEVICE_NAME);
    cl_int status = CL_SUCCESS;
    ContextHandle context(clCreateContext(nullptr, 1, &device, nullptr, nullptr, &status));
    if (status != CL_SUCCESS || !context) {
        error = "cannot create a context on " + deviceName + " (" + std::to_string(status) + ")";
        return BinaryBuild::Failed;
    }
    for (const NamedBytes& source : sources) {
        std::string binary;
        if (!BuildOne(context.get(), device, source, binary, error))
            return BinaryBuild::Failed;
        binaries.emplace_back(source.first, std::move(binary));
    }
    return BinaryBuild::Built;
}

} // namespace kernelpack
