#include "Sources/Utils/vstreams/BinaryReader.h"
#include "Sources/Utils/vstreams/BinaryWriter.h"
#include "Sources/Utils/vstreams/MagicSymbols.h"
#include "Sources/Utils/vstreams/MemoryStreams.h"
#include "Sources/Utils/vstreams/QtStreams.h"

#include <gtest/gtest.h>

using namespace vstreams;

namespace {

std::vector<char> Bytes(std::initializer_list<int> values)
{
    std::vector<char> bytes;
    for (int v : values)
        bytes.push_back(static_cast<char>(v));
    return bytes;
}

// A streamable that stores one byte and can be told to refuse reading.
class OneByte : public IStreamable
{
public:
    bool WriteTo(std::shared_ptr<IStream> stream) override { return stream->Write(&value, 1) == 1; }
    bool ReadFrom(std::shared_ptr<IStream> stream) override
    {
        return !refuse && stream->Read(&value, 1) == 1;
    }
    char value = 'q';
    bool refuse = false;
};

} // namespace

TEST(BinaryWriterTest, EncodesLittleEndianFields)
{
    std::vector<char> bytes;
    BinaryWriter writer(MakeVectorStream(&bytes));
    writer.WriteString("abc");
    EXPECT_EQ(bytes, Bytes({3, 0, 0, 0, 0, 0, 0, 0, 'a', 'b', 'c'}));

    bytes.clear();
    BinaryWriter numbers(MakeVectorStream(&bytes));
    numbers.WriteUInt32(1).WriteDouble(1.0);
    EXPECT_EQ(bytes, Bytes({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));
    EXPECT_FALSE(numbers.Failed());
}

TEST(BinaryWriterTest, EmptyStringFailsOnVectorStreamsButNotOnQtMemory)
{
    std::vector<char> bytes;
    BinaryWriter overVector(MakeVectorStream(&bytes));
    overVector.WriteString("");
    EXPECT_TRUE(overVector.Failed());
    // Once failed, nothing more is written.
    const size_t before = bytes.size();
    overVector.WriteUInt8(7);
    EXPECT_EQ(bytes.size(), before);
    EXPECT_EQ(overVector.WriteRaw("x", 1), 0);

    BinaryWriter overQt(MakeMemoryStream());
    overQt.WriteString("").WriteBytes({});
    EXPECT_FALSE(overQt.Failed());
}

TEST(BinaryRecordsTest, EveryFieldRoundTrips)
{
    auto stream = MakeMemoryStream();
    OneByte object;
    object.value = 'z';
    BinaryWriter writer(stream);
    writer.WriteUInt8(200).WriteBool(true).WriteUInt16(0xBEEF).WriteUInt32(static_cast<uint32_t>(-5))
        .WriteFloat(1.5f).WriteUInt64(static_cast<uint64_t>(-7)).WriteDouble(-2.25)
        .WriteString("text").WriteBytes(Bytes({1, 2, 3}))
        .WriteByteVectors({Bytes({9}), {}, Bytes({8, 7})}).WriteStreamable(object);
    ASSERT_FALSE(writer.Failed());

    ASSERT_EQ(stream->Seek(0), 0);
    BinaryReader reader(stream);
    uint8_t u8 = 0;
    bool flag = false;
    uint16_t u16 = 0;
    int32_t i32 = 0;
    float f = 0;
    int64_t i64 = 0;
    double d = 0;
    std::string text;
    std::vector<char> block;
    std::vector<std::vector<char>> blocks;
    OneByte restored;
    reader.ReadUInt8(u8).ReadBool(flag).ReadUInt16(u16).ReadUInt32(i32).ReadUInt32(f).ReadUInt64(i64)
        .ReadUInt64(d).ReadString(text).ReadBytes(block).ReadByteVectors(blocks).ReadStreamable(restored);
    ASSERT_FALSE(reader.Failed());
    EXPECT_EQ(u8, 200);
    EXPECT_TRUE(flag);
    EXPECT_EQ(u16, 0xBEEF);
    EXPECT_EQ(i32, -5);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(i64, -7);
    EXPECT_EQ(d, -2.25);
    EXPECT_EQ(text, "text");
    EXPECT_EQ(block, Bytes({1, 2, 3}));
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0], Bytes({9}));
    EXPECT_TRUE(blocks[1].empty());
    EXPECT_EQ(blocks[2], Bytes({8, 7}));
    EXPECT_EQ(restored.value, 'z');
}

