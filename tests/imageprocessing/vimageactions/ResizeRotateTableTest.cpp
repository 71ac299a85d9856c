/*
 * Runs the resize, rotate and transpose actions through one table of cases and compares size,
 * format and pixels with what OpenCV gives directly. Each row names a factory for the action, an
 * input size and the kind of result; the parameterised test fills an image with noise, applies the
 * action and builds the reference from a copy taken beforehand. Two separate tests cover what the
 * table leaves open: the colour in the corners of a free turn, and the direction of quarter turns
 * on pixels written by hand.
 */
#include "imageprocessing/vimage/CvImage.h"
#include "imageprocessing/vimageactions/CvActionMakers.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <functional>

using namespace vimage::opencv;
using vimage::IImage;
using vimage::ImageSize;

namespace {

// Selects how the test builds its reference pixels. Bounding has no reference, so such a row is
// checked for size and format but not for pixel values.
enum class Expect
{
    Resized,  // a new size; pixels as cv::resize with `interpolation`
    Copy,     // a new image equal to the input
    Turned,   // a quarter or half turn: pixels as cv::rotate with `rotateCode`
    Bounding, // a free turn into its bounding rectangle
    Transposed,
    Empty,    // no image
};

// The row holds a factory and not a finished action, so the action is created inside the running
// test and not while the table is being registered. Fields that a kind of result does not use keep
// their default of -1.
struct SizeCase
{
    const char* name;
    std::function<std::shared_ptr<vimage::IImageAction>()> make;
    ImageSize input;
    Expect expect;
    ImageSize output;
    int interpolation = -1; // for Resized
    int rotateCode = -1;    // for Turned
};

// GoogleTest finds this operator through the namespace of SizeCase and prints the case name in
// failure messages; without it the parameter would appear as a dump of raw bytes.
std::ostream& operator<<(std::ostream& out, const SizeCase& c)
{
    return out << c.name;
}

std::shared_ptr<IImage> NoiseImage(const ImageSize& size)
{
    cv::Mat pixels(size.height, size.width, CV_8UC3);
    // The upper bound of randu is exclusive, so 256 gives values from 0 to 255. With noise, a
    // wrong interpolation or a turn the wrong way changes many pixels, which a flat image would
    // hide.
    cv::randu(pixels, cv::Scalar::all(0), cv::Scalar::all(256));
    return MakeImage(pixels);
}

class ResizeRotateTable : public testing::TestWithParam<SizeCase>
{
};

// The four bytes differ so that swapped channels show up. The free-turn test reads them back as B
// 0x11, G 0x22, R 0x33 and A 0x80: the top byte is the alpha and the other three follow in BGR
// order.
const uint32_t kColour = 0x80112233u;

} // namespace

TEST_P(ResizeRotateTable, GivesTheRuleSizeAndPixels)
{
    const SizeCase& c = GetParam();
    const auto input = NoiseImage(c.input);
    // This must be a deep copy taken before Apply. ToMat gives a view of the image's own pixels,
    // so a view would change along with the input and the comparison below could not notice it.
    const cv::Mat before = CopyToMat(input.get());
    const auto output = c.make()->Apply(input.get());

    // NORM_INF is the largest absolute difference of any channel, so 0 means that the pixels are
    // identical. The check stands before the early return so that it also covers rows that expect
    // no image.
    EXPECT_EQ(cv::norm(before, ToMat(input.get()), cv::NORM_INF), 0) << "the input was changed";
    if (c.expect == Expect::Empty) {
        EXPECT_FALSE(output);
        return;
    }
    ASSERT_TRUE(output);
    EXPECT_NE(output.get(), input.get());
    EXPECT_EQ(output->Width(), c.output.width);
    EXPECT_EQ(output->Height(), c.output.height);
    EXPECT_EQ(output->Format(), input->Format());

    const cv::Mat result = ToMat(output.get());
    cv::Mat expected;
    switch (c.expect) {
    case Expect::Copy:
        expected = before;
        EXPECT_NE(result.data, before.data);
        break;
    case Expect::Resized:
        // In the table the expected interpolation is INTER_LINEAR where neither side shrinks and
        // INTER_AREA as soon as one does: 20 x 20 to 40 x 10 uses INTER_AREA although the width
        // doubles.
        cv::resize(before, expected, cv::Size(c.output.width, c.output.height), 0, 0, c.interpolation);
        break;
    case Expect::Turned:
        // Quarter and half turns just move pixels, so the result can be compared exactly.
        cv::rotate(before, expected, c.rotateCode);
        break;
    case Expect::Transposed:
        cv::transpose(before, expected);
        break;
    default:
        break;
    }
    // For Bounding the switch leaves the reference empty, and the pixel comparison is skipped.
    if (!expected.empty()) {
        EXPECT_EQ(cv::norm(expected, result, cv::NORM_INF), 0);
    }
}

