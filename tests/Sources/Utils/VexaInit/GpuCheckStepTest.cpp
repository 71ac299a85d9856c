// The initializer's GPU check step over this machine's OpenCL: it succeeds
// and keeps the filters' build when a device builds them, and ends start-up
// with "GPU check failed" when none may.
#include "tests/support/OpenClPresence.h"
#include "Module/Filtering/Device/GpuCheck.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/VexaInit/Status/StartupStatus.h"
#include "Sources/Utils/VexaInit/VexaInitializer.h"

#include <QApplication>

#include <gtest/gtest.h>

TEST(GpuCheckStep, BuildsTheFiltersOnTheCpuOpenCLWhenAllowed)
{
    ASSERT_TRUE(LoadBuiltInDefaults());
    if (vexafilter::EnumerateGpuDevices(0).empty())
        VELMORA_SKIP_WITHOUT_OPENCL("no OpenCL device");
    VexaInitializer initializer(qobject_cast<QApplication*>(QCoreApplication::instance()), 0);
    EXPECT_EQ(initializer.GPUCheck(), StartupStatus::Success);
    vexafilter::BinaryBuildResult kept;
    EXPECT_TRUE(vexafilter::CopySelectedBuild(kept));
}

TEST(GpuCheckStep, NoUsableDeviceEndsStartUpWithForty)
{
    ASSERT_TRUE(LoadBuiltInDefaults());
    Settings::General().AllowCpuOpenCL = false;
    if (!vexafilter::EnumerateGpuDevices(0).empty())
        GTEST_SKIP() << "this machine has an OpenCL GPU";
    VexaInitializer initializer(qobject_cast<QApplication*>(QCoreApplication::instance()), 0);
    EXPECT_EQ(initializer.GPUCheck(), StartupStatus::GpuCheckFailed);
    EXPECT_EQ(StartupStatus::GpuCheckFailed, 40);
    vexafilter::BinaryBuildResult kept;
    EXPECT_FALSE(vexafilter::CopySelectedBuild(kept));
}
