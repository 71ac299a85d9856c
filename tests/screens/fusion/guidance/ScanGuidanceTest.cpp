/*
 * Checks the texts, colours, geometry and decisions that guide a user through a scan, calling them
 * directly with plain values. The stateless rules are tested through tables or single calls. The
 * turntable guidance is an object that remembers earlier ticks, so its tests feed it rotations and
 * shot counts in a meaningful order and read the returned actions. In the manual tests a small
 * driver applies those actions to the next tick's input, closing the loop between guidance and
 * scan.
 */
#include "screens/fusion/guidance/ScanGuidance.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace fusionguidance;

namespace {

double Radians(double degrees)
{
    return degrees * 3.14159265358979323846 / 180.0;
}

} // namespace

// The hold flag is both input and output, so each row gives its value before and after one call.
// With all three status bits set, the first call turns hold on and restarts the countdown; the
// countdown goes on only when hold was already set. Losing a bit while holding clears the flag
// with an empty text, and the instruction for the missing bit comes from a call that starts
// without hold.
TEST(FaceGate, WalksTheTableAndWaitsForASecondGoodTick)
{
    struct Case
    {
        bool holdBefore;
        int status;
        const char* text;
        bool restart;
        bool goesOn;
        bool holdAfter;
    };
    const int all = kFaceFound | kFaceCentred | kFaceAtDistance;
    const Case cases[] = {
        {false, 0, "Searching face...", false, false, false},
        {false, kFaceCentred | kFaceAtDistance, "Searching face...", false, false, false},
        {false, kFaceFound, "Face found.Put it in center...", false, false, false},
        {false, kFaceFound | kFaceCentred, "Adjust distance to face...", false, false, false},
        {false, all, "Hold still...", true, false, true},
        {true, all, "", false, true, true},
        {true, kFaceFound | kFaceCentred, "", false, false, false},
        {true, 0, "", false, false, false},
    };
    for (const Case& c : cases) {
        bool hold = c.holdBefore;
        const FaceGateStep step = FaceGate(hold, c.status);
        SCOPED_TRACE(c.status);
        EXPECT_EQ(step.text, QString::fromLatin1(c.text));
        EXPECT_EQ(step.restartCountdown, c.restart);
        EXPECT_EQ(step.countdownGoesOn, c.goesOn);
        EXPECT_EQ(hold, c.holdAfter);
    }
}

// The return value says whether the state has a hint at all, so it is asserted before the hint is
// read. Within state 0 the holding flag chooses between the two texts.
TEST(DistanceHint, StatesZeroToThreeAreBoxedAndOthersSilent)
{
    struct Case
    {
        int state;
        bool holding;
        const char* text;
        Rgba colour;
    };
    const Case cases[] = {
        {0, false, "Move along", White()},
        {0, true, "HOLD!", White()},
        {1, false, "You are too near to model. Step back!", Red()},
        {2, true, "You are too far from model!", Red()},
        {3, false, "Your model is out of center", Red()},
    };
    for (const Case& c : cases) {
        Hint hint;
        ASSERT_TRUE(DistanceHint(c.state, c.holding, hint));
        EXPECT_EQ(hint.text, QString::fromLatin1(c.text));
        EXPECT_EQ(hint.colour, c.colour);
        EXPECT_TRUE(hint.boxed);
    }
    Hint hint;
    EXPECT_FALSE(DistanceHint(4, false, hint));
    EXPECT_FALSE(DistanceHint(-1, false, hint));
}

TEST(OverlayRules, BoxOverFusionViewsOnlyWhenAskedAndBlankHides)
{
    EXPECT_TRUE(HintBoxed(1, false));
    EXPECT_TRUE(HintBoxed(10, false));
    EXPECT_FALSE(HintBoxed(8, false));
    EXPECT_FALSE(HintBoxed(9, false));
    // The second argument overrides the mode: 9 is unboxed without it and boxed with it.
    EXPECT_TRUE(HintBoxed(9, true)); // the step-back text keeps its box in mode 9
    EXPECT_TRUE(IsBlankText(QStringLiteral(" ")));
    EXPECT_TRUE(IsBlankText(QStringLiteral(" \t\n")));
    EXPECT_FALSE(IsBlankText(QStringLiteral(" x ")));
}

