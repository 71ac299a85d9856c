/*
 * Reads images out of one stream by entries that give offset, size, shape and format. An entry
 * with format "raw" is taken as a bare pixel block, any other non-empty format is decoded by
 * content. A bad entry costs just its own image, whereas a missing or closed stream or an empty
 * index is refused when the array is created. The tests share a fixture whose stream holds a raw
 * block followed directly by a PNG.
 */
#include "imageprocessing/vimagecontainer/ContainerIndex.h"
#include "imageprocessing/vimagecontainer/ImageStreamArray.h"

#include "imageprocessing/vimage/CvImage.h"
#include "Sources/Utils/vstreams/MemoryStreams.h"

#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>

using vimage::ImageContainerEntry;

namespace {

std::vector<char> PngOf(const cv::Mat& matrix)
{
    std::vector<uchar> bytes;
    cv::imencode(".png", matrix, bytes);
    return std::vector<char>(bytes.begin(), bytes.end());
}

// Leaves the signature empty, which means that the stored bytes are read as they are.
ImageContainerEntry Entry(int64_t offset, int64_t size, int width, int height, int channels, const std::string& format)
{
    ImageContainerEntry entry;
    entry.offset = offset;
    entry.size = size;
    entry.width = width;
    entry.height = height;
    entry.channelsCount = channels;
    entry.format = format;
    return entry;
}

std::vector<uint8_t> PixelsOf(const std::shared_ptr<vimage::IImage>& image)
{
    std::vector<uint8_t> pixels;
    image->GetData(pixels);
    return pixels;
}

// 18 raw bytes 0..17 at 0, then a PNG of a 2 x 2 BGRA image at 18.
struct Fixture
{
    // The stream keeps a pointer to the data member, so a copied Fixture would still read from the
    // original's bytes. Tests use one local object and may change data after the stream exists.
    Fixture()
    {
        for (int i = 0; i < 18; ++i)
            data.push_back(static_cast<char>(i));
        png = PngOf(cv::Mat(2, 2, CV_8UC4, cv::Scalar(1, 2, 3, 4)));
        data.insert(data.end(), png.begin(), png.end());
        stream = vstreams::MakeVectorStream(&data);
    }
    int64_t PngSize() const { return static_cast<int64_t>(png.size()); }

    std::vector<char> data;
    std::vector<char> png;
    std::shared_ptr<vstreams::IStream> stream;
};

} // namespace

TEST(ImageStreamArrayTest, RawEntryIsTheBarePixelBlock)
{
    Fixture f;
    // 3 x 2 pixels with 3 channels make exactly 18 bytes, without header or row padding.
    auto array = vimage::opencv::CreateImageStreamArray(f.stream, {Entry(0, 18, 3, 2, 3, "raw")});
    ASSERT_TRUE(array);
    auto image = array->GetImage(0);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Width(), 3);
    EXPECT_EQ(image->Height(), 2);
    EXPECT_EQ(image->Format(), vimage::PixelFormat::BGR);
    std::vector<uint8_t> expected;
    for (int i = 0; i < 18; ++i)
        expected.push_back(static_cast<uint8_t>(i));
    EXPECT_EQ(PixelsOf(image), expected);
}

