#include "imageprocessing/vimage/CvImage.h"
#include "imageprocessing/vimagecombine/CombineActions.h"
#include "imageprocessing/vimagecombine/MaskedBackgroundAction.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

using vimage::BackgroundSizeMode;
using vimage::CombineMode;
using vimage::IImage;
using vimage::PixelFormat;

namespace {

std::shared_ptr<IImage> Solid(int width, int height, int type, const cv::Scalar& value)
{
    return vimage::opencv::MakeImage(cv::Mat(height, width, type, value));
}

// True when every pixel of the image equals the value.
bool IsSolid(const std::shared_ptr<IImage>& image, const cv::Scalar& value)
{
    const cv::Mat m = vimage::opencv::ToMat(image.get());
    return !m.empty() && cv::norm(m, cv::Mat(m.size(), m.type(), value), cv::NORM_INF) == 0;
}

} // namespace

TEST(MaskedBackgroundAction, ColourShowsWhereThePhotoIsTransparent)
{
    auto action = vimage::CreateMaskedBackgroundAction(0xff0000ffu, CombineMode::AlphaBlend);
    auto transparent = action->Apply(Solid(6, 4, CV_8UC4, cv::Scalar(10, 20, 30, 0)).get());
    ASSERT_TRUE(transparent);
    EXPECT_EQ(transparent->Format(), PixelFormat::BGR);
    EXPECT_EQ(transparent->Width(), 6);
    EXPECT_EQ(transparent->Height(), 4);
    EXPECT_TRUE(IsSolid(transparent, cv::Scalar(0, 0, 255)));

    EXPECT_TRUE(IsSolid(action->Apply(Solid(6, 4, CV_8UC4, cv::Scalar(10, 20, 30, 255)).get()), cv::Scalar(10, 20, 30)));
    // Without alpha the photo counts as opaque.
    EXPECT_TRUE(IsSolid(action->Apply(Solid(6, 4, CV_8UC3, cv::Scalar(7, 8, 9)).get()), cv::Scalar(7, 8, 9)));
    // Half transparent: background + (photo - background) x 128 / 255.
    auto half = action->Apply(Solid(6, 4, CV_8UC4, cv::Scalar(255, 0, 0, 128)).get());
    EXPECT_TRUE(IsSolid(half, cv::Scalar(128, 0, 127)));
    EXPECT_FALSE(action->Apply(nullptr));
}

TEST(MaskedBackgroundAction, EachPhotoGetsABackgroundOfItsOwnSize)
{
    auto action = vimage::CreateMaskedBackgroundAction(0xff00ff00u, CombineMode::AlphaBlend);
    auto* imp = dynamic_cast<vimage::MaskedBackgroundActionImp*>(action.get());
    ASSERT_TRUE(imp);
    for (int side : {100, 50, 100, 30, 50}) {
        auto result = action->Apply(Solid(side, side, CV_8UC4, cv::Scalar::all(0)).get());
        ASSERT_TRUE(result) << side;
        EXPECT_EQ(result->Width(), side);
        EXPECT_EQ(result->Height(), side);
        EXPECT_TRUE(IsSolid(result, cv::Scalar(0, 255, 0))) << side;
        // The background made first is kept.
        EXPECT_EQ(imp->background->Width(), 100);
    }
}

TEST(MaskedBackgroundAction, GivenBackgroundBySizeMode)
{
    auto background = Solid(8, 6, CV_8UC3, cv::Scalar(1, 2, 3));
    auto photo = Solid(4, 3, CV_8UC4, cv::Scalar(9, 9, 9, 0));

    auto resizeBackground =
        vimage::CreateMaskedBackgroundImageAction(background, BackgroundSizeMode::ResizeBackground, CombineMode::AlphaBlend);
    auto a = resizeBackground->Apply(photo.get());
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Width(), 4);
    EXPECT_TRUE(IsSolid(a, cv::Scalar(1, 2, 3)));

    auto resizePhoto =
        vimage::CreateMaskedBackgroundImageAction(background, BackgroundSizeMode::ResizePhoto, CombineMode::AlphaBlend);
    auto b = resizePhoto->Apply(photo.get());
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Width(), 8);
    EXPECT_EQ(b->Height(), 6);

    auto same =
        vimage::CreateMaskedBackgroundImageAction(background, BackgroundSizeMode::RequireSameSize, CombineMode::Copy);
    EXPECT_FALSE(same->Apply(photo.get()));
    EXPECT_TRUE(IsSolid(same->Apply(Solid(8, 6, CV_8UC4, cv::Scalar(4, 5, 6, 0)).get()), cv::Scalar(4, 5, 6)));

    EXPECT_FALSE(vimage::CreateMaskedBackgroundImageAction(nullptr, 0, 0));
    EXPECT_FALSE(vimage::CreateMaskedBackgroundImageAction(vimage::opencv::MakeImage(cv::Mat()), 0, 0));
}

TEST(PremultiplyAlphaAction, MultipliesColourByAlpha)
{
    auto action = vimage::CreatePremultiplyAlphaAction();
    auto result = action->Apply(Solid(2, 2, CV_8UC4, cv::Scalar(200, 100, 50, 128)).get());
    EXPECT_TRUE(IsSolid(result, cv::Scalar(100, 50, 25, 128)));
    EXPECT_TRUE(IsSolid(action->Apply(Solid(2, 2, CV_8UC4, cv::Scalar(200, 100, 50, 255)).get()),
                        cv::Scalar(200, 100, 50, 255)));
    // Other formats come back as opaque BGRA, unmultiplied.
    EXPECT_TRUE(IsSolid(action->Apply(Solid(2, 2, CV_8UC3, cv::Scalar(200, 100, 50)).get()),
                        cv::Scalar(200, 100, 50, 255)));
    EXPECT_FALSE(action->Apply(nullptr));
    EXPECT_FALSE(action->Apply(Solid(2, 2, CV_16UC1, cv::Scalar(1)).get()));
}
