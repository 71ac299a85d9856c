#include "Sources/Device/RealSense/IntelDeviceParameter/ParameterRegistry.h"

#include "Sources/Device/RealSense/Simulated/HardwareDescription.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/IntelParameters/SharedIntelModel.h"
#include "Sources/Utils/SettingsStore/SettingsStore.h"
#include "Sources/Utils/UserSettings/UserSettings.h"

#include "tests/Sources/Device/RealSense/SimulatedDesk.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using inteldeviceparameter::Device;
using inteldeviceparameter::ParameterRegistry;
using velmoratest::OpenedCamera;
using velmoratest::SentTo;

// The desk: one camera of each model, an R200 that reports no ranges and
// refuses brightness (property 2), and a camera of no known model.
simrs::HardwareDescription Desk()
{
    simrs::HardwareDescription hw = simrs::BuiltInHardware();
    hw.cameras.clear();
    hw.cameras.push_back(simrs::DefaultCamera(simrs::kModelF200, "F1"));
    hw.cameras.push_back(simrs::DefaultCamera(simrs::kModelR200, "R1"));
    hw.cameras.push_back(simrs::DefaultCamera(simrs::kModelSR300, "S1"));
    simrs::CameraDesc quiet = simrs::DefaultCamera(simrs::kModelR200, "R2");
    quiet.ranges.clear();
    quiet.faults.refusedProperties = {2};
    hw.cameras.push_back(quiet);
    hw.cameras.push_back(simrs::DefaultCamera(0x123456, "U1"));
    return hw;
}

// A settings store loaded with the built-in defaults, the shared Intel
// record over it, a user-settings file and a registry over both.
struct ParameterBench
{
    ParameterBench()
    {
        EXPECT_TRUE(LoadBuiltInDefaults(store, QString::fromStdString(dir.Path())));
        model = std::make_unique<SharedIntelModel>(store);
        user = std::make_unique<UserSettings>(store, QString::fromStdString(dir.File("usersettings.xml")));
        registry = std::make_unique<ParameterRegistry>(inteldeviceparameter::ParameterStores{model.get(), user.get()});
        simrs::SimulatedHardware::Instance().Install(Desk());
    }

    velmoratest::TempDir dir;
    SettingsStore store;
    std::unique_ptr<SharedIntelModel> model;
    std::unique_ptr<UserSettings> user;
    std::unique_ptr<ParameterRegistry> registry;
};

class IntelParameterTest : public ::testing::Test
{
protected:
    void Reset() { m_bench = std::make_unique<ParameterBench>(); }
    void SetUp() override { Reset(); }

    std::optional<int> UserValue(const char* key)
    {
        QVariant v;
        if (!m_bench->user->GetValue(QString::fromLatin1(key), v))
            return std::nullopt;
        return v.toInt();
    }
    ParameterRegistry& Registry() { return *m_bench->registry; }
    SharedIntelModel& Model() { return *m_bench->model; }

    std::unique_ptr<ParameterBench> m_bench;
};

struct ParameterCase
{
    const char* name;
    const char* serial; // "" = no device
    // Gets and sets in order; each answers a number (sets: 1 true, 0 false).
    std::function<std::vector<int>(ParameterRegistry&, Device*)> steps;
    std::vector<int> results;
    std::vector<std::string> sent;
    // Checks of the record and the user settings after the steps.
    std::function<void(const IntelModelParams&)> record;
    std::vector<std::pair<const char*, std::optional<int>>> user;
};

