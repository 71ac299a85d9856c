/*
 * Checks the conversion of binary stroke, curve and levels records into engine types and JSON, and
 * the chunked copy from a Qt device to a stream. The readers share one device and advance through
 * it in record order. Failed reads leave their targets as they were, whereas a failed copy keeps
 * the bytes already moved. The default texts are also loaded into a Curve to show that the engine
 * accepts them.
 */
#include "imageprocessing/VexaImgProc/legacy/LegacyParameterConversion.h"

#include "Sources/Utils/vstreams/MemoryStreams.h"

#include <QBuffer>
#include <QDataStream>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace VexaImgProc;

namespace {

// Returns what the callback writes, in QDataStream's default big-endian order.
QByteArray Streamed(const std::function<void(QDataStream&)>& write)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    write(stream);
    return bytes;
}

TEST(LegacyParameterConversionTest, ReadsStrokesCurveAndLevelsIntoTheirJsonForms)
{
    QByteArray bytes = Streamed([](QDataStream& s) {
        s << qint64(2);
        // The fixed part of a stroke takes 4 + 3 * 8 + 8 = 36 bytes, and each point adds 16.
        s << qint32(0x80102030) << 5.5 << 1.0 << 2.0 << qint64(2) << 0.125 << 0.1 << 0.5 << 0.75;
        s << qint32(0xFF000000) << 1.0 << 0.0 << 0.0 << qint64(0);
        s << qint64(2) << 0.75 << 0.5 << 0.25 << 0.125;
        for (int channel = 0; channel < 4; ++channel)
            s << 1.0 + channel << qint32(channel) << qint32(250) << qint32(3) << qint32(240);
    });
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    BrushStrokes strokes;
    std::vector<vfilter::CurvePoint> curve;
    LevelsRecord levels;
    ASSERT_TRUE(ReadBrushStrokes(&buffer, strokes));
    ASSERT_TRUE(ReadCurvePoints(&buffer, curve));
    ASSERT_TRUE(ReadLevelsChannels(&buffer, levels));
    // Reaching the end exactly shows that no reader took too few or too many bytes.
    EXPECT_TRUE(buffer.atEnd());
    ASSERT_EQ(strokes.size(), 2u);
    // The two doubles after the radius are kept in the stroke as floats, though its JSON leaves
    // them out.
    EXPECT_EQ(strokes[0].spare1, 1.0f);
    EXPECT_EQ(strokes[0].spare2, 2.0f);
    // Coordinates pass through single precision: 0.1 comes back as the float.
    EXPECT_EQ(strokes.ToJson(), "[{\"brushRadius\":5.5,\"color\":[16,32,48,128],"
                                "\"points\":[[0.125,0.10000000149011612],[0.5,0.75]]},"
                                "{\"brushRadius\":1.0,\"color\":[0,0,0,255],\"points\":[]}]");
    EXPECT_EQ(CurvePointsToJson(curve), "[[0.75,0.5],[0.25,0.125]]");
    EXPECT_EQ(LevelsChannelToJson(levels, 2),
              "{\"gamma\":3.0,\"input\":{\"black\":2,\"white\":250},\"output\":{\"black\":3,\"white\":240}}");
    // Any index outside 0..2 is the all-colours channel.
    EXPECT_EQ(LevelsChannelToJson(levels, 4), LevelsChannelToJson(levels, 3));
    EXPECT_EQ(LevelsChannelToJson(levels, -1), LevelsChannelToJson(levels, 3));
    EXPECT_EQ(BrushStrokes().ToJson(), "[]");
    EXPECT_EQ(CurvePointsToJson({}), "[]");
}

TEST(LegacyParameterConversionTest, DefaultsWriteTheTextsTheEngineLoadersRead)
{
    const LevelsRecord levels{};
    EXPECT_EQ(LevelsChannelToJson(levels, 0),
              "{\"gamma\":1.0,\"input\":{\"black\":0,\"white\":255},\"output\":{\"black\":0,\"white\":255}}");
    const std::string curve = CurvePointsToJson(vfilter::MakeDefaultCurvePoints());
    EXPECT_EQ(curve, "[[0.0,0.0],[0.25,0.25],[0.75,0.75],[1.0,1.0]]");
    Curve loaded;
    // The points are emptied first, so an unmodified result can come only from the loaded text and
    // not from the curve's initial state.
    loaded.SetPoints({});
    ASSERT_TRUE(loaded.FromJson(curve));
    EXPECT_FALSE(loaded.IsModified());
}

TEST(LegacyParameterConversionTest, ACountOfZeroLeavesTheStrokesAsTheyWere)
{
    QByteArray bytes = Streamed([](QDataStream& s) { s << qint64(0); });
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    BrushStrokes strokes(3);
    EXPECT_TRUE(ReadBrushStrokes(&buffer, strokes));
    // A zero count is a success that keeps the three existing strokes; it does not empty the list.
    EXPECT_EQ(strokes.size(), 3u);
}