TEST(BinaryReaderTest, TruncatedCountSetsTheFlagAndChangesNothing)
{
    std::vector<char> bytes = Bytes({5, 0, 0, 0});
    BinaryReader reader(MakeVectorStream(&bytes));
    std::string text = "kept";
    uint8_t later = 42;
    reader.ReadString(text).ReadUInt8(later);
    EXPECT_TRUE(reader.Failed());
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(later, 42);
    // A failed reader reports the position without moving.
    const int64_t position = reader.Position();
    EXPECT_EQ(reader.Seek(0), position);
}

TEST(BinaryReaderTest, ZeroCountKeepsTargetAndBoolByteTwoIsTrue)
{
    std::vector<char> bytes = Bytes({0, 0, 0, 0, 0, 0, 0, 0, 2});
    BinaryReader reader(MakeVectorStream(&bytes));
    std::string text = "kept";
    bool flag = false;
    reader.ReadString(text).ReadBool(flag);
    EXPECT_FALSE(reader.Failed());
    EXPECT_EQ(text, "kept");
    EXPECT_TRUE(flag);
}

TEST(BinaryReaderTest, HugeCountsFailBeforeAllocating)
{
    struct Case { const char* name; std::vector<char> bytes; bool list; };
    const std::vector<Case> cases = {
        {"string count far past the end", Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a'}), false},
        {"string count one past the end", Bytes({3, 0, 0, 0, 0, 0, 0, 0, 'a', 'b'}), false},
        {"list count far past the end", Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), true},
        {"list count beyond the element counts left", Bytes({2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), true},
    };
    for (const Case& c : cases) {
        std::vector<char> bytes = c.bytes;
        BinaryReader reader(MakeVectorStream(&bytes));
        if (c.list) {
            std::vector<std::vector<char>> blocks;
            reader.ReadByteVectors(blocks);
            EXPECT_TRUE(blocks.empty()) << c.name;
        } else {
            std::vector<char> block;
            reader.ReadBytes(block);
            EXPECT_TRUE(block.empty()) << c.name;
        }
        EXPECT_TRUE(reader.Failed()) << c.name;
    }
}

TEST(BinaryReaderTest, RefusingStreamableSetsTheFlag)
{
    std::vector<char> bytes = Bytes({1});
    BinaryReader reader(MakeVectorStream(&bytes));
    OneByte object;
    object.refuse = true;
    reader.ReadStreamable(object);
    EXPECT_TRUE(reader.Failed());
}

TEST(MagicSymbolsTest, WritesReadsAndMatches)
{
    std::vector<char> bytes;
    auto stream = MakeVectorStream(&bytes);
    auto magic = MakeMagicSymbols("VRES");
    ASSERT_TRUE(magic->WriteTo(stream));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "VRES");
    stream->Seek(0);
    ASSERT_TRUE(magic->ReadFrom(stream));
    EXPECT_TRUE(magic->Matches());

    std::vector<char> wrong = {'P', 'K', 3, 4};
    ASSERT_TRUE(magic->ReadFrom(MakeVectorStream(&wrong)));
    EXPECT_FALSE(magic->Matches());

    // A part of the magic is no magic, on either side.
    std::vector<char> shortBytes = {'V', 'R'};
    EXPECT_FALSE(magic->ReadFrom(MakeVectorStream(&shortBytes)));
    EXPECT_FALSE(magic->Matches());
    std::vector<char> room(8, '.');
    EXPECT_FALSE(magic->WriteTo(MakeSubStream(MakeVectorStream(&room), 0, 2)));

    std::vector<char> empty;
    EXPECT_FALSE(magic->ReadFrom(MakeVectorStream(&empty)));
    EXPECT_FALSE(magic->Matches());
}
