// The one-time depth-fusion OpenCL set-up on this machine's OpenCL: there
// are no embedded fusion programs in the test program yet, so it ends with 21 after
// trying the Intel adapter too, and later calls only repeat that status.
#include "Sources/Mesh/FusionImp/OPENCL/CLUtils.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/VexaInit/InitializingApp.h"
#include "Sources/Utils/VexaInit/Status/StartupStatus.h"
#include "Sources/Utils/VexaInit/Status/VexaInitUtils.h"
#include "Sources/Utils/VexaInit/VexaInitializer.h"
#include "screens/mainwindow/splash/VexaSlogan.h"

#include <gtest/gtest.h>

namespace {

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
    const int first = VexaInitializer::InitForIntelDevices();
    EXPECT_EQ(first, StartupStatus::OpenClKernels);
    EXPECT_EQ(Settings::General().PreferredAdapter, 3) << "the second try prefers the Intel adapter";
    EXPECT_EQ(CLUtils::Handle(), nullptr) << "a failed set-up releases the OpenCL layer";
    EXPECT_FALSE(VexaSlogan::Instance().IsShown());

    Settings::General().PreferredAdapter = 0;
    EXPECT_EQ(VexaInitializer::InitForIntelDevices(), first);
    EXPECT_EQ(Settings::General().PreferredAdapter, 0) << "nothing runs again";

    RecordingSink sink;
    VexaInitUtils::SetSink(&sink);
    EXPECT_FALSE(InitializingApp::InitForIntelDevices());
    VexaInitUtils::SetSink(nullptr);
    EXPECT_EQ(sink.shown, QStringList{QStringLiteral("#error_initialize_opencl_kernels")});
    VexaSlogan::Destroy();
}
