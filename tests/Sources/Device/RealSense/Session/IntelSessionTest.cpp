/*
 * Describes desks of simulated cameras, installs them, and checks which camera a session opens and
 * whether the SDK and driver module version checks pass. The hardware and the settings are
 * process-wide singletons, so each desk has to be installed before the session or check that reads
 * it, and the fixture puts both back after every test.
 */
#include "Sources/Device/RealSense/IntelVersionChecks.h"
#include "Sources/Device/RealSense/Session/IntelCameraSession.h"
#include "Sources/Device/RealSense/IntelDevice/IntelManager.h"
#include "Sources/Device/RealSense/Simulated/SimulatedHardware.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/SettingsGroups/SettingsAggregate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct DeskCamera
{
    int model;
    const char* serial;
};

// Starts from the built-in description and replaces only the cameras, so the runtime and its
// version stay as built in.
void InstallDesk(const std::vector<DeskCamera>& cameras)
{
    simrs::HardwareDescription hw = simrs::BuiltInHardware();
    hw.cameras.clear();
    for (const DeskCamera& c : cameras)
        hw.cameras.push_back(simrs::DefaultCamera(c.model, c.serial));
    simrs::SimulatedHardware::Instance().Install(hw);
}

// The defaults load once, on the first call, and later calls change just the model. A failed
// assertion returns from this helper only; the calling test carries on.
void SetCurrentModel(const QString& model)
{
    static const bool loaded = LoadBuiltInDefaults();
    ASSERT_TRUE(loaded);
    SettingsAggregate::Instance().IntelModel.Update([&](IntelModelParams& p) { p.CurrentModel = model; });
}

class IntelSessionTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        simrs::SimulatedHardware::Instance().Install(simrs::BuiltInHardware());
        SetCurrentModel("R200");
    }
};

// Which connected camera the session opens for each configured model.
TEST_F(IntelSessionTest, ChoosesTheConfiguredModelElseR200ThenSR300ThenF200)
{
    using simrs::kModelF200;
    using simrs::kModelR200;
    using simrs::kModelSR300;
    struct Case
    {
        const char* configured;
        std::vector<DeskCamera> desk;
        const char* serial; // empty: no camera chosen
        int listed;
    };
    // A configured model that is absent or unknown falls back in the order of the test's name:
    // F200 with an R200 and an SR300 connected gives the R200, and Kinect with an F200 and two
    // SR300s gives an SR300. Among cameras of the same model the last one listed wins, hence R2,
    // S2 and F2.
    const std::vector<Case> cases = {
        {"SR300", {{kModelR200, "R1"}, {kModelSR300, "S1"}}, "S1", 2},
        {"F200", {{kModelR200, "R1"}, {kModelSR300, "S1"}}, "R1", 2},
        {"R200", {{kModelR200, "R1"}, {kModelR200, "R2"}}, "R2", 2},
        {"Kinect", {{kModelF200, "F1"}, {kModelSR300, "S1"}, {kModelSR300, "S2"}}, "S2", 3},
        {"", {{kModelF200, "F1"}, {kModelF200, "F2"}}, "F2", 2},
        {"SR300", {}, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.configured) + " -> " + c.serial);
        SetCurrentModel(c.configured);
        InstallDesk(c.desk);
        IntelCameraSession session;
        const bool opened = session.Init();
        // An empty serial starts with the terminating zero, so this expects Init to fail exactly
        // when no camera is to be chosen.
        EXPECT_EQ(opened, *c.serial != 0);
        EXPECT_EQ(session.Serial(), c.serial);
        EXPECT_EQ(session.EnumerateDevices(), c.listed);
        // Asked again because listing the devices must not disturb the choice made by Init.
        EXPECT_EQ(session.Serial(), c.serial);

        // The manager makes its own choice from the same desk and settings, and holds one session
        // at most, even with three cameras connected.
        devicecreator::IntelManager manager;
        EXPECT_EQ(manager.Count(), opened ? 1 : 0);
        if (opened) {
            EXPECT_EQ(manager.Session(0)->Serial(), c.serial);
        }
        EXPECT_EQ(manager.Session(1), nullptr);
        EXPECT_FALSE(manager.GetDevice(5));
    }
}

