/*
 * Checks the image stream container against a byte sequence assembled by hand. A stream has a
 * 20-byte header, the encoded images and then a table with the order, offsets and sizes of the
 * images and the names of both codecs. The filler appends images and writes the table on Flush or
 * destruction; reopening finds the table through the offset in the header. Other tests reorder,
 * extend, patch or cut such streams, relying on the positions fixed by HandWrittenStream.
 */
#include "imageprocessing/vimagelegacy/ImageStreamFiller.h"
#include "imageprocessing/vimagelegacy/LegacyAdapter.h"

#include "imageprocessing/vimage/CvImage.h"
#include "imageprocessing/vimagecodecs/CvCodecs.h"
#include "imageprocessing/vimagecodecs/RawCodec.h"
#include "Sources/Utils/vstreams/MemoryStreams.h"

#include <gtest/gtest.h>

#include <cstring>

using vimage::IImage;
using vimage::PixelFormat;
namespace legacy = vimage::legacy;

namespace {

// A 3 x 2 BGR image holding the bytes seed, seed + 1, ..., seed + 17.
std::shared_ptr<IImage> Counting(uint8_t seed)
{
    auto image = vimage::opencv::CreateImage(3, 2, PixelFormat::BGR);
    std::vector<uint8_t> pixels(18);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>(seed + i);
    image->SetData(pixels);
    return image;
}

// The image must not be null; an image that is missing ends the test here instead of giving a
// value.
uint8_t FirstByte(const std::shared_ptr<IImage>& image)
{
    std::vector<uint8_t> pixels;
    image->GetData(pixels);
    return pixels.at(0);
}

// Writes the low byte first whatever the host's byte order: 96 becomes 60 hex followed by seven
// zero bytes.
void Put64(std::vector<char>& bytes, uint64_t value)
{
    for (int i = 0; i < 8; ++i)
        bytes.push_back(static_cast<char>(value >> (8 * i)));
}

void Put32(std::vector<char>& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<char>(value >> (8 * i)));
}

void PutText(std::vector<char>& bytes, const std::string& text)
{
    bytes.insert(bytes.end(), text.begin(), text.end());
}

// Three 32-bit numbers, a 64-bit byte count and the pixels: 12 + 8 + 18 = 38 bytes, with the first
// pixel byte 20 bytes in.
void PutRawImage(std::vector<char>& bytes, uint8_t seed)
{
    Put32(bytes, 3), Put32(bytes, 2), Put32(bytes, 3), Put64(bytes, 18);
    for (int i = 0; i < 18; ++i)
        bytes.push_back(static_cast<char>(seed + i));
}

// The prefix counts bytes, not entries, so a list of two values starts with 16.
void PutList(std::vector<char>& bytes, const std::vector<uint64_t>& list)
{
    Put64(bytes, 8 * list.size());
    for (uint64_t value : list)
        Put64(bytes, value);
}

// Two raw 3 x 2 BGR images and their table, as the layout describes it.
std::vector<char> HandWrittenStream(const std::vector<uint64_t>& order = {0, 1},
                                    const std::vector<uint64_t>& offsets = {20, 58},
                                    const std::vector<uint64_t>& sizes = {38, 38})
{
    // The lists change only the table; both images are always written, so the table stays at 96.
    // With two entries per list, the list lengths are at 104, 128 and 152, the codec names at 184
    // and 199, and the whole stream has 206 bytes. The damage and truncation tests use these
    // positions.
    std::vector<char> bytes;
    PutText(bytes, "VCCH");
    Put64(bytes, 96); // table offset
    Put64(bytes, 0);  // reserved
    PutRawImage(bytes, 10); // at 20, 38 bytes
    PutRawImage(bytes, 50); // at 58, 38 bytes
    Put64(bytes, 0);        // reserved at 96
    PutList(bytes, order), PutList(bytes, offsets), PutList(bytes, sizes);
    Put64(bytes, 3), PutText(bytes, "raw"), Put32(bytes, 0); // decoder and its empty parameters
    Put64(bytes, 3), PutText(bytes, "raw"), Put32(bytes, 0); // encoder
    return bytes;
}

