#pragma once

#include <QString>

// The description of the OpenCL device the GPU filters run on.
namespace vexafilter {

// Values of the "PreferredAdapter" setting.
enum OpenCLVendor : int
{
    AnyVendor = 0,
    Nvidia = 1,
    Amd = 2,
    Intel = 3,
};

struct OpenCLDeviceInfo
{
    void* platform = nullptr; // cl_platform_id
    void* device = nullptr;   // cl_device_id
    QString name;
    QString vendor;
    QString platformName;
    QString driverVersion;
    bool gpu = false;
};

// Names and kind of a device (a cl_device_id); texts read empty when their
// query fails.
OpenCLDeviceInfo DescribeOpenCLDevice(void* device);

} // namespace vexafilter
