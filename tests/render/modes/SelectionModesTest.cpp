// The selfie, face-volume, area and cylinder modes on the render record
// with fake devices whose colour frames carry known pixels.
#include "tests/render/rendersystem/RecordFixture.h"

#include "Sources/Utils/SettingsGroups/Settings.h"
#include "render/modes/AreaSelectorHandler.h"
#include "render/modes/CalibrateCylinderMode.h"
#include "render/modes/FaceSelectVolumeMode.h"
#include "render/modes/SelectAreaMode.h"
#include "render/modes/SelfiePrepareMode.h"
#include "render/objects/RenderObjects.h"
#include "render/overlay/OverlayPainter.h"
#include "render/views/DeviceView.h"

#include <QTest>

#include <cmath>
#include <thread>

using namespace recordtest;
using velmoratest::FakeDevice;

namespace {

// A colour camera of 640 x 480 with fx = fy = 600, cx = 320, cy = 240.
class IntrinsicsDevice : public FakeDevice
{
public:
    IntrinsicsDevice()
        : FakeDevice("cam", 1)
    {
        // The tests below count on this size: 630 is 640 less ten, the mask has 640 x 480 bytes,
        // and the last selectable image pixel is (639, 479).
        Resize(GetColorFrame(), 640, 480);
    }
    void GetIntrinsic(int code, float* out) override
    {
        const float values[4] = {600, 600, 320, 240};
        // Codes 46 to 49 pick fx, fy, cx and cy in that order, so 48 gives 320. For another code
        // *out stays as the caller left it.
        if (code >= 46 && code <= 49)
            *out = values[code - 46];
    }
};

class SelectionModes : public RenderRecord
{
protected:
    void SetUp() override
    {
        RenderRecord::SetUp();
        // A skip or a fatal failure in the base set-up returns from that function alone, so it has
        // to be checked here before record() is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        camera = std::make_shared<IntrinsicsDevice>();
        record().GetDeviceUpdater()->SetDevice(camera);
    }
    void TearDown() override
    {
        // GoogleTest runs the tear-down even after a skipped or failed set-up, so the updater may
        // not exist. The base tear-down comes last because record() is still needed here.
        if (record().GetDeviceUpdater())
            record().GetDeviceUpdater()->Reset();
        camera.reset();
        RenderRecord::TearDown();
    }

    // The camera's picture, one colour, shown once the textures are made.
    void ShowColour(const QColor& colour)
    {
        record().GetDeviceUpdater()->SetFramesOnDemand(false);
        SendPixels(camera->GetColorFrame(),
                   {std::uint8_t(colour.red()), std::uint8_t(colour.green()), std::uint8_t(colour.blue())});
        // Read low byte first, the two bytes make one 16-bit depth value, 0x0258 = 600.
        SendPixels(camera->GetDepthFrame(), {0x58, 0x02});
        Settle();
    }

    static VexaRender::OverlayPainter& overlay() { return *record().GetOverlayPainter(); }

    std::shared_ptr<IntrinsicsDevice> camera;
};

// Each channel of a over b at alpha (0..255).
QColor Over(const QColor& a, const QColor& b, int alpha)
{
    // Dividing by 255.0 and rounding avoids the truncation of an integer division. Red 255 over 0
    // at alpha 80 gives 80, and blue 0 over 200 gives 200 * 175 / 255 = 137.25, so 137.
    auto mix = [alpha](int p, int q) { return int(std::lround((p * alpha + q * (255 - alpha)) / 255.0)); };
    return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()));
}

} // namespace

