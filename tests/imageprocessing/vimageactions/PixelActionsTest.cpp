/*
 * Checks the pixel format conversion and the red-blue swap on single pixels with known bytes, and
 * checks that a set of actions returns no image for missing or empty input. Pixel builds the
 * one-pixel input, an action from CvActionMakers is applied to it, and BytesOf reads the result
 * back for an exact comparison. The conversion cases sit in a table that one loop walks, so a new
 * input and target pair needs just a new row.
 */
#include "imageprocessing/vimage/CvImage.h"
#include "imageprocessing/vimageactions/CvActionMakers.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

using namespace vimage::opencv;
using vimage::IImage;
using vimage::PixelFormat;

namespace {

// One pixel: grey 90, or B 10, G 20, R 30 (A 40).
std::shared_ptr<IImage> Pixel(PixelFormat format)
{
    auto image = CreateImage(1, 1, format);
    // The vector has four bytes whatever the format. A Gray image has room for the first and a BGR
    // image for the first three, so just the leading byte has to depend on the format.
    const std::vector<uint8_t> bytes = {format == PixelFormat::Gray ? uint8_t(90) : uint8_t(10), 20, 30, 40};
    image->SetData(bytes);
    return image;
}

std::vector<uint8_t> BytesOf(const std::shared_ptr<IImage>& image)
{
    std::vector<uint8_t> bytes;
    image->GetData(bytes);
    return bytes;
}

struct ConvertCase
{
    PixelFormat input;
    PixelFormat target;
    std::vector<uint8_t> output; // empty: no image
};

} // namespace

TEST(ConvertActionTest, ConversionTable)
{
    // With R 30, G 20 and B 10 the sum is 8.97 + 11.74 + 1.14 = 21.85.
    const uint8_t grey = 22; // 0.299 R + 0.587 G + 0.114 B of (10, 20, 30), rounded
    const ConvertCase cases[] = {
        {PixelFormat::Gray, PixelFormat::Gray, {90}},
        {PixelFormat::Gray, PixelFormat::BGR, {90, 90, 90}},
        {PixelFormat::Gray, PixelFormat::BGRA, {90, 90, 90, 255}},
        {PixelFormat::Gray, PixelFormat::None, {90, 90, 90, 255}}, // BGR2BGRA, which takes one channel too
        {PixelFormat::BGR, PixelFormat::Gray, {grey}},
        {PixelFormat::BGR, PixelFormat::BGR, {10, 20, 30}},
        {PixelFormat::BGR, PixelFormat::BGRA, {10, 20, 30, 255}},
        {PixelFormat::BGR, PixelFormat::None, {10, 20, 30, 255}},
        {PixelFormat::BGRA, PixelFormat::Gray, {grey}},
        {PixelFormat::BGRA, PixelFormat::BGR, {10, 20, 30}},
        {PixelFormat::BGRA, PixelFormat::BGRA, {10, 20, 30, 40}},
        {PixelFormat::BGRA, PixelFormat::None, {10, 20, 30, 40}},  // BGR2BGRA keeps a fourth channel
    };
    for (const ConvertCase& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.input) << " -> " << static_cast<int>(c.target));
        const auto input = Pixel(c.input);
        const auto output = CreateConvertAction(c.target)->Apply(input.get());
        if (c.output.empty()) {
            EXPECT_FALSE(output);
            continue;
        }
        ASSERT_TRUE(output);
        // Holds for the rows with equal formats too: the action must return another image object
        // and not hand back its input.
        EXPECT_NE(output.get(), input.get());
        EXPECT_EQ(BytesOf(output), c.output);
    }
}

TEST(ConvertActionTest, FormatNoneInputIsConvertedAsBgr)
{
    const auto none = MakeImage(cv::Mat(2, 2, CV_16UC3, cv::Scalar(1, 2, 3)));
    const auto output = CreateConvertAction(PixelFormat::BGRA)->Apply(none.get());
    ASSERT_TRUE(output);
    // The conversion adds a channel but keeps the depth, so 16-bit input stays 16-bit.
    EXPECT_EQ(ToMat(output.get()).type(), CV_16UC4);
}

TEST(RGBSwapActionTest, ExchangesRedAndBlue)
{
    // The temporary from Pixel lives until the end of the full expression, so the raw pointer
    // given to Apply stays valid while BytesOf reads the result.
    EXPECT_EQ(BytesOf(CreateRGBSwapAction()->Apply(Pixel(PixelFormat::Gray).get())), (std::vector<uint8_t>{90}));
    EXPECT_EQ(BytesOf(CreateRGBSwapAction()->Apply(Pixel(PixelFormat::BGR).get())), (std::vector<uint8_t>{30, 20, 10}));
    EXPECT_EQ(BytesOf(CreateRGBSwapAction()->Apply(Pixel(PixelFormat::BGRA).get())),
              (std::vector<uint8_t>{30, 20, 10, 40}));
}

TEST(ActionsTest, NoInputGivesNoImage)
{
    const std::shared_ptr<vimage::IImageAction> actions[] = {
        CreateConvertAction(PixelFormat::BGR), CreateCropAction({0, 0, 1, 1}), CreateCropRelativeAction({0, 0, 1, 1}),
        CreateFlipAction(Mirror), CreateRGBSwapAction(), CreateResizeAction(10), CreateRotateAction(33, 0),
        CreateRotate90Action(), CreateTransposeAction()};
    // An image over an empty matrix is a real object without pixels, so it gets past a plain null
    // check and has to be refused separately.
    const auto empty = MakeImage(cv::Mat());
    for (const auto& action : actions) {
        EXPECT_FALSE(action->Apply(nullptr));
        EXPECT_FALSE(action->Apply(empty.get()));
    }
}
