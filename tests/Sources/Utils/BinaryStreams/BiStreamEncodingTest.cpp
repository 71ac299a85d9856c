/*
 * Checks how BiWriteFileStream lays values out on disk and how BiReadFileStream takes them back.
 * The tests share one path in a temporary directory: a writer fills it and is closed, or filebytes
 * puts hand-made bytes there, and then a reader opens it. Reads must follow the order of the
 * writes, because the bytes carry no type marks. The later tests feed the reader counts that do
 * not match the data and ask each stream for the direction it does not support.
 */
#include "Sources/Utils/BinaryStreams/BiReadFileStream.h"
#include "Sources/Utils/BinaryStreams/BiWriteFileStream.h"
#include "tests/Sources/Utils/BinaryStreams/FileBytes.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace {

class BiStreamEncoding : public ::testing::Test
{
protected:
    velmoratest::TempDir dir;
    // Members are initialised in declaration order, so dir has to stay above path, which is built
    // from it.
    std::string path = dir.File("values.bin");
};

TEST_F(BiStreamEncoding, TypedValuesHaveTheirFixedLittleEndianLayout)
{
    {
        BiWriteFileStream out;
        ASSERT_TRUE(out.Open(path.c_str()));
        EXPECT_TRUE(out.WriteInt32(-2));
        EXPECT_TRUE(out.WriteUInt32(0x01020304u));
        EXPECT_TRUE(out.WriteInt64(0x0102030405060708LL));
        EXPECT_TRUE(out.WriteFloat(1.0f));
        EXPECT_TRUE(out.WriteDouble(-2.0));
        EXPECT_TRUE(out.WriteString("abc"));
        EXPECT_TRUE(out.WriteString(BiString()));
        BiBuffer<unsigned char> raw;
        const unsigned char rawBytes[] = {0xAA, 0x00, 0xBB};
        raw.Append(rawBytes, 3);
        EXPECT_TRUE(out.WriteBuffer(raw));
        ASSERT_TRUE(out.Close());
    }
    // Each length is given explicitly because the bytes contain zeros, which would end a plain
    // literal early. The text literal is split before abc because a, b and c are hex digits and
    // would otherwise be taken into the escape before them. In total 4 + 4 + 8 + 4 + 8 + 7 + 4 + 3
    // = 42 bytes.
    const std::string expected = std::string("\xFE\xFF\xFF\xFF", 4)                     // int32 -2
                                 + std::string("\x04\x03\x02\x01", 4)                   // uint32
                                 + std::string("\x08\x07\x06\x05\x04\x03\x02\x01", 8)   // int64
                                 + std::string("\x00\x00\x80\x3F", 4)                   // float 1
                                 + std::string("\x00\x00\x00\x00\x00\x00\x00\xC0", 8)   // double -2
                                 + std::string("\x03\x00\x00\x00" "abc", 7)             // text: count, no terminator
                                 + std::string("\x00\x00\x00\x00", 4)                   // empty text: count 0 only
                                 + std::string("\xAA\x00\xBB", 3);                      // buffer: bytes only
    EXPECT_EQ(filebytes::Read(path), expected);

    BiReadFileStream in;
    ASSERT_TRUE(in.Open(path.c_str()));
    int32_t i32 = 0;
    uint32_t u32 = 0;
    int64_t i64 = 0;
    float f = 0;
    double d = 0;
    // Both texts start non-empty so that the test sees the read replace old content, even when the
    // stored count is 0.
    BiString text("stale");
    BiString empty("stale");
    BiBuffer<unsigned char> raw;
    ASSERT_TRUE(in.ReadInt32(i32));
    ASSERT_TRUE(in.ReadUInt32(u32));
    ASSERT_TRUE(in.ReadInt64(i64));
    ASSERT_TRUE(in.ReadFloat(f));
    ASSERT_TRUE(in.ReadDouble(d));
    ASSERT_TRUE(in.ReadString(text));
    ASSERT_TRUE(in.ReadString(empty));
    // WriteBuffer stores no count, so the caller has to bring the 3.
    ASSERT_TRUE(in.ReadBuffer(raw, 3));
    EXPECT_EQ(i32, -2);
    EXPECT_EQ(u32, 0x01020304u);
    EXPECT_EQ(i64, 0x0102030405060708LL);
    EXPECT_EQ(f, 1.0f);
    EXPECT_EQ(d, -2.0);
    EXPECT_STREQ(text.CStr(), "abc");
    EXPECT_EQ(text.Length(), 4) << "read back with a terminator";
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.Length(), 0);
    ASSERT_EQ(raw.Length(), 3);
    EXPECT_EQ(raw[2], 0xBB);
    EXPECT_FALSE(in.ReadInt32(i32)) << "nothing left";
}

