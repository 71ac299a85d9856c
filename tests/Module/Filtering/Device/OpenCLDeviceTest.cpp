#include "Module/Filtering/Device/GpuCheck.h"
#include "Module/Filtering/Device/GpuProcessorFactory.h"

#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"

#include <gtest/gtest.h>

using namespace vexafilter;

TEST(GpuProcessorFactory, MakesBothProcessorsOnTheDeviceOfTheKeptBuild)
{
    ASSERT_TRUE(LoadBuiltInDefaults());
    QString description;
    EXPECT_FALSE(GpuProcessorFactory::Create(description)) << "nothing is kept before the check";
    EXPECT_EQ(description, "No OpenCL device was selected for image processing");
    if (EnumerateGpuDevices(0).empty())
        GTEST_SKIP() << "no OpenCL device";

    ASSERT_TRUE(SelectOpenCLDeviceByVendor(Nvidia)) << "any device serves when the vendor has none";
    BinaryBuildResult kept;
    ASSERT_TRUE(CopySelectedBuild(kept));
    auto factory = GpuProcessorFactory::Create(description);
    ASSERT_TRUE(factory) << description.toStdString();
    const OpenCLDeviceInfo device = DescribeOpenCLDevice(kept.device());
    EXPECT_TRUE(description.contains(device.name)) << description.toStdString();
    auto image = factory->CreateImageProcessor();
    auto color = factory->CreateColorProcessor();
    ASSERT_TRUE(image);
    ASSERT_TRUE(color);
    factory.reset();
    EXPECT_EQ(image->Device().device, kept.device()) << "processors keep the context alive";
    EXPECT_EQ(color->Device().name, device.name);
}
