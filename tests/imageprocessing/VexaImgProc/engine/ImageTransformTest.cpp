#include "imageprocessing/VexaImgProc/engine/ImageTransform.h"

#include <QBuffer>
#include <QDataStream>

#include <gtest/gtest.h>
#include <opencv2/core.hpp>

#include <cmath>

using namespace VexaImgProc;

namespace {

ImageTransform Sized(int viewW, int viewH, int imageW, int imageH)
{
    ImageTransform transform;
    transform.SetViewSize(viewW, viewH);
    transform.SetImageSize(imageW, imageH);
    return transform;
}

bool IsIdentity(const Matrix4& m)
{
    for (int i = 0; i < 16; ++i)
        if (m[i] != (i % 5 == 0 ? 1.0f : 0.0f))
            return false;
    return true;
}

const char* const kTransformJson =
    R"({"crop": {"x": 0.1, "y": 0.2, "width": 0.5, "height": 0.6}, "flip": "both", "rotation": 450,
        "shift": {"x": 0.01, "y": -0.02},
        "cropaspectratio": {"cropuseaspectratio": true, "cropwidthaspect": 16, "cropheightaspect": 9}})";

} // namespace

TEST(ImageTransformTest, RotationIsStoredModulo360)
{
    const std::pair<int, int> cases[] = {{-90, 270}, {450, 90}, {360, 0}, {-720, 0}, {180, 180}};
    ImageTransform transform;
    for (const auto& c : cases) {
        transform.SetRotation(c.first);
        EXPECT_EQ(transform.Current().rotation, c.second) << c.first;
    }
}

TEST(ImageTransformTest, CropTextureMatrix)
{
    ImageTransform transform = Sized(500, 500, 101, 101);
    EXPECT_TRUE(IsIdentity(transform.GetCropTextureMatrices().base));
    EXPECT_TRUE(IsIdentity(transform.GetCropTextureMatrices().adjusted));
    transform.SetCropRect(QRectF(0.25, 0.25, 0.5, 0.5));
    const Matrix4 m = transform.GetCropTextureMatrices().base;
    EXPECT_FLOAT_EQ(m[0], 0.5f); // 50.5 / 101
    EXPECT_FLOAT_EQ(m[5], 0.5f);
    EXPECT_FLOAT_EQ(m[12], 0.25f);
    EXPECT_FLOAT_EQ(m[13], 0.25f);
    // The shift window counts whole pixels: 50 of 101 from pixel 25.
    const Matrix4 window = transform.GetCropTextureMatrices().adjusted;
    EXPECT_FLOAT_EQ(window[0], 50.0f / 101.0f);
    EXPECT_FLOAT_EQ(window[12], 0.25f);
    EXPECT_TRUE(IsIdentity(transform.GetFullTextureMatrices().base));
}

TEST(ImageTransformTest, FitMatrixWithMarginAndRotation)
{
    ImageTransform transform = Sized(1000, 500, 2000, 1000);
    Matrix4 m = transform.GetFullViewMatrices().base;
    EXPECT_FLOAT_EQ(m[0], 1.0f);
    EXPECT_FLOAT_EQ(m[5], 1.0f);
    transform.SetMargin(20);
    m = transform.GetFullViewMatrices().base;
    EXPECT_FLOAT_EQ(m[0], 0.96f);
    EXPECT_FLOAT_EQ(m[5], 0.96f);
    transform.SetMirror(true);
    transform.SetUpsideDown(true);
    m = transform.GetCropViewMatrices().base;
    EXPECT_FLOAT_EQ(m[0], -0.96f);
    EXPECT_FLOAT_EQ(m[5], -0.96f);

    // A 3:2 picture turned by 90 degrees fits as 2:3 in a square view.
    ImageTransform turned = Sized(1000, 1000, 300, 200);
    turned.SetRotation(90);
    m = turned.GetCropViewMatrices().base;
    EXPECT_NEAR(m[0], 0.0f, 1e-6);
    EXPECT_NEAR(m[1], 1.0f, 1e-6);          // sy × sin
    EXPECT_NEAR(m[4], -2.0f / 3.0f, 1e-6);  // sx × −sin
}