const ParameterCase kCases[] = {
    {"AutoExposureRefusesExposure", "R1", [](ParameterRegistry& r, Device* d) { return std::vector<int>{r.SetValue(5, d, -3)}; },
     {0}, {}, [](const IntelModelParams& p) { EXPECT_EQ(p.R200.ColorExposure, -6); }, {{"ColorExposure", std::nullopt}}},
    {"AutoExposureOffReappliesAndStoresExposureEvenWithoutStore", "R1",
     [](ParameterRegistry& r, Device* d) { return std::vector<int>{r.SetValueNoStore(4, d, 0)}; }, {1},
     {"SetPropertyAuto 1 0", "SetProperty 1 -6"},
     [](const IntelModelParams& p) {
         EXPECT_FALSE(p.R200.ColorAutoExposure);
         EXPECT_EQ(p.R200.ColorExposure, -6);
     },
     {{"ColorExposure", -6}, {"ColorAutoExposure", std::nullopt}}},
    {"AutoExposureOnDoesNotReapply", "R1", [](ParameterRegistry& r, Device* d) { return std::vector<int>{r.SetValue(4, d, 1)}; },
     {1}, {"SetPropertyAuto 1 1"}, nullptr, {{"ColorAutoExposure", 1}, {"ColorExposure", std::nullopt}}},
    {"ManualExposureAfterAutoOff", "R1",
     [](ParameterRegistry& r, Device* d) { return std::vector<int>{r.SetValue(4, d, 0), r.SetValue(5, d, -2)}; }, {1, 1},
     {"SetPropertyAuto 1 0", "SetProperty 1 -6", "SetProperty 1 -2"},
     [](const IntelModelParams& p) { EXPECT_EQ(p.R200.ColorExposure, -2); }, {{"ColorExposure", -2}}},
    {"PowerLineFrequencyThreeRefused", "F1", [](ParameterRegistry& r, Device* d) { return std::vector<int>{r.SetValue(15, d, 3)}; },
     {0}, {}, [](const IntelModelParams& p) { EXPECT_EQ(p.F200.ColorPowerLineFrequency, 2); }, {}},
    {"PowerLineFrequencyZeroOneTwoSent", "F1",
     [](ParameterRegistry& r, Device* d) {
         return std::vector<int>{r.SetValue(15, d, 0), r.SetValue(15, d, 1), r.SetValue(15, d, 2), r.SetValue(15, d, -1)};
     },
     {1, 1, 1, 0}, {"SetProperty 11 0", "SetProperty 11 1", "SetProperty 11 2"},
     [](const IntelModelParams& p) { EXPECT_EQ(p.F200.ColorPowerLineFrequency, 2); }, {}},
    {"PowerLineFrequencyLockedByItsAutoModeOnR200", "R1",
     [](ParameterRegistry& r, Device* d) { return std::vector<int>{r.SetValue(15, d, 1)}; }, {0}, {}, nullptr, {}},
    {"WhiteBalanceAutoFlagPassedAsGiven", "R1",
     [](ParameterRegistry& r, Device* d) { return std::vector<int>{r.SetValue(6, d, 5), r.GetValue(6, d)}; }, {1, 1},
     {"SetPropertyAuto 7 5"}, [](const IntelModelParams& p) { EXPECT_TRUE(p.R200.ColorAutoWhiteBalance); },
     {{"ColorAutoWhiteBalance", 1}}},
    {"LaserPowerRange", "R1", [](ParameterRegistry& r, Device* d) { return std::vector<int>{r.GetValue(18, d), r.GetValue(19, d)}; },
     {0, 16}, {}, nullptr, {}},
    {"RangeRecordUntouched", "R2",
     [](ParameterRegistry& r, Device* d) { return std::vector<int>{r.GetValue(18, d), r.GetValue(19, d)}; }, {32767, 32767},
     {}, nullptr, {}},
    {"RangeWithoutDevice", "", [](ParameterRegistry& r, Device* d) { return std::vector<int>{r.GetValue(18, d), r.GetValue(19, d)}; },
     {0, 0}, {}, nullptr, {}},
    {"RangeCannotBeSet", "R1", [](ParameterRegistry& r, Device* d) { return std::vector<int>{r.SetValue(19, d, 3)}; }, {0}, {},
     nullptr, {}},
    {"IdentifierNotInRegistry", "R1",
     [](ParameterRegistry& r, Device* d) { return std::vector<int>{r.GetValue(42, d), r.SetValue(42, d, 1)}; }, {0, 0}, {},
     nullptr, {}},
    {"SharpnessKeptWithStore", "R1", [](ParameterRegistry& r, Device* d) { return std::vector<int>{r.SetValue(17, d, 7)}; },
     {1}, {"SetProperty 8 7"}, nullptr, {{"ColorSharpness", 7}}},
    {"SharpnessNotKeptWithoutStore", "R1",
     [](ParameterRegistry& r, Device* d) { return std::vector<int>{r.SetValueNoStore(17, d, 7), r.GetValue(17, d)}; }, {1, 7},
     {"SetProperty 8 7"}, [](const IntelModelParams& p) { EXPECT_EQ(p.R200.ColorSharpness, 7); },
     {{"ColorSharpness", std::nullopt}}},
    {"BrightnessNeverKept", "R1", [](ParameterRegistry& r, Device* d) { return std::vector<int>{r.SetValue(9, d, 40)}; }, {1},
     {"SetProperty 2 40"}, [](const IntelModelParams& p) { EXPECT_EQ(p.R200.ColorBrightness, 40); },
     {{"ColorBrightness", std::nullopt}}},
    {"CameraRefusalKeepsTheBlock", "R2", [](ParameterRegistry& r, Device* d) { return std::vector<int>{r.SetValue(9, d, 40)}; },
     {0}, {"SetProperty 2 40"}, [](const IntelModelParams& p) { EXPECT_EQ(p.R200.ColorBrightness, 55); }, {}},
    {"StereoExposureGovernedByItsAutoMode", "R1",
     [](ParameterRegistry& r, Device* d) { return std::vector<int>{r.SetValue(50, d, 1), r.SetValue(51, d, 20)}; }, {1, 0},
     {"SetPropertyAuto 131082 1"}, [](const IntelModelParams& p) { EXPECT_EQ(p.R200.DSLeftRightExposure, 33); }, {}},
    {"ValuesGoToTheCamerasOwnModel", "S1", [](ParameterRegistry& r, Device* d) { return std::vector<int>{r.SetValue(0, d, 9)}; },
     {1}, {"SetProperty 65536 9"},
     [](const IntelModelParams& p) {
         EXPECT_EQ(p.SR300.LaserPower, 9);
         EXPECT_EQ(p.R200.LaserPower, 16);
         EXPECT_EQ(p.F200.LaserPower, 16);
     },
     {}},
};