// The shot count must reach the sum of the last two arguments, here 12 + 2 = 14. Thirteen shots
// are one short, and 14 without the pending finish do not end the scan either.
TEST(AutomaticEnd, NeedsThePendingFinishAndEveryPlannedShot)
{
    EXPECT_TRUE(IsAutomaticEnd(true, 14, 12, 2));
    EXPECT_FALSE(IsAutomaticEnd(true, 13, 12, 2));
    EXPECT_FALSE(IsAutomaticEnd(false, 14, 12, 2));
}

TEST(DiameterLabel, MillimetresAndTruncatedInches)
{
    // One inch is 25.4 mm, so 251 mm gives 9.881 and is shown as 9.88.
    EXPECT_EQ(DiameterLabel(251), QStringLiteral("251 mm/9.88 inch"));
    EXPECT_EQ(DiameterLabel(250), QStringLiteral("250 mm/9.84 inch"));
    EXPECT_EQ(DiameterLabel(10), QStringLiteral("10 mm/0.39 inch"));
    // The radius is in metres: half of 251 mm is 125.5 mm, or 0.1255.
    EXPECT_FLOAT_EQ(DiameterToRadius(251), 0.1255f);
}

TEST(ProgressBar, GeometryAtAThousandBySixHundred)
{
    // Sectors of 36 degrees divide a turn into ten. The 800 pixel bar gives each 80 pixels, so
    // sector 3 starts at 240, the nine inner borders start at 80, and 50 percent fills 400.
    const ProgressBarLayout bar(1000, 600, SectorCount(36.0f));
    EXPECT_EQ(bar.sectors, 10);
    EXPECT_EQ(bar.c, 40);
    EXPECT_FLOAT_EQ(bar.d, 800.0f);
    EXPECT_EQ(bar.e, 800);
    EXPECT_EQ(bar.view, (IntRect{100, 540, 803, 43}));
    EXPECT_EQ(bar.SectorRect(3), (IntRect{240, 0, 80, 40}));
    EXPECT_EQ(bar.BorderXs().size(), 9u);
    EXPECT_EQ(bar.BorderXs().front(), 80);
    EXPECT_FLOAT_EQ(bar.FilledWidth(50), 400.0f);
}

// Sector i covers the percentages above 20 * i up to and including 20 * (i + 1). So 40 is still in
// sector 1 and 41 opens sector 2, while 0 lies before the first sector and gives -1.
TEST(ProgressBar, PercentOnABorderBelongsToTheLowerSector)
{
    const ProgressBarLayout bar(1000, 600, 5); // sectors of 20 %
    EXPECT_EQ(bar.SectorOfPercent(40), 1);
    EXPECT_EQ(bar.SectorOfPercent(41), 2);
    EXPECT_EQ(bar.SectorOfPercent(1), 0);
    EXPECT_EQ(bar.SectorOfPercent(100), 4);
    EXPECT_EQ(bar.SectorOfPercent(0), -1);
    // The second argument here is the sector's width in percent, not the number of sectors.
    EXPECT_EQ(TurntableGuidance::TargetSector(40, 20), 1);
    EXPECT_EQ(TurntableGuidance::TargetSector(41, 20), 2);
    EXPECT_EQ(TurntableGuidance::TargetSector(19, 20), 0);
    // A zero angle yields no sectors instead of a division by zero.
    EXPECT_EQ(SectorCount(0.0f), 0);
    EXPECT_EQ(SectorCount(72.0f), 5);
}