TEST(LegacyParameterConversionTest, DamagedRecordsFailAndLeaveTheTargetAlone)
{
    const qint64 huge = std::numeric_limits<qint64>::max();
    const struct
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"stroke count beyond the data", Streamed([&](QDataStream& s) { s << huge; })},
        {"two strokes in 40 bytes", Streamed([](QDataStream& s) { s << qint64(2) << qint32(0) << 1.0 << 0.0 << 0.0; })},
        {"negative count", Streamed([](QDataStream& s) { s << qint64(-1) << qint64(0); })},
        {"point count beyond the data",
         Streamed([&](QDataStream& s) { s << qint64(1) << qint32(0) << 1.0 << 0.0 << 0.0 << (huge / 2); })},
        {"second stroke cut short", Streamed([](QDataStream& s) {
             // Enough bytes for two stroke heads by count, but the first
             // stroke's point leaves only 30 for the second head.
             s << qint64(2) << qint32(0) << 1.0 << 0.0 << 0.0 << qint64(1) << 0.5 << 0.5;
             // After the count come 36 + 16 + 30 = 82 bytes, enough for the 2 * 36 = 72 that two
             // strokes need at least. The first stroke uses 52, and the remaining 30 cannot hold
             // another 36. Writing to the device directly avoids the length prefix QDataStream
             // puts before a QByteArray.
             s.device()->write(QByteArray(30, '\0'));
         })},
        {"cut inside a stroke", Streamed([](QDataStream& s) { s << qint64(1) << qint32(0) << 1.0; })},
        {"empty", QByteArray()},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        QByteArray bytes = test.bytes;
        QBuffer buffer(&bytes);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        BrushStrokes strokes(1);
        // The targets start with recognisable contents (one stroke, three curve points, gamma 9),
        // so an unwanted write would be noticed.
        std::vector<vfilter::CurvePoint> curve(3);
        LevelsRecord levels;
        levels[0].gamma = 9.0f;
        EXPECT_FALSE(ReadBrushStrokes(&buffer, strokes));
        EXPECT_EQ(strokes.size(), 1u);
        buffer.seek(0);
        // Some of these are a valid curve; those that are not keep the old one.
        if (!ReadCurvePoints(&buffer, curve)) {
            EXPECT_EQ(curve.size(), 3u);
        }
        buffer.seek(0);
        // A levels record is 4 * (8 + 4 * 4) = 96 bytes, so a case of at least that size could be
        // read as valid levels.
        if (bytes.size() < 96) {
            EXPECT_FALSE(ReadLevelsChannels(&buffer, levels));
            EXPECT_EQ(levels[0].gamma, 9.0f);
        }
    }
    QBuffer closed;
    std::vector<vfilter::CurvePoint> curve;
    BrushStrokes strokes;
    LevelsRecord levels;
    EXPECT_FALSE(ReadCurvePoints(&closed, curve));
    EXPECT_FALSE(ReadCurvePoints(nullptr, curve));
    EXPECT_FALSE(ReadBrushStrokes(&closed, strokes));
    EXPECT_FALSE(ReadLevelsChannels(nullptr, levels));
}

// A source that gives up after a number of bytes, as a cut-off file does.
class ShortDevice : public QIODevice
{
public:
    // The length is the total number of bytes the device will hand out over its life, not a limit
    // per read.
    ShortDevice(qint64 length)
        : m_length(length)
    {
    }
    // A sequential device has no seeking and no known total size, so a copy finds out that the
    // data has ended only by reading.
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        // Once m_given reaches m_length this is 0, so further reads deliver nothing. The minimum
        // also keeps m_given from passing m_length.
        const qint64 n = std::min(maxSize, m_length - m_given);
        std::fill(data, data + n, 'x');
        m_given += n;
        return n;
    }
    // Writing is refused; the override is needed because the base function is pure virtual.
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    qint64 m_length;
    qint64 m_given = 0;
};

TEST(LegacyParameterConversionTest, CopiesLongRunsInChunksWithOneReportEach)
{
    const qint64 total = 50000000;
    // Ten extra bytes in front let the test start the copy away from position 0.
    QByteArray bytes(static_cast<int>(total + 10), '\0');
    // A marker every 4093 bytes makes shifted or repeated data visible. The step does not divide
    // the chunk size, so the markers fall at different places in each chunk.
    for (int i = 0; i < bytes.size(); i += 4093)
        bytes[i] = static_cast<char>(i / 4093);
    QBuffer source(&bytes);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    ASSERT_TRUE(source.seek(10));
    std::vector<char> target;
    const auto stream = vstreams::MakeVectorStream(&target);
    std::vector<double> reports;
    ASSERT_TRUE(CopyDeviceToStream(&source, stream, total, [&](double f) { reports.push_back(f); }));
    // Chunks are 20971520 bytes, so the copy takes two full ones and a last one of 8056960. Each
    // report is the fraction done so far, not the share of that chunk.
    EXPECT_EQ(reports, (std::vector<double>{20971520.0 / total, 41943040.0 / total, 1.0}));
    ASSERT_EQ(static_cast<qint64>(target.size()), total);
    // The comparison skips the same ten bytes, proving that the copy began at the device's current
    // position.
    EXPECT_TRUE(std::equal(target.begin(), target.end(), bytes.constData() + 10));
}

TEST(LegacyParameterConversionTest, ACopyThatRunsOutOfDataFailsAndKeepsWhatItCopied)
{
    // Two full chunks, then 100 bytes where 1,000,000 more were promised.
    ShortDevice source(2 * 20971520 + 100);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    std::vector<char> target;
    int reports = 0;
    EXPECT_FALSE(CopyDeviceToStream(&source, vstreams::MakeVectorStream(&target), 2 * 20971520 + 1000000,
                                    [&](double) { ++reports; }));
    EXPECT_EQ(target.size(), size_t(2 * 20971520 + 100));
    // The short third read is reported too, before the copy finds that no more data comes.
    EXPECT_EQ(reports, 3);

    // A missing source, a missing target and a length of zero are each refused with false.
    EXPECT_FALSE(CopyDeviceToStream(nullptr, vstreams::MakeVectorStream(&target), 10, {}));
    EXPECT_FALSE(CopyDeviceToStream(&source, nullptr, 10, {}));
    EXPECT_FALSE(CopyDeviceToStream(&source, vstreams::MakeVectorStream(&target), 0, {}));
}

} // namespace