TEST(ImageStreamArrayTest, UnreadableEntriesGiveNoImageAndTheOthersStillRead)
{
    Fixture f;
    // The checks below go by position: 0 to 11 give no image, 12 and 13 decode, 14 is raw. A new
    // row has to go into the right group and the bounds have to move with it.
    const std::vector<ImageContainerEntry> entries = {
        Entry(18, 0, 2, 2, 4, "png"),              // size 0
        Entry(18, f.PngSize(), 0, 2, 4, "png"),    // width 0
        Entry(18, f.PngSize(), 2, -1, 4, "png"),   // height below 1
        Entry(18, f.PngSize(), 2, 2, 5, "png"),    // five channels
        Entry(18, f.PngSize(), 2, 2, 0, "png"),    // no channels
        Entry(-1, f.PngSize(), 2, 2, 4, "png"),    // offset -1
        Entry(18, f.PngSize(), 2, 2, 4, ""),       // no format
        Entry(18, f.PngSize() + 1, 2, 2, 4, "png"), // past the end
        Entry(5000, 4, 2, 2, 4, "png"),            // outside the stream
        Entry(0, 17, 3, 2, 3, "raw"),              // raw one byte short of the block
        Entry(0, 19, 3, 2, 3, "raw"),              // raw one byte over
        Entry(0, 18, 3, 2, 3, "RAW"),              // not raw: the bytes are no image
        Entry(18, f.PngSize(), 2, 2, 4, "RAW"),    // not raw: decodes by content
        Entry(18, f.PngSize(), 1, 1, 3, "jpg"),    // the format only picks raw or decoded
        Entry(0, 18, 3, 3, 2, "raw"),              // two channels: an image without format
    };
    auto array = vimage::opencv::CreateImageStreamArray(f.stream, entries);
    ASSERT_EQ(array->Count(), entries.size());
    for (size_t i = 0; i < 12; ++i)
        EXPECT_FALSE(array->GetImage(i)) << i;
    // Row 13 claims 1 x 1 with 3 channels, yet the decoded image has all 16 bytes of the 2 x 2
    // BGRA picture. For decoded entries the declared shape is checked for its range but does not
    // shape the result.
    for (size_t i : {12u, 13u}) {
        auto image = array->GetImage(i);
        ASSERT_TRUE(image) << i;
        EXPECT_EQ(image->Format(), vimage::PixelFormat::BGRA);
        EXPECT_EQ(PixelsOf(image), (std::vector<uint8_t>{1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4}));
    }
    auto twoChannels = array->GetImage(14);
    ASSERT_TRUE(twoChannels);
    EXPECT_EQ(twoChannels->Format(), vimage::PixelFormat::None);
    EXPECT_FALSE(array->GetImage(entries.size()));
}

TEST(ImageStreamArrayTest, SignaturesArePatchedBackAndAnEmptyOneReadsAsStored)
{
    Fixture f;
    ImageContainerEntry scrambled = Entry(18, f.PngSize(), 2, 2, 4, "png");
    // Taken from the separate png copy, because the bytes in data are about to be overwritten.
    scrambled.signature.assign(f.png.begin(), f.png.begin() + 16);
    for (int i = 0; i < 16; ++i)
        f.data[18 + i] = 'x';
    ImageContainerEntry raw = Entry(0, 18, 3, 2, 3, "raw");
    auto array = vimage::opencv::CreateImageStreamArray(f.stream, vimage::ContainerIndexToText({raw, scrambled}));
    ASSERT_TRUE(array);
    ASSERT_TRUE(array->GetImage(1));
    // Byte 17 is the last one before the patched range that starts at 18, so a patch set one byte
    // too early would change it.
    EXPECT_EQ(PixelsOf(array->GetImage(0))[17], 17);

    // The same entry without its signature reads the 'x' bytes, which no decoder accepts. This
    // shows that the image above came from the patch.
    scrambled.signature.clear();
    EXPECT_FALSE(vimage::opencv::CreateImageStreamArray(f.stream, {scrambled})->GetImage(0));
}

TEST(ImageStreamArrayTest, FactoriesRefuseMissingInput)
{
    Fixture f;
    EXPECT_FALSE(vimage::opencv::CreateImageStreamArray(nullptr, {Entry(0, 18, 3, 2, 3, "raw")}));
    // The type is spelled out because bare braces would fit several overloads.
    EXPECT_FALSE(vimage::opencv::CreateImageStreamArray(f.stream, std::vector<ImageContainerEntry>{}));
    EXPECT_FALSE(vimage::opencv::CreateImageStreamArray(f.stream, std::string("{}")));
    int error = 0;
    // The bytes are the CBOR form of [1], an element that is no object.
    EXPECT_FALSE(vimage::opencv::CreateImageStreamArray(f.stream, std::vector<uint8_t>{0x81, 0x01}, &error));
    EXPECT_EQ(error, 305);
    // Closing comes last, since the checks above need the stream open to fail for their own
    // reasons.
    f.stream->Close();
    EXPECT_FALSE(vimage::opencv::CreateImageStreamArray(f.stream, {Entry(0, 18, 3, 2, 3, "raw")}));
}
