/*
 * Checks PushDepthControl, which sends the R200 block of the settings model to the default R200,
 * whichever camera the caller passes. A test installs a simulated desk, opens a camera on it,
 * pushes once and then looks at the calls the simulator recorded. Log lines come in through a
 * listener and gather in a global list, which SetUp empties so that a test sees only its own.
 */
#include "Sources/Device/RealSense/DepthControl/R200DepthControl.h"

#include "Sources/Device/RealSense/Simulated/HardwareDescription.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/IntelParameters/SharedIntelModel.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SettingsStore/SettingsStore.h"

#include "tests/Sources/Device/RealSense/SimulatedDesk.h"
#include "tests/support/TempDir.h"

#include <QString>

#include <gtest/gtest.h>

#include <mutex>

namespace {

using velmoratest::OpenedCamera;
using velmoratest::SentTo;

// Guards g_log, which KeepLine appends to and TakeLog empties.
std::mutex g_logMutex;
std::vector<std::string> g_log;

// Error lines get the prefix "E ". An expected line without it therefore also states that the text
// was logged as ordinary output.
void KeepLine(const QString& text, bool error)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_log.push_back((error ? "E " : "") + text.toStdString());
}

// Swapping under the lock hands over the lines and empties the list in one step, so no line is
// lost or returned twice.
std::vector<std::string> TakeLog()
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    std::vector<std::string> lines;
    lines.swap(g_log);
    return lines;
}

// What the simulator records for the built-in block: the call, a 0, then ten values. The third
// value, 192, is the median threshold and the last, 24, is AdvancedR200LRThreshold.
const std::vector<std::string> kDefaultRecord = {"setDepthControlParameters 0 5 5 192 1 512 6 24 27 7 24"};

class DepthControlTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { LogHub::AddLogListener(&KeepLine); }

    void SetUp() override
    {
        ASSERT_TRUE(LoadBuiltInDefaults(m_store, QString::fromStdString(m_dir.Path())));
        m_model = std::make_unique<SharedIntelModel>(m_store);
        // Drops whatever loading the defaults logged, so that tests can expect an empty log.
        TakeLog();
    }

    // An F200 that asks and the R200 the push reaches, with its faults.
    void InstallDesk(const simrs::ScriptedFaults& r200Faults, bool withR200 = true)
    {
        simrs::HardwareDescription hw = simrs::BuiltInHardware();
        hw.cameras.clear();
        hw.cameras.push_back(simrs::DefaultCamera(simrs::kModelF200, "F1"));
        if (withR200) {
            hw.cameras.push_back(simrs::DefaultCamera(simrs::kModelR200, "R1"));
            // back() is R1 at this point. The faults have to be set before R2 is added, or they
            // would land on the wrong camera.
            hw.cameras.back().faults = r200Faults;
            hw.cameras.push_back(simrs::DefaultCamera(simrs::kModelR200, "R2")); // not the default camera
        }
        simrs::SimulatedHardware::Instance().Install(hw);
    }

    // Counts the recorded calls of one name since the desk was installed.
    size_t Calls(const char* call) { return simrs::SimulatedHardware::Instance().SentCalls(call).size(); }

    velmoratest::TempDir m_dir;
    SettingsStore m_store;
    // Built on m_store, so it is declared after it and destroyed before it.
    std::unique_ptr<SharedIntelModel> m_model;
};