TEST_F(SelectionModes, SelfieFrameIsTheSettingsSizeLessTenPixelsCentred)
{
    // 1000 wide on 640: at most 630, centred at 320.
    const VexaRender::OverlayRect frame = SelfiePrepareMode::FaceFrame(640, 480, 1000, 300);
    // FaceFrame answers in fractions of the image, hence the multiplication back to pixels. The
    // width of 1000 is cut to 630, while the height of 300 fits and is kept.
    EXPECT_FLOAT_EQ(frame.width * 640, 630);
    EXPECT_FLOAT_EQ((frame.x + frame.width / 2) * 640, 320);
    EXPECT_FLOAT_EQ(frame.height * 480, 300);

    // The same numbers as in the static call above, so the outline the mode puts on the overlay
    // can be compared with that result.
    Settings::Selfie().FaceFrameWidth = 1000;
    Settings::Selfie().FaceFrameHeight = 300;
    SelfiePrepareMode& selfie = modes().GetSelfiePrepareMode();
    selfie.SetDevice(camera);
    EXPECT_EQ(selfie.GetFrameWidth(), 640);
    modes().SwitchMode(SelfiePrepareKind);
    ASSERT_EQ(overlay().Rects().size(), 1u);
    EXPECT_FLOAT_EQ(overlay().Rects()[0].width, frame.width);
    EXPECT_EQ(overlay().Rects()[0].colour, QColor(200, 0, 0));
    EXPECT_EQ(overlay().Rects()[0].penWidth, 3);
    selfie.SetFrameGreen();
    EXPECT_EQ(overlay().Rects()[0].colour, QColor(0, 220, 0));
    selfie.SetFrameRed();
    EXPECT_EQ(overlay().Rects()[0].colour, QColor(200, 0, 0));

    // The temporary shared pointer dies at the end of this statement, so the mode is handed an
    // expired device and must fall back to a frame size of 0 x 0.
    std::weak_ptr<FakeDevice> gone = std::make_shared<FakeDevice>("gone", 1);
    selfie.SetDevice(gone);
    EXPECT_EQ(selfie.GetFrameWidth(), 0);
    EXPECT_EQ(selfie.GetFrameHeight(), 0);
}

TEST_F(SelectionModes, FaceSelectFrameSpansTheMiddleAndShiftsHalfAPixelOnAnOddWidth)
{
    const VexaRender::OverlayRect even = FaceSelectVolumeMode::FaceFrame(640, 480);
    // The frame covers 70% of the width and 95% of the height: on 640 x 480 it runs from 96 to 544
    // across and from 12 to 468 down.
    EXPECT_FLOAT_EQ(even.x, 0.15f);
    EXPECT_FLOAT_EQ(even.x + even.width, 0.85f);
    EXPECT_FLOAT_EQ(even.y, 0.025f);
    EXPECT_FLOAT_EQ(even.y + even.height, 0.975f);
    const VexaRender::OverlayRect odd = FaceSelectVolumeMode::FaceFrame(641, 480);
    // 641 / 2 is 320 in integers, so the centre lies half a pixel left of the true middle. The
    // width is not rounded: 0.7 * 641 = 448.7.
    EXPECT_NEAR((odd.x + odd.width / 2) * 641, 320.0, 1e-3) << "the integer half, not 320.5";
    EXPECT_NEAR(odd.width * 641, 0.7 * 641, 1e-3);
}

TEST_F(SelectionModes, FaceSelectTintsTheMaskGreenAndTracksOnlyWhileCurrent)
{
    FaceSelectVolumeMode& face = modes().GetFaceSelectVolumeMode();
    face.SetDevice(camera);
    ASSERT_TRUE(face.GetDeviceView());
    // Mask mode and the combined display are already set by binding the device, before the mode is
    // switched to.
    EXPECT_TRUE(face.GetDeviceView()->IsMaskMode());
    EXPECT_EQ(face.GetDeviceView()->GetDisplayKind(), DeviceView::CombinedDisplay);
    modes().SwitchMode(FaceSelectVolumeKind);
    // Rectangle 0 is the fixed guide frame. Rectangle 1 is the box of the tracked face, which
    // exists from the start but stays hidden until a face is reported.
    ASSERT_EQ(overlay().Rects().size(), 2u);
    EXPECT_EQ(overlay().Rects()[0].colour, QColor(255, 0, 0));
    EXPECT_FALSE(overlay().Rects()[1].visible);
    EXPECT_EQ(overlay().Rects()[1].colour, QColor(0, 255, 0));
    EXPECT_TRUE(face.IsTracking());

    // The left half of the image inside the head volume.
    std::vector<std::uint8_t> mask(640 * 480, 0);
    // The mask is row by row, one byte per pixel, with non-zero meaning inside.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 320; ++x)
            mask[size_t(y) * 640 + size_t(x)] = 1;
    // From the face processor's thread: handed to the view on this one.
    std::thread([&] { face.SetMask(mask.data(), 640, 480); }).join();
    // The mask is counted as soon as SetMask returns, before this thread has run its event loop.
    // The join above keeps the buffer alive for the whole call and orders the two threads.
    EXPECT_EQ(face.MaskCount(), 1);
    // Runs the hand-over queued by the other thread; the view has to have the mask before the
    // frame below is drawn.
    QCoreApplication::processEvents();
    const QColor grey(100, 100, 100);
    ShowColour(grey);
    overlay().Clear(); // the frame's outline must not hide the pixels
    RenderFrame();
    const QImage shot = ReadSurface();
    const VexaRender::IView& view = *face.GetViewSet().GetPanel()->GetView(0);
    // A quarter across lies in the masked half (x < 320) and three quarters across lies outside
    // it.
    const QColor left = At(shot, view, 0.25, 0.5);
    const QColor right = At(shot, view, 0.75, 0.5);
    // The two halves are compared with each other, which leaves the strength of the tint open but
    // requires more green and less red than the plain grey.
    EXPECT_GT(left.green(), right.green() + 20) << "tinted green";
    EXPECT_LT(left.red(), right.red());
    EXPECT_EQ(right.red(), right.green()) << "outside the mask the picture is untouched";

    face.TrackFace(); // a fake device has no face tracking: the box stays hidden
    EXPECT_FALSE(overlay().Rects()[1].visible);
    modes().SwitchMode(SensorViewKind);
    EXPECT_FALSE(face.IsTracking());
}

