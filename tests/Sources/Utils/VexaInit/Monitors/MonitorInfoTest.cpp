#include "Sources/Utils/VexaInit/Monitors/MonitorInfo.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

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

INSTANTIATE_TEST_SUITE_P(
    Examples, MonitorScaleTest,
    ::testing::Values(ScaleCase{1920, 1080, 96, nullptr}, ScaleCase{2560, 1440, 96, "1.3"},
                      ScaleCase{2560, 1600, 96, "1.5"}, ScaleCase{3840, 2160, 96, "2.0"},
                      ScaleCase{3840, 2160, 192, nullptr}, ScaleCase{1920, 1080, 144, "0.5"},
                      ScaleCase{1920, 1080, 120, nullptr}, ScaleCase{1920, 1280, 96, nullptr},
                      // No DPI known: the height alone decides.
                      ScaleCase{2560, 1440, 0, "1.3"}));

TEST(MonitorInfo, OnlyTheFirstMonitorCounts)
{
    const std::vector<MonitorInfo> monitors{MakeMonitorInfo(true, 1920, 1080, 96),
                                            MakeMonitorInfo(false, 3840, 2160, 96)};
    QString value;
    EXPECT_FALSE(ScaleFactorSetting(monitors, value));
    EXPECT_FALSE(ScaleFactorSetting({}, value));
}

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
    EXPECT_EQ(FormatScaleFactor(1.25), QStringLiteral("1.2"));
}

TEST(MonitorInfo, AScaleThatIsNoNumberIsNeverSet)
{
    MonitorInfo broken = MakeMonitorInfo(true, 1920, 1080, 96);
    broken.scale = std::numeric_limits<double>::quiet_NaN();
    QString value;
    EXPECT_FALSE(ScaleFactorSetting({broken}, value));
}

TEST(MonitorInfo, EnumeratesThePlatformsScreensBeforeAnyApplicationExists)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::vector<MonitorInfo> monitors = EnumerateMonitors();
    ASSERT_FALSE(monitors.empty());
    EXPECT_TRUE(monitors.front().primary);
    EXPECT_GT(monitors.front().width, 0u);
    EXPECT_GT(monitors.front().dpiX, 0u);
}
