/*
 * Tests curves and levels on their own and as records shared by the engine. An engine reset must
 * refill the records that callers already hold, not replace them, and signal through the binder
 * that both need reloading.
 */
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace VexaImgProc;

TEST(EngineCurve, KeepsItsPointsSortedAndResetsToTheIdentity)
{
    Curve curve;
    // Sorted by x this gives 0.2, 0.2, 0.5, 0.8; the sort must be stable, or 0.3 could come before
    // 0.9.
    curve.SetPoints({{0.8f, 0.1f}, {0.2f, 0.9f}, {0.5f, 0.5f}, {0.2f, 0.3f}});
    const auto points = curve.GetPoints();
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[0].x, 0.2f);
    EXPECT_EQ(points[0].y, 0.9f); // equal x keep their order
    EXPECT_EQ(points[1].y, 0.3f);
    EXPECT_EQ(points[3].x, 0.8f);
    curve.Reset();
    const auto identity = curve.GetPoints();
    ASSERT_EQ(identity.size(), 4u);
    EXPECT_EQ(identity[1].x, 0.25f);
    EXPECT_EQ(identity[2].y, 0.75f);
}

TEST(EngineLevels, KeysZeroToTwoAreColoursAndAnyOtherIsAllChannels)
{
    Levels levels;
    levels.Channel(0).inBlack = 10;
    levels.Channel(1).inBlack = 11;
    levels.Channel(2).inBlack = 12;
    // Keys -1, 3 and -7 reach the same fourth record, so 13 shows up under each of them and the
    // colour channels keep their own values.
    levels.Channel(-1).inBlack = 13;
    EXPECT_EQ(levels.Channel(3).inBlack, 13);
    EXPECT_EQ(levels.Channel(-7).inBlack, 13);
    EXPECT_EQ(levels.Channel(0).inBlack, 10);
    EXPECT_EQ(levels.Channel(2).inBlack, 12);
    levels.Reset();
    for (int key : {-1, 0, 1, 2}) {
        EXPECT_EQ(levels.Channel(key).inBlack, 0);
        EXPECT_EQ(levels.Channel(key).inWhite, 255);
        EXPECT_EQ(levels.Channel(key).gamma, 1.0f);
    }
}

TEST(EngineColorSettings, AResetKeepsTheSharedRecordsAndAnnouncesTheReload)
{
    auto engine = GetImgProcLib();
    const auto curve = engine->GetColorSettings().GetCurve();
    const auto levels = engine->GetColorSettings().GetLevels();
    curve->SetPoints({{0.0f, 1.0f}, {1.0f, 0.0f}});
    levels->Channel(1).outWhite = 9;
    // The spies must exist before the reset, since they record just the signals sent after they
    // connect.
    QSignalSpy curves(&engine->GetLegacyBinder(), &LegacyBinder::SignalUpdateCurvesFromLib);
    QSignalSpy levelsReload(&engine->GetLegacyBinder(), &LegacyBinder::SignalUpdateLevelsFromLib);
    engine->Reset();
    EXPECT_EQ(curve->GetPoints().size(), 4u);
    EXPECT_EQ(levels->Channel(1).outWhite, 255);
    EXPECT_EQ(engine->GetColorSettings().GetCurve(), curve);
    EXPECT_EQ(curves.count(), 1);
    EXPECT_EQ(levelsReload.count(), 1);

    // Compared with a baseline and not with zero, because the steps above may already have counted
    // refreshes.
    const int refreshes = engine->GetLegacyBinder().PreviewUpdateCount();
    engine->GetLegacyBinder().RefreshPreview(); // no viewer: counted only
    EXPECT_EQ(engine->GetLegacyBinder().PreviewUpdateCount(), refreshes + 1);
}
