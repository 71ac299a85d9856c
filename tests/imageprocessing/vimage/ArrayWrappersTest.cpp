/*
 * Exercises the wrappers that stand between an image array and its reader, then the pixel and span
 * helpers they depend on. The tests build a small source in memory, wrap it, and compare what
 * GetImage returns with values worked out from the coordinates. A source pixel encodes its own
 * position or index, so a wrong mapping or a shifted rectangle shows up as a wrong value. The
 * later tests call the fill, copy, compare and span functions directly, without an array in
 * between.
 */
#include "imageprocessing/vimage/CvImage.h"
#include "imageprocessing/vimage/ImageArrayWrappers.h"
#include "imageprocessing/vimage/ImageHelpers.h"
#include "Sources/Utils/Indexers/Indexers.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <vector>

using vimage::IImage;
using vimage::ImageRect;
using vimage::PixelFormat;

namespace {

// Gray 1x1 images whose pixel is the index.
class NumberedArray : public vimage::IImageArray
{
public:
    explicit NumberedArray(size_t count) : m_count(count) {}
    size_t Count() override { return m_count; }
    std::shared_ptr<IImage> GetImage(size_t index) override
    {
        // The indexer test asks a two-image source for index 5 and relies on this empty result.
        if (index >= m_count)
            return {};
        auto image = vimage::opencv::CreateImage(1, 1, PixelFormat::Gray);
        // The index is narrowed to one byte, so sources of more than 256 images would repeat pixel
        // values.
        image->SetData(std::vector<uint8_t>{uint8_t(index)});
        return image;
    }

private:
    size_t m_count;
};

// Each pixel of the 640 x 480 BGR source is (x & 0xff, y & 0xff, 7).
std::shared_ptr<IImage> Gradient(int width, int height)
{
    // The matrix starts uninitialised; the loops below write every pixel. Coordinates wrap at 256,
    // so x = 600 is stored as 88.
    cv::Mat m(height, width, CV_8UC3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            m.at<cv::Vec3b>(y, x) = cv::Vec3b(uint8_t(x), uint8_t(y), 7);
    return vimage::opencv::MakeImage(m);
}

// Hands out one shared image for indices 0 to 2. A wrapper that painted in place would spoil the
// source for the cases that follow.
class OneImageArray : public vimage::IImageArray
{
public:
    explicit OneImageArray(std::shared_ptr<IImage> image) : m_image(std::move(image)) {}
    size_t Count() override { return 3; }
    std::shared_ptr<IImage> GetImage(size_t index) override { return index < 3 ? m_image : nullptr; }

private:
    std::shared_ptr<IImage> m_image;
};

// Counts the pixels inside `inside` that hold the source and those outside
// it that hold red (0, 0, 255); any other pixel fails.
void ExpectCroppedAt(const std::shared_ptr<IImage>& image, const cv::Rect& inside)
{
    // A failed ASSERT leaves only this helper; the calling test carries on with its next
    // statement.
    ASSERT_TRUE(image);
    const cv::Mat m = vimage::opencv::ToMat(image.get());
    int wrong = 0;
    for (int y = 0; y < m.rows; ++y)
        for (int x = 0; x < m.cols; ++x) {
            // cv::Rect::contains takes the left and top edges as inside and the right and bottom
            // edges as outside. A default rectangle contains no point, so the whole image must
            // then be red.
            const cv::Vec3b expected = inside.contains({x, y}) ? cv::Vec3b(uint8_t(x), uint8_t(y), 7) : cv::Vec3b(0, 0, 255);
            // Mismatches are summed so that a bad 640 x 480 image gives one message instead of up
            // to 307200.
            wrong += m.at<cv::Vec3b>(y, x) != expected;
        }
    EXPECT_EQ(wrong, 0) << "inside " << inside;
}

} // namespace

TEST(IndexedImageArray, MapsAndRepeatsThroughTheIndexer)
{
    auto array = vimage::CreateIndexedImageArray(std::make_shared<NumberedArray>(10),
                                                 vutil::MakeVectorIndexer({9, 9, 0, 5}));
    ASSERT_TRUE(array);
    // The count comes from the four entries of the indexer, not from the ten images of the source.
    ASSERT_EQ(array->Count(), 4u);
    std::vector<int> pixels;
    for (size_t i = 0; i < 4; ++i)
        pixels.push_back(vimage::opencv::ToMat(array->GetImage(i).get()).at<uint8_t>(0, 0));
    EXPECT_EQ(pixels, (std::vector<int>{9, 9, 0, 5}));
    // The source does hold an image 4, but the indexer ends at 3, and the indexer decides.
    EXPECT_FALSE(array->GetImage(4));
    // An index the source does not hold gives nothing.
    EXPECT_FALSE(vimage::CreateIndexedImageArray(std::make_shared<NumberedArray>(2), vutil::MakeVectorIndexer({5}))
                     ->GetImage(0));
    // Creation itself gives nothing when either the source or the indexer is missing.
    EXPECT_FALSE(vimage::CreateIndexedImageArray(nullptr, vutil::MakeIdentityIndexer(2)));
    EXPECT_FALSE(vimage::CreateIndexedImageArray(std::make_shared<NumberedArray>(2), nullptr));
}

TEST(MemoryImageArray, HoldsTheAppendedPointersThemselves)
{
    auto array = vimage::CreateMemoryImageArray();
    auto image = vimage::opencv::CreateImage(2, 2, PixelFormat::Gray);
    array->Append(image);
    // A null pointer takes up a slot like an image does: Count becomes 2 and slot 1 reads back as
    // null, the same answer as for index 2 past the end.
    array->Append(nullptr);
    ASSERT_EQ(array->Count(), 2u);
    EXPECT_EQ(array->GetImage(0), image);
    EXPECT_FALSE(array->GetImage(1));
    EXPECT_FALSE(array->GetImage(2));
}

TEST(OutOfCropFillArray, KeepsTheRectangleAndPaintsTheRest)
{
    // The lowest byte is the red channel, so on a BGR image this paints (0, 0, 255), the value
    // ExpectCroppedAt looks for.
    const uint32_t red = 0xff0000ffu;
    const struct
    {
        // The rectangle is intersected with the image. From x = 600, y = 400 only 640 - 600 = 40
        // columns and 480 - 400 = 80 rows remain. A rectangle starting at -10 with size 20 x 30
        // ends at (10, 20), so 10 x 20 pixels stay at the origin.
        ImageRect rect;
        cv::Rect kept;
    } cases[] = {
        {{100, 50, 200, 100}, {100, 50, 200, 100}},
        {{0, 0, 640, 480}, {0, 0, 640, 480}},
        {{100, 50, 0, 100}, {}},
        {{600, 400, 100, 100}, {600, 400, 40, 80}},
        {{700, 0, 10, 10}, {}},
        {{-10, -10, 20, 30}, {0, 0, 10, 20}},
    };
    auto source = Gradient(640, 480);
    for (const auto& c : cases) {
        auto array = vimage::CreateOutOfCropFillArray(std::make_shared<OneImageArray>(source), red, c.rect);
        ASSERT_EQ(array->Count(), 3u);
        auto image = array->GetImage(1);
        ExpectCroppedAt(image, c.kept);
        EXPECT_NE(image, source); // always a new image
    }
    EXPECT_FALSE(vimage::CreateOutOfCropFillArray(nullptr, red, {}));
}

TEST(OutOfCropFillArray, RelativeRectangleRoundsTheCornerAndTruncatesTheSize)
{
    auto source = Gradient(640, 480);
    // The corner is 639 x 0 + 0.5, cut to 0, and the size is the full 640 x 480, so nothing is
    // painted.
    auto whole = vimage::CreateOutOfCropFillArrayRelative(std::make_shared<OneImageArray>(source), 0xff0000ffu,
                                                          {0, 0, 1, 1});
    EXPECT_TRUE(vimage::opencv::IsEqual(whole->GetImage(0), source));
    // The corner is a fraction of the last pixel's index, while the size is a fraction of the full
    // extent: 640 x 0.5 = 320 and 480 x 0.5 = 240. Without the added 0.5 the corner would land on
    // (319, 239).
    auto half = vimage::CreateOutOfCropFillArrayRelative(std::make_shared<OneImageArray>(source), 0xff0000ffu,
                                                         {0.5, 0.5, 0.5, 0.5});
    // (639 x 0.5 + 0.5, 479 x 0.5 + 0.5) = (320, 240).
    ExpectCroppedAt(half->GetImage(2), {320, 240, 320, 240});
}

TEST(OutOfCropFillArray, ImageOfAnotherLayoutThanTheFirstGivesNothing)
{
    // Image 0 is 8 x 8 and image 1 is 9 x 8, so they differ in width alone.
    class TwoSizes : public vimage::IImageArray
    {
    public:
        size_t Count() override { return 2; }
        std::shared_ptr<IImage> GetImage(size_t index) override { return Gradient(index == 0 ? 8 : 9, 8); }
    };
    auto array = vimage::CreateOutOfCropFillArray(std::make_shared<TwoSizes>(), 0, {1, 1, 2, 2});
    EXPECT_TRUE(array->GetImage(0));
    EXPECT_FALSE(array->GetImage(1));
    // Reading image 0 again shows that the refusal leaves the array usable.
    EXPECT_TRUE(array->GetImage(0));
}

TEST(FillImage, ColourBytesGoInChannelOrder)
{
    const uint32_t colour = 0xff112233u; // lowest byte first: 0x33, 0x22, 0x11, 0xff
    const struct
    {
        // Gray takes 0x11, the byte that goes to the first channel of the colour formats, and not
        // a mix of the three colours.
        PixelFormat format;
        std::vector<uint8_t> pixel;
    } cases[] = {
        {PixelFormat::BGRA, {0x11, 0x22, 0x33, 0xff}},
        {PixelFormat::BGR, {0x11, 0x22, 0x33}},
        {PixelFormat::Gray, {0x11}},
    };
    for (const auto& c : cases) {
        auto image = vimage::opencv::CreateImage(3, 2, c.format);
        vimage::opencv::FillImage(image, colour);
        std::vector<uint8_t> bytes;
        image->GetData(bytes);
        std::vector<uint8_t> expected;
        // The 3 x 2 pixels follow one another without padding between the rows.
        for (int i = 0; i < 6; ++i)
            expected.insert(expected.end(), c.pixel.begin(), c.pixel.end());
        EXPECT_EQ(bytes, expected) << int(c.format);
    }
    vimage::opencv::FillImage(nullptr, colour); // nothing happens
}

TEST(ImageHelpers, CopyInsideRectRefusesMismatchedImages)
{
    auto bgr = vimage::opencv::CreateImage(4, 4, PixelFormat::BGR);
    // The two images must agree in format as well as size; the next line differs by a single row.
    EXPECT_FALSE(vimage::opencv::CopyInsideRect(bgr, vimage::opencv::CreateImage(4, 4, PixelFormat::BGRA), {0, 0, 2, 2}));
    EXPECT_FALSE(vimage::opencv::CopyInsideRect(bgr, vimage::opencv::CreateImage(4, 5, PixelFormat::BGR), {0, 0, 2, 2}));
    EXPECT_FALSE(vimage::opencv::CopyInsideRect(nullptr, bgr, {0, 0, 2, 2}));
    // A rectangle reaching past INT_MAX does not overflow.
    EXPECT_TRUE(vimage::opencv::CopyInsideRect(bgr, bgr->Clone(), {2, 2, 2147483647, 2147483647}));
}

TEST(ImageHelpers, IsEqualComparesPixelsAndLayout)
{
    auto a = Gradient(5, 4);
    auto b = a->Clone();
    EXPECT_TRUE(vimage::opencv::IsEqual(a, a));
    EXPECT_TRUE(vimage::opencv::IsEqual(a, b));
    // Two missing images do not count as equal.
    EXPECT_FALSE(vimage::opencv::IsEqual(nullptr, nullptr));
    EXPECT_FALSE(vimage::opencv::IsEqual(a, nullptr));
    // 5 x 4 and 4 x 5 both take 60 bytes, so comparing byte counts would not tell them apart.
    EXPECT_FALSE(vimage::opencv::IsEqual(a, Gradient(4, 5)));
    // Byte 59 is the last of 5 x 4 x 3 = 60, so a comparison that stopped early would miss this
    // change.
    b->LockData()[59] ^= 1;
    b->UnlockData();
    EXPECT_FALSE(vimage::opencv::IsEqual(a, b));
}

TEST(ImageHelpers, SpansAndRanges)
{
    // Both ends of the range belong to it.
    EXPECT_TRUE(vimage::IsInRange(3, 3, 3));
    EXPECT_FALSE(vimage::IsInRange(4, 0, 3));
    // The second argument is a length: 2 + 3 = 5 just reaches the limit, while 2 + 4 = 6 passes
    // it.
    EXPECT_TRUE(vimage::IsSpanInside(2, 3, 0, 5));
    EXPECT_FALSE(vimage::IsSpanInside(2, 4, 0, 5));
    EXPECT_FALSE(vimage::IsSpanInside(-1, 2, 0, 5));
    EXPECT_FALSE(vimage::IsSpanInside(0, -1, 0, 5));
    EXPECT_FALSE(vimage::IsSpanInside(0, 1, 0, -1));
    // The sum exceeds INT_MAX; computed in int it could wrap to a negative end and seem to fit.
    EXPECT_FALSE(vimage::IsSpanInside(2147483600, 1000, 0, 2147483647));

    const struct
    {
        // Both ranges include their ends. For 1..8 within 3..6, the part kept is 3..6: skip = 3 -
        // 1 = 2, start = 3, length = 6 - 3 + 1 = 4. When nothing is left all three results are 0,
        // so length has to be checked before start means anything.
        int first, last, low, high;
        int skip, start, length;
    } cases[] = {
        {2, 5, 0, 9, 0, 2, 4},     // inside
        {-3, 4, 0, 9, 3, 0, 5},    // cut at the low end
        {-3, 20, 0, 9, 3, 0, 10},  // cut at both ends
        {1, 8, 3, 6, 2, 3, 4},     // low bound other than 0
        {5, 20, 10, 12, 5, 10, 3}, // ditto, with a high cut
        {10, 12, 0, 9, 0, 0, 0},   // above
        {-5, -1, 0, 9, 0, 0, 0},   // below
        {6, 2, 0, 9, 0, 0, 0},     // inverted range
        {0, 5, 9, 3, 0, 0, 0},     // inverted bounds
    };
    for (const auto& c : cases) {
        const vimage::ClippedSpan span = vimage::ClipSpan(c.first, c.last, c.low, c.high);
        EXPECT_EQ(span.skip, c.skip) << c.first << ".." << c.last << " in " << c.low << ".." << c.high;
        EXPECT_EQ(span.start, c.start) << c.first << ".." << c.last;
        EXPECT_EQ(span.length, c.length) << c.first << ".." << c.last;
    }
}