TEST_F(SelectionModes, AreaDragByMouseGivesTheSameRectanglesMirroredAndTellsSubscribersOnRelease)
{
    SelectAreaMode& area = modes().GetSelectAreaMode();
    area.SetDevice(camera);
    modes().SwitchMode(SelectAreaKind);
    ShowColour(QColor(0, 0, 200));
    const VexaRender::IView& view = *area.GetViewSet().GetPanel()->GetView(0);
    // The view's size is a divisor further down, so the test stops here if the view has not been
    // laid out.
    ASSERT_GT(view.GetWidth(), 1);
    EXPECT_EQ(area.GetImageWidth(), 640);
    std::vector<int> told;
    // Each subscriber leaves its own number, so one comparison checks the order, the number of
    // calls and that the mouse move did not notify.
    area.Subscribe([&told] { told.push_back(1); });
    area.Subscribe([&told] { told.push_back(2); });

    VexaRender::RenderWindow* window = widget->Window();
    // View rectangles and the screenshot count device pixels, while QTest takes logical ones; the
    // drag divides by this ratio so that both mean the same place.
    const qreal ratio = widget->devicePixelRatioF();
    auto drag = [&](QPoint from, QPoint to) {
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from / ratio);
        QTest::mouseMove(window, to / ratio);
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, to / ratio);
    };
    const QPoint topLeft(view.GetX() + 100, view.GetTop() + 50);
    const QPoint bottomRight(view.GetX() + 300, view.GetTop() + 200);
    drag(topLeft, bottomRight);
    EXPECT_EQ(told, (std::vector<int>{1, 2})) << "in order of subscription, on release";
    const SelectAreaMode::ViewRect viewRect = area.GetViewRect();
    const SelectAreaMode::ImageRect imageRect = area.GetImageRect();
    EXPECT_EQ(viewRect.x, 100);
    EXPECT_EQ(viewRect.y, 50);
    // Both end pixels belong to the selection: 300 - 100 + 1 = 201 wide and 200 - 50 + 1 = 151
    // high.
    EXPECT_EQ(viewRect.width, 201);
    EXPECT_EQ(viewRect.height, 151);
    // Image pixels are view pixels scaled and then truncated. In a view 1280 wide sx is 0.5, and
    // the drag from 100 to 300 becomes 50 to 150.
    const float sx = 640.0f / view.GetWidth(), sy = 480.0f / view.GetHeight();
    EXPECT_EQ(imageRect.left, int(100 * sx));
    EXPECT_EQ(imageRect.right, int(300 * sx));
    EXPECT_EQ(imageRect.top, int(50 * sy));
    EXPECT_EQ(imageRect.bottom, int(200 * sy));

    // The red fill, alpha 80, while 5 is current.
    RenderFrame();
    QImage shot = ReadSurface();
    Save(shot, "mode-5-select-area");
    const QColor blue(0, 0, 200);
    const QColor filled = Over(QColor(255, 0, 0), blue, 80);
    // The first point is the middle of the 200 x 150 drag and should be near (80, 0, 137). The
    // second lies 20 pixels outside the corner and must still show the plain picture.
    EXPECT_TRUE(Near(QColor(shot.pixel(topLeft + QPoint(100, 75))), filled, 3));
    EXPECT_TRUE(Near(QColor(shot.pixel(topLeft + QPoint(-20, -20))), blue, 3));

    // Dragging from the bottom right to the top left must sort the corners, or width and height
    // would come out negative.
    drag(bottomRight, topLeft);
    EXPECT_TRUE(area.GetViewRect() == viewRect) << "the mirrored drag";
    EXPECT_TRUE(area.GetImageRect() == imageRect);

    // A press and a move back onto the pressed pixel.
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, topLeft / ratio);
    QTest::mouseMove(window, (topLeft + QPoint(4, 4)) / ratio);
    QTest::mouseMove(window, topLeft / ratio);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, topLeft / ratio);
    // With both ends included, a drag of no length is one pixel, not zero. The detour of 4 pixels
    // shows that the selection also shrinks again.
    EXPECT_EQ(area.GetViewRect().width, 1);
    EXPECT_EQ(area.GetViewRect().height, 1);
    EXPECT_EQ(area.GetImageRect().left, area.GetImageRect().right) << "one image pixel";
    EXPECT_EQ(area.GetImageRect().top, area.GetImageRect().bottom);

    // Beyond the view: clamped to its last pixel.
    drag(topLeft, QPoint(view.GetX() + view.GetWidth() + 50, view.GetTop() + view.GetHeight() + 50));
    EXPECT_EQ(area.GetImageRect().right, 639);
    EXPECT_EQ(area.GetImageRect().bottom, 479);

    // Another mode current: no fill, even with the paint registered again.
    modes().SwitchMode(SensorViewKind);
    // The sensor view gets the same camera so that the same blue picture is under the tested
    // pixel.
    modes().GetSensorViewMode().SetDevice(camera);
    area.Activate();
    // Being registered for painting is not enough: the fill also depends on the mode being the
    // current one, which the pixel below shows.
    ASSERT_TRUE(area.IsPainting());
    Settle();
    shot = ReadSurface();
    EXPECT_TRUE(Near(QColor(shot.pixel(topLeft + QPoint(100, 75))), blue, 3));
    area.Deactivate();

    // A view below one pixel resets the image rectangle.
    auto panelView = std::dynamic_pointer_cast<VexaRender::View>(area.GetViewSet().GetPanel()->GetView(0));
    ASSERT_TRUE(panelView);
    VexaRender::ViewRect none = panelView->Rect();
    // With no width there is no scale from view to image, so the image rectangle becomes -1
    // instead of the result of a division by zero.
    none.width = 0;
    panelView->SetRect(none);
    // Called without a press, so the corner pressed in the last drag, x = 100, is still the
    // anchor: 100 - 3 + 1 = 98.
    area.UpdateSelection(3, 3);
    EXPECT_EQ(area.GetImageRect().left, -1);
    EXPECT_EQ(area.GetImageRect().bottom, -1);
    EXPECT_EQ(area.GetViewRect().width, 100 - 3 + 1) << "the view rectangle still follows the drag";
    area.ResetSelection();
    // An empty selection is x = -1 with width 0, which keeps it apart from the one-pixel selection
    // of width 1.
    EXPECT_EQ(area.GetViewRect().x, -1);
    EXPECT_EQ(area.GetViewRect().width, 0);
}

