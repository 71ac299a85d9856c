/*
 * Pins down how a list of container entries is written and read, as JSON text and as CBOR. Fixed
 * text and fixed bytes hold the written form, round trips show that both readers undo both
 * writers, and a table of bad inputs is fed as text and, where it parses as JSON, once more as
 * CBOR, so that the two readers must agree. A refused index is an empty list plus an error number
 * passed through an optional pointer. The last tests feed nesting and length claims that a reader
 * must survive without using up stack or memory.
 */
#include "imageprocessing/vimagecontainer/ContainerIndex.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>

using vimage::ImageContainerEntry;

namespace {

// The numbers are all below 24, which CBOR packs into the header byte itself; that keeps the
// expected bytes further down to one byte per number. The size matches the pixels: 1 x 1 x 3 = 3.
ImageContainerEntry SmallRawEntry()
{
    ImageContainerEntry entry;
    entry.offset = 0;
    entry.size = 3;
    entry.width = 1;
    entry.height = 1;
    entry.channelsCount = 3;
    entry.format = "raw";
    entry.signature = {1, 2, 3};
    return entry;
}

std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::vector<ImageContainerEntry> VariedEntries()
{
    ImageContainerEntry big;
    // Close to the top of int64_t on purpose: a double cannot hold this value exactly, so a detour
    // through floating point would change it and fail the round trip.
    big.offset = std::numeric_limits<int64_t>::max() - 5;
    big.size = 1234567890123;
    big.width = 8000;
    big.height = 6000;
    big.channelsCount = 4;
    big.format = "jpg";
    // Covers each byte value once, from 255 down to 0, so a signature byte treated as signed or
    // cut to seven bits would show.
    for (int i = 0; i < 256; ++i)
        big.signature.push_back(static_cast<uint8_t>(255 - i));
    // Negative numbers must survive as well, and height and signature stay unset, so the defaults
    // of the type take part in the round trip.
    ImageContainerEntry odd;
    odd.offset = -1;
    odd.size = 0;
    odd.width = -3;
    odd.channelsCount = 2;
    odd.format = "p\xC3\xA9ng"; // non-ASCII stays raw UTF-8
    return {SmallRawEntry(), big, odd};
}

} // namespace

TEST(ContainerIndexTest, OneEntryJsonTextIsCompactWithKeysInByteOrder)
{
    EXPECT_EQ(vimage::ContainerIndexToText({SmallRawEntry()}),
              R"([{"channelsCount":3,"format":"raw","height":1,"offset":0,"signature":[1,2,3],"size":3,"width":1}])");
}

TEST(ContainerIndexTest, OneEntryCborBytes)
{
    // 0x81 opens an array of one element, 0xA7 a map of seven pairs. A short text has the header
    // 0x60 plus its length, so "channelsCount" with 13 letters gives 0x6D and "format" with 6
    // gives 0x66.
    std::vector<uint8_t> expected = {0x81, 0xA7, 0x6D};
    const auto append = [&expected](const std::string& text) { expected.insert(expected.end(), text.begin(), text.end()); };
    append("channelsCount");
    expected.push_back(0x03);
    expected.push_back(0x66), append("format"), expected.push_back(0x63), append("raw");
    expected.push_back(0x66), append("height"), expected.push_back(0x01);
    expected.push_back(0x66), append("offset"), expected.push_back(0x00);
    // The signature is an ordinary array of numbers (0x83, three elements), not a CBOR byte
    // string, which keeps the CBOR form parallel to the JSON one.
    expected.push_back(0x69), append("signature"), expected.insert(expected.end(), {0x83, 0x01, 0x02, 0x03});
    expected.push_back(0x64), append("size"), expected.push_back(0x03);
    expected.push_back(0x65), append("width"), expected.push_back(0x01);
    EXPECT_EQ(vimage::WriteContainerIndex({SmallRawEntry()}), expected);
}

TEST(ContainerIndexTest, JsonAndCborRoundTrips)
{
    const auto entries = VariedEntries();
    // Starts at a value that is not expected back, so the zero checked below proves that the
    // reader wrote it on success.
    int error = -1;
    EXPECT_EQ(vimage::ParseContainerIndex(vimage::ContainerIndexToText(entries), &error), entries);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(vimage::ReadContainerIndex(vimage::WriteContainerIndex(entries), &error), entries);
    EXPECT_EQ(error, 0);
    EXPECT_NE(vimage::ContainerIndexToText(entries).find("p\xC3\xA9ng"), std::string::npos);
}

TEST(ContainerIndexTest, ReadersTakeKeysInAnyOrderAndTheLibraryConversions)
{
    // Fractions are cut towards zero (2.9 gives 2, -4.5 gives -4), true counts as 1 for the width,
    // and a signature number keeps its low byte: 300 - 256 = 44. An offset is stricter and refuses
    // true, as the table below shows.
    const auto entries = vimage::ParseContainerIndex(
        R"([{"width":true,"signature":[7, 300, 2.9],"offset":2.9,"size":-4.5,"height":1.99,"channelsCount":3}])");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].offset, 2);
    EXPECT_EQ(entries[0].size, -4);
    EXPECT_EQ(entries[0].width, 1);
    EXPECT_EQ(entries[0].height, 1);
    EXPECT_EQ(entries[0].format, ""); // a missing format reads as empty
    EXPECT_EQ(entries[0].signature, (std::vector<uint8_t>{7, 300 & 0xFF, 2}));
}

