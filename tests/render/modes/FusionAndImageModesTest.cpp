// The fusion modes with their arrows, the still-image view and the
// hand-over to the image-processing engine, on the render record.
#include "tests/render/rendersystem/RecordFixture.h"

#include "imageprocessing/VexaImgProc/viewpanel/ViewPanels.h"
#include "render/modes/FusionWithArrowsMode.h"
#include "render/modes/ImageProcMode.h"
#include "render/modes/ImageViewMode.h"
#include "render/objects/RenderObjects.h"
#include "render/views/RenderView.h"

#include <QPainter>

using namespace recordtest;

namespace {

using FusionAndImageModes = RenderRecord;

// Copies the four floats behind the material pointer into a vector, which can be compared with the
// mode's colour constants in one step. The part must not be null.
QVector4D Diffuse(VexaRender::IRenderPart* part)
{
    const float* d = part->GetMaterial().diffuse;
    return QVector4D(d[0], d[1], d[2], d[3]);
}

// The arrow, flat in x-z, turned to face the camera at (x, 0, 1).
QMatrix4x4 ArrowAt(float x)
{
    // Qt multiplies each call on the right, so a vertex is turned first and moved afterwards. The
    // turn takes local +z to -y and stands the flat shape upright in x-y. With the two calls
    // swapped, the offset would be turned as well and (x, 0.1, 1) would end up at (x, -1, 0.1).
    QMatrix4x4 m;
    m.translate(x, 0.1f, 1.0f);
    m.rotate(90, 1, 0, 0);
    return m;
}

} // namespace

TEST_F(FusionAndImageModes, FusionModesShowTheFusionViewAndTheArrowMatrix)
{
    EXPECT_EQ(modes().GetFusionRenderMode().GetViewSet().ViewCount(), 1u);
    EXPECT_EQ(modes().GetFusionRenderMode().GetViewSet().GetViewKind(0), RenderView::FusionViewKind);

    // The y scale is negative here, unlike in the cylinder projection, so camera y runs down the
    // image. The depth terms belong to near 0.5 and far 10: at z = 0.5, (0.5 * 10.5 - 10) / 9.5 is
    // -0.5, and divided by w = 0.5 it gives -1.
    const QMatrix4x4 p = FusionWithArrowsMode::ArrowProjection(500, 400, 300, 200, 640, 480, 0.5f, 10);
    EXPECT_EQ(p.column(0), QVector4D(2 * 500.0f / 640, 0, 0, 0));
    EXPECT_EQ(p.column(1), QVector4D(0, -2 * 400.0f / 480, 0, 0));
    EXPECT_EQ(p.column(2), QVector4D(2 * 300.0f / 640 - 1, 1 - 2 * 280.0f / 480, 10.5f / 9.5f, 1));
    EXPECT_EQ(p.column(3), QVector4D(0, 0, -10.0f / 9.5f, 0));

    FusionWithArrowsMode& arrows = modes().GetFusionWithArrowsMode();
    // The setter must pass its arguments on in the same order as the static function, or the
    // scene's matrix would differ from p.
    arrows.SetArrowProjection(500, 400, 300, 200, 640, 480, 0.5f, 10);
    auto scene = arrows.GetViewSet().GetPanel()->GetView(0)->GetScene();
    EXPECT_EQ(scene->GetProj(), p);
    QMatrix4x4 view;
    view.translate(0, 0, 0.25f);
    arrows.SetArrowViewMatrix(view);
    EXPECT_EQ(scene->GetView(), view);
    auto object = arrows.GetArrows();
    ASSERT_TRUE(object);
    ASSERT_EQ(object->PartCount(), 2u);
    // The first arrow is blended and leaves the depth buffer alone, so it does not hide what is
    // drawn behind it later. The second is drawn opaque.
    EXPECT_EQ(object->GetPart(0)->GetRenderState().blendEnabled, 1);
    EXPECT_EQ(object->GetPart(0)->GetRenderState().depthWriteEnabled, 0);
    EXPECT_EQ(object->GetPart(1)->GetRenderState().blendEnabled, 0);
    arrows.SetFirstArrowTransform(ArrowAt(-0.2f));
    EXPECT_EQ(object->GetPart(0)->GetLocal(), ArrowAt(-0.2f));
}