// The F200 is only the device that asks and receives nothing. The push opens the R200 itself,
// closes it again and pairs DSCreate with DSDestroy.
TEST_F(DepthControlTest, DefaultRecordReachesTheDefaultR200WhateverModelAsks)
{
    InstallDesk({});
    OpenedCamera f200(QStringLiteral("F1"));
    ASSERT_NE(f200.Device(), nullptr);
    EXPECT_TRUE(PushDepthControl(f200.Device(), *m_model));
    EXPECT_EQ(SentTo(QStringLiteral("R1")), (std::vector<std::string>{kDefaultRecord[0], "closeDevice 0"}));
    EXPECT_TRUE(SentTo(QStringLiteral("R2")).empty());
    EXPECT_TRUE(SentTo(QStringLiteral("F1")).empty());
    EXPECT_EQ(Calls("DSCreate"), 1u);
    EXPECT_EQ(Calls("DSDestroy"), 1u);
    const auto opens = simrs::SimulatedHardware::Instance().SentCalls("openDevice");
    ASSERT_EQ(opens.size(), 1u);
    // The device is opened with id -1 and not by a particular number; the desk answers with R1,
    // the first R200.
    EXPECT_EQ(opens[0].id, -1);
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(DepthControlTest, BlockValuesAreSentUnchanged)
{
    InstallDesk({});
    m_model->Update([](IntelModelParams& p) {
        p.R200.AdvancedR200MedianThreshold = 180;
        p.R200.AdvancedR200LRThreshold = 11;
        p.F200.AdvancedR200MedianThreshold = 1; // another model's block plays no part
    });
    OpenedCamera r200(QStringLiteral("R1"));
    EXPECT_TRUE(PushDepthControl(r200.Device(), *m_model));
    // Only the two changed values differ from the default record: 180 replaces 192, and 11
    // replaces the final 24.
    EXPECT_EQ(SentTo(QStringLiteral("R1")).front(), "setDepthControlParameters 0 5 5 180 1 512 6 24 27 7 11");
}

// With the advanced parameters switched off there is nothing to send. That counts as success, and
// the library is not even created.
TEST_F(DepthControlTest, SwitchedOffAnswersTrueWithoutTheLibrary)
{
    InstallDesk({});
    m_model->Update([](IntelModelParams& p) { p.R200.UseAdvancedR200Params = false; });
    OpenedCamera r200(QStringLiteral("R1"));
    EXPECT_TRUE(PushDepthControl(r200.Device(), *m_model));
    EXPECT_EQ(Calls("DSCreate"), 0u);
    EXPECT_TRUE(simrs::SimulatedHardware::Instance().Sent().empty());
}

// Each failure answers false, logs nothing and releases exactly what had been acquired up to that
// point.
TEST_F(DepthControlTest, NoDeviceOrNoReadyR200AnswersFalse)
{
    simrs::ScriptedFaults failProbe;
    failProbe.failProbe = true;
    simrs::ScriptedFaults notReady;
    notReady.notReady = true;
    const struct
    {
        const char* name;
        simrs::ScriptedFaults faults;
        bool withR200;
        bool withDevice;
        // Also the expected number of DSDestroy calls: 0 only without a device, because the push
        // then returns before creating the library.
        size_t creates;
        // 1 once an R200 was opened, even if it then fails to probe or is not ready; 0 if there
        // was none to open.
        size_t closes;
    } cases[] = {
        {"NoDevice", {}, true, false, 0, 0},
        {"NoR200", {}, false, true, 1, 0},
        {"ProbeFails", failProbe, true, true, 1, 1},
        {"NotReady", notReady, true, true, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InstallDesk(c.faults, c.withR200);
        OpenedCamera f200(QStringLiteral("F1"));
        EXPECT_FALSE(PushDepthControl(c.withDevice ? f200.Device() : nullptr, *m_model));
        EXPECT_EQ(Calls("DSCreate"), c.creates);
        EXPECT_EQ(Calls("DSDestroy"), c.creates);
        EXPECT_EQ(Calls("closeDevice"), c.closes);
        EXPECT_EQ(Calls("setDepthControlParameters"), 0u);
        EXPECT_TRUE(TakeLog().empty());
    }
}

// After a refusal the push reads the values back and logs those that differ from the settings. The
// refusal is reported only in the log; the answer remains true.
TEST_F(DepthControlTest, RefusalLogsTheDifferingThresholdsAndStillAnswersTrue)
{
    simrs::ScriptedFaults refuses;
    refuses.refuseDepthControl = true;
    refuses.hasReportedDepthControl = true;
    // Starts from the defaults so that the median, 200 against 192, is the only difference to be
    // logged.
    refuses.reportedDepthControl = simrs::DefaultDepthControl();
    refuses.reportedDepthControl[2] = 200; // median
    InstallDesk(refuses);
    OpenedCamera r200(QStringLiteral("R1"));
    EXPECT_TRUE(PushDepthControl(r200.Device(), *m_model));
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{
                             "The method setDepthControlParameters returns false",
                             "The parameter medianThreshold from the device = 200.000000, from the xml = 192.000000"}));
    EXPECT_EQ(Calls("closeDevice"), 1u);
    EXPECT_EQ(Calls("DSDestroy"), 1u);
}

// No reported values are scripted here, so the device agrees with the settings and no parameter
// line follows.
TEST_F(DepthControlTest, RefusalWithMatchingValuesLogsOnlyTheRefusal)
{
    simrs::ScriptedFaults refuses;
    refuses.refuseDepthControl = true;
    InstallDesk(refuses);
    OpenedCamera r200(QStringLiteral("R1"));
    EXPECT_TRUE(PushDepthControl(r200.Device(), *m_model));
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"The method setDepthControlParameters returns false"});
}

} // namespace