TEST_F(IntelParameterTest, Cases)
{
    for (const ParameterCase& c : kCases) {
        SCOPED_TRACE(c.name);
        Reset(); // every case starts from the defaults
        OpenedCamera camera(QString::fromLatin1(c.serial));
        Device* device = *c.serial ? camera.Device() : nullptr;
        if (*c.serial) {
            ASSERT_NE(device, nullptr);
        }
        EXPECT_EQ(c.steps(Registry(), device), c.results);
        EXPECT_EQ(SentTo(QString::fromLatin1(c.serial)), c.sent);
        if (c.record)
            c.record(Model().Get());
        for (const auto& u : c.user)
            EXPECT_EQ(UserValue(u.first), u.second) << u.first;
    }
}

TEST_F(IntelParameterTest, UnknownModelGetsZeroAndSetsNothing)
{
    OpenedCamera camera(QStringLiteral("U1"));
    ASSERT_NE(camera.Device(), nullptr);
    EXPECT_EQ(Registry().Count(), 44u);
    for (int id = 0; id <= 52; ++id) {
        EXPECT_EQ(Registry().GetValue(id, camera.Device()), 0) << id;
        EXPECT_FALSE(Registry().SetValue(id, camera.Device(), 1)) << id;
    }
    EXPECT_TRUE(SentTo(QStringLiteral("U1")).empty());
}

// One user value serves every model: what was kept on an SR300 loads into
// the R200 block; nothing is sent.
TEST_F(IntelParameterTest, UserValuesLoadIntoTheAttachedModelsBlock)
{
    {
        OpenedCamera sr300(QStringLiteral("S1"));
        ASSERT_TRUE(Registry().SetValue(6, sr300.Device(), 0)); // auto white balance off
        ASSERT_TRUE(Registry().SetValue(7, sr300.Device(), 4100));
        ASSERT_TRUE(Registry().SetValue(3, sr300.Device(), 12));
    }
    simrs::SimulatedHardware::Instance().ClearSent();
    OpenedCamera r200(QStringLiteral("R1"));
    Registry().LoadUserValues(r200.Device());
    const IntelModelParams record = Model().Get();
    EXPECT_EQ(record.R200.ColorWhiteBalance, 4100);
    EXPECT_FALSE(record.R200.ColorAutoWhiteBalance);
    EXPECT_EQ(record.R200.MotionRangeTradeOff, 12);
    EXPECT_EQ(record.R200.ColorBrightness, 55) << "not a kept value";
    EXPECT_TRUE(simrs::SimulatedHardware::Instance().Sent().empty());
}

// Pushing a block applies each option through its own set; copying reads
// every settable value back into a block.
TEST_F(IntelParameterTest, ApplyAndCopyWholeBlocks)
{
    OpenedCamera r200(QStringLiteral("R1"));
    IntelParams block = Model().Get().R200;
    block.ColorAutoExposure = false;
    block.ColorExposure = -3;
    block.LaserPower = 10;
    Registry().ApplyAllFrom(r200.Device(), block);
    const std::vector<std::string> sent = SentTo(QStringLiteral("R1"));
    EXPECT_NE(std::find(sent.begin(), sent.end(), "SetProperty 65536 10"), sent.end());
    EXPECT_NE(std::find(sent.begin(), sent.end(), "SetProperty 1 -3"), sent.end());

    IntelParams copy;
    Registry().CopyAllTo(r200.Device(), copy);
    EXPECT_EQ(copy.LaserPower, 10);
    EXPECT_EQ(copy.ColorExposure, -3);
    EXPECT_FALSE(copy.ColorAutoExposure);
}

} // namespace
