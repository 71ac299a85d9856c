/*
 * Tests how curves and levels keep a live and a saved copy, and how both are read from JSON and
 * from a binary stream. The two types differ in when they save: a curve leaves that to its caller
 * after either kind of read, while levels save themselves once a read succeeds. Code that loads
 * both has to allow for this.
 */
#include "imageprocessing/VexaImgProc/engine/CurveLevels.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cmath>

using namespace VexaImgProc;

namespace {

// A failed write is reported here, so callers need to check the bytes alone.
QByteArray LevelsBytes(const Levels& levels)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(levels.Write(&buffer));
    return buffer.data();
}

// Each channel has its own input black (10, 1, 2, 3), so mixed-up channels would show. Green has a
// boolean gamma to exercise the conversion.
const char* const kLevelsJson = R"({
  "red":   {"gamma": 1.5, "input": {"black": 10, "white": 240}, "output": {"black": 5, "white": 250}},
  "green": {"gamma": true, "input": {"black": 1, "white": 255}, "output": {"black": 0, "white": 255}},
  "blue":  {"gamma": 0.5, "input": {"black": 2, "white": 255}, "output": {"black": 0, "white": 200}},
  "rgb":   {"gamma": 2, "input": {"black": 3, "white": 255}, "output": {"black": 0, "white": 255}}
})";

} // namespace

TEST(CurveTest, SavedStateAndDefaults)
{
    Curve curve;
    EXPECT_FALSE(curve.HasChanges());
    EXPECT_FALSE(curve.IsModified());
    // Given in reverse, so the order checked below comes from the sort in SetPoints.
    curve.SetPoints({{1, 1}, {0, 0}});
    const auto points = curve.GetPoints();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].x, 0.0f);
    EXPECT_EQ(points[1].x, 1.0f);
    EXPECT_TRUE(curve.IsModified());
    EXPECT_TRUE(curve.HasChanges());
    curve.SaveState();
    EXPECT_FALSE(curve.HasChanges());
    // Reset changes the live points and leaves the saved copy, so Restore brings back the two
    // saved points, not the default four.
    curve.Reset();
    curve.Restore();
    EXPECT_EQ(curve.GetPoints().size(), 2u);

    curve.SetPoints({{0, std::nanf("")}, {1, 1}});
    curve.SaveState();
    EXPECT_TRUE(curve.HasChanges()); // NaN never equals itself
}

TEST(CurveTest, FromJsonKeepsArrayOrderAndRefusesOtherForms)
{
    Curve curve;
    // Unlike SetPoints, FromJson does not sort, so x = 1 stays in front of x = 0.
    ASSERT_TRUE(curve.FromJson("[[1, 0.5], [0, 0]]"));
    auto points = curve.GetPoints();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].x, 1.0f);
    EXPECT_EQ(points[0].y, 0.5f);
    EXPECT_TRUE(curve.HasChanges()); // not saved

    // Booleans pass as the numbers 1 and 0, while null and strings are refused below.
    ASSERT_TRUE(curve.FromJson("[[true, false]]"));
    EXPECT_EQ(curve.GetPoints()[0].x, 1.0f);

    for (const char* bad : {"{}", "not json", "[[0]]", "[[0, \"a\"]]", "[5]", "[[0, null]]"})
        EXPECT_FALSE(curve.FromJson(bad)) << bad;
    // The one point left is from the boolean text above.
    EXPECT_EQ(curve.GetPoints().size(), 1u); // failures change nothing

    // An empty array is valid and clears the curve; it is not treated as a failure.
    ASSERT_TRUE(curve.FromJson("[]"));
    EXPECT_TRUE(curve.GetPoints().empty());
}