TEST(ImageTransformTest, ZoomToPoint)
{
    // Larger than the view on both axes: one image pixel per view pixel.
    ImageTransform large = Sized(1000, 500, 4000, 2000);
    large.ZoomToPoint(4000, 2000, 0.5f, 0.5f);
    Matrix4 m = large.GetZoomMatrices().base;
    EXPECT_FLOAT_EQ(m[0], 4.0f);
    EXPECT_FLOAT_EQ(m[5], 4.0f);
    EXPECT_FLOAT_EQ(m[12], 0.0f);

    // A small 4:3 picture zooms by (8/3, 2); the corner point shifts it.
    ImageTransform small = Sized(1000, 1000, 400, 300);
    small.ZoomToPoint(400, 300, 0.0f, 0.0f);
    m = small.GetZoomMatrices().base;
    EXPECT_FLOAT_EQ(m[0], 8.0f / 3.0f);
    EXPECT_FLOAT_EQ(m[5], 2.0f);
    EXPECT_FLOAT_EQ(m[12], 8.0f / 3.0f);
    EXPECT_FLOAT_EQ(m[13], -2.0f);
    small.SetMirror(true);
    small.ReapplyZoom();
    EXPECT_FLOAT_EQ(small.GetZoomMatrices().base[0], -8.0f / 3.0f);
    EXPECT_FLOAT_EQ(small.GetZoomMatrices().base[12], 8.0f / 3.0f);

    // Without sizes nothing is computed (no division by a zero view).
    ImageTransform unsized;
    unsized.ZoomToPoint(400, 300, 0.5f, 0.5f);
    EXPECT_TRUE(IsIdentity(unsized.GetZoomMatrices().base));
}

TEST(ImageTransformTest, ChangesSinceSave)
{
    ImageTransform transform;
    transform.SetShift(0.1, 0);
    EXPECT_TRUE(transform.HasChangesSinceSave(0x5F000));
    EXPECT_FALSE(transform.HasChangesSinceSave(0x1F000)); // shift bit not asked
    transform.SaveState();
    EXPECT_FALSE(transform.HasChangesSinceSave(0x5F000));
    transform.SetFitToSquare(true);
    EXPECT_TRUE(transform.HasChangesSinceSave(0x10000));
    transform.RestoreState();
    EXPECT_FALSE(transform.HasChangesSinceSave(0x5F000));
}

TEST(ImageTransformTest, LoadJsonFlipsAspectAndErrors)
{
    ImageTransform transform;
    ASSERT_TRUE(transform.LoadJson(kTransformJson));
    const TransformState& state = transform.Current();
    EXPECT_EQ(state.crop, QRectF(0.1, 0.2, 0.5, 0.6));
    EXPECT_TRUE(state.mirror && state.upsideDown);
    EXPECT_EQ(state.rotation, 450); // stored as given
    EXPECT_DOUBLE_EQ(state.shiftY, -0.02);
    EXPECT_TRUE(state.useCropAspect);
    EXPECT_EQ(state.cropAspectWidth, 16);
    EXPECT_FALSE(transform.HasChangesSinceSave(0x7FFFF));

    struct Case
    {
        const char* flip;
        bool mirror;
        bool upsideDown;
    };
    for (const Case& c : {Case{"\"no\"", false, false}, Case{"\"mirror\"", true, false},
                          Case{"\"upsideDown\"", false, true}, Case{"5", false, false}}) {
        std::string text = kTransformJson;
        text.replace(text.find("\"both\""), 6, c.flip);
        ASSERT_TRUE(transform.LoadJson(text)) << c.flip;
        EXPECT_EQ(bool(transform.Current().mirror), c.mirror) << c.flip;
        EXPECT_EQ(bool(transform.Current().upsideDown), c.upsideDown) << c.flip;
    }

    // An aspect side below 1 keeps 3:2.
    std::string zeroAspect = kTransformJson;
    zeroAspect.replace(zeroAspect.find("16"), 2, "0");
    ASSERT_TRUE(transform.LoadJson(zeroAspect));
    EXPECT_EQ(transform.Current().cropAspectWidth, 3);
    EXPECT_EQ(transform.Current().cropAspectHeight, 2);
    EXPECT_FALSE(transform.Current().useCropAspect);

    ImageTransform fresh;
    EXPECT_FALSE(fresh.LoadJson("not json"));
    EXPECT_FALSE(fresh.LoadJson(R"({"crop": {"x": 0, "y": 0, "width": 1, "height": 1}, "shift": {"x": 0, "y": 0}})"));
    EXPECT_FALSE(fresh.LoadJson(R"({"crop": 1, "rotation": 0, "shift": {"x": 0, "y": 0}})"));
    EXPECT_FALSE(fresh.LoadJson("[]"));
}

