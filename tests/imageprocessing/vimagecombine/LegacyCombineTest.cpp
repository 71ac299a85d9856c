#include "imageprocessing/vimage/CvImage.h"
#include "imageprocessing/vimagecombine/LegacyCombineAction.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

using vimage::IImage;
using vimage::PixelFormat;
using vimage::legacy::LegacyCombineMode;

namespace {

std::shared_ptr<IImage> Solid(int width, int height, int type, const cv::Scalar& value)
{
    return vimage::opencv::MakeImage(cv::Mat(height, width, type, value));
}

cv::Vec4b PixelAt(const std::shared_ptr<IImage>& image, int x, int y)
{
    return vimage::opencv::ToMat(image.get()).at<cv::Vec4b>(y, x);
}

} // namespace

TEST(LegacyCombineAction, ModesPerPixel)
{
    const struct
    {
        int mode;
        cv::Vec4b expected;
    } cases[] = {
        {0, {200, 100, 0, 128}},
        {1, {200, 100, 0, 128}},
        {9, {200, 100, 0, 128}},
        // 100 + (200 - 100) x 128 / 255 = 150.2, 100 - 100 x 128 / 255 = 49.8;
        // mode 3 keeps the destination alpha 255.
        {LegacyCombineMode::AlphaBlendColour, {150, 100, 49, 255}},
        {LegacyCombineMode::AlphaBlend, {150, 100, 49, 191}},
        {LegacyCombineMode::PremultipliedOver, {249, 149, 49, 255}},
    };
    for (const auto& c : cases) {
        auto action = vimage::legacy::CreateCombineAction(Solid(2, 2, CV_8UC4, cv::Scalar(200, 100, 0, 128)), 1, 1, c.mode);
        auto result = action->Apply(Solid(4, 4, CV_8UC4, cv::Scalar(100, 100, 100, 255)).get());
        ASSERT_TRUE(result);
        EXPECT_EQ(PixelAt(result, 2, 2), c.expected) << c.mode;
        EXPECT_EQ(PixelAt(result, 0, 0), cv::Vec4b(100, 100, 100, 255)) << c.mode;
        EXPECT_EQ(PixelAt(result, 3, 3), cv::Vec4b(100, 100, 100, 255)) << c.mode;
    }
}

TEST(LegacyCombineAction, ThreeChannelInputComesBackWithOpaqueAlpha)
{
    auto action = vimage::legacy::CreateCombineAction(Solid(1, 1, CV_8UC3, cv::Scalar(9, 8, 7)), 0, 0, 0);
    auto result = action->Apply(Solid(3, 2, CV_8UC3, cv::Scalar(1, 2, 3)).get());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->Format(), PixelFormat::BGRA);
    EXPECT_EQ(PixelAt(result, 0, 0), cv::Vec4b(9, 8, 7, 255));
    EXPECT_EQ(PixelAt(result, 2, 1), cv::Vec4b(1, 2, 3, 255));
}

TEST(LegacyCombineAction, HeldImageIsStretchedOnceToTheRectangle)
{
    auto held = Solid(200, 100, CV_8UC3, cv::Scalar(0, 0, 255));
    auto action = std::dynamic_pointer_cast<vimage::legacy::CombineActionImp>(
        vimage::legacy::CreateCombineAction(held, vimage::ImageRect{10, 10, 50, 50}, 0));
    ASSERT_TRUE(action);
    auto first = action->Apply(Solid(80, 80, CV_8UC4, cv::Scalar::all(0)).get());
    const std::shared_ptr<IImage> stretched = action->image;
    ASSERT_EQ(stretched->Width(), 50);
    ASSERT_EQ(stretched->Height(), 50);
    EXPECT_EQ(stretched->Format(), PixelFormat::BGRA);
    auto second = action->Apply(Solid(80, 80, CV_8UC4, cv::Scalar::all(0)).get());
    EXPECT_EQ(action->image, stretched);
    EXPECT_EQ(PixelAt(second, 10, 10), cv::Vec4b(0, 0, 255, 255));
    EXPECT_EQ(PixelAt(second, 59, 59), cv::Vec4b(0, 0, 255, 255));
    EXPECT_EQ(PixelAt(second, 60, 59), cv::Vec4b(0, 0, 0, 0));
    EXPECT_EQ(PixelAt(second, 9, 10), cv::Vec4b(0, 0, 0, 0));
}

TEST(LegacyCombineAction, RectangleClippedOrOutside)
{
    auto held = Solid(4, 4, CV_8UC4, cv::Scalar(5, 5, 5, 255));
    const struct
    {
        vimage::ImageRect rect;
        int combinedPixels;
    } cases[] = {
        {{-2, -2, 4, 4}, 4},  // the lower right quarter of the held image
        {{8, 0, 4, 4}, 0},    // right of the image: no edge strip
        {{0, -4, 4, 4}, 0},   // above it
        {{-4, 0, 4, 4}, 0},   // left of it
        {{6, 4, 4, 4}, 4},
        {{0, 0, 0, 4}, 0},    // no width
    };
    for (const auto& c : cases) {
        auto result = vimage::legacy::CreateCombineAction(held, c.rect, 0)->Apply(Solid(8, 6, CV_8UC4, cv::Scalar::all(0)).get());
        ASSERT_TRUE(result);
        const cv::Mat m = vimage::opencv::ToMat(result.get());
        int combined = 0;
        for (int y = 0; y < m.rows; ++y)
            for (int x = 0; x < m.cols; ++x)
                combined += m.at<cv::Vec4b>(y, x) == cv::Vec4b(5, 5, 5, 255);
        EXPECT_EQ(combined, c.combinedPixels) << c.rect.x << "," << c.rect.y;
    }
    EXPECT_FALSE(vimage::legacy::CreateCombineAction(nullptr, 0, 0, 0));
    EXPECT_FALSE(vimage::legacy::CreateCombineAction(held, 0, 0, 0)->Apply(nullptr));
}
