#include "Module/Filtering/Device/OpenCLDevice.h"

#define CL_TARGET_OPENCL_VERSION 120
#include <CL/cl.h>

#include <mutex>

namespace vexafilter {

namespace {

std::mutex g_selectionMutex;
std::optional<OpenCLDeviceInfo> g_selected; // guarded by g_selectionMutex

QString PlatformText(cl_platform_id platform, cl_platform_info what)
{
    size_t size = 0;
    if (clGetPlatformInfo(platform, what, 0, nullptr, &size) != CL_SUCCESS || size == 0)
        return QString();
    QByteArray text(static_cast<int>(size), '\0');
    if (clGetPlatformInfo(platform, what, size, text.data(), nullptr) != CL_SUCCESS)
        return QString();
    return QString::fromLatin1(text.constData()).trimmed();
}

QString DeviceText(cl_device_id device, cl_device_info what)
{
    size_t size = 0;
    if (clGetDeviceInfo(device, what, 0, nullptr, &size) != CL_SUCCESS || size == 0)
        return QString();
    QByteArray text(static_cast<int>(size), '\0');
    if (clGetDeviceInfo(device, what, size, text.data(), nullptr) != CL_SUCCESS)
        return QString();
    return QString::fromLatin1(text.constData()).trimmed();
}

const char* const kProbeSource =
    "__kernel void probe(__global float* values, float gain)\n"
    "{\n"
    "    const size_t i = get_global_id(0);\n"
    "    values[i] = values[i] * gain;\n"
    "}\n";

} // namespace

int VendorKindOf(const QString& vendorName)
{
    const QString name = vendorName.toLower();
    if (name.contains(QLatin1String("nvidia")))
        return Nvidia;
    if (name.contains(QLatin1String("advanced micro devices")) || name.contains(QLatin1String("amd")))
        return Amd;
    if (name.contains(QLatin1String("intel")))
        return Intel;
    return AnyVendor;
}

std::vector<OpenCLDeviceInfo> ListOpenCLDevices()
{
    std::vector<OpenCLDeviceInfo> devices;
    cl_uint platformCount = 0;
    if (clGetPlatformIDs(0, nullptr, &platformCount) != CL_SUCCESS || platformCount == 0)
        return devices;
    std::vector<cl_platform_id> platforms(platformCount);
    if (clGetPlatformIDs(platformCount, platforms.data(), nullptr) != CL_SUCCESS)
        return devices;
    for (cl_platform_id platform : platforms) {
        cl_uint deviceCount = 0;
        if (clGetDeviceIDs(platform, CL_DEVICE_TYPE_ALL, 0, nullptr, &deviceCount) != CL_SUCCESS || deviceCount == 0)
            continue;
        std::vector<cl_device_id> ids(deviceCount);
        if (clGetDeviceIDs(platform, CL_DEVICE_TYPE_ALL, deviceCount, ids.data(), nullptr) != CL_SUCCESS)
            continue;
        for (cl_device_id id : ids) {
            OpenCLDeviceInfo info;
            info.platform = platform;
            info.device = id;
            info.name = DeviceText(id, CL_DEVICE_NAME);
            info.vendor = DeviceText(id, CL_DEVICE_VENDOR);
            info.driverVersion = DeviceText(id, CL_DRIVER_VERSION);
            info.platformName = PlatformText(platform, CL_PLATFORM_NAME);
            cl_device_type type = 0;
            clGetDeviceInfo(id, CL_DEVICE_TYPE, sizeof(type), &type, nullptr);
            info.gpu = (type & CL_DEVICE_TYPE_GPU) != 0;
            info.vendorKind = VendorKindOf(info.vendor);
            devices.push_back(info);
        }
    }
    return devices;
}

std::vector<OpenCLDeviceInfo> OrderByPreference(const std::vector<OpenCLDeviceInfo>& devices, int preferredVendor)
{
    std::vector<OpenCLDeviceInfo> ordered;
    const auto take = [&](bool ownVendor, bool gpu) {
        for (const OpenCLDeviceInfo& device : devices) {
            const bool own = preferredVendor != AnyVendor && device.vendorKind == preferredVendor;
            if (own == ownVendor && device.gpu == gpu)
                ordered.push_back(device);
        }
    };
    take(true, true);
    take(true, false);
    take(false, true);
    take(false, false);
    return ordered;
}

bool BuildsProbeProgram(const OpenCLDeviceInfo& device)
{
    auto id = static_cast<cl_device_id>(device.device);
    cl_int error = CL_SUCCESS;
    cl_context context = clCreateContext(nullptr, 1, &id, nullptr, nullptr, &error);
    if (error != CL_SUCCESS || !context)
        return false;
    const char* source = kProbeSource;
    cl_program program = clCreateProgramWithSource(context, 1, &source, nullptr, &error);
    bool built = false;
    if (error == CL_SUCCESS && program) {
        built = clBuildProgram(program, 1, &id, "", nullptr, nullptr) == CL_SUCCESS;
        if (built) {
            cl_kernel kernel = clCreateKernel(program, "probe", &error);
            built = error == CL_SUCCESS && kernel;
            if (kernel)
                clReleaseKernel(kernel);
        }
        clReleaseProgram(program);
    }
    clReleaseContext(context);
    return built;
}

bool SelectOpenCLDeviceByVendor(int preferredVendor)
{
    std::optional<OpenCLDeviceInfo> chosen;
    for (const OpenCLDeviceInfo& device : OrderByPreference(ListOpenCLDevices(), preferredVendor)) {
        if (BuildsProbeProgram(device)) {
            chosen = device;
            break;
        }
    }
    std::lock_guard<std::mutex> lock(g_selectionMutex);
    g_selected = chosen;
    return g_selected.has_value();
}

std::optional<OpenCLDeviceInfo> SelectedOpenCLDevice()
{
    std::lock_guard<std::mutex> lock(g_selectionMutex);
    return g_selected;
}

} // namespace vexafilter