TEST(ImageTransformTest, BinaryRecord)
{
    ImageTransform transform;
    transform.SetCropRect(QRectF(0.5, 0.25, 0.5, 0.75));
    transform.SetMirror(true);
    transform.SetRotation(270);
    transform.SetShift(0.3, 0.3); // not part of the record
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    ASSERT_TRUE(transform.WriteBinary(&buffer));
    const QByteArray expected = QByteArray::fromHex("3FE0000000000000""3FD0000000000000""3FE0000000000000"
                                                    "3FE8000000000000""00000001""00000000""0000010E""00000000"
                                                    "00000000");
    EXPECT_EQ(buffer.data(), expected);

    buffer.seek(0);
    ImageTransform read;
    ASSERT_TRUE(read.ReadBinary(&buffer));
    EXPECT_EQ(read.Current().crop, QRectF(0.5, 0.25, 0.5, 0.75));
    EXPECT_EQ(read.Current().rotation, 270);
    EXPECT_EQ(read.Current().shiftX, 0.0);
    EXPECT_FALSE(read.HasChangesSinceSave(0x7FFFF));
    EXPECT_FALSE(read.ReadBinary(nullptr));
    QBuffer closed;
    EXPECT_FALSE(read.WriteBinary(&closed));
}

TEST(ImageTransformTest, MappingsRoundTrip)
{
    ImageTransform transform = Sized(800, 600, 1600, 1200);
    int px = 0, py = 0;
    ASSERT_TRUE(transform.WidgetToImagePixel(0, 0, px, py));
    EXPECT_EQ(px, 0);
    EXPECT_EQ(py, 0);
    ASSERT_TRUE(transform.WidgetToImagePixel(799, 599, px, py));
    EXPECT_EQ(px, 1599);
    EXPECT_EQ(py, 1199);

    transform.SetMargin(100);
    EXPECT_FALSE(transform.WidgetToImagePixel(0, 0, px, py)); // in the margin
    EXPECT_EQ(px, -1);

    const QRectF normalized(0.25, 0.25, 0.5, 0.25);
    const QRect widget = transform.NormalizedToWidgetRect(normalized);
    const QRectF back = transform.WidgetToNormalizedRect(widget);
    const double pixelX = 1.0 / widget.width();
    EXPECT_NEAR(back.left(), normalized.left(), pixelX);
    EXPECT_NEAR(back.right(), normalized.right(), pixelX);
    EXPECT_NEAR(back.top(), normalized.top(), 1.0 / widget.height());
    EXPECT_NEAR(back.bottom(), normalized.bottom(), 1.0 / widget.height());

    // The crop limits the cropped mapping; the view centre is the crop's centre.
    transform.SetCropRect(QRectF(0.5, 0.5, 0.5, 0.5));
    ASSERT_TRUE(transform.WidgetToCroppedImagePixel(400, 300, px, py));
    EXPECT_NEAR(px, 1200, 2);
    EXPECT_NEAR(py, 900, 2);

    transform.SetShiftScale(1.0f);
    transform.SetShift(0.5, 0);
    px = 100;
    py = 10;
    EXPECT_FALSE(transform.ApplyShiftToPixel(px, py));
    EXPECT_EQ(px, 100 - int(0.5 * 1599));

    const auto quad = transform.WidgetToQuadPoint(400, 300, transform.GetFullViewMatrices().base);
    EXPECT_NEAR(quad.first, 0.5, 0.01);
    EXPECT_NEAR(quad.second, 0.5, 0.01);
}

TEST(ImageTransformTest, SizeClassAndResetState)
{
    const std::pair<int, int> cases[] = {{150, 1}, {200, 2}, {350, 2}, {400, 3}, {100, 1}, {300, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(ImageTransform::SizeClassOf(c.first, 100, 200, 300, 400), c.second) << c.first;
    const cv::Mat image(300, 800, CV_8UC1);
    EXPECT_EQ(ImageTransform::CroppedMaxSide(image, false, 0.1, 0.1), 800);
    EXPECT_EQ(ImageTransform::CroppedMaxSide(image, true, 0.25, 0.9), 270);
    EXPECT_EQ(ImageTransform::SizeClass(image, true, 100, 200, 300, 400, 0.25, 0.9), 2);

    ImageTransform transform = Sized(100, 100, 50, 50);
    transform.SetRotation(90);
    transform.SaveState();
    transform.ResetState();
    EXPECT_FALSE(transform.HasValidSizes());
    EXPECT_EQ(transform.Saved().rotation, 0);
    EXPECT_TRUE(IsIdentity(transform.GetCropViewMatrices().base));
}
