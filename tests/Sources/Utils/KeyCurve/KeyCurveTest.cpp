/*
 * These tests pin down a curve of keys sorted by position, evaluated as a cubic Hermite spline
 * whose tangents are worked out lazily. Adding keys leaves the tangents marked dirty, and the next
 * Evaluate computes them and clears the mark. The second half writes, reads and dumps curves
 * through a fixture with its own temporary directory. There a curve made by Sample is the usual
 * starting point, and hand-made byte strings stand for damaged files.
 */
#include "Sources/Utils/KeyCurve/KeyCurve.h"

#include "Sources/Utils/BinaryStreams/BiReadFileStream.h"
#include "Sources/Utils/BinaryStreams/BiWriteFileStream.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

namespace {

struct EvaluationCase
{
    float x;
    float expected;
};

TEST(KeyCurve, EvaluatesTheHermiteSplineThroughItsKeys)
{
    // AddKey takes the value first and the position second; here the two are equal, so the order
    // shows only in the later curves.
    KeyCurve line;
    line.AddKey(10.0f, 10.0f);
    line.AddKey(0.0f, 0.0f); // any order
    // With two keys both tangents are 0, so the curve eases between them instead of running
    // straight: at x = 2.5, t = 0.25 and 10 * (3t² - 2t³) gives 1.5625, not 2.5. Positions outside
    // the keys take the value of the nearest end key, as -3 and 42 show.
    const EvaluationCase lineCases[] = {{5.0f, 5.0f}, {-3.0f, 0.0f}, {0.0f, 0.0f}, {10.0f, 10.0f}, {42.0f, 10.0f},
                                        {2.5f, 10.0f * (3 * 0.0625f - 2 * 0.015625f)}};
    for (const EvaluationCase& c : lineCases)
        EXPECT_FLOAT_EQ(line.Evaluate(c.x), c.expected) << "x = " << c.x;

    KeyCurve hump;
    hump.AddKey(0.0f, 0.0f);
    hump.AddKey(1.0f, 1.0f);
    hump.AddKey(0.0f, 2.0f);
    EXPECT_TRUE(hump.TangentsDirty());
    // At t = 0.5: h01 = 0.5, h11 = -0.125, and the middle tangent is 0.01.
    const EvaluationCase humpCases[] = {{0.5f, 0.5f - 0.125f * 0.01f}, {1.0f, 1.0f}, {1.5f, 0.5f + 0.125f * 0.01f},
                                        {-1.0f, 0.0f}, {3.0f, 0.0f}};
    for (const EvaluationCase& c : humpCases)
        EXPECT_FLOAT_EQ(hump.Evaluate(c.x), c.expected) << "x = " << c.x;
    EXPECT_FALSE(hump.TangentsDirty());
    // Compared exactly: the float difference of the two weights need not equal the literal 0.01f,
    // so rewriting the formula can break this.
    EXPECT_EQ(hump.Keys()[1].tangent, 0.505f - 0.495f) << "single precision with float constants";
    EXPECT_EQ(hump.Keys()[0].tangent, 0.0f);
    EXPECT_EQ(hump.Keys()[2].tangent, 0.0f);

    KeyCurve empty;
    EXPECT_EQ(empty.Evaluate(1.0f), 0.0f);
    // NaN must come through as NaN and not be clamped to an end key.
    EXPECT_TRUE(std::isnan(line.Evaluate(NAN)));
}

TEST(KeyCurve, InnerTangentWeighsBothSides)
{
    EXPECT_EQ(KeyCurve::InnerTangent(0.0f, 1.0f, 0.0f), 0.505f - 0.495f);
    EXPECT_EQ(KeyCurve::InnerTangent(0.0f, 1.0f, 2.0f), 0.505f + 0.495f);
    // The step from the previous value weighs 0.505 and the step to the next 0.495. Here the steps
    // are 2 and 0, which shows which weight belongs to which side.
    EXPECT_EQ(KeyCurve::InnerTangent(0.0f, 2.0f, 2.0f), 2.0f * 0.505f);
}

// The second key at position 5 changes the first one's value from 1 to 3 and is then inserted as
// well, so position 5 appears twice with the same value.
TEST(KeyCurve, AddingAtAnExistingPositionUpdatesThoseKeysAndAddsOneMore)
{
    KeyCurve curve;
    curve.AddKey(1.0f, 5.0f);
    curve.AddKey(7.0f, 9.0f);
    curve.AddKey(2.0f, 1.0f);
    curve.AddKey(3.0f, 5.0f);
    ASSERT_EQ(curve.KeyCount(), 4);
    const float positions[] = {1.0f, 5.0f, 5.0f, 9.0f};
    const float values[] = {2.0f, 3.0f, 3.0f, 7.0f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(curve.Keys()[i].position, positions[i]);
        EXPECT_EQ(curve.Keys()[i].value, values[i]);
    }
    // Two keys at one position: the segment between them has no length.
    EXPECT_EQ(KeyCurve::HermiteSegment(5.0f, curve.Keys()[1], curve.Keys()[2]), 3.0f);
    EXPECT_EQ(curve.Keys().Capacity(), 4) << "keys grow one at a time";
}

class KeyCurveFile : public ::testing::Test
{
protected:
    // Must stay declared before path, whose initializer calls it.
    velmoratest::TempDir dir;
    std::string path = dir.File("curve.bin");

