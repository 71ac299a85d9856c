/*
 * Covers three separate tools for images and masks. The shifting array moves each image by a share
 * of its size that grows with an indexer's value, and fills the uncovered part with a background
 * colour. The boundary calculator joins the set pixels of several masks into one rectangle, and
 * the push-pull fill spreads known pixels into holes through smaller levels. The helpers build
 * images whose pixels tell where they came from, so results can be checked by position.
 */
#include "imageprocessing/vimage/CvImage.h"
#include "imageprocessing/vimage/ImageArrayWrappers.h"
#include "imageprocessing/vimagecvarrays/CvMaskBoundary.h"
#include "imageprocessing/vimagecvarrays/CvShiftingImageArray.h"
#include "imageprocessing/vimagecvarrays/PushPullFill.h"
#include "Sources/Utils/Indexers/Indexers.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

using vimage::IImage;

namespace {

// A BGR image whose column x holds (x, 100, 200) in every row.
std::shared_ptr<IImage> Columns(int width, int height)
{
    cv::Mat m(height, width, CV_8UC3);
    // The column number is stored in one byte, so columns are distinct up to a width of 256; the
    // tests stay below that.
    for (int x = 0; x < width; ++x)
        m.col(x).setTo(cv::Scalar(x, 100, 200));
    return vimage::opencv::MakeImage(m);
}

// The same image object fills every slot, so differences between results come from the index
// alone, and a shift done in place would spoil the later items.
std::shared_ptr<vimage::IImageArray> Repeated(const std::shared_ptr<IImage>& image, size_t count)
{
    auto array = vimage::CreateMemoryImageArray();
    for (size_t i = 0; i < count; ++i)
        array->Append(image);
    return array;
}

// The first column of the result that holds the source's column 0.
int ContentStart(const std::shared_ptr<IImage>& image)
{
    // Looks at the top row alone, and returns -1 when the source's first column has been moved
    // out.
    const cv::Mat m = vimage::opencv::ToMat(image.get());
    for (int x = 0; x < m.cols; ++x)
        if (m.at<cv::Vec3b>(0, x) == cv::Vec3b(0, 100, 200))
            return x;
    return -1;
}

const uint32_t kBackground = 0xc80a141eu; // alpha 200, then 10, 20, 30

// The points are (x, y), so {2, 3} sets column 2 in row 3.
std::shared_ptr<IImage> Mask(int width, int height, std::vector<cv::Point> set)
{
    cv::Mat m(height, width, CV_8UC1, cv::Scalar(0));
    for (const auto& p : set)
        m.at<uint8_t>(p) = 255;
    return vimage::opencv::MakeImage(m);
}

} // namespace

TEST(ShiftingImageArray, ShiftGrowsLinearlyWithTheIndexerValue)
{
    const double right[2] = {0.1, 0};
    const double left[2] = {-0.1, 0};
    auto image = Columns(101, 3);
    auto shifted = vimage::opencv::CreateShiftingImageArray(Repeated(image, 5), vutil::MakeIdentityIndexer(5), right, kBackground);
    auto back = vimage::opencv::CreateShiftingImageArray(Repeated(image, 5), vutil::MakeIdentityIndexer(5), left, kBackground);
    ASSERT_TRUE(shifted && back);
    ASSERT_EQ(shifted->Count(), 5u);
    // The full shift is (101 - 1) x 0.1 = 10 columns at the last index, and index i gets i / 4 of
    // it: 0, 2.5, 5, 7.5, 10. Fractions are cut towards zero, also when moving left: -2.5 gives 2
    // columns, where rounding down would give 3.
    const int expected[] = {0, 2, 5, 7, 10};
    for (size_t i = 0; i < 5; ++i) {
        auto out = shifted->GetImage(i);
        ASSERT_TRUE(out);
        EXPECT_EQ(ContentStart(out), expected[i]) << i;
        const cv::Mat m = vimage::opencv::ToMat(out.get());
        // Index 0 does not move, so no background column exists and the column before the content
        // would be -1.
        if (expected[i] > 0) {
            EXPECT_EQ(m.at<cv::Vec3b>(2, expected[i] - 1), cv::Vec3b(10, 20, 30)) << i;
        }
        // Moved left: column dx of the source lands in column 0.
        const cv::Mat l = vimage::opencv::ToMat(back->GetImage(i).get());
        EXPECT_EQ(l.at<cv::Vec3b>(1, 0), cv::Vec3b(uint8_t(expected[i]), 100, 200)) << i;
        if (expected[i] > 0) {
            // Moving left uncovers the right edge, where the last column is 100.
            EXPECT_EQ(l.at<cv::Vec3b>(1, 100), cv::Vec3b(10, 20, 30)) << i;
        }
    }
    EXPECT_FALSE(shifted->GetImage(5));
}