TEST_F(BiStreamEncoding, StringRoundTripKeepsEveryByteValue)
{
    std::string all;
    // Zero is left out because the text is passed as a C string and would end there; this leaves
    // 255 byte values.
    for (int c = 1; c < 256; ++c)
        all += static_cast<char>(c);
    const std::string longText(200000, 'L');
    {
        BiWriteFileStream out;
        ASSERT_TRUE(out.Open(path.c_str()));
        out.WriteString(all.c_str());
        out.WriteString(longText.c_str());
        ASSERT_TRUE(out.Close());
    }
    BiReadFileStream in;
    ASSERT_TRUE(in.Open(path.c_str()));
    BiString a;
    BiString b;
    ASSERT_TRUE(in.ReadString(a));
    ASSERT_TRUE(in.ReadString(b));
    EXPECT_EQ(std::string(a.CStr()), all);
    EXPECT_EQ(std::string(b.CStr()), longText);
}

TEST_F(BiStreamEncoding, CountsFromTheFileAreBoundedByWhatRemains)
{
    // A count of 2^31 - 1 followed by 3 bytes: refused before allocating.
    filebytes::Write(path, std::string("\xFF\xFF\xFF\x7F" "abc", 7));
    BiReadFileStream in;
    ASSERT_TRUE(in.Open(path.c_str()));
    BiString text("kept short");
    EXPECT_FALSE(in.ReadString(text));
    // The file holds 7 bytes, 4 of them the count, so only 3 remain against the 2147483647 asked
    // for.
    EXPECT_LT(text.Capacity(), 1000);
    EXPECT_TRUE(text.IsEmpty());

    // The same bound holds for a count just past the end.
    filebytes::Write(path, std::string("\x04\x00\x00\x00" "abc", 7));
    ASSERT_TRUE(in.Open(path.c_str()));
    EXPECT_FALSE(in.ReadString(text));

    // A negative count is an empty text; a negative buffer count fails.
    filebytes::Write(path, std::string("\xFF\xFF\xFF\xFF" "abc", 7));
    ASSERT_TRUE(in.Open(path.c_str()));
    EXPECT_TRUE(in.ReadString(text));
    EXPECT_TRUE(text.IsEmpty());
    BiBuffer<unsigned char> raw;
    EXPECT_FALSE(in.ReadBuffer(raw, -1));
    EXPECT_FALSE(in.ReadBuffer(raw, 4));
    EXPECT_EQ(raw.Capacity(), 0) << "nothing allocated for a count past the end";
    // The text read used up the 4 count bytes, leaving abc. The two refused buffer reads must not
    // move the position, or these 3 bytes would no longer be here.
    EXPECT_TRUE(in.ReadBuffer(raw, 3));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(raw.Data()), 3), "abc");
}

TEST_F(BiStreamEncoding, ReaderCannotWriteAndWriterCannotRead)
{
    filebytes::Write(path, "12345678");
    BiReadFileStream in;
    ASSERT_TRUE(in.Open(path.c_str()));
    EXPECT_FALSE(in.WriteInt32(1));
    EXPECT_FALSE(in.WriteString("x"));
    in.Close();
    EXPECT_EQ(filebytes::Read(path), "12345678");

    BiWriteFileStream out;
    ASSERT_TRUE(out.Open(path.c_str()));
    int32_t value = 0;
    EXPECT_FALSE(out.ReadInt32(value));
    BiString text;
    EXPECT_FALSE(out.ReadString(text));
}

} // namespace