TEST_F(SelectionModes, CylinderProjectionAndVisibilityBeforeAnyBind)
{
    CalibrateCylinderMode& cylinder = modes().GetCalibrateCylinderMode();
    // There is no object to show before a device is bound, so the request does not make the
    // cylinder count as visible.
    cylinder.SetCylinderVisible(true);
    EXPECT_FALSE(cylinder.GetCylinderObject());
    EXPECT_FALSE(cylinder.IsCylinderVisible());

    cylinder.SetDevice(camera);
    const QMatrix4x4 p = cylinder.GetViewSet().GetPanel()->GetView(0)->GetScene()->GetProj();
    // The focal lengths become clip scales: 2 * 600 / 640 = 1.875 across and 2 * 600 / 480 = 2.5
    // down.
    EXPECT_EQ(p.column(0), QVector4D(2 * 600.0f / 640, 0, 0, 0));
    EXPECT_EQ(p.column(1), QVector4D(0, 2 * 600.0f / 480, 0, 0));
    // The 1 in the last row makes w equal to z, so the camera looks along +Z. With near 0.001 and
    // far 10 the depth terms are 10.001 / 9.999 and -0.02 / 9.999.
    EXPECT_EQ(p.column(2), QVector4D(0, 0, 1.0002f, 1));
    EXPECT_EQ(p.column(3), QVector4D(0, 0, -0.0020002f, 0));
    // The near and far planes land on depth -1 and 1.
    for (float z : {0.001f, 10.0f}) {
        const QVector4D clip = p * QVector4D(0, 0, z, 1);
        EXPECT_NEAR(clip.z() / clip.w(), z < 1 ? -1 : 1, 1e-3) << z;
    }

    // Columns unnormalised: X = (vy² + vz², -vx·vy, -vx·vz), v, X × v.
    cylinder.SetAxis({0, 2, 0});
    // The axis has length 2 on purpose: v = (0, 2, 0) gives X = (4, 0, 0) and X × v = (0, 0, 8),
    // where a normalised basis would give ones. The centre fills the fourth column.
    cylinder.SetCentre({0.5f, 0, -1});
    const QMatrix4x4 world = cylinder.GetCylinderObject()->GetWorld();
    EXPECT_EQ(world.column(0), QVector4D(4, 0, 0, 0));
    EXPECT_EQ(world.column(1), QVector4D(0, 2, 0, 0));
    EXPECT_EQ(world.column(2), QVector4D(0, 0, 8, 0));
    EXPECT_EQ(world.column(3), QVector4D(0.5f, 0, -1, 1));
    cylinder.SetRadius(0.2f);
    // The radius goes into the local matrix of part 2 as a scale; the world matrix holds axis and
    // centre.
    EXPECT_FLOAT_EQ(cylinder.GetCylinderObject()->GetPart(2)->GetLocal()(0, 0), 0.2f);
    cylinder.SetCylinderVisible(false);
    EXPECT_FALSE(cylinder.IsCylinderVisible());
}