// One row of the refusal table. An error of 0 goes with input that is no JSON or whose top level
// is no filled array; a caller cannot tell these from a valid empty list.
struct BadIndex
{
    const char* name;
    std::string text;
    int error;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadIndex. Without it a failing row would be printed as raw bytes.
void PrintTo(const BadIndex& bad, std::ostream* out)
{
    *out << bad.name;
}

class ContainerIndexRefusal : public ::testing::TestWithParam<BadIndex>
{
};

TEST_P(ContainerIndexRefusal, GivesNoEntriesAndTheErrorNumber)
{
    const BadIndex& bad = GetParam();
    int error = -1;
    EXPECT_TRUE(vimage::ParseContainerIndex(bad.text, &error).empty());
    EXPECT_EQ(error, bad.error);
    // The same value in CBOR behaves alike (when it is JSON at all).
    const auto value = nlohmann::json::parse(bad.text, nullptr, false);
    // The parse above is told not to throw and hands back a discarded value instead. Rows such as
    // "not json" or the empty text have no CBOR twin and stop here.
    if (!value.is_discarded()) {
        error = -1;
        EXPECT_TRUE(vimage::ReadContainerIndex(nlohmann::json::to_cbor(value), &error).empty());
        EXPECT_EQ(error, bad.error);
    }
}

// The members of a valid entry without braces and without the optional format, so a row can wrap
// them as they are or append one more member.
const std::string kGoodKeys = R"("offset":0,"size":3,"width":1,"height":1,"channelsCount":3,"signature":[])";

// The numbers are the type error ids of nlohmann::json: 302 for a value that is missing, of the
// wrong type or too large for its field (1e10 does not fit an int height), 305 for an element that
// is neither an object nor null. One bad element discards the whole list: in StringElement the
// good first entry is lost too.
INSTANTIATE_TEST_SUITE_P(
    Table, ContainerIndexRefusal,
    ::testing::Values(
        BadIndex{"Object", "{" + kGoodKeys + "}", 0},
        BadIndex{"EmptyArray", "[]", 0},
        BadIndex{"NotJson", "not json", 0},
        BadIndex{"Truncated", "[{" + kGoodKeys, 0},
        BadIndex{"Empty", "", 0},
        BadIndex{"NullElement", "[null]", 302},
        BadIndex{"NumberElement", "[1]", 305},
        BadIndex{"StringElement", "[{" + kGoodKeys + R"(,"format":"png"}, "x"])", 305},
        BadIndex{"OffsetString", R"([{"offset":"0","size":3,"width":1,"height":1,"channelsCount":3,"signature":[]}])", 302},
        BadIndex{"OffsetBool", R"([{"offset":true,"size":3,"width":1,"height":1,"channelsCount":3,"signature":[]}])", 302},
        BadIndex{"SizeMissing", R"([{"offset":0,"width":1,"height":1,"channelsCount":3,"signature":[]}])", 302},
        BadIndex{"SizeHuge", R"([{"offset":0,"size":1e300,"width":1,"height":1,"channelsCount":3,"signature":[]}])", 302},
        BadIndex{"WidthString", R"([{"offset":0,"size":3,"width":"1","height":1,"channelsCount":3,"signature":[]}])", 302},
        BadIndex{"HeightHuge", R"([{"offset":0,"size":3,"width":1,"height":1e10,"channelsCount":3,"signature":[]}])", 302},
        BadIndex{"ChannelsArray", R"([{"offset":0,"size":3,"width":1,"height":1,"channelsCount":[3],"signature":[]}])", 302},
        BadIndex{"FormatNumber", "[{" + kGoodKeys + R"(,"format":5}])", 302},
        BadIndex{"FormatNull", "[{" + kGoodKeys + R"(,"format":null}])", 302},
        BadIndex{"SignatureMissing", R"([{"offset":0,"size":3,"width":1,"height":1,"channelsCount":3}])", 302},
        BadIndex{"SignatureObject", R"([{"offset":0,"size":3,"width":1,"height":1,"channelsCount":3,"signature":{}}])", 302},
        BadIndex{"SignatureText", R"([{"offset":0,"size":3,"width":1,"height":1,"channelsCount":3,"signature":["a"]}])", 302}),
    [](const ::testing::TestParamInfo<BadIndex>& info) { return std::string(info.param.name); });

TEST(ContainerIndexTest, DeepNestingIsRefusedWithoutRecursingDeep)
{
    // Half a million nested CBOR arrays would exhaust the stack of a
    // recursive reader; JSON text alike.
    std::vector<uint8_t> cbor(500000, 0x81);
    // The innermost value makes the input complete, so the refusal cannot come from a premature
    // end.
    cbor.push_back(0x00);
    EXPECT_TRUE(vimage::ReadContainerIndex(cbor).empty());
    const std::string text = std::string(500000, '[') + std::string(500000, ']');
    EXPECT_TRUE(vimage::ParseContainerIndex(text).empty());
}

TEST(ContainerIndexTest, CborClaimingHugeCountsFailsCleanly)
{
    // An array header announcing 2^64-1 elements, a string of 2^63 bytes.
    EXPECT_TRUE(vimage::ReadContainerIndex({0x9B, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}).empty());
    EXPECT_TRUE(vimage::ReadContainerIndex({0x81, 0xA1, 0x7B, 0x80, 0, 0, 0, 0, 0, 0, 0}).empty());
    // 0xFF is the CBOR break code, which has no meaning outside an item of indefinite length.
    EXPECT_TRUE(vimage::ReadContainerIndex(Bytes("\xff\xff")).empty());
}
