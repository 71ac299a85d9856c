/*
 * Builds binary records with QDataStream, reads them back through the legacy readers and compares
 * the JSON made from the results. The three readers take a device and a target and can run one
 * after another on the same device, since each stops where its record ends. Damaged input must
 * make a reader return false with its target unchanged.
 */
#include "imageprocessing/VexaImgProc/legacy/LegacyAdjustments.h"

#include <QBuffer>
#include <QDataStream>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace VexaImgProc;

namespace {

// Plain floating literals are doubles, so they take 8 bytes each in the stream; integers need an
// explicit qint32 or qint64 to fix their width.
QByteArray Streamed(const std::function<void(QDataStream&)>& write)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    write(stream);
    return bytes;
}

TEST(LegacyAdjustmentsTest, ReadsStrokesCurveAndLevelsIntoTheirJsonForms)
{
    QByteArray bytes = Streamed([](QDataStream& s) {
        s << qint64(2);
        // A stroke is colour, radius, two doubles that do not appear in the JSON, a point count
        // and then the x, y pairs. The colour 0x80102030 comes out as [16,32,48,128], alpha last.
        s << qint32(0x80102030) << 5.5 << 1.0 << 2.0 << qint64(2) << 0.125 << 0.25 << 0.5 << 0.75;
        s << qint32(0xFF000000) << 1.0 << 0.0 << 0.0 << qint64(0);
        s << qint64(2) << 0.75 << 0.5 << 0.25 << 0.125;
        for (int channel = 0; channel < 4; ++channel)
            s << 1.0 + channel << qint32(channel) << qint32(250) << qint32(3) << qint32(240);
    });
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    std::vector<LegacyBrushStroke> strokes;
    std::vector<vfilter::CurvePoint> curve;
    LegacyLevels levels;
    ASSERT_TRUE(ReadLegacyBrushStrokes(&buffer, strokes));
    ASSERT_TRUE(ReadLegacyCurve(&buffer, curve));
    ASSERT_TRUE(ReadLegacyLevels(&buffer, levels));
    EXPECT_TRUE(buffer.atEnd());
    EXPECT_EQ(BrushStrokesToJson(strokes), "[{\"brushRadius\":5.5,\"color\":[16,32,48,128],"
                                           "\"points\":[[0.125,0.25],[0.5,0.75]]},"
                                           "{\"brushRadius\":1.0,\"color\":[0,0,0,255],\"points\":[]}]");
    EXPECT_EQ(CurveToJson(curve), "[[0.75,0.5],[0.25,0.125]]");
    // Channel 2 was written with gamma 1.0 + 2 and input black 2, so a mix-up of channels would
    // show in both numbers.
    EXPECT_EQ(LevelsChannelToJson(levels, 2),
              "{\"gamma\":3.0,\"input\":{\"black\":2,\"white\":250},\"output\":{\"black\":3,\"white\":240}}");
    EXPECT_EQ(LevelsChannelToJson(levels, 4), "");
    EXPECT_EQ(BrushStrokesToJson({}), "[]");
    EXPECT_EQ(CurveToJson({}), "[]");
}

TEST(LegacyAdjustmentsTest, DamagedRecordsFailAndLeaveTheTargetAlone)
{
    // Half of this count times 16 bytes per point is still beyond 64 bits, so comparing such a
    // product with the bytes left would overflow.
    const qint64 huge = std::numeric_limits<qint64>::max();
    const struct
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"stroke count beyond the data", Streamed([&](QDataStream& s) { s << huge; })},
        {"negative count", Streamed([](QDataStream& s) { s << qint64(-1) << qint64(0); })},
        {"point count beyond the data",
         Streamed([&](QDataStream& s) { s << qint64(1) << qint32(0) << 1.0 << 0.0 << 0.0 << (huge / 2); })},
        {"cut inside a stroke", Streamed([](QDataStream& s) { s << qint64(1) << qint32(0) << 1.0; })},
        {"empty", QByteArray()},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // QBuffer needs a writable array, and the table entries are const, so each case works on
        // its own copy.
        QByteArray bytes = test.bytes;
        QBuffer buffer(&bytes);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        std::vector<LegacyBrushStroke> strokes(1);
        std::vector<vfilter::CurvePoint> curve(3);
        LegacyLevels levels;
        levels[0].gamma = 9.0f;
        EXPECT_FALSE(ReadLegacyBrushStrokes(&buffer, strokes));
        EXPECT_EQ(strokes.size(), 1u);
        // The failed read may have moved the position, so every reader starts again from the first
        // byte.
        buffer.seek(0);
        // Some of these are a valid curve; those that are not keep the old one.
        if (!ReadLegacyCurve(&buffer, curve))
            EXPECT_EQ(curve.size(), 3u);
        buffer.seek(0);
        // Four channels of one double and four 32-bit integers need 96 bytes, more than any case
        // here holds.
        EXPECT_FALSE(ReadLegacyLevels(&buffer, levels));
        EXPECT_EQ(levels[0].gamma, 9.0f);
    }
    QBuffer closed;
    std::vector<vfilter::CurvePoint> curve;
    EXPECT_FALSE(ReadLegacyCurve(&closed, curve));
    EXPECT_FALSE(ReadLegacyCurve(nullptr, curve));
    LegacyLevels levels;
    EXPECT_FALSE(ReadLegacyLevels(nullptr, levels));
}

} // namespace
