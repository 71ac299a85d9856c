/*
 * Reads the names, driver version and kind of an OpenCL device into a plain struct. Each text is
 * queried twice, first for its size and then for its bytes, and a failed query leaves its field
 * empty without stopping the others.
 */
#include "Module/Filtering/Device/OpenCLDevice.h"

#define CL_TARGET_OPENCL_VERSION 120
#include <CL/cl.h>

#include <QByteArray>

namespace vexafilter {

namespace {

QString PlatformText(cl_platform_id platform, cl_platform_info what)
{
    size_t size = 0;
    // A null platform is refused first, because OpenCL leaves the behaviour for it to the
    // implementation.
    if (!platform || clGetPlatformInfo(platform, what, 0, nullptr, &size) != CL_SUCCESS || size == 0)
        return QString();
    QByteArray text(static_cast<int>(size), '\0');
    if (clGetPlatformInfo(platform, what, size, text.data(), nullptr) != CL_SUCCESS)
        return QString();
    return QString::fromUtf8(text.constData()).trimmed();
}

QString DeviceText(cl_device_id device, cl_device_info what)
{
    size_t size = 0;
    if (clGetDeviceInfo(device, what, 0, nullptr, &size) != CL_SUCCESS || size == 0)
        return QString();
    QByteArray text(static_cast<int>(size), '\0');
    if (clGetDeviceInfo(device, what, size, text.data(), nullptr) != CL_SUCCESS)
        return QString();
    // The reported size counts the terminating NUL; reading through constData stops there and
    // keeps it out of the string.
    return QString::fromUtf8(text.constData()).trimmed();
}

} // namespace

OpenCLDeviceInfo DescribeOpenCLDevice(void* device)
{
    OpenCLDeviceInfo info;
    auto id = static_cast<cl_device_id>(device);
    if (!id)
        return info;
    // Stays null if the query fails, which PlatformText turns into an empty platform name.
    cl_platform_id platform = nullptr;
    clGetDeviceInfo(id, CL_DEVICE_PLATFORM, sizeof(platform), &platform, nullptr);
    info.platform = platform;
    info.device = id;
    info.name = DeviceText(id, CL_DEVICE_NAME);
    info.vendor = DeviceText(id, CL_DEVICE_VENDOR);
    info.driverVersion = DeviceText(id, CL_DRIVER_VERSION);
    info.platformName = PlatformText(platform, CL_PLATFORM_NAME);
    cl_device_type type = 0;
    clGetDeviceInfo(id, CL_DEVICE_TYPE, sizeof(type), &type, nullptr);
    // The type is a bit field, so the GPU bit is masked out and not compared: GPU with DEFAULT is
    // 4 | 1 = 5, and 5 & 4 is still set.
    info.gpu = (type & CL_DEVICE_TYPE_GPU) != 0;
    return info;
}

} // namespace vexafilter
