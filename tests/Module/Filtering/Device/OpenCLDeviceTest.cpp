#include "Module/Filtering/Device/GpuProcessorFactory.h"
#include "Module/Filtering/Device/OpenCLDevice.h"

#include "tests/support/QtPrinters.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace vexafilter;

namespace {

OpenCLDeviceInfo Device(const char* name, int vendorKind, bool gpu)
{
    OpenCLDeviceInfo info;
    info.name = QString::fromLatin1(name);
    info.vendorKind = vendorKind;
    info.gpu = gpu;
    return info;
}

QStringList Names(const std::vector<OpenCLDeviceInfo>& devices)
{
    QStringList names;
    for (const auto& device : devices)
        names.append(device.name);
    return names;
}

} // namespace

TEST(OpenCLDevice, VendorKindsByName)
{
    EXPECT_EQ(VendorKindOf(QStringLiteral("NVIDIA Corporation")), Nvidia);
    EXPECT_EQ(VendorKindOf(QStringLiteral("Advanced Micro Devices, Inc.")), Amd);
    EXPECT_EQ(VendorKindOf(QStringLiteral("Intel(R) Corporation")), Intel);
    EXPECT_EQ(VendorKindOf(QStringLiteral("The pocl project")), AnyVendor);
}

TEST(OpenCLDevice, PreferredVendorFirstThenGraphicsThenTheRest)
{
    const std::vector<OpenCLDeviceInfo> devices{Device("cpu", AnyVendor, false), Device("intelCpu", Intel, false),
                                                Device("amdGpu", Amd, true), Device("intelGpu", Intel, true)};
    EXPECT_EQ(Names(OrderByPreference(devices, Intel)),
              (QStringList{"intelGpu", "intelCpu", "amdGpu", "cpu"}));
    EXPECT_EQ(Names(OrderByPreference(devices, AnyVendor)),
              (QStringList{"amdGpu", "intelGpu", "cpu", "intelCpu"}));
    // A vendor without devices still gets every device, graphics first.
    EXPECT_EQ(Names(OrderByPreference(devices, Nvidia)), (QStringList{"amdGpu", "intelGpu", "cpu", "intelCpu"}));
}

TEST(OpenCLDevice, SelectsAUsableDeviceAndMakesBothProcessors)
{
    if (ListOpenCLDevices().empty())
        GTEST_SKIP() << "no OpenCL device";
    QString description;
    ASSERT_TRUE(SelectOpenCLDeviceByVendor(Nvidia)) << "any device serves when the vendor has none";
    ASSERT_TRUE(SelectedOpenCLDevice().has_value());
    auto factory = GpuProcessorFactory::Create(description);
    ASSERT_TRUE(factory) << description.toStdString();
    EXPECT_TRUE(description.contains(SelectedOpenCLDevice()->name));
    auto image = factory->CreateImageProcessor();
    auto color = factory->CreateColorProcessor();
    ASSERT_TRUE(image);
    ASSERT_TRUE(color);
    factory.reset();
    EXPECT_EQ(image->Device().name, color->Device().name) << "processors keep the context alive";
}