// Raw codecs store the pixels unchanged, which makes each byte of the stream predictable.
std::shared_ptr<legacy::ImageStreamFiller> NewRawFiller(const std::shared_ptr<vstreams::IStream>& stream)
{
    return legacy::CreateImageStreamFiller(stream, vimage::CreateRawEncoder(), vimage::CreateRawDecoder());
}

} // namespace

TEST(ImageStreamFillerTest, WritesTheLayoutByteForByteAndReadsItBack)
{
    std::vector<char> bytes;
    auto stream = vstreams::MakeVectorStream(&bytes);
    auto filler = NewRawFiller(stream);
    ASSERT_TRUE(filler);
    ASSERT_TRUE(filler->Append(Counting(10)));
    ASSERT_TRUE(filler->Append(Counting(50)));
    filler->Flush();
    EXPECT_EQ(bytes, HandWrittenStream());

    // Reading starts from the handwritten bytes, so a matching mistake in writer and reader cannot
    // hide.
    std::vector<char> fixture = HandWrittenStream();
    auto reopened = legacy::OpenImageStreamFiller(vstreams::MakeVectorStream(&fixture), true);
    ASSERT_TRUE(reopened);
    EXPECT_TRUE(reopened->IsReadOnly());
    auto adapter = legacy::CreateLegacyAdapter(reopened);
    ASSERT_EQ(adapter->Count(), 2u);
    EXPECT_EQ(FirstByte(adapter->GetImage(0)), 10);
    EXPECT_EQ(FirstByte(adapter->GetImage(1)), 50);
    // An index past the end gives no image instead of throwing.
    EXPECT_FALSE(adapter->GetImage(2));
    EXPECT_FALSE(legacy::CreateLegacyAdapter(nullptr));

    // Read-only: nothing is appended or written, not even on destruction.
    EXPECT_FALSE(reopened->Append(Counting(1)));
    reopened->Flush();
    // The adapter was made from the same filler, so both handles are dropped before the bytes are
    // compared.
    reopened.reset();
    adapter.reset();
    EXPECT_EQ(fixture, HandWrittenStream());
}

TEST(ImageStreamFillerTest, AStreamFurtherInKeepsOffsetsRelativeToItsStart)
{
    std::vector<char> bytes(100, 'p');
    auto stream = vstreams::MakeVectorStream(&bytes);
    ASSERT_EQ(stream->Seek(100), 100);
    {
        auto filler = NewRawFiller(stream);
        ASSERT_TRUE(filler->Append(Counting(10)));
        ASSERT_TRUE(filler->Append(Counting(50)));
    } // flushed on destruction
    EXPECT_EQ(std::vector<char>(bytes.begin(), bytes.begin() + 100), std::vector<char>(100, 'p'));
    // Equal to a stream that starts at 0: the first image really lies at 120, but its stored
    // offset is still 20.
    EXPECT_EQ(std::vector<char>(bytes.begin() + 100, bytes.end()), HandWrittenStream());

    // Opening reads from the current position, so the stream must first go back to where the
    // header starts.
    ASSERT_EQ(stream->Seek(100), 100);
    auto reopened = legacy::OpenImageStreamFiller(stream, true);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(FirstByte(reopened->GetImage(1)), 50);
    ASSERT_EQ(stream->Seek(0), 0);
    EXPECT_FALSE(legacy::OpenImageStreamFiller(stream, true)); // no magic at 0
}