TEST_F(IntelSessionTest, ModelNamesAndDeviceRecreation)
{
    SetCurrentModel("F200");
    InstallDesk({{simrs::kModelF200, "F1"}});
    IntelCameraSession session;
    // Before Init no camera is chosen, so the name is a placeholder, the model is 0 and there is
    // no device to ensure.
    EXPECT_STREQ(session.GetModelName(), "Unknown");
    EXPECT_EQ(session.GetModel(), 0);
    EXPECT_FALSE(session.EnsureDevice());
    ASSERT_TRUE(session.Init());
    EXPECT_STREQ(session.GetModelName(), "F200");
    EXPECT_EQ(session.GetModel(), simrs::kModelF200);
    EXPECT_FALSE(session.Name().empty());
    EXPECT_TRUE(session.EnsureDevice());
}

TEST_F(IntelSessionTest, NoRuntimeMeansNoSessionAndFailedChecks)
{
    simrs::HardwareDescription hw = simrs::BuiltInHardware();
    hw.sdkMissing = true;
    simrs::SimulatedHardware::Instance().Install(hw);
    IntelCameraSession session;
    EXPECT_FALSE(session.Init());
    EXPECT_EQ(devicecreator::IntelManager().Count(), 0);
    EXPECT_FALSE(CheckRealSenseSdkVersion());
    EXPECT_FALSE(CheckDcmVersions());
}

TEST_F(IntelSessionTest, SdkVersionTenOrLaterPasses)
{
    struct Case
    {
        int major, minor;
        bool supported;
    };
    // 10.0 is the lowest version that passes. 9.20 shows that a high minor cannot make up for a
    // low major, and 10.-1 that a negative minor fails even with a good major.
    for (const Case& c : {Case{10, 0, true}, Case{11, 0, true}, Case{9, 0, false}, Case{9, 20, false},
                          Case{10, -1, false}}) {
        SCOPED_TRACE(std::to_string(c.major) + "." + std::to_string(c.minor));
        simrs::HardwareDescription hw = simrs::BuiltInHardware();
        hw.sdkMajor = c.major;
        hw.sdkMinor = c.minor;
        simrs::SimulatedHardware::Instance().Install(hw);
        EXPECT_EQ(CheckRealSenseSdkVersion(), c.supported);
    }
}

// Driver module versions per model; the word packs major low, minor high.
TEST_F(IntelSessionTest, DcmVersionTable)
{
    struct Case
    {
        int model, major, minor;
        bool supported;
    };
    // Each model has its own lowest version: 1.4 for F200, 3.0 for SR300 and 2.0 for R200, each
    // with a row just below it that fails. F200 2.4 shows that a higher major is accepted. In the
    // last row the minor 0x8000 sets the top bit of the packed word, 0x80000002, and is refused
    // although 32768 would exceed 0 as an unsigned number.
    const std::vector<Case> cases = {
        {simrs::kModelF200, 1, 4, true},  {simrs::kModelF200, 1, 3, false}, {simrs::kModelF200, 0, 9, false},
        {simrs::kModelF200, 2, 4, true},  {simrs::kModelSR300, 3, 0, true}, {simrs::kModelSR300, 2, 9, false},
        {simrs::kModelR200, 2, 0, true},  {simrs::kModelR200, 1, 9, false}, {simrs::kModelR200, 2, 0x8000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.model) + " " + std::to_string(c.major) + "." + std::to_string(c.minor));
        simrs::HardwareDescription hw = simrs::BuiltInHardware();
        hw.cameras.clear();
        // A camera of another model with a good module next to it.
        hw.cameras.push_back(simrs::DefaultCamera(c.model == simrs::kModelSR300 ? simrs::kModelR200 : simrs::kModelSR300, "G0"));
        // The tested camera comes second, so a check that looked only at the first camera would
        // wrongly pass the failing rows.
        simrs::CameraDesc cam = simrs::DefaultCamera(c.model, "X1");
        cam.moduleMajor = c.major;
        cam.moduleMinor = c.minor;
        hw.cameras.push_back(cam);
        simrs::SimulatedHardware::Instance().Install(hw);
        EXPECT_EQ(CheckDcmVersions(), c.supported);
    }
}

} // namespace
