#include "imageprocessing/vimage/CvImage.h"
#include "imageprocessing/vimagecombine/CombineActions.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

using vimage::CombineMode;
using vimage::CombinePlacement;
using vimage::IImage;
using vimage::ImageSize;
using vimage::PixelFormat;

namespace {

std::shared_ptr<IImage> Solid(int width, int height, int type, const cv::Scalar& value)
{
    return vimage::opencv::MakeImage(cv::Mat(height, width, type, value));
}

cv::Vec4b PixelAt(const std::shared_ptr<IImage>& image, int x, int y)
{
    return vimage::opencv::ToMat(image.get()).at<cv::Vec4b>(y, x);
}

std::vector<int> Fields(const CombinePlacement& p)
{
    return {p.sourceX, p.sourceY, p.destX, p.destY, p.width, p.height, p.targetWidth, p.targetHeight};
}

} // namespace

TEST(CombinePlacement, RulesGiveTheExpectedBlocks)
{
    const struct
    {
        const char* name;
        CombinePlacement placement;
        std::vector<int> expected; // sourceX, sourceY, destX, destY, width, height, targetW, targetH
    } cases[] = {
        {"centre, shrink", vimage::PlaceCenter(true, false, {4000, 2000}, {1000, 1000}), {0, 0, 0, 250, 1000, 500, 1000, 500}},
        {"centre, shrink, tall", vimage::PlaceCenter(true, false, {100, 400}, {200, 200}), {0, 0, 75, 0, 50, 200, 50, 200}},
        {"centre, enlarge", vimage::PlaceCenter(false, true, {10, 5}, {100, 100}), {0, 0, 0, 25, 100, 50, 100, 50}},
        {"centre, enlarge needs both sides smaller", vimage::PlaceCenter(false, true, {10, 150}, {100, 100}), {0, 25, 45, 0, 10, 100, 10, 150}},
        {"centre, no flags, larger", vimage::PlaceCenter(false, false, {9, 7}, {4, 4}), {2, 1, 0, 0, 4, 4, 9, 7}},
        // Each size halved separately: 5 / 2 - 3 / 2 = 1, not (5 - 3) / 2 = 2.
        {"centre, no flags, smaller", vimage::PlaceCenter(false, false, {3, 2}, {5, 4}), {0, 0, 1, 1, 3, 2, 3, 2}},
        {"relative half", vimage::PlaceRelativeArea({0.5, 0.5, 0.5, 0.5}, {101, 101}), {0, 0, 50, 50, 50, 50, 50, 50}},
        {"relative whole", vimage::PlaceRelativeArea({0, 0, 1, 1}, {64, 48}), {0, 0, 0, 0, 64, 48, 64, 48}},
        {"area clipped left and top", vimage::PlaceArea({-3, -2, 10, 10}, {5, 5}), {3, 2, 0, 0, 5, 5, 10, 10}},
        {"area outside", vimage::PlaceArea({5, 0, 10, 10}, {5, 5}), {0, 0, 0, 0, 0, 5, 10, 10}},
        {"area of zero width", vimage::PlaceArea({0, 0, 0, 10}, {5, 5}), {0, 0, 0, 0, 0, 0, 0, 0}},
        {"point keeps the size", vimage::PlacePoint(3, 4, {6, 2}, {8, 8}), {0, 0, 3, 4, 5, 2, 6, 2}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Fields(c.placement), c.expected) << c.name;

    CombinePlacement p;
    p.width = p.height = 2;
    EXPECT_TRUE(p.Fits({2, 2}, {2, 2}));
    EXPECT_FALSE(p.Fits({1, 2}, {2, 2}));
    p.destX = 1;
    EXPECT_FALSE(p.Fits({2, 2}, {2, 2}));
    EXPECT_FALSE(CombinePlacement{}.Fits({2, 2}, {2, 2})); // nothing to combine
}

TEST(CombineActions, CentredCanvasShowsTheShrunkSourceInTheHeldFormat)
{
    // A 40 x 20 white photo shrunk onto a 10 x 10 black BGR canvas: 10 x 5
    // at (0, 10 / 2 - 5 / 2 = 3).
    auto canvas = Solid(10, 10, CV_8UC3, cv::Scalar(0, 0, 0));
    auto action = vimage::CreateCombineDestCenter(canvas, CombineMode::Copy, true, true);
    auto result = action->Apply(Solid(40, 20, CV_8UC1, cv::Scalar(255)).get());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->Format(), PixelFormat::BGR);
    const cv::Mat m = vimage::opencv::ToMat(result.get());
    EXPECT_EQ(m.at<cv::Vec3b>(2, 5), cv::Vec3b(0, 0, 0));
    EXPECT_EQ(m.at<cv::Vec3b>(3, 0), cv::Vec3b(255, 255, 255));
    EXPECT_EQ(m.at<cv::Vec3b>(7, 9), cv::Vec3b(255, 255, 255));
    EXPECT_EQ(m.at<cv::Vec3b>(8, 5), cv::Vec3b(0, 0, 0));
    EXPECT_EQ(Fields(static_cast<vimage::CombineBase&>(*action).lastPlacement),
              (std::vector<int>{0, 0, 0, 3, 10, 5, 10, 5}));
}

