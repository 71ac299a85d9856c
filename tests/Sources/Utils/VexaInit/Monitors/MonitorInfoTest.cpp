/*
 * Checks how monitor data becomes a QT_SCALE_FACTOR text, and how the monitors and the platform
 * options are obtained. The scale tests use hand-made monitors, so they do not depend on the
 * machine. The enumeration tests start a real probe on Qt's offscreen platform, and change the
 * process environment to do so.
 */
#include "Sources/Utils/VexaInit/Monitors/MonitorInfo.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// One monitor and the text expected for it.
struct ScaleCase
{
    uint32_t width;
    uint32_t height;
    uint32_t dpiX;
    const char* setting; // null: QT_SCALE_FACTOR is left alone
};

class MonitorScaleTest : public ::testing::TestWithParam<ScaleCase>
{
};

} // namespace

// The function's result says whether to set the variable at all; the text counts only when it is
// true.
TEST_P(MonitorScaleTest, PrimaryMonitorDecidesTheSetting)
{
    const ScaleCase& param = GetParam();
    const std::vector<MonitorInfo> monitors{MakeMonitorInfo(true, param.width, param.height, param.dpiX)};
    QString value;
    const bool set = ScaleFactorSetting(monitors, value);
    if (!param.setting) {
        EXPECT_FALSE(set) << value.toStdString();
        return;
    }
    ASSERT_TRUE(set);
    EXPECT_EQ(value, QString::fromLatin1(param.setting));
}

// At 96 DPI the expected texts match height / 1080 with one decimal: 1440 / 1080 = 1.33 gives
// "1.3" and 1600 / 1080 = 1.48 gives "1.5". 1280 / 1080 = 1.19 is too near 1 to set anything. A
// higher DPI counts against the height: 2160 lines give "2.0" at 96 but nothing at 192.
INSTANTIATE_TEST_SUITE_P(
    Examples, MonitorScaleTest,
    ::testing::Values(ScaleCase{1920, 1080, 96, nullptr}, ScaleCase{2560, 1440, 96, "1.3"},
                      ScaleCase{2560, 1600, 96, "1.5"}, ScaleCase{3840, 2160, 96, "2.0"},
                      ScaleCase{3840, 2160, 192, nullptr}, ScaleCase{1920, 1080, 144, "0.5"},
                      ScaleCase{1920, 1080, 120, nullptr}, ScaleCase{1920, 1280, 96, nullptr},
                      // No DPI known: the height alone decides.
                      ScaleCase{2560, 1440, 0, "1.3"}));

// The second monitor alone would give "2.0", as in the table above, so a false result shows it was
// ignored. An empty list sets nothing either.
TEST(MonitorInfo, OnlyTheFirstMonitorCounts)
{
    const std::vector<MonitorInfo> monitors{MakeMonitorInfo(true, 1920, 1080, 96),
                                            MakeMonitorInfo(false, 3840, 2160, 96)};
    QString value;
    EXPECT_FALSE(ScaleFactorSetting(monitors, value));
    EXPECT_FALSE(ScaleFactorSetting({}, value));
}

// The primary moves to the front and the others keep their order: 1280, 2560, 1920 becomes 2560,
// 1280, 1920.
TEST(MonitorInfo, ThePrimaryMonitorComesFirstWhereverItWasFound)
{
    const std::vector<MonitorInfo> found{MakeMonitorInfo(false, 1280, 1024, 96), MakeMonitorInfo(true, 2560, 1440, 96),
                                         MakeMonitorInfo(false, 1920, 1080, 96)};
    const std::vector<MonitorInfo> ordered = OrderPrimaryFirst(found);
    ASSERT_EQ(ordered.size(), 3u);
    EXPECT_TRUE(ordered[0].primary);
    EXPECT_EQ(ordered[0].width, 2560u);
    EXPECT_EQ(ordered[1].width, 1280u);
    EXPECT_EQ(ordered[2].width, 1920u);
}

