/*
 * Tests the crop and flip actions on small gray images whose pixel values encode their
 * coordinates. The first byte of a crop thus reveals where its corner landed, and a flip can be
 * read off as a reordered list. Rectangles that leave nothing of the image must give no image.
 */
#include "imageprocessing/vimage/CvImage.h"
#include "imageprocessing/vimageactions/CvActionMakers.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

using namespace vimage::opencv;
using vimage::IImage;
using vimage::ImageRect;

namespace {

// A grey image whose pixel (x, y) is 10 y + x.
std::shared_ptr<IImage> Numbered(int width, int height)
{
    auto image = CreateImage(width, height, vimage::PixelFormat::Gray);
    // ToMat shares the image's pixels, so writing here fills the image without a copy back.
    cv::Mat pixels = ToMat(image.get());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.at<uchar>(y, x) = static_cast<uchar>(10 * y + x);
    return image;
}

std::vector<uint8_t> BytesOf(const std::shared_ptr<IImage>& image)
{
    std::vector<uint8_t> bytes;
    image->GetData(bytes);
    return bytes;
}

struct CropCase
{
    const char* name;
    ImageRect rect;
    ImageRect expected; // width 0: no image
};

} // namespace

TEST(CropActionTest, RectanglesAreClampedToTheImage)
{
    const auto image = Numbered(5, 4);
    // Clamping keeps the overlap. From (3, 2) in a 5 x 4 image 2 x 2 pixels are left; the
    // rectangle at (-2, -1) of size 4 x 3 ends at (2, 2) and keeps 2 x 2 at the origin. The huge
    // one ends at -2147483647 + 2147483647 = 0, just short of the first pixel.
    const CropCase cases[] = {
        {"Inside", {1, 1, 2, 2}, {1, 1, 2, 2}},
        {"Whole", {0, 0, 5, 4}, {0, 0, 5, 4}},
        {"PastTheRightAndBottom", {3, 2, 10, 10}, {3, 2, 2, 2}},
        {"BeforeTheLeftAndTop", {-2, -1, 4, 3}, {0, 0, 2, 2}},
        {"Huge", {-2147483647, -2147483647, 2147483647, 2147483647}, {0, 0, 0, 0}},
        {"Outside", {6, 0, 2, 2}, {0, 0, 0, 0}},
        {"Empty", {1, 1, 0, 3}, {0, 0, 0, 0}},
        {"Negative", {1, 1, -2, 3}, {0, 0, 0, 0}},
    };
    for (const CropCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto output = CreateCropAction(c.rect)->Apply(image.get());
        if (c.expected.width == 0) {
            EXPECT_FALSE(output);
            // There is no output to inspect, so the checks below are skipped.
            continue;
        }
        ASSERT_TRUE(output);
        EXPECT_EQ(output->Width(), c.expected.width);
        EXPECT_EQ(output->Height(), c.expected.height);
        // For the corner (3, 2) this is 10 x 2 + 3 = 23.
        EXPECT_EQ(BytesOf(output).front(), 10 * c.expected.y + c.expected.x);
        EXPECT_EQ(BytesOf(output).size(), output->DataSize());
    }
}

TEST(CropActionTest, RelativeRectanglesUseTheLastPixelForTheCorner)
{
    const auto image = Numbered(11, 6);
    const auto whole = CreateCropRelativeAction({0, 0, 1, 1})->Apply(image.get());
    ASSERT_TRUE(whole);
    EXPECT_EQ(BytesOf(whole), BytesOf(image));

    // x = trunc(10 * 0.5) = 5, y = trunc(5 * 0.5) = 2, w = trunc(11 * 0.3) = 3, h = trunc(6 * 0.5) = 3.
    const auto part = CreateCropRelativeAction({0.5, 0.5, 0.3, 0.5})->Apply(image.get());
    ASSERT_TRUE(part);
    EXPECT_EQ(part->Width(), 3);
    EXPECT_EQ(part->Height(), 3);
    EXPECT_EQ(BytesOf(part).front(), 25);

    // Reaching past the edge is clamped, never an exception.
    const auto clamped = CreateCropRelativeAction({0.5, 0.5, 1, 1})->Apply(image.get());
    ASSERT_TRUE(clamped);
    // The requested 11 x 6 from corner (5, 2) is cut to 11 - 5 = 6 columns and 6 - 2 = 4 rows.
    EXPECT_EQ(clamped->Width(), 6);
    EXPECT_EQ(clamped->Height(), 4);
    // The corner would be (10 x 2, 5 x 2) = (20, 10), outside the 11 x 6 image.
    EXPECT_FALSE(CreateCropRelativeAction({2, 2, 1, 1})->Apply(image.get()));
}

TEST(FlipActionTest, ModeTable)
{
    const auto image = Numbered(2, 2); // 0 1 / 10 11
    const struct
    {
        // A plain int, so a value outside the named modes can be passed too: 7 gives the same
        // result as UpsideDown.
        int mode;
        std::vector<uint8_t> output;
    } cases[] = {
        {NoFlip, {0, 1, 10, 11}}, {Mirror, {1, 0, 11, 10}}, {UpsideDown, {10, 11, 0, 1}},
        {Both, {11, 10, 1, 0}},   {7, {10, 11, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        const auto output = CreateFlipAction(c.mode)->Apply(image.get());
        ASSERT_TRUE(output);
        // This holds for NoFlip as well, where the pixels are equal but the image is a new one.
        EXPECT_NE(output.get(), image.get());
        EXPECT_EQ(BytesOf(output), c.output);
    }
}