TEST(CombineActions, ResultFormatFollowsTheRole)
{
    auto logo = Solid(2, 2, CV_8UC4, cv::Scalar(10, 20, 30, 255));
    const struct
    {
        int inputType;
        PixelFormat expected;
    } sourceRole[] = {{CV_8UC1, PixelFormat::Gray}, {CV_8UC3, PixelFormat::BGR}, {CV_8UC4, PixelFormat::BGRA}};
    for (const auto& c : sourceRole) {
        auto result = vimage::CreateCombineSourcePoint(logo, CombineMode::AlphaBlend, 1, 1)
                          ->Apply(Solid(4, 4, c.inputType, cv::Scalar::all(0)).get());
        ASSERT_TRUE(result);
        EXPECT_EQ(result->Format(), c.expected);
    }
    auto grayCanvas = Solid(4, 4, CV_8UC1, cv::Scalar(9));
    for (int type : {CV_8UC1, CV_8UC3, CV_8UC4}) {
        auto result = vimage::CreateCombineDestPoint(grayCanvas, CombineMode::Copy, 0, 0)
                          ->Apply(Solid(2, 2, type, cv::Scalar::all(200)).get());
        ASSERT_TRUE(result);
        EXPECT_EQ(result->Format(), PixelFormat::Gray);
        EXPECT_EQ(vimage::opencv::ToMat(result.get()).at<uint8_t>(3, 3), 9);
    }
}

TEST(CombineActions, PlacementThatDoesNotFitGivesTheDestinationUnchanged)
{
    auto input = Solid(6, 4, CV_8UC3, cv::Scalar(1, 2, 3));
    auto logo = Solid(2, 2, CV_8UC4, cv::Scalar(200, 200, 200, 255));
    for (const vimage::ImageRect& area : {vimage::ImageRect{6, 0, 2, 2}, vimage::ImageRect{-2, 0, 2, 2},
                                          vimage::ImageRect{0, 0, 0, 2}, vimage::ImageRect{0, 0, 2, -1}}) {
        auto result = vimage::CreateCombineSourceArea(logo, CombineMode::Copy, area)->Apply(input.get());
        ASSERT_TRUE(result);
        EXPECT_EQ(result->Format(), PixelFormat::BGR);
        EXPECT_NE(result, input);
        EXPECT_EQ(cv::norm(vimage::opencv::ToMat(result.get()), vimage::opencv::ToMat(input.get()), cv::NORM_INF), 0);
    }
}