TEST(ImageStreamFillerTest, RotateAndReverseReorderPositionsOnly)
{
    std::vector<char> bytes;
    auto filler = NewRawFiller(vstreams::MakeVectorStream(&bytes));
    for (uint8_t seed : {0, 100, 200})
        ASSERT_TRUE(filler->Append(Counting(seed)));
    const auto order = [&filler]() {
        std::vector<int> seeds;
        for (size_t i = 0; i < filler->Count(); ++i)
            seeds.push_back(FirstByte(filler->GetImage(i)));
        return seeds;
    };
    // The first image moves to the end: 0, 100, 200 becomes 100, 200, 0.
    EXPECT_TRUE(filler->Rotate(1));
    EXPECT_EQ(order(), (std::vector<int>{100, 200, 0}));
    // A shift equal to the count is refused and changes nothing, while a shift of 0 is accepted.
    EXPECT_FALSE(filler->Rotate(3));
    EXPECT_TRUE(filler->Rotate(0));
    EXPECT_EQ(order(), (std::vector<int>{100, 200, 0}));
    filler.reset(); // flushed with the new order

    auto reopened = legacy::OpenImageStreamFiller(vstreams::MakeVectorStream(&bytes), false);
    ASSERT_TRUE(reopened);
    reopened->Reverse();
    std::vector<int> seeds;
    for (size_t i = 0; i < reopened->Count(); ++i)
        seeds.push_back(FirstByte(reopened->GetImage(i)));
    // This is the reverse of the rotated order. Had the rotation not been saved, the result would
    // be 200, 100, 0.
    EXPECT_EQ(seeds, (std::vector<int>{0, 200, 100}));
}

TEST(ImageStreamFillerTest, AppendAfterFlushWritesOverTheOldTable)
{
    std::vector<char> bytes;
    auto stream = vstreams::MakeVectorStream(&bytes);
    auto filler = NewRawFiller(stream);
    ASSERT_TRUE(filler->Append(Counting(10)));
    ASSERT_TRUE(filler->Append(Counting(50)));
    filler->Flush();
    ASSERT_TRUE(filler->Append(Counting(90)));
    filler->Flush();
    // The third image starts where the first table was; the header points after it.
    uint64_t table = 0;
    // The table offset follows the four magic bytes. The copy takes the host's byte order, so it
    // expects a little-endian machine.
    std::memcpy(&table, bytes.data() + 4, 8);
    // The third image fills 38 bytes from 96 on, so the new table starts at 134.
    EXPECT_EQ(table, 134u);
    // The pixels begin 20 bytes into the raw image.
    EXPECT_EQ(static_cast<uint8_t>(bytes[96 + 20]), 90);

    // A stream reopened for appending goes on the same way.
    filler.reset();
    // The first filler is gone by now, so its destructor cannot write over what this one appends.
    auto appending = legacy::OpenImageStreamFiller(vstreams::MakeVectorStream(&bytes), false);
    ASSERT_TRUE(appending);
    ASSERT_TRUE(appending->Append(Counting(130)));
    appending.reset();
    auto reading = legacy::OpenImageStreamFiller(vstreams::MakeVectorStream(&bytes), true);
    ASSERT_EQ(reading->Count(), 4u);
    EXPECT_EQ(FirstByte(reading->GetImage(3)), 130);
    std::memcpy(&table, bytes.data() + 4, 8);
    // The fourth image took the place of the table at 134, and 134 + 38 = 172.
    EXPECT_EQ(table, 172u);
}

TEST(ImageStreamFillerTest, AFillerThatNeverStoredAnImageWritesNothing)
{
    std::vector<char> bytes(10, 'q');
    auto stream = vstreams::MakeVectorStream(&bytes);
    // At the end of the existing bytes, so a header or table written by mistake would make the
    // vector longer.
    ASSERT_EQ(stream->Seek(10), 10);
    auto filler = NewRawFiller(stream);
    filler->Flush();
    EXPECT_FALSE(filler->Append(nullptr));
    filler.reset();
    EXPECT_EQ(bytes, std::vector<char>(10, 'q'));

    EXPECT_FALSE(legacy::CreateImageStreamFiller(stream, nullptr, vimage::CreateRawDecoder()));
    EXPECT_FALSE(legacy::CreateImageStreamFiller(nullptr, vimage::CreateRawEncoder(), vimage::CreateRawDecoder()));
    EXPECT_FALSE(legacy::OpenImageStreamFiller(nullptr, true));
}

struct Damage
{
    const char* name;
    size_t at;             // byte to change
    std::vector<char> put; // bytes written there
};

// GoogleTest finds this overload by argument lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const Damage& damage, std::ostream* out)
{
    *out << damage.name;
}

