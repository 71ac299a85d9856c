// The one-time depth-fusion OpenCL set-up on this machine's OpenCL. It
// succeeds once the embedded program tables hold the whole kernel set; until
// then it ends with 21 after trying the Intel adapter too. Later calls only
// repeat the first status.
#include "Sources/Mesh/FusionImp/OPENCL/CLUtils.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "screens/liveview/InitializingApp.h"
#include "Sources/Utils/VexaInit/Status/StartupStatus.h"
#include "Sources/Utils/VexaInit/Status/VexaInitUtils.h"
#include "Sources/Utils/VexaInit/VexaInitializer.h"
#include "screens/mainwindow/splash/VexaSlogan.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The set-up runs once per process; CTest runs each case in a process of its own.
bool g_setUpRan = false;

// Tells the second test whether its "no GPU" premise holds on this machine.
bool MachineHasOpenClGpu()
{
    cl_uint platformCount = 0;
    // With zero entries and a null array the call only reports the count, which then sizes the
    // vector for the second call.
    if (clGetPlatformIDs(0, nullptr, &platformCount) != CL_SUCCESS || platformCount == 0)
        return false;
    std::vector<cl_platform_id> platforms(platformCount);
    clGetPlatformIDs(platformCount, platforms.data(), nullptr);
    for (cl_platform_id platform : platforms) {
        cl_uint gpus = 0;
        // A platform without a GPU answers with an error code (CL_DEVICE_NOT_FOUND), so a failure
        // here means trying the next platform, not giving up.
        if (clGetDeviceIDs(platform, CL_DEVICE_TYPE_GPU, 0, nullptr, &gpus) == CL_SUCCESS && gpus > 0)
            return true;
    }
    return false;
}

// Keeps just the message keys meant for the user; log lines and events are dropped so the tests
// can compare the list exactly.
class RecordingSink : public IStatusReportSink
{
public:
    QStringList shown;
    void Log(const QString&) override {}
    void SendEvent(int, const QString&, const QString&, const QJsonObject&) override {}
    void ShowMessage(const QString& key) override { shown.append(key); }
};

} // namespace

TEST(InitForIntelDevices, RunsOnceAndReportsTheFirstStatusAfterwards)
{
    ASSERT_TRUE(LoadBuiltInDefaults());
    VexaSlogan::Create();
    // Set before the call, so that the other test skips if it follows in the same process,
    // whatever the result here.
    g_setUpRan = true;
    const int first = VexaInitializer::InitForIntelDevices();
    EXPECT_FALSE(VexaSlogan::Instance().IsShown());
    // The build decides which outcome is expected. This branch returns early and therefore
    // destroys the slogan itself.
    if (VELMORA_FUSION_PROGRAMS_COMPLETE) {
        EXPECT_EQ(first, StartupStatus::Success);
        EXPECT_EQ(CLUtils::Handle(), &CLUtils::Instance());
        EXPECT_TRUE(InitializingApp::InitForIntelDevices());
        VexaSlogan::Destroy();
        return;
    }
    EXPECT_EQ(first, StartupStatus::OpenClKernels);
    EXPECT_EQ(Settings::General().PreferredAdapter, 3) << "the second try prefers the Intel adapter";
    EXPECT_EQ(CLUtils::Handle(), nullptr) << "a failed set-up releases the OpenCL layer";

    // The second try left 3 here. Putting 0 back makes a repeated set-up visible: running again
    // would write 3 once more, while returning the stored status leaves 0.
    Settings::General().PreferredAdapter = 0;
    EXPECT_EQ(VexaInitializer::InitForIntelDevices(), first);
    EXPECT_EQ(Settings::General().PreferredAdapter, 0) << "nothing runs again";

    // The wrapper turns the stored status into a false result and one message. The sink lives on
    // the stack, so it is detached before the test ends.
    RecordingSink sink;
    VexaInitUtils::SetSink(&sink);
    EXPECT_FALSE(InitializingApp::InitForIntelDevices());
    VexaInitUtils::SetSink(nullptr);
    EXPECT_EQ(sink.shown, QStringList{QStringLiteral("#error_initialize_opencl_kernels")});
    VexaSlogan::Destroy();
}

// Covers the failure before any kernel is built: with the CPU switch off and no GPU, neither the
// first try nor the Intel one finds a device.
TEST(InitForIntelDevices, WithoutTheCpuSwitchNoGpuFailsBothTries)
{
    // An earlier run would have fixed the status already, and this test would then read that one
    // instead of its own.
    if (g_setUpRan)
        GTEST_SKIP() << "the set-up already ran in this process";
    if (MachineHasOpenClGpu())
        GTEST_SKIP() << "this machine has an OpenCL GPU";
    ASSERT_TRUE(LoadBuiltInDefaults());
    // Must follow LoadBuiltInDefaults, which could otherwise overwrite it, and precede the one
    // set-up call that reads it.
    Settings::General().AllowCpuOpenCL = false;
    VexaSlogan::Create();
    g_setUpRan = true;
    EXPECT_EQ(VexaInitializer::InitForIntelDevices(), StartupStatus::OpenClInit);
    EXPECT_EQ(Settings::General().PreferredAdapter, 3) << "the Intel adapter was tried too";

    RecordingSink sink;
    VexaInitUtils::SetSink(&sink);
    EXPECT_FALSE(InitializingApp::InitForIntelDevices());
    VexaInitUtils::SetSink(nullptr);
    EXPECT_EQ(sink.shown, QStringList{QStringLiteral("#error_initialize_opencl")});
    VexaSlogan::Destroy();
}