TEST(TurntableAutomatic, TooFastAtMostEveryThirteenTicksAndClearedWhenSlow)
{
    TurntableGuidance guidance;
    TurntableTick tick;
    tick.grabTextureByAngle = 10.0f;
    tick.maxSpeed = 5;
    int ticksWithHint = 0;
    // Far enough back that the first hint passes the 13-tick gap check below.
    int lastHintTick = -100;
    // 36 degrees a check: 10 percent per 429 ms, faster than the preset allows.
    for (int i = 1; i <= 39; ++i) {
        tick.rotationRadians = Radians(36.0 * i / 13.0);
        const TurntableActions out = guidance.Tick(tick);
        EXPECT_TRUE(out.cornerText.endsWith(QStringLiteral(" %\t")));
        if (out.hasHint) {
            EXPECT_EQ(out.hint.text, QStringLiteral("TOO FAST!"));
            EXPECT_EQ(out.hint.colour, Red());
            EXPECT_GE(i - lastHintTick, 13);
            lastHintTick = i;
            ++ticksWithHint;
        }
    }
    // Speed is judged once in 13 ticks, so 39 ticks hold three checks, each seeing another 10
    // percent.
    EXPECT_EQ(ticksWithHint, 3);
    // Held still: the next check hides the warning.
    TurntableActions out;
    for (int i = 0; i < 13; ++i)
        out = guidance.Tick(tick);
    // A hint with an empty text is an instruction to hide the old one, which differs from having
    // no hint.
    ASSERT_TRUE(out.hasHint);
    EXPECT_TRUE(out.hint.text.isEmpty());
}

// The sign of the rotation does not matter: -180 degrees is half a turn, 50 percent. A turn of 400
// degrees would be 111 percent and is capped at 100.
TEST(TurntableAutomatic, CornerShowsTheLargestTurnClamped)
{
    TurntableGuidance guidance;
    TurntableTick tick;
    tick.rotationRadians = Radians(-180.0);
    EXPECT_EQ(guidance.Tick(tick).cornerText, QStringLiteral("50 %\t"));
    tick.rotationRadians = Radians(90.0); // going back keeps the maximum
    EXPECT_EQ(guidance.Tick(tick).cornerText, QStringLiteral("50 %\t"));
    tick.rotationRadians = Radians(400.0);
    EXPECT_EQ(guidance.Tick(tick).cornerText, QStringLiteral("100 %\t"));
}

namespace {

// A hand-turned scan with 72-degree sectors (five of 20 %).
struct ManualRun
{
    TurntableGuidance guidance;
    TurntableTick tick;
    ManualRun()
    {
        tick.manual = true;
        tick.grabTextureByAngle = 72.0f;
    }
    // Runs one tick and applies its answers to the next tick's input. A negative shot flag means
    // no change, 1 sets it and 0 clears it; a removed shot lowers the count, without which the
    // guidance would see the same shot again.
    TurntableActions At(double degrees)
    {
        tick.rotationRadians = Radians(degrees);
        TurntableActions out = guidance.Tick(tick);
        if (out.sectorShotDoneFlag >= 0)
            tick.sectorShotDone = out.sectorShotDoneFlag == 1;
        if (out.removeLastShot)
            tick.grabbedShots -= 1;
        return out;
    }
    // Holds the bar still long enough for its sector to count.
    TurntableActions StandStill(double degrees)
    {
        TurntableActions out;
        // The integer division drops a part tick, so three more are added to get past 2000 ms.
        // With 33 ms ticks that is 60 + 3 = 63 ticks, or 2079 ms.
        for (int i = 0; i < 2000 / TurntableGuidance::kTickMs + 3; ++i)
            out = At(degrees);
        return out;
    }
};

} // namespace

TEST(TurntableManual, FirstTurnShowsOnlyThePercent)
{
    ManualRun run;
    // One degree past the full turn is still expected to show no bar.
    for (double degrees : {10.0, 180.0, 359.0, 361.0}) {
        const TurntableActions out = run.At(degrees);
        EXPECT_FALSE(out.showBar);
        EXPECT_TRUE(out.draws.empty());
        EXPECT_FALSE(out.hasHint);
        EXPECT_FALSE(out.cornerText.isEmpty());
    }
}