TEST(CurveTest, StreamRoundTripAndBoundedCount)
{
    Curve curve;
    curve.SetPoints({{0.1f, 0.2f}, {0.7f, 0.9f}});
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    ASSERT_TRUE(curve.Write(&buffer));
    // An 8-byte count and 16 bytes for each point: 40 bytes.
    EXPECT_EQ(buffer.size(), 8 + 2 * 16);

    Curve read;
    buffer.seek(0);
    ASSERT_TRUE(read.Read(&buffer));
    ASSERT_EQ(read.GetPoints().size(), 2u);
    EXPECT_EQ(read.GetPoints()[1].y, 0.9f);
    EXPECT_TRUE(read.HasChanges()); // reading leaves saving to the caller

    // A count far beyond the bytes left is cut to what the stream holds.
    QByteArray huge = QByteArray::fromHex("7fffffffffffffff") + buffer.data().mid(8);
    // The 32 bytes after the count hold 32 / 16 = 2 points, so two are read and the call succeeds.
    QBuffer damaged(&huge);
    damaged.open(QIODevice::ReadOnly);
    ASSERT_TRUE(read.Read(&damaged));
    EXPECT_EQ(read.GetPoints().size(), 2u);

    EXPECT_FALSE(read.Read(nullptr));
    // Never opened, so the write has to fail.
    QBuffer closed;
    EXPECT_FALSE(read.Write(&closed));
}

TEST(LevelsTest, DefaultStreamIsNinetySixBytes)
{
    const QByteArray bytes = LevelsBytes(Levels{});
    ASSERT_EQ(bytes.size(), 96);
    // One channel, big-endian: gamma 1 as an 8-byte double, then two pairs of 4-byte integers, 0
    // and 255, which makes 24 bytes.
    const QByteArray channel = QByteArray::fromHex("3FF0000000000000""00000000""000000FF""00000000""000000FF");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(bytes.mid(i * 24, 24), channel) << i;
}

TEST(LevelsTest, StreamReadSavesAndChannelIndexFallsBackToRgb)
{
    Levels levels;
    // Index 7 falls back to the same record as 3 and -1.
    levels.Channel(7).gamma = 2.5f;
    levels.Channel(1).outWhite = 128;
    EXPECT_EQ(levels.Channel(3).gamma, 2.5f);
    EXPECT_EQ(levels.Channel(-1).gamma, 2.5f);
    EXPECT_TRUE(levels.HasChanges());
    EXPECT_TRUE(levels.IsModified());

    QByteArray bytes = LevelsBytes(levels);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    Levels read;
    ASSERT_TRUE(read.Read(&buffer));
    EXPECT_EQ(read.Channel(1).outWhite, 128);
    EXPECT_EQ(read.Channel(3).gamma, 2.5f);
    EXPECT_FALSE(read.HasChanges());
    // The read saved its values, so after this reset Restore still finds 128.
    read.Reset();
    EXPECT_FALSE(read.IsModified());
    read.Restore();
    EXPECT_EQ(read.Channel(1).outWhite, 128);
}

TEST(LevelsTest, FromJsonReadsAllChannelsOrFailsKeepingTheSavedCopy)
{
    Levels levels;
    ASSERT_TRUE(levels.FromJson(kLevelsJson));
    EXPECT_EQ(levels.Channel(0), (LevelsChannel{1.5f, 10, 240, 5, 250}));
    EXPECT_EQ(levels.Channel(1).gamma, 1.0f); // true reads as 1
    EXPECT_EQ(levels.Channel(2).outWhite, 200);
    EXPECT_EQ(levels.Channel(3).gamma, 2.0f);
    EXPECT_FALSE(levels.HasChanges());

    // Without "rgb": red, green and blue change, the saved copy does not.
    std::string withoutRgb = kLevelsJson;
    // Renaming the key keeps the text valid JSON, so the failure comes from the missing channel
    // and not from parsing.
    withoutRgb.replace(withoutRgb.find("\"rgb\""), 5, "\"xyz\"");
    Levels partial;
    EXPECT_FALSE(partial.FromJson(withoutRgb));
    EXPECT_EQ(partial.Channel(0).inBlack, 10);
    EXPECT_TRUE(partial.HasChanges());
    partial.Restore();
    EXPECT_EQ(partial.Channel(0).inBlack, 0);

    for (const char* bad : {"not json", "\"text\"", "[1, 2]", "{}", R"({"red": {"gamma": "x"}})"})
        EXPECT_FALSE(Levels().FromJson(bad)) << bad;
}