TEST(MonitorInfo, FormatsWithOneDecimal)
{
    EXPECT_EQ(FormatScaleFactor(1.3333), QStringLiteral("1.3"));
    EXPECT_EQ(FormatScaleFactor(2.0), QStringLiteral("2.0"));
    EXPECT_EQ(FormatScaleFactor(0.5), QStringLiteral("0.5"));
    // 1.25 is exact in binary, so this is a true tie, and it goes to the even digit: "1.2", not
    // "1.3".
    EXPECT_EQ(FormatScaleFactor(1.25), QStringLiteral("1.2"));
}

// Comparisons with NaN are false, so a check that only rejects values close to 1 would let it
// through.
TEST(MonitorInfo, AScaleThatIsNoNumberIsNeverSet)
{
    MonitorInfo broken = MakeMonitorInfo(true, 1920, 1080, 96);
    broken.scale = std::numeric_limits<double>::quiet_NaN();
    QString value;
    EXPECT_FALSE(ScaleFactorSetting({broken}, value));
}

TEST(MonitorInfo, EnumeratesThePlatformsScreensBeforeAnyApplicationExists)
{
    // The offscreen platform needs no display server, and it must be chosen before the probe
    // starts Qt's platform layer.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::vector<MonitorInfo> monitors = EnumerateMonitors();
    ASSERT_FALSE(monitors.empty());
    EXPECT_TRUE(monitors.front().primary);
    EXPECT_GT(monitors.front().width, 0u);
    EXPECT_GT(monitors.front().dpiX, 0u);
}

TEST(MonitorInfo, ProbeUsesThePlatformOfTheCommandLine)
{
    // No display and no platform in the environment: only the command
    // line's "-platform offscreen" lets the probe start at all.
    qunsetenv("QT_QPA_PLATFORM");
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
    std::vector<std::string> line{"Velmora", "-platform", "offscreen", "--scan"};
    std::vector<char*> argv;
    for (std::string& argument : line)
        argv.push_back(&argument[0]);
    // Ends the list with null as main's argv does; the count of 4 leaves it out. The pointers lead
    // into the strings of `line`, which must stay unchanged while argv is in use.
    argv.push_back(nullptr);
    const std::vector<MonitorInfo> monitors = EnumerateMonitors(4, argv.data());
    ASSERT_FALSE(monitors.empty());
    EXPECT_GT(monitors.front().width, 0u);
    // The caller's own list is left as it was.
    EXPECT_STREQ(argv[1], "-platform");
}

// The program name stays first, a double dash becomes a single one, and options keep their values.
// "-reverse" and "x.obj" are dropped because they do not choose a platform or display.
TEST(MonitorInfo, PlatformArgumentsKeepOnlyPlatformOptions)
{
    struct Case
    {
        std::vector<std::string> line;
        std::vector<std::string> kept;
    };
    const Case cases[] = {
        {{"Velmora"}, {"Velmora"}},
        {{"Velmora", "-platform", "offscreen"}, {"Velmora", "-platform", "offscreen"}},
        {{"Velmora", "--platform", "xcb", "-display", ":7"}, {"Velmora", "-platform", "xcb", "-display", ":7"}},
        {{"Velmora", "-reverse", "-platformtheme", "gtk3", "x.obj"}, {"Velmora", "-platformtheme", "gtk3"}},
        {{"Velmora", "-platform"}, {"Velmora"}}, // no value: nothing to pass on
    };
    for (const Case& c : cases) {
        // A copy, because argv needs writable characters and the case is const.
        std::vector<std::string> line = c.line;
        std::vector<char*> argv;
        for (std::string& argument : line)
            argv.push_back(&argument[0]);
        argv.push_back(nullptr);
        EXPECT_EQ(PlatformArguments(static_cast<int>(line.size()), argv.data()), c.kept) << c.line.size();
    }
}