TEST_F(FusionAndImageModes, ArrowStateOneThenZeroRestoresOrangeAndBlue)
{
    FusionWithArrowsMode& arrows = modes().GetFusionWithArrowsMode();
    // With this projection, x = -0.2 and 0.2 at depth 1 land at -0.3125 and 0.3125 of the half
    // width. One arrow is therefore wholly judged in the left half of the picture and the other in
    // the right, which the pixel count below relies on.
    arrows.SetArrowProjection(500, 500, 320, 240, 640, 480, 0.01f, 10);
    arrows.SetFirstArrowTransform(ArrowAt(-0.2f));
    arrows.SetSecondArrowTransform(ArrowAt(0.2f));
    modes().SwitchMode(FusionWithArrowsKind);
    Settle();
    // This picture is the reference for the return to state 0, so it is taken after Settle, once
    // the switched mode is on the surface.
    const QImage before = ReadSurface();
    Save(before, "mode-9-fusion-arrows");
    arrows.SetArrowState(1);
    EXPECT_EQ(arrows.GetArrowState(), 1);
    EXPECT_EQ(Diffuse(arrows.GetArrows()->GetPart(0)), FusionWithArrowsMode::kGreen);
    EXPECT_EQ(Diffuse(arrows.GetArrows()->GetPart(1)), FusionWithArrowsMode::kGreen);
    // The state change alters the materials at once, but the surface shows it after another frame,
    // so a frame is rendered before each readback.
    RenderFrame();
    const QImage green = ReadSurface();
    arrows.SetArrowState(0);
    EXPECT_EQ(Diffuse(arrows.GetArrows()->GetPart(0)), FusionWithArrowsMode::kOrange);
    EXPECT_EQ(Diffuse(arrows.GetArrows()->GetPart(1)), FusionWithArrowsMode::kBlue);
    RenderFrame();
    const QImage after = ReadSurface();
    // Compares whole pictures, so anything else that changed between the frames would fail here
    // too.
    EXPECT_EQ(after, before) << "orange and blue again";

    // Where the arrows are, the left one is orange, the right one blue and
    // both are green in state 1.
    int orange = 0, blue = 0, greenPixels = 0;
    // Looks at every second pixel in both directions, about a quarter of them, so the limits below
    // count samples and not full areas.
    for (int y = 0; y < before.height(); y += 2)
        for (int x = 0; x < before.width(); x += 2) {
            const QColor a(before.pixel(x, y)), g(green.pixel(x, y));
            // Pixels that are equal in both states belong to the background and say nothing about
            // the arrows.
            if (a == g)
                continue;
            const bool left = x < before.width() / 2;
            orange += left && a.red() > a.blue() + 40;
            blue += !left && a.blue() > a.red() + 40;
            greenPixels += g.green() > g.red() + 40 && g.green() > g.blue() + 40;
        }
    EXPECT_GT(orange, 50);
    EXPECT_GT(blue, 50);
    // Nearly every sample that was orange or blue must have turned green; 20 samples of slack
    // cover pixels that miss the colour margin of 40.
    EXPECT_GT(greenPixels, orange + blue - 20);
}

