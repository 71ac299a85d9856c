/*
 * Covers image arrays that compute their images on request: one decodes files, one joins colour
 * images with masks into BGRA. An item that cannot be produced gives null at its own index and
 * leaves the count alone, while inputs that do not fit together are refused when the array is
 * created. The halving pyramid, which builds its list of levels at once, is checked for sizes and
 * colour.
 */
#include "imageprocessing/vimage/CvImage.h"
#include "imageprocessing/vimage/ImageArrayWrappers.h"
#include "imageprocessing/vimagecvarrays/CvArrayWrappers.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include <fstream>

using vimage::IImage;
using vimage::PixelFormat;

namespace {

// cv::Mat takes rows before columns, so height and width change places here.
std::shared_ptr<IImage> Solid(int width, int height, int type, const cv::Scalar& value)
{
    return vimage::opencv::MakeImage(cv::Mat(height, width, type, value));
}

// Null images are appended too and keep their slot, which the merge test uses for a missing mask.
std::shared_ptr<vimage::IMemoryImageArray> ArrayOf(const std::vector<std::shared_ptr<IImage>>& images)
{
    auto array = vimage::CreateMemoryImageArray();
    for (const auto& image : images)
        array->Append(image);
    return array;
}

} // namespace

TEST(ImageFileListArray, DecodesEachFileOnEveryRead)
{
    velmoratest::TempDir dir;
    ASSERT_TRUE(cv::imwrite(dir.File("a.png"), cv::Mat(3, 5, CV_8UC4, cv::Scalar(1, 2, 3, 4))));
    ASSERT_TRUE(cv::imwrite(dir.File("b.png"), cv::Mat(2, 2, CV_8UC1, cv::Scalar(9))));
    // Starts like a PNG but has no valid content, so the decoder itself has to fail. The temporary
    // stream closes the file at the end of this statement, before the array reads it.
    std::ofstream(dir.File("broken.png")) << "\x89PNG not really";
    auto array = vimage::CreateImageFileListArray(
        {dir.File("a.png"), dir.File("missing.png"), dir.File("broken.png"), dir.File("b.png")});
    ASSERT_TRUE(array);
    ASSERT_EQ(array->Count(), 4u);
    auto a = array->GetImage(0);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Format(), PixelFormat::BGRA);
    // Row 2, column 4 is the last pixel of the 5 x 3 image, so a swap of width and height would be
    // noticed.
    EXPECT_EQ(vimage::opencv::ToMat(a.get()).at<cv::Vec4b>(2, 4), cv::Vec4b(1, 2, 3, 4));
    // The first image is still held by a, so a different pointer really means a second decoding
    // and not a reused address.
    EXPECT_NE(array->GetImage(0), a); // decoded anew
    EXPECT_FALSE(array->GetImage(1));
    EXPECT_FALSE(array->GetImage(2));
    ASSERT_TRUE(array->GetImage(3));
    EXPECT_EQ(array->GetImage(3)->Format(), PixelFormat::Gray);
    EXPECT_FALSE(array->GetImage(4));
    EXPECT_FALSE(vimage::CreateImageFileListArray({}));
}

TEST(MergedImageArray, ColourAndMaskBecomeBGRA)
{
    auto colour = Solid(640, 480, CV_8UC3, cv::Scalar(10, 20, 30));
    // Merging needs one BGR and one Gray image of equal size, in either order. One extra row in
    // the mask is enough to refuse, as nothing is scaled or cropped.
    const struct
    {
        const char* name;
        std::shared_ptr<IImage> first, second;
        bool merges;
    } cases[] = {
        {"BGR + Gray", colour, Solid(640, 480, CV_8UC1, cv::Scalar(200)), true},
        {"Gray + BGR", Solid(640, 480, CV_8UC1, cv::Scalar(200)), colour, true},
        {"mask one row taller", colour, Solid(640, 481, CV_8UC1, cv::Scalar(200)), false},
        {"BGRA + Gray", Solid(640, 480, CV_8UC4, cv::Scalar::all(1)), Solid(640, 480, CV_8UC1, cv::Scalar(200)), false},
        {"Gray + Gray", Solid(640, 480, CV_8UC1, cv::Scalar(1)), Solid(640, 480, CV_8UC1, cv::Scalar(1)), false},
        {"missing mask", colour, nullptr, false},
    };
    for (const auto& c : cases) {
        auto merged = vimage::opencv::MergeChannels(c.first, c.second);
        EXPECT_EQ(bool(merged), c.merges) << c.name;
        if (merged) {
            EXPECT_EQ(merged->Format(), PixelFormat::BGRA) << c.name;
        }
    }
    // The second pair lacks its mask: it still counts, but reading it gives null.
    auto array = vimage::CreateMergedImageArray(ArrayOf({colour, colour}),
                                                ArrayOf({Solid(640, 480, CV_8UC1, cv::Scalar(200)), nullptr}));
    ASSERT_TRUE(array);
    ASSERT_EQ(array->Count(), 2u);
    auto first = array->GetImage(0);
    ASSERT_TRUE(first);
    // Colour comes from the first array and alpha from the mask, checked in the bottom right
    // pixel.
    EXPECT_EQ(vimage::opencv::ToMat(first.get()).at<cv::Vec4b>(479, 639), cv::Vec4b(10, 20, 30, 200));
    EXPECT_FALSE(array->GetImage(1));
    EXPECT_FALSE(array->GetImage(2));

    // Arrays of unequal length are refused as a whole; the nine complete pairs are not offered.
    std::vector<std::shared_ptr<IImage>> ten(10, colour), nine(9, colour);
    EXPECT_FALSE(vimage::CreateMergedImageArray(ArrayOf(ten), ArrayOf(nine)));
    EXPECT_FALSE(vimage::CreateMergedImageArray(ArrayOf(ten), nullptr));
}

TEST(HalvingPyramid, HalvesDownToOnePixel)
{
    const struct
    {
        int width, height;
        // Each side is halved rounding down but never below 1, until both are 1: 5 x 3 gives 2 x
        // 1, then 1 x 1.
        std::vector<std::pair<int, int>> levels;
    } cases[] = {
        {4, 1, {{4, 1}, {2, 1}, {1, 1}}},
        {1, 1, {{1, 1}}},
        {5, 3, {{5, 3}, {2, 1}, {1, 1}}},
    };
    for (const auto& c : cases) {
        auto image = Solid(c.width, c.height, CV_8UC3, cv::Scalar(4, 5, 6));
        auto levels = vimage::opencv::BuildHalvingPyramid(image);
        std::vector<std::pair<int, int>> sizes;
        for (const auto& level : levels)
            sizes.emplace_back(level->Width(), level->Height());
        EXPECT_EQ(sizes, c.levels);
        ASSERT_FALSE(levels.empty());
        // Level 0 has the size of the source but is an image object of its own.
        EXPECT_NE(levels[0], image);
        // Averaging a single colour must give that colour again, down to the last level.
        EXPECT_EQ(vimage::opencv::ToMat(levels.back().get()).at<cv::Vec3b>(0, 0), cv::Vec3b(4, 5, 6));
    }
    EXPECT_TRUE(vimage::opencv::BuildHalvingPyramid(nullptr).empty());
}