// Sizes follow from the ratio, rounded: 300 x 400 with a long side of 51 gives 300 * 51 / 400 =
// 38.25, so 38, and 101 * 0.5 = 50.5 becomes 51. A 100 x 100 square turned by 45 degrees spans
// -20.7 to 120.7 about its centre 50; rounded outwards to -21 and 121, plus one pixel, that makes
// 143. The last argument turns the row names into test names, so they must be unique and use
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Rules, ResizeRotateTable,
    testing::Values(
        // Longer side.
        SizeCase{"LongSideLandscape", [] { return CreateResizeAction(512); }, {400, 300}, Expect::Resized, {512, 384}, cv::INTER_LINEAR},
        SizeCase{"LongSidePortrait", [] { return CreateResizeAction(51); }, {300, 400}, Expect::Resized, {38, 51}, cv::INTER_AREA},
        SizeCase{"LongSideSquare", [] { return CreateResizeAction(64); }, {50, 50}, Expect::Resized, {64, 64}, cv::INTER_LINEAR},
        SizeCase{"LongSideEnlargesFullHd", [] { return CreateResizeAction(384); }, {192, 108}, Expect::Resized, {384, 216}, cv::INTER_LINEAR},
        // One side.
        SizeCase{"ToWidthRoundsHalfUp", [] { return CreateResizeToWidthAction(100); }, {300, 200}, Expect::Resized, {100, 67}, cv::INTER_AREA},
        SizeCase{"ToHeight", [] { return CreateResizeToHeightAction(50); }, {300, 200}, Expect::Resized, {75, 50}, cv::INTER_AREA},
        SizeCase{"ShortSidePortrait", [] { return CreateResizeShortSideAction(30); }, {60, 90}, Expect::Resized, {30, 45}, cv::INTER_AREA},
        SizeCase{"ShortSideLandscape", [] { return CreateResizeShortSideAction(30); }, {90, 60}, Expect::Resized, {45, 30}, cv::INTER_AREA},
        // Exact, fit and scale.
        SizeCase{"ExactWiderButShorter", [] { return CreateResizeToSizeAction({40, 10}); }, {20, 20}, Expect::Resized, {40, 10}, cv::INTER_AREA},
        SizeCase{"ExactLarger", [] { return CreateResizeToSizeAction({40, 30}); }, {20, 20}, Expect::Resized, {40, 30}, cv::INTER_LINEAR},
        SizeCase{"ExactZeroWidthCopies", [] { return CreateResizeToSizeAction({0, 100}); }, {20, 20}, Expect::Copy, {20, 20}},
        SizeCase{"ExactSameSizeCopies", [] { return CreateResizeToSizeAction({20, 20}); }, {20, 20}, Expect::Copy, {20, 20}},
        SizeCase{"ExactNegativeIsEmpty", [] { return CreateResizeToSizeAction({-5, 10}); }, {20, 20}, Expect::Empty, {}},
        SizeCase{"FitWide", [] { return CreateResizeToFitAction({100, 100}); }, {200, 50}, Expect::Resized, {100, 25}, cv::INTER_AREA},
        SizeCase{"FitTall", [] { return CreateResizeToFitAction({100, 100}); }, {50, 200}, Expect::Resized, {25, 100}, cv::INTER_AREA},
        SizeCase{"ScaleHalfRoundsAway", [] { return CreateScaleAction(0.5); }, {101, 101}, Expect::Resized, {51, 51}, cv::INTER_AREA},
        SizeCase{"ScaleOneCopies", [] { return CreateScaleAction(1.0); }, {33, 21}, Expect::Copy, {33, 21}},
        SizeCase{"ScaleZeroCopies", [] { return CreateScaleXYAction(0.0, 2.0); }, {33, 21}, Expect::Copy, {33, 21}},
        SizeCase{"ScaleXY", [] { return CreateScaleXYAction(2.0, 0.5); }, {10, 10}, Expect::Resized, {20, 5}, cv::INTER_AREA},
        SizeCase{"UnknownModeCopies", [] { return std::make_shared<CvResizeAction>(9, 100); }, {10, 8}, Expect::Copy, {10, 8}},
        // Quarter and half turns.
        SizeCase{"Rotate90", [] { return CreateRotate90Action(); }, {30, 20}, Expect::Turned, {20, 30}, -1, cv::ROTATE_90_COUNTERCLOCKWISE},
        SizeCase{"Rotate270", [] { return CreateRotate270Action(); }, {30, 20}, Expect::Turned, {20, 30}, -1, cv::ROTATE_90_CLOCKWISE},
        SizeCase{"Rotate180", [] { return CreateRotate180Action(); }, {30, 20}, Expect::Turned, {30, 20}, -1, cv::ROTATE_180},
        SizeCase{"UnknownRotateModeTurnsClockwise", [] { return CreateRotateModeAction(7); }, {30, 20}, Expect::Turned, {20, 30}, -1, cv::ROTATE_90_CLOCKWISE},
        SizeCase{"Angle90", [] { return CreateRotateAction(90, kColour); }, {30, 20}, Expect::Turned, {20, 30}, -1, cv::ROTATE_90_COUNTERCLOCKWISE},
        SizeCase{"AngleMinus270", [] { return CreateRotateAction(-270, kColour); }, {30, 20}, Expect::Turned, {20, 30}, -1, cv::ROTATE_90_COUNTERCLOCKWISE},
        SizeCase{"Angle450ReducesTo90", [] { return CreateRotateAction(450, kColour); }, {30, 20}, Expect::Turned, {20, 30}, -1, cv::ROTATE_90_COUNTERCLOCKWISE},
        SizeCase{"Angle270", [] { return CreateRotateAction(270, kColour); }, {30, 20}, Expect::Turned, {20, 30}, -1, cv::ROTATE_90_CLOCKWISE},
        SizeCase{"AngleMinus90", [] { return CreateRotateAction(-90, kColour); }, {30, 20}, Expect::Turned, {20, 30}, -1, cv::ROTATE_90_CLOCKWISE},
        SizeCase{"AngleMinus180", [] { return CreateRotateAction(-180, kColour); }, {30, 20}, Expect::Turned, {30, 20}, -1, cv::ROTATE_180},
        // Free angles.
        SizeCase{"AngleMinus720ReducesToACopy", [] { return CreateRotateAction(-720, kColour); }, {30, 20}, Expect::Copy, {30, 20}},
        // A whole turn is a free angle: its float bounding box gains a pixel.
        SizeCase{"Angle360TurnsFreely", [] { return CreateRotateAction(360, kColour); }, {30, 20}, Expect::Bounding, {31, 21}},
        SizeCase{"Free45", [] { return CreateRotateAction(45, kColour); }, {100, 100}, Expect::Bounding, {143, 143}},
        SizeCase{"Free30", [] { return CreateRotateByAngleAction(30, kColour); }, {40, 20}, Expect::Bounding, {47, 39}},
        SizeCase{"Transpose", [] { return CreateTransposeAction(); }, {30, 20}, Expect::Transposed, {20, 30}}),
    [](const testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

TEST(RotateActionTest, FreeTurnFillsCornersWithTheBorderColourByChannelRule)
{
    const auto input = CreateImage(100, 100, vimage::PixelFormat::BGRA);
    cv::Mat pixels = ToMat(input.get());
    // The matrix is a view of the image, so painting it paints the input of the action.
    pixels.setTo(cv::Scalar(200, 200, 200, 255));
    const auto output = CreateRotateAction(45, kColour)->Apply(input.get());
    ASSERT_TRUE(output);
    const cv::Mat result = ToMat(output.get());
    // The turned square is a diamond inside a 143 x 143 box and reaches the box near the middle of
    // its sides. The corners (0, 0) and (142, 142) therefore lie outside it and show the border
    // colour, while the centre (71, 71) keeps the input grey.
    EXPECT_EQ(result.at<cv::Vec4b>(0, 0), cv::Vec4b(0x11, 0x22, 0x33, 0x80));
    EXPECT_EQ(result.at<cv::Vec4b>(142, 142), cv::Vec4b(0x11, 0x22, 0x33, 0x80));
    EXPECT_EQ(result.at<cv::Vec4b>(71, 71), cv::Vec4b(200, 200, 200, 255));
}

TEST(RotateActionTest, QuarterTurnsGoTheNamedWay)
{
    // One row: left pixel 1, right pixel 2.
    const auto input = CreateImage(2, 1, vimage::PixelFormat::Gray);
    input->SetData(std::vector<uint8_t>{1, 2});
    // Both results are one pixel wide and two high, and GetData lists them from top to bottom. The
    // expected bytes are written by hand, so this test pins down the direction without relying on
    // the rotate codes of OpenCV.
    const auto counterClockwise = CreateRotate90Action()->Apply(input.get());
    const auto clockwise = CreateRotate270Action()->Apply(input.get());
    std::vector<uint8_t> ccw, cw;
    counterClockwise->GetData(ccw);
    clockwise->GetData(cw);
    EXPECT_EQ(ccw, (std::vector<uint8_t>{2, 1})) << "a counter-clockwise turn puts the right end on top";
    EXPECT_EQ(cw, (std::vector<uint8_t>{1, 2}));
}