TEST_F(FusionAndImageModes, ImageFitsWithoutEnlargingAndTurnsInQuarterTurns)
{
    const struct
    {
        QSize image;
        int rotation;
        // The rectangle is the one before turning, centred in the view. At 270 degrees the 1000 x
        // 4000 image is shown 4000 x 1000, so the scale is 800 / 4000 = 0.2 and the unturned box
        // is 200 x 800. Its top is (600 - 800) / 2 = -100, and a negative value is correct here.
        QRect fitted;
    } cases[] = {
        {{4000, 3000}, 0, {0, 0, 800, 600}},
        {{400, 300}, 0, {200, 150, 400, 300}},
        {{400, 300}, 90, {200, 150, 400, 300}}, // shown 300 wide, 400 high
        {{4000, 1000}, 180, {0, 200, 800, 200}},
        {{1000, 4000}, 270, {300, -100, 200, 800}}, // shown 800 wide, 200 high
        {{0, 300}, 0, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ImageViewMode::FitRect({800, 600}, c.image, c.rotation), c.fitted)
            << c.image.width() << "x" << c.image.height() << " at " << c.rotation;

    ImageViewMode& image = modes().GetImageViewMode();
    // A turn back from 0 wraps to 270 and does not give -90. This relies on the mode starting at
    // 0.
    image.RotateCounterClockwise();
    EXPECT_EQ(image.GetRotation(), 270);
    image.ResetRotation();
    // The fourth turn comes back to 0, so the single turn before painting gives exactly 90
    // degrees.
    for (int turn = 1; turn <= 4; ++turn) {
        image.RotateClockwise();
        EXPECT_EQ(image.GetRotation(), (turn * 90) % 360);
    }

    // A red 400 x 300 picture at 90 degrees on a black canvas: white round
    // a 300 x 400 red box.
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(Qt::red);
    image.SetImage(picture);
    image.RotateClockwise();
    QImage canvas(800, 600, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    {
        // The inner block ends the painter before the canvas is read. It also frees the canvas for
        // the second painter below, as a paint device takes one active painter at a time.
        QPainter painter(&canvas);
        image.Paint(painter, canvas.size());
    }
    EXPECT_EQ(QColor(canvas.pixel(400, 300)), QColor(Qt::red));
    // The turned box covers x 250 to 550 and y 100 to 500. The point (260, 490) lies inside it but
    // would be outside an unturned 400 x 300 box, so it proves the turn.
    EXPECT_EQ(QColor(canvas.pixel(400 - 140, 300 + 190)), QColor(Qt::red));
    EXPECT_EQ(QColor(canvas.pixel(400 - 160, 300)), QColor(Qt::white)) << "300 wide";
    EXPECT_EQ(QColor(canvas.pixel(400, 300 - 210)), QColor(Qt::white)) << "400 high";

    image.SetImage(QImage());
    // The black fill wipes the earlier drawing, so a pixel that is still black shows that Paint
    // touched nothing.
    canvas.fill(Qt::black);
    {
        QPainter painter(&canvas);
        image.Paint(painter, canvas.size());
    }
    EXPECT_EQ(QColor(canvas.pixel(5, 5)), QColor(Qt::black)) << "a null image paints nothing, not even white";
}

TEST_F(FusionAndImageModes, ImageViewPaintsOnlyWhileCurrent)
{
    ImageViewMode& image = modes().GetImageViewMode();
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(QColor(0, 150, 0));
    image.SetImage(picture);
    // The rotation is kept in the mode, so it is reset to show the picture upright.
    image.ResetRotation();
    modes().SwitchMode(ImageViewKind);
    EXPECT_TRUE(image.IsPainting());
    Settle();
    QImage shot = ReadSurface();
    const QPoint centre(shot.width() / 2, shot.height() / 2);
    // The 200 x 100 picture is centred and not enlarged, so the middle shows its green and the
    // corner the white around it.
    EXPECT_EQ(QColor(shot.pixel(centre)), QColor(0, 150, 0));
    EXPECT_EQ(QColor(shot.pixel(2, 2)), QColor(Qt::white));
    // Leaving the mode stops its painting at once, without waiting for a frame, but does not drop
    // the picture.
    modes().SwitchMode(ImageProcKind);
    EXPECT_FALSE(image.IsPainting());
    EXPECT_EQ(image.GetImage().size(), QSize(200, 100)) << "the image stays across switches";
}

TEST_F(FusionAndImageModes, ImageProcModeHandsTheWidgetToTheEnginesFirstPanel)
{
    modes().SwitchMode(ImageProcKind);
    EXPECT_EQ(VexaImgProc::GetSelectedViewPanel(), 0);
    auto first = VexaImgProc::GetViewPanel(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(multiView().GetActivePanel(), first);
    // A selection in the engine replaces the widget's active panel directly, with no mode switch
    // in between.
    VexaImgProc::SelectViewPanel(1);
    EXPECT_EQ(multiView().GetActivePanel(), VexaImgProc::GetViewPanel(1));
    EXPECT_NE(VexaImgProc::GetViewPanel(1), first);
    VexaImgProc::SelectViewPanel(7);
    EXPECT_EQ(multiView().GetActivePanel(), VexaImgProc::GetViewPanel(1)) << "an unknown panel changes nothing";
    // Switching to the mode that is already current is not skipped: it selects panel 0 again and
    // so undoes the choice of panel 1.
    modes().SwitchMode(ImageProcKind);
    EXPECT_EQ(multiView().GetActivePanel(), first);
}