TEST_F(SelectionModes, CylinderDragMovesTheCentreAlongTheFloorAndTellsSubscribers)
{
    CalibrateCylinderMode& cylinder = modes().GetCalibrateCylinderMode();
    cylinder.SetDevice(camera);
    modes().SwitchMode(CalibrateCylinderKind);
    RenderFrame();
    cylinder.SetAxis({0, 1, 0});
    std::vector<QVector3D> heard;
    cylinder.Subscribe([&heard](const QVector3D& centre) { heard.push_back(centre); });
    VexaRender::RenderWindow* window = widget->Window();
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    QTest::mouseMove(window, QPoint(150, 100));
    QTest::mouseMove(window, QPoint(200, 100));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, QPoint(200, 100));
    // The press and the release do not notify; the two moves do.
    ASSERT_EQ(heard.size(), 2u) << "one notification per move";
    // The centre moves 0.001 per device pixel, while the mouse positions are logical. At a ratio
    // of 2 the 100 logical pixels dragged give 0.2. The two steps of 50 add up.
    const float perPixel = 0.001f * float(widget->devicePixelRatioF());
    EXPECT_NEAR(cylinder.GetCentre().x(), 100 * perPixel, 1e-5);
    QTest::mouseMove(window, QPoint(300, 100));
    EXPECT_EQ(heard.size(), 2u) << "no drag after the release";
    cylinder.ClearSubscribers();
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mouseMove(window, QPoint(10, 110)); // down the screen: towards -Z
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, QPoint(10, 110));
    EXPECT_NEAR(cylinder.GetCentre().z(), -100 * perPixel, 1e-5);
    // Both subscribers' lists of calls would grow here if clearing had not worked, since the drag
    // itself still moves the centre.
    EXPECT_EQ(heard.size(), 2u);
}
