#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <vector>

// The OpenCL device the GPU filters run on, chosen once at start-up.
namespace vexafilter {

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
    int vendorKind = AnyVendor; // OpenCLVendor by the vendor's name
};

// The vendor kind a device's vendor name stands for; AnyVendor for others.
int VendorKindOf(const QString& vendorName);

// Every device of every platform, in platform and device order.
std::vector<OpenCLDeviceInfo> ListOpenCLDevices();

// The order devices are tried in for a preferred vendor: that vendor's
// graphics devices, its other devices, then every other device, graphics
// first. A vendor without a device of its own still gets a usable device.
std::vector<OpenCLDeviceInfo> OrderByPreference(const std::vector<OpenCLDeviceInfo>& devices, int preferredVendor);

// Builds the filters' probe program on each device in preference order and
// keeps the first that builds. False when no device can build it.
bool SelectOpenCLDeviceByVendor(int preferredVendor);

// The device SelectOpenCLDeviceByVendor kept; empty before and when none.
std::optional<OpenCLDeviceInfo> SelectedOpenCLDevice();

// Whether a small kernel program builds on the device.
bool BuildsProbeProgram(const OpenCLDeviceInfo& device);

} // namespace vexafilter

// Declared at global scope under the name start-up calls.
using vexafilter::SelectOpenCLDeviceByVendor;