TEST(ShiftingImageArray, WholeWidthAndBeyondLeaveBackground)
{
    auto image = Columns(20, 4);
    const double whole[2] = {1.0, 0};
    auto array = vimage::opencv::CreateShiftingImageArray(Repeated(image, 2), vutil::MakeIdentityIndexer(2), whole, kBackground);
    const cv::Mat m = vimage::opencv::ToMat(array->GetImage(1).get());
    // The shift is (20 - 1) x 1.0 = 19, so even a whole width leaves one source column visible.
    EXPECT_EQ(ContentStart(array->GetImage(1)), 19);
    // That column is (0, 100, 200) in 4 rows and differs from the background in all three
    // channels, which makes 12 values. The reshape to one channel is needed because countNonZero
    // takes single-channel input.
    EXPECT_EQ(cv::countNonZero(m.reshape(1) != cv::Mat(4, 20, CV_8UC3, cv::Scalar(10, 20, 30)).reshape(1)), 4 * 3);

    // dy = trunc(3 x 1.5) = 4 and -9: at least the height.
    for (double shift : {1.5, -3.0}) {
        const double beyond[2] = {0, shift};
        auto far = vimage::opencv::CreateShiftingImageArray(Repeated(image, 2), vutil::MakeIdentityIndexer(2), beyond, kBackground);
        auto out = far->GetImage(1);
        ASSERT_TRUE(out) << shift;
        // The largest difference in any channel is 0, so the whole image is background.
        EXPECT_EQ(cv::norm(vimage::opencv::ToMat(out.get()), cv::Mat(4, 20, CV_8UC3, cv::Scalar(10, 20, 30)), cv::NORM_INF), 0)
            << shift;
    }
}

TEST(ShiftingImageArray, BackgroundFollowsSizeAndChannels)
{
    auto array = vimage::CreateMemoryImageArray();
    array->Append(vimage::opencv::MakeImage(cv::Mat(480, 640, CV_8UC3, cv::Scalar::all(0))));
    array->Append(vimage::opencv::MakeImage(cv::Mat(360, 640, CV_8UC3, cv::Scalar::all(0))));
    array->Append(vimage::opencv::MakeImage(cv::Mat(360, 640, CV_8UC4, cv::Scalar::all(0))));
    array->Append(vimage::opencv::MakeImage(cv::Mat(360, 640, CV_8UC1, cv::Scalar::all(0))));
    array->Append(nullptr);
    const double down[2] = {0, 1.0};
    // The closing 0 gives the indexer two different values; with five equal ones the array would
    // be refused, like {7, 7, 7} below. The first four images get the full shift downwards, 479 or
    // 359 rows, so their top row is background.
    auto shifted = vimage::opencv::CreateShiftingImageArray(array, vutil::MakeVectorIndexer({1, 1, 1, 1, 0}), down, kBackground);
    ASSERT_TRUE(shifted);
    auto a = vimage::opencv::ToMat(shifted->GetImage(0).get());
    // cv::Size names the width first, unlike the rows and columns given to cv::Mat above.
    EXPECT_EQ(a.size(), cv::Size(640, 480));
    EXPECT_EQ(a.at<cv::Vec3b>(0, 0), cv::Vec3b(10, 20, 30));
    auto b = vimage::opencv::ToMat(shifted->GetImage(1).get());
    EXPECT_EQ(b.size(), cv::Size(640, 360));
    EXPECT_EQ(b.at<cv::Vec3b>(100, 7), cv::Vec3b(10, 20, 30));
    auto c = vimage::opencv::ToMat(shifted->GetImage(2).get());
    ASSERT_EQ(c.type(), CV_8UC4);
    // With a fourth channel the alpha of the background is used too.
    EXPECT_EQ(c.at<cv::Vec4b>(0, 0), cv::Vec4b(10, 20, 30, 200));
    auto d = vimage::opencv::ToMat(shifted->GetImage(3).get());
    ASSERT_EQ(d.type(), CV_8UC1);
    // A single channel takes the first colour value, without mixing a grey from the three.
    EXPECT_EQ(d.at<uint8_t>(0, 0), 10);
    EXPECT_FALSE(shifted->GetImage(4));
}