    void WriteRaw(const std::string& bytes)
    {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before a test reads it. The explicit length keeps zero bytes.
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    static KeyCurve Sample()
    {
        KeyCurve curve;
        curve.AddKey(0.0f, 0.0f);
        curve.AddKey(4.0f, 1.0f);
        curve.AddKey(-2.5f, 3.0f);
        // The result is dropped; the call is made for the tangents, so that a written curve has a
        // computed one in its middle key.
        curve.Evaluate(0.5f); // tangents now computed
        return curve;
    }

    // Opens a new stream for each call, so reading starts at the beginning of the file. False can
    // mean a failed open as well as refused contents.
    bool ReadInto(KeyCurve& curve)
    {
        BiReadFileStream in;
        return in.Open(path.c_str()) && curve.Read(in);
    }
};

TEST_F(KeyCurveFile, BinaryFormRoundTrips)
{
    KeyCurve original = Sample();
    {
        BiWriteFileStream out;
        ASSERT_TRUE(out.Open(path.c_str()));
        ASSERT_TRUE(original.Write(out));
        ASSERT_TRUE(out.Close());
    }
    std::ifstream raw(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(raw)), std::istreambuf_iterator<char>());
    // A 4-byte count, then 12 bytes per key: value, tangent and position as 4-byte floats.
    ASSERT_EQ(bytes.size(), 4u + 3u * 12u);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x03\x00\x00\x00", 4));
    EXPECT_EQ(bytes.substr(4, 12), std::string("\x00\x00\x00\x00" "\x00\x00\x00\x00" "\x00\x00\x00\x00", 12));
    // The tangent's bytes are taken from the file itself, so this line checks the value and
    // position around them; the tangent is compared after reading back.
    EXPECT_EQ(bytes.substr(16, 12), std::string("\x00\x00\x80\x40", 4) + std::string(bytes.substr(20, 4))
                                        + std::string("\x00\x00\x80\x3F", 4))
        << "value 4, tangent, position 1";

    KeyCurve copy;
    ASSERT_TRUE(ReadInto(copy));
    ASSERT_EQ(copy.KeyCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(copy.Keys()[i].value, original.Keys()[i].value);
        EXPECT_EQ(copy.Keys()[i].tangent, original.Keys()[i].tangent);
        EXPECT_EQ(copy.Keys()[i].position, original.Keys()[i].position);
    }
    // The flag is still set from construction, so the first Evaluate works the tangents out again
    // and must reach the same results.
    EXPECT_TRUE(copy.TangentsDirty()) << "reading leaves the flag alone";
    for (float x : {-1.0f, 0.3f, 1.0f, 2.2f, 4.0f})
        EXPECT_EQ(copy.Evaluate(x), original.Evaluate(x));
}

TEST_F(KeyCurveFile, CountZeroClearsAndBadCountsAreRefused)
{
    KeyCurve curve = Sample();
    WriteRaw(std::string("\x00\x00\x00\x00", 4));
    ASSERT_TRUE(ReadInto(curve));
    EXPECT_EQ(curve.KeyCount(), 0);

    curve = Sample();
    WriteRaw(std::string("\xFF\xFF\xFF\xFF", 4));
    EXPECT_FALSE(ReadInto(curve)) << "negative count";
    EXPECT_EQ(curve.KeyCount(), 3);

    // The count is 268,435,455; at 12 bytes a key that needs about 3.2 GB, while 24 bytes follow.
    // It has to be refused before the key array is resized.
    WriteRaw(std::string("\xFF\xFF\xFF\x0F", 4) + std::string(24, '\0'));
    EXPECT_FALSE(ReadInto(curve)) << "count larger than the file";
    EXPECT_EQ(curve.KeyCount(), 3);
    EXPECT_EQ(curve.Keys().Capacity(), 3) << "nothing allocated for it";

    WriteRaw(std::string("\x01", 1));
    EXPECT_FALSE(ReadInto(curve)) << "truncated count";
}

TEST_F(KeyCurveFile, TruncatedKeysKeepWhatWasRead)
{
    // Two keys announced, one and a half present: count check uses the bytes
    // that remain, so the announced 24 bytes must be there; cut the last one.
    std::string bytes = std::string("\x02\x00\x00\x00", 4);
    bytes += std::string("\x00\x00\x80\x3F" "\x00\x00\x00\x00" "\x00\x00\x00\x40", 12); // 1 at position 2
    // The second key lacks its position, so 20 of the 24 announced bytes are present.
    bytes += std::string("\x00\x00\x00\x40" "\x00\x00\x00\x00", 8);
    WriteRaw(bytes);
    KeyCurve curve;
    EXPECT_FALSE(ReadInto(curve));

    // The same bytes with the missing position added. The curve is reused after the failure, and a
    // count of 2 shows that reading replaces keys and does not append.
    WriteRaw(bytes + std::string("\x00\x00\x40\x40", 4));
    ASSERT_TRUE(ReadInto(curve));
    ASSERT_EQ(curve.KeyCount(), 2);
    EXPECT_EQ(curve.Keys()[0].value, 1.0f);
    EXPECT_EQ(curve.Keys()[1].position, 3.0f);
}

TEST_F(KeyCurveFile, DumpListsTheKeys)
{
    KeyCurve curve = Sample();
    const std::string text = dir.File("curve.txt");
    ASSERT_TRUE(curve.Dump(text.c_str()));
    std::ifstream in(text);
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Value, tab, position, in position order; tangents are not listed.
    EXPECT_EQ(content, "num keys: 3\n0.000000\t0.000000\n1.000000\t4.000000\n3.000000\t-2.500000\n");

    // Dump does not create the missing directory and reports failure.
    EXPECT_FALSE(curve.Dump(dir.File("missing/curve.txt").c_str()));
}

} // namespace