class ImageStreamFillerDamage : public ::testing::TestWithParam<Damage>
{
};

// Patches one spot of a good stream and tries to reopen it. It is opened for writing, because only
// then could a flush on destruction alter the bytes.
TEST_P(ImageStreamFillerDamage, DoesNotReopenAndWritesNothing)
{
    std::vector<char> bytes = HandWrittenStream();
    const Damage& damage = GetParam();
    // Makes room for a patch that would run past the end of the stream.
    if (damage.at + damage.put.size() > bytes.size())
        bytes.resize(damage.at + damage.put.size());
    std::copy(damage.put.begin(), damage.put.end(), bytes.begin() + static_cast<std::ptrdiff_t>(damage.at));
    const std::vector<char> before = bytes;
    EXPECT_FALSE(legacy::OpenImageStreamFiller(vstreams::MakeVectorStream(&bytes), false));
    EXPECT_EQ(bytes, before);
}

std::vector<char> U64(uint64_t value)
{
    std::vector<char> bytes;
    Put64(bytes, value);
    return bytes;
}

// Each case breaks one rule. The magic is case-sensitive. Table offset 4 points into the 20-byte
// header, and 5000 lies past the 206 bytes. List lengths of 5 and 15 are no multiples of 8, and
// 2^62 exceeds the stream. Order entry 2 has no record, as only 0 and 1 exist. The codec names are
// replaced by others of three letters, so their length fields stay right and only the lookup can
// fail.
INSTANTIATE_TEST_SUITE_P(
    Table, ImageStreamFillerDamage,
    ::testing::Values(Damage{"MagicByte0", 0, {'W'}}, Damage{"MagicByte3", 3, {'h'}},
                      Damage{"TablePastTheEnd", 4, U64(5000)}, Damage{"TableInsideHeader", 4, U64(4)}, Damage{"TableOffsetHuge", 4, U64(~0ull)},
                      Damage{"OrderLengthFive", 104, U64(5)}, Damage{"OrderLengthNotWhole", 104, U64(15)},
                      Damage{"OffsetLengthHuge", 128, U64(1ull << 62)},
                      Damage{"OrderNamesNoRecord", 112, U64(2)},
                      Damage{"UnknownDecoder", 184, {'x', 'y', 'z'}},
                      Damage{"UnknownEncoder", 199, {'b', 'm', 'p'}}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST(ImageStreamFillerTest, UnequalListsDoNotReopen)
{
    // Each case shortens one list. Its length prefix still fits its content, so only the
    // comparison of the three counts can refuse the stream.
    for (const auto& lists : std::vector<std::vector<std::vector<uint64_t>>>{
             {{0}, {20, 58}, {38, 38}}, {{0, 1}, {20}, {38, 38}}, {{0, 1}, {20, 58}, {38}}}) {
        std::vector<char> bytes = HandWrittenStream(lists[0], lists[1], lists[2]);
        EXPECT_FALSE(legacy::OpenImageStreamFiller(vstreams::MakeVectorStream(&bytes), true));
    }
    // Both images are still in the bytes, but the table names none of them, so the count is 0.
    std::vector<char> empty = HandWrittenStream({}, {}, {});
    auto filler = legacy::OpenImageStreamFiller(vstreams::MakeVectorStream(&empty), true);
    ASSERT_TRUE(filler); // empty lists are a valid, empty stream
    EXPECT_EQ(filler->Count(), 0u);
}

TEST(ImageStreamFillerTest, TruncatedStreamsDoNotReopen)
{
    const std::vector<char> whole = HandWrittenStream();
    // The cuts fall at nothing at all, inside the magic, one byte short of the header, inside the
    // table's reserved field, inside the offset list, inside the decoder's parameter field and
    // inside the length of the encoder's name.
    for (size_t length : {0u, 3u, 19u, 100u, 150u, 190u, 198u}) {
        std::vector<char> bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_FALSE(legacy::OpenImageStreamFiller(vstreams::MakeVectorStream(&bytes), true)) << length;
    }
}