TEST(ShiftingImageArray, RefusedInputs)
{
    const double shift[2] = {0.5, 0.5};
    auto image = Columns(4, 4);
    EXPECT_FALSE(vimage::opencv::CreateShiftingImageArray(Repeated(image, 3), vutil::MakeIdentityIndexer(4), shift, 0));
    // The values must differ, as there is otherwise no span for the shift to grow over. The single
    // image in the next check has the same problem.
    EXPECT_FALSE(vimage::opencv::CreateShiftingImageArray(Repeated(image, 3), vutil::MakeVectorIndexer({7, 7, 7}), shift, 0));
    EXPECT_FALSE(vimage::opencv::CreateShiftingImageArray(Repeated(image, 1), vutil::MakeIdentityIndexer(1), shift, 0));
    EXPECT_FALSE(vimage::opencv::CreateShiftingImageArray(Repeated(image, 0), vutil::MakeIdentityIndexer(0), shift, 0));
    EXPECT_FALSE(vimage::opencv::CreateShiftingImageArray(nullptr, vutil::MakeIdentityIndexer(2), shift, 0));
    EXPECT_FALSE(vimage::opencv::CreateShiftingImageArray(Repeated(image, 2), nullptr, shift, 0));
}

TEST(MaskBoundary, UnionOfMasks)
{
    auto calculator = vimage::opencv::CreateMaskBoundaryCalculator();
    EXPECT_EQ(calculator->GetBoundary(), cv::Rect());
    EXPECT_TRUE(calculator->AddMask(Mask(8, 6, {{2, 3}})));
    EXPECT_TRUE(calculator->AddMask(Mask(8, 6, {{5, 1}})));
    // Columns 2 to 5 and rows 1 to 3, both ends included, give a width of 4 and a height of 3.
    EXPECT_EQ(calculator->GetBoundary(), cv::Rect(2, 1, 4, 3));
    // Refused: three channels, another size, nothing.
    EXPECT_FALSE(calculator->AddMask(Columns(8, 6)));
    // The first accepted mask fixes the size. The point lies outside the present rectangle, so a
    // mask that was refused but still counted would change the boundary checked below.
    EXPECT_FALSE(calculator->AddMask(Mask(8, 7, {{7, 6}})));
    EXPECT_FALSE(calculator->AddMask(nullptr));
    EXPECT_EQ(calculator->GetBoundary(), cv::Rect(2, 1, 4, 3));

    auto sizes = vimage::opencv::CreateMaskBoundaryCalculator();
    EXPECT_TRUE(sizes->AddMask(Mask(4, 5, {{0, 0}})));
    EXPECT_FALSE(sizes->AddMask(Mask(4, 4, {{3, 3}})));
    EXPECT_EQ(sizes->GetBoundary(), cv::Rect(0, 0, 1, 1));

    // A mask without set pixels and a missing mask both give the empty rectangle, so the result
    // alone does not tell them apart.
    EXPECT_EQ(vimage::opencv::CalculateMaskBoundary(Mask(5, 5, {})), cv::Rect());
    EXPECT_EQ(vimage::opencv::CalculateMaskBoundary(nullptr), cv::Rect());
    EXPECT_EQ(vimage::opencv::CalculateMaskBoundary(Mask(5, 5, {{4, 4}})), cv::Rect(4, 4, 1, 1));
}

TEST(PushPullFill, LibraryNamesReachThePyramidFill)
{
    // One known pixel in a 3 x 5 image spreads to every hole; levels 2 x 3, 1 x 2, 1 x 1.
    cv::Mat image(3, 5, CV_8UC4, cv::Scalar::all(0));
    image.at<cv::Vec4b>(1, 2) = cv::Vec4b(10, 20, 30, 255);
    // Sides are halved rounding up, unlike in the halving pyramid: a width of 5 gives 3, then 2,
    // then 1. cv::Size prints the width first, so the 2 x 3 level appears as (3, 2).
    cv::Mat level1 = vimage::opencv::PullLevel(image);
    cv::Mat level2 = vimage::opencv::PullLevel(level1);
    EXPECT_EQ(level1.size(), cv::Size(3, 2));
    EXPECT_EQ(level2.size(), cv::Size(2, 1));
    EXPECT_EQ(vimage::opencv::PullLevel(level2).size(), cv::Size(1, 1));
    // Without an alpha channel nothing marks which pixels are known, and the result is an empty
    // matrix.
    EXPECT_TRUE(vimage::opencv::PullLevel(cv::Mat(2, 2, CV_8UC3)).empty());

    // A copy, because PushLevel writes into its second argument and the complete fill below needs
    // the untouched image.
    cv::Mat pushed = image.clone();
    vimage::opencv::PushLevel(level1, pushed);
    EXPECT_EQ(pushed.at<cv::Vec4b>(0, 0)[3], 0); // alpha untouched

    // Fills in place: the holes take the colour of the one known pixel but keep alpha 0, so it can
    // still be told afterwards which pixels were known.
    vimage::opencv::FillHolesPushPull(image);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(image.at<cv::Vec4b>(y, x), cv::Vec4b(10, 20, 30, x == 2 && y == 1 ? 255 : 0)) << x << "," << y;
}
