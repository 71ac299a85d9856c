/*
 * Checks the arithmetic that decides how many quality levels a frame gets and the factor for each,
 * first from literal sizes and then from an engine holding one frame. The first three tests call
 * pure functions and need no setup. The engine test writes the four level bounds into the shared
 * settings before it reads a level back, because its expected levels follow from them.
 */
#include "Module/Cloud/Common/Model3DView/Generator.h"

#include "Module/Filtering/View3DHelpers/View3DHelpers.h"
#include "Sources/Utils/SettingsGroups/Settings.h"

#include <gtest/gtest.h>

using cloud::model3dview::Generator;
using cloud::model3dview::LevelBounds;

namespace {

struct LevelCase
{
    int longSide;
    int levelLimit;
    int baseMax;
    std::vector<double> scales;
};

TEST(WebLevelScales, Table)
{
    // A level inside its own range keeps scale 1.0: a long side of 1500 gives 1024/1500 for the
    // base and 1.0 for SD. An invalid base range turns just the base scale into 1.0 and leaves the
    // higher levels as they were.
    const std::vector<LevelCase> cases = {
        {3000, 2, 1024, {1024.0 / 3000, 2048.0 / 3000, 1.0}},
        {1100, 2, 1024, {1024.0 / 1100}},                 // below SD: base only
        {5000, 2, 1024, {0.2048, 2048.0 / 5000, 1.0}},
        {3000, 1, 1024, {1024.0 / 3000, 2048.0 / 3000}},  // limit 1 above HD
        {3000, 0, 1024, {1024.0 / 3000}},
        {800, 2, 1024, {1.0}},                            // inside the base range
        {1500, 2, 1024, {1024.0 / 1500, 1.0}},            // inside SD
        {2100, 2, 1024, {1024.0 / 2100, 2048.0 / 2100}},  // between SD and HD
        {3000, 2, -1, {1.0, 2048.0 / 3000, 1.0}},         // invalid base range
    };
    for (const LevelCase& c : cases) {
        LevelBounds bounds;
        bounds.baseMax = c.baseMax;
        const auto scales = Generator::ComputeWebLevelScales(c.longSide, c.levelLimit, bounds);
        // The sizes must match before the loop, which indexes c.scales by the computed count.
        ASSERT_EQ(scales.size(), c.scales.size()) << c.longSide << " limit " << c.levelLimit;
        for (size_t i = 0; i < scales.size(); ++i)
            EXPECT_DOUBLE_EQ(scales[i], c.scales[i]) << c.longSide << " level " << i;
    }
}

TEST(WebLevelScales, ShortSideBelowTheRangeIsScaledUp)
{
    // A side of 1000 is raised to the upper end of the range, 2048/1000 = 2.048, not to the lower
    // end, which would give 1.2.
    EXPECT_DOUBLE_EQ(ComputeFitScale(1000, 1200, 2048), 2.048);
    EXPECT_DOUBLE_EQ(ComputeFitScale(1000, 1200, 1100), 1.0); // hi < lo: invalid
    EXPECT_DOUBLE_EQ(ComputeFitScale(1000, -1, 1100), 1.0);   // lo < 0: invalid
}

TEST(ARLevelScale, BoundaryAgainstBase)
{
    EXPECT_DOUBLE_EQ(Generator::ComputeARLevelScale(800, 600, 1024), 1.0);
    // The longer side decides, so 500/800 = 0.625 holds for both orientations. A base of 0 means
    // no scaling.
    EXPECT_DOUBLE_EQ(Generator::ComputeARLevelScale(800, 600, 500), 0.625);
    EXPECT_DOUBLE_EQ(Generator::ComputeARLevelScale(600, 800, 500), 0.625);
    EXPECT_DOUBLE_EQ(Generator::ComputeARLevelScale(800, 600, 0), 1.0);
}

TEST(EngineLevels, LimitAndCropFromTheFirstFrame)
{
    Image3DViewParams& view = Settings::Image3DView();
    view.AdvancedBaseQualityMax = 1024;
    view.AdvancedSDQualityMin = 1200;
    view.AdvancedSDQualityMax = 2048;
    view.AdvancedHDQualityMin = 2268;
    VexaImgProc::ImgProcLib engine;
    engine.Reset();
    EXPECT_EQ(GetCropLongestSide(engine), 0);
    ASSERT_TRUE(engine.Caches().AddFrame(cv::Mat(2000, 3000, CV_8UC3, cv::Scalar(1, 2, 3))));
    EXPECT_EQ(GetCropLongestSide(engine), 3000);
    EXPECT_EQ(GetAdvancedPackQualityLevel(engine), 2);
    engine.GetTransform().SetCropRect(QRectF(0.5, 0.0, 0.5, 1.0));
    EXPECT_EQ(GetCropPixelRect(engine), QRect(1499, 0, 1500, 2000));
    // The crop is 1500 x 2000, so its longest side of 2000 lies above the SD minimum of 1200 but
    // below the HD minimum of 2268, and the level drops from 2 to 1.
    EXPECT_EQ(GetAdvancedPackQualityLevel(engine), 1);
}

} // namespace
