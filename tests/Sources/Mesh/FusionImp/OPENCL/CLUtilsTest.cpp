#include "Sources/Mesh/FusionImp/OPENCL/CLUtils.h"
#include "Module/Filtering/Device/OpenCLDevice.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "tests/support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

void WriteKernel(const velmoratest::TempDir& dir, const char* name, const char* source)
{
    QFile file(QString::fromStdString(dir.File(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(source);
}

} // namespace

TEST(CLUtils, DriverVersionComparesItsFirstTwoNumbers)
{
    EXPECT_TRUE(CLUtils::DriverVersionReaches(QStringLiteral("537.13"), 384, 0));
    EXPECT_TRUE(CLUtils::DriverVersionReaches(QStringLiteral("384.76"), 384, 76));
    EXPECT_FALSE(CLUtils::DriverVersionReaches(QStringLiteral("384.75"), 384, 76));
    EXPECT_FALSE(CLUtils::DriverVersionReaches(QStringLiteral("383.99"), 384, 0));
    EXPECT_FALSE(CLUtils::DriverVersionReaches(QStringLiteral("unknown"), 1, 0));
}

TEST(CLUtils, WithoutAContextEveryQuestionAnswersNo)
{
    CLContextHolder empty;
    EXPECT_FALSE(CLUtils::IsDriverSupported(empty));
    EXPECT_FALSE(CLUtils::LoadKernelSources(empty));
    EXPECT_FALSE(CLUtils::LoadKernelBinaries(empty));
    EXPECT_FALSE(CLUtils::IsLowMemory(empty));
    EXPECT_TRUE(CLUtils::DeviceDescription(empty).isEmpty());
    CLUtils::Release(empty);
}

TEST(CLUtils, BuildsKernelSourcesAndRefusesBrokenOnes)
{
    if (vexafilter::ListOpenCLDevices().empty())
        GTEST_SKIP() << "no OpenCL device";
    ASSERT_TRUE(LoadBuiltInDefaults());
    CLContextHolder holder;
    ASSERT_TRUE(CLUtils::Create(holder));
    EXPECT_TRUE(CLUtils::IsDriverSupported(holder));
    EXPECT_FALSE(CLUtils::DeviceDescription(holder).isEmpty());

    velmoratest::TempDir empty;
    EXPECT_FALSE(CLUtils::LoadKernelSourcesFrom(holder, QString::fromStdString(empty.Path())));
    EXPECT_FALSE(CLUtils::LoadKernelBinaries(holder)) << "no binaries are built in yet";
    EXPECT_FALSE(CLUtils::LoadPackedKernelBinaries(holder));

    velmoratest::TempDir good;
    WriteKernel(good, "integrate.cl", "__kernel void integrate(__global float* v) { v[get_global_id(0)] += 1.0f; }\n");
    EXPECT_TRUE(CLUtils::LoadKernelSourcesFrom(holder, QString::fromStdString(good.Path())));
    EXPECT_EQ(CLUtils::BuiltProgramCount(holder), 1);

    velmoratest::TempDir broken;
    WriteKernel(broken, "broken.cl", "__kernel void broken(__global float* v) { v[ = ; }\n");
    EXPECT_FALSE(CLUtils::LoadKernelSourcesFrom(holder, QString::fromStdString(broken.Path())));
    EXPECT_EQ(CLUtils::BuiltProgramCount(holder), 1);

    CLUtils::Release(holder);
    EXPECT_FALSE(holder);
}