TEST(CombineActions, BlendModesPerPixel)
{
    const struct
    {
        const char* name;
        int mode;
        cv::Scalar source, destination;
        cv::Vec4b expected;
    } cases[] = {
        {"blend, alpha 0", CombineMode::AlphaBlend, {200, 100, 50, 0}, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"blend, alpha 255", CombineMode::AlphaBlend, {200, 100, 50, 255}, {1, 2, 3, 4}, {200, 100, 50, 255}},
        // Alpha blends too: 128 x 128 / 255 = 64.25.
        {"blend, half over transparent", CombineMode::AlphaBlend, {255, 0, 100, 128}, {0, 0, 0, 0}, {128, 0, 50, 64}},
        {"premultiplied, alpha 0 adds", CombineMode::PremultipliedOver, {200, 100, 50, 0}, {100, 100, 100, 10}, {255, 200, 150, 10}},
        {"premultiplied, opaque", CombineMode::PremultipliedOver, {20, 30, 40, 255}, {100, 100, 100, 10}, {20, 30, 40, 255}},
        {"copy", CombineMode::Copy, {1, 2, 3, 0}, {100, 100, 100, 100}, {1, 2, 3, 0}},
        {"unknown mode copies", 7, {1, 2, 3, 0}, {100, 100, 100, 100}, {1, 2, 3, 0}},
    };
    for (const auto& c : cases) {
        auto action = vimage::CreateCombineSourceRelativeArea(Solid(3, 3, CV_8UC4, c.source), c.mode, {0, 0, 1, 1});
        auto result = action->Apply(Solid(3, 3, CV_8UC4, c.destination).get());
        ASSERT_TRUE(result) << c.name;
        EXPECT_EQ(PixelAt(result, 1, 1), c.expected) << c.name;
    }
}

TEST(CombineActions, SourceRoleResizesTheHeldImageOnceForEqualTargets)
{
    auto held = Solid(8, 8, CV_8UC4, cv::Scalar(0, 0, 255, 255));
    auto action = std::make_shared<vimage::CombineSourceArea>(held, CombineMode::Copy, vimage::ImageRect{1, 1, 3, 2});
    auto first = action->Apply(Solid(6, 6, CV_8UC3, cv::Scalar::all(0)).get());
    const std::shared_ptr<IImage> resized = action->resizedImage;
    ASSERT_TRUE(resized);
    EXPECT_EQ(resized->Width(), 3);
    EXPECT_EQ(resized->Height(), 2);
    auto second = action->Apply(Solid(6, 6, CV_8UC3, cv::Scalar::all(0)).get());
    EXPECT_EQ(action->resizedImage, resized);
    ASSERT_TRUE(second);
    EXPECT_EQ(vimage::opencv::ToMat(second.get()).at<cv::Vec3b>(2, 3), cv::Vec3b(0, 0, 255));
    EXPECT_EQ(vimage::opencv::ToMat(second.get()).at<cv::Vec3b>(3, 3), cv::Vec3b(0, 0, 0));

    auto dest = std::make_shared<vimage::CombineDestArea>(held, CombineMode::Copy, vimage::ImageRect{0, 0, 4, 4});
    dest->Apply(Solid(2, 2, CV_8UC4, cv::Scalar::all(1)).get());
    const auto resize = dest->cachedResizeAction;
    dest->Apply(Solid(3, 3, CV_8UC4, cv::Scalar::all(1)).get());
    EXPECT_EQ(dest->cachedResizeAction, resize);
}

TEST(CombineActions, RefusedInputsGiveNoImageAndNoException)
{
    EXPECT_FALSE(vimage::CreateCombineDestPoint(nullptr, CombineMode::Copy, 0, 0));
    auto action = vimage::CreateCombineSourcePoint(Solid(2, 2, CV_8UC4, cv::Scalar::all(1)), CombineMode::Copy, 0, 0);
    EXPECT_FALSE(action->Apply(nullptr));
    auto none = vimage::opencv::MakeImage(cv::Mat(4, 4, CV_16UC1, cv::Scalar(3)));
    ASSERT_EQ(none->Format(), PixelFormat::None);
    EXPECT_FALSE(action->Apply(none.get()));
    // A held image of format None makes an action that gives nothing.
    auto broken = vimage::CreateCombineDestPoint(none, CombineMode::Copy, 0, 0);
    ASSERT_TRUE(broken);
    EXPECT_FALSE(broken->Apply(Solid(2, 2, CV_8UC3, cv::Scalar::all(1)).get()));
}