TEST(TurntableManual, ShotBeforeTheBarStoodStillIsRemoved)
{
    ManualRun run;
    run.At(400.0);
    run.tick.grabbedShots = 1;
    TurntableActions out = run.At(410.0);
    EXPECT_TRUE(out.removeLastShot);
    EXPECT_TRUE(run.guidance.MarkedSectors().empty());
    // The rejected shot is taken off the remembered count too, matching the helper's lowered
    // count, so the next tick sees no new shot.
    EXPECT_EQ(run.guidance.LastShotCount(), 0);
    // The removal is not counted twice.
    out = run.At(410.0);
    EXPECT_FALSE(out.removeLastShot);
}

TEST(TurntableManual, ShotAfterStandingStillMarksItsSector)
{
    ManualRun run;
    const double degrees = 360.0 + 0.3 * 360.0; // 30 %: sector 1
    run.At(degrees);
    TurntableActions out = run.StandStill(degrees);
    EXPECT_FALSE(run.guidance.IsBarMoving());
    EXPECT_EQ(run.guidance.SectorIndex(), 1);
    run.tick.grabbedShots = 1;
    out = run.At(degrees);
    EXPECT_FALSE(out.removeLastShot);
    // The last draw is the mark for the sector just shot.
    ASSERT_EQ(out.draws.size(), 2u);
    EXPECT_TRUE(out.draws.back().mark);
    EXPECT_EQ(run.guidance.MarkedSectors(), std::vector<int>{1});
    EXPECT_EQ(out.hint.text, QStringLiteral("MOVE ON"));
    EXPECT_TRUE(out.log.contains(QStringLiteral("Start rotation!")));
    // Moving on inside the marked sector keeps saying so.
    out = run.At(degrees + 7.2);
    EXPECT_EQ(out.hint.text, QStringLiteral("MOVE ON"));
    // Into the next sector: hold on, and the fusion's shot flag is cleared.
    out = run.At(360.0 + 0.5 * 360.0);
    EXPECT_EQ(out.hint.text, QStringLiteral("HOLD ON"));
    EXPECT_EQ(out.sectorShotDoneFlag, 0);
    EXPECT_TRUE(out.log.contains(QStringLiteral("Stop rotation!")));
}

TEST(TurntableManual, ASecondTurnWithAShotPerSectorAsksToMoveTheBarToTheEnd)
{
    ManualRun run;
    TurntableActions out;
    for (int sector = 0; sector < 5; ++sector) {
        // Aims at the middle of each sector in the second turn: sector 2 is at 50 percent, 360 +
        // 180 = 540 degrees.
        const double degrees = 360.0 + (sector * 20 + 10) * 3.6;
        run.At(degrees);
        run.StandStill(degrees);
        // The count is a running total, and it rises only after the bar stood still; raised
        // earlier, the shot would be removed.
        run.tick.grabbedShots += 1;
        out = run.At(degrees);
        EXPECT_FALSE(out.removeLastShot);
    }
    EXPECT_EQ(run.guidance.MarkedSectors(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(out.hint.text, QStringLiteral("Move bar till the end!"));
    run.tick.endReached = true;
    out = run.At(360.0 + 95 * 3.6);
    EXPECT_NE(out.hint.text, QStringLiteral("Move bar till the end!"));
}

TEST(TurntableManual, SectorsTooNarrowFallBackToAutomaticOnceLogged)
{
    TurntableGuidance guidance;
    TurntableTick tick;
    tick.manual = true;
    // Sectors of 3 degrees would mean 120 of them, too narrow for the manual bar.
    tick.grabTextureByAngle = 3.0f;
    tick.rotationRadians = Radians(500.0);
    TurntableActions out = guidance.Tick(tick);
    EXPECT_TRUE(out.manualFallback);
    EXPECT_EQ(out.log.size(), 1);
    EXPECT_FALSE(out.showBar);
    EXPECT_EQ(out.cornerText, QStringLiteral("100 %\t"));
    // The fallback is remembered by the object, so a second identical tick logs nothing.
    EXPECT_TRUE(guidance.Tick(tick).log.isEmpty());
}
