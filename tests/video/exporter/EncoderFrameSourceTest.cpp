/*
 * Feeds small image arrays to the source of encoder frames and reads the resulting YUV 4:2:0
 * planes back sample by sample. The copying table puts an image's three bytes straight into Y, U
 * and V, so the expected samples are the bytes the test wrote. The tests separate what Create
 * refuses from what GetFrame refuses later for one image.
 */
#include "ExportFixtures.h"

#include "imageprocessing/vimage/IImageArray.h"
#include "imageprocessing/vimage/ImageBufferView.h"
#include "video/exporter/EncoderFrameSource.h"

extern "C" {
#include <libavutil/pixfmt.h>
}

#include <gtest/gtest.h>

using namespace vvideo;
using exportfixtures::ArrayOf;
using exportfixtures::CopyTable;
using exportfixtures::Solid;

namespace {

uint8_t At(const AVFrame& frame, int plane, int x, int y)
{
    // Rows are linesize bytes apart, which can exceed the picture's width. For planes 1 and 2, x
    // and y count chroma samples, not pixels.
    return frame.data[plane][ptrdiff_t(y) * frame.linesize[plane] + x];
}

} // namespace

TEST(EncoderFrameSource, RefusesMissingImagesAndTablesOfAnotherSize)
{
    const auto image = Solid(4, 4, 3, 1);
    // One byte too few and one too many: the table's size has to match exactly, not just be large
    // enough.
    std::vector<uint8_t> shortTable(CopyTable().begin(), CopyTable().end() - 1);
    std::vector<uint8_t> longTable(CopyTable());
    longTable.push_back(0);
    EXPECT_FALSE(EncoderFrameSource::Create(nullptr, CopyTable()));
    EXPECT_FALSE(EncoderFrameSource::Create(ArrayOf({}), CopyTable()));
    EXPECT_FALSE(EncoderFrameSource::Create(ArrayOf({nullptr, image}), CopyTable()));
    EXPECT_FALSE(EncoderFrameSource::Create(ArrayOf({image}), shortTable));
    EXPECT_FALSE(EncoderFrameSource::Create(ArrayOf({image}), longTable));
    EXPECT_FALSE(EncoderFrameSource::Create(ArrayOf({image}), {}));
    EXPECT_TRUE(EncoderFrameSource::Create(ArrayOf({image}), CopyTable()));
}

// Chroma covers the picture with one sample per 2 x 2 block: the last
// block's sample comes from its last pixel.
TEST(EncoderFrameSource, FullHdFrameHasHalfSizeChroma)
{
    auto image = Solid(1920, 1080, 3, 10);
    {
        vimage::ImageBufferView view(image);
        uint8_t* last = view.data + (size_t(1080) * 1920 - 1) * 3;
        last[0] = 200; // Y
        last[1] = 77;  // U
        last[2] = 99;  // V
    }
    auto source = EncoderFrameSource::Create(ArrayOf({image}), CopyTable());
    ASSERT_TRUE(source);
    EXPECT_EQ(source->GetWidth(), 1920);
    EXPECT_EQ(source->GetHeight(), 1080);
    const AVFrame* frame = source->GetFrame(0);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->format, AV_PIX_FMT_YUV420P);
    EXPECT_EQ(frame->width, 1920);
    EXPECT_EQ(frame->height, 1080);
    EXPECT_GE(frame->linesize[1], 960);
    EXPECT_EQ(At(*frame, 0, 1919, 1079), 200);
    EXPECT_EQ(At(*frame, 0, 1918, 1079), 10);
    // Pixel (1919, 1079) belongs to chroma sample (959, 539). The block's other three pixels hold
    // 10, so a mean would give (77 + 3 * 10) / 4, about 27, and 77 shows that one pixel is taken.
    EXPECT_EQ(At(*frame, 1, 959, 539), 77);
    EXPECT_EQ(At(*frame, 2, 959, 539), 99);
    EXPECT_EQ(At(*frame, 1, 958, 539), 10);
}

TEST(EncoderFrameSource, RefusesImagesItCannotFill)
{
    // The unusable images stand behind a good first one, so Create succeeds and the refusals come
    // from GetFrame.
    auto source = EncoderFrameSource::Create(
        ArrayOf({Solid(8, 6, 3, 1), Solid(8, 6, 4, 1), Solid(10, 6, 3, 1), nullptr, Solid(8, 6, 3, 2)}), CopyTable());
    ASSERT_TRUE(source);
    EXPECT_TRUE(source->GetFrame(0));
    EXPECT_FALSE(source->GetFrame(1)) << "four channels";
    EXPECT_FALSE(source->GetFrame(2)) << "another size";
    EXPECT_FALSE(source->GetFrame(3)) << "missing";
    EXPECT_FALSE(source->GetFrame(5)) << "past the end";
    // Asked last on purpose: a good image still works after four refusals.
    EXPECT_TRUE(source->GetFrame(4));
}

TEST(EncoderFrameSource, ReusesOneFrame)
{
    auto source = EncoderFrameSource::Create(ArrayOf({Solid(8, 6, 3, 30), Solid(8, 6, 3, 60)}), CopyTable());
    ASSERT_TRUE(source);
    const AVFrame* first = source->GetFrame(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(At(*first, 0, 3, 3), 30);
    // The same frame is filled again, so the first image's samples had to be read before this
    // call.
    const AVFrame* second = source->GetFrame(1);
    EXPECT_EQ(second, first);
    EXPECT_EQ(At(*second, 0, 3, 3), 60);
    EXPECT_EQ(At(*second, 2, 1, 1), 60);
}
