/*
 * Checks the maths and mouse behaviour of CalibrateCylinderMode, and the rectangle selection of
 * SelectAreaMode, against numbers worked out by hand. The first test calls static functions and
 * needs no display; the others share a fixture that builds a manager and an initialised mode for
 * every test. A fake device supplies the frame size and the intrinsics, which Bind turns into the
 * scene's projection. Mouse events go straight to the handlers, so the drags depend neither on
 * window focus nor on the event loop. Init has to come before Bind, and the mode has to be gone
 * before the managers are destroyed.
 */
#include "render/core/RenderRegistry.h"
#include "render/modes/CalibrateCylinderHandler.h"
#include "render/modes/AreaSelectorHandler.h"
#include "render/modes/CalibrateCylinderMode.h"
#include "render/modes/SelectAreaMode.h"
#include "render/multiview/MultiView.h"
#include "render/objects/RenderObjects.h"
#include "render/system/RenderManager.h"
#include "tests/Sources/Device/FakeDevice.h"

#include <QMouseEvent>
#include <QOpenGLContext>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace VexaRender;
namespace reg = RenderRegistry;

namespace {

// A colour camera of 640 x 480 with known intrinsics.
class IntrinsicsDevice : public velmoratest::FakeDevice
{
public:
    IntrinsicsDevice()
        : FakeDevice("cam", 1)
    {
        // The frame format carries the 640 x 480 that the bind test's expected projection, 2 * 600
        // / 640, divides by.
        RecFrameInfo colour;
        colour.Init("cam", 640, 480, RecFrameInfo::Rgb24, RecFrameInfo::ColorStream);
        GetColorFrame()->SetFormat(this, colour);
    }
    // Codes 46 to 49 pick the entries in order, so 47 gives 610. For another code *out is left
    // untouched, and the caller keeps whatever value it had there.
    void GetIntrinsic(int code, float* out) override
    {
        const float values[4] = {600, 610, 320, 200};
        if (code >= 46 && code <= 49)
            *out = values[code - 46];
    }
};

TEST(CylinderGeometry, BasisAndProjection)
{
    // The basis spans the plane across the axis. Its length follows the square of the axis length:
    // an axis of length 2 gives a u of length 4, so a caller that wants unit vectors has to pass a
    // unit axis.
    QVector3D u, v;
    CalibrateCylinderMode::Basis({0, 1, 0}, u, v);
    EXPECT_EQ(u, QVector3D(1, 0, 0));
    EXPECT_EQ(v, QVector3D(0, 0, 1));
    // A zero axis has no direction; the result is a zero vector and not NaN from a division by its
    // length.
    CalibrateCylinderMode::Basis({0, 0, 0}, u, v);
    EXPECT_EQ(u, QVector3D());
    CalibrateCylinderMode::Basis({0, 2, 0}, u, v);
    EXPECT_EQ(u, QVector3D(4, 0, 0)) << "not normalised";

    ColorCameraModel camera;
    camera.fx = 600;
    camera.fy = 610;
    camera.cx = 320;
    camera.cy = 200;
    camera.width = 640;
    camera.height = 480;
    // The matrix maps pixels to clip space with y pointing up, so the row offset uses 480 - 200 =
    // 280 in place of cy. A cx of 320 is exactly half the width, which makes the column offset 0.
    // Row 3 copies z into w, so points in front of the camera have positive z.
    const QMatrix4x4 p = CalibrateCylinderMode::Projection(camera);
    EXPECT_FLOAT_EQ(p(0, 0), 2 * 600.0f / 640);
    EXPECT_FLOAT_EQ(p(1, 1), 2 * 610.0f / 480);
    EXPECT_FLOAT_EQ(p(0, 2), 0.0f);
    EXPECT_FLOAT_EQ(p(1, 2), 2 * 280.0f / 480 - 1);
    EXPECT_FLOAT_EQ(p(2, 2), 1.0002f);
    EXPECT_FLOAT_EQ(p(2, 3), -0.0020002f);
    EXPECT_FLOAT_EQ(p(3, 2), 1.0f);
    EXPECT_FLOAT_EQ(p(3, 3), 0.0f);
    // The near and far planes land on depth -1 and 1.
    for (float z : {0.001f, 10.0f}) {
        // At z = 0.001, clip z is 1.0002 * 0.001 - 0.0020002, about -0.001; divided by w = 0.001
        // that is -1. At z = 10 it is about 10 / 10 = 1.
        const QVector4D clip = p * QVector4D(0, 0, z, 1);
        EXPECT_NEAR(clip.z() / clip.w(), z < 1 ? -1 : 1, 1e-3) << z;
    }
}

// Gives every test a fresh manager, an initialised but unbound mode and a fake device, so a test
// has to call Bind itself before it can use the cylinder.
class CylinderMode : public ::testing::Test
{
protected:
    // A skip or a failed assertion here keeps the test body from running, but TearDown still runs,
    // possibly with mode still null.
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "OpenGL needs an X server (DISPLAY)";
        ASSERT_TRUE(reg::CreateManagerList());
        manager = reg::CreateManager();
        ASSERT_TRUE(manager);
        mode = std::make_unique<CalibrateCylinderMode>(manager);
        ASSERT_TRUE(mode->Init());
        device = std::make_shared<IntrinsicsDevice>();
    }
    void TearDown() override
    {
        // The mode was built on the raw manager pointer, so it goes first, while that manager
        // still exists.
        mode.reset();
        reg::DestroyManagers();
    }

    // Every move reports the left button as held, even one sent after a release. Whether a drag is
    // going on must therefore come from the handler's own record of press and release, not from
    // the event's buttons.
    void Mouse(QEvent::Type type, QPointF at)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, button, type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        auto handler = mode->GetHandler();
        if (type == QEvent::MouseButtonPress)
            handler->OnMousePress(&event);
        else if (type == QEvent::MouseMove)
            handler->OnMouseMove(&event);
        else
            handler->OnMouseRelease(&event);
    }

    RenderManager* manager = nullptr;
    std::unique_ptr<CalibrateCylinderMode> mode;
    std::shared_ptr<IntrinsicsDevice> device;
};

TEST_F(CylinderMode, BindBuildsTheCylinderOnceIntoEachNewView)
{
    mode->Bind(device);
    auto cylinder = mode->GetCylinderObject();
    ASSERT_TRUE(cylinder);
    // The order of the parts matters to callers that use an index: 0 is blended, 1 is drawn as
    // lines and 2 has the wide line.
    ASSERT_EQ(cylinder->PartCount(), 3u);
    EXPECT_EQ(cylinder->GetPart(0)->GetRenderState().blendEnabled, 1);
    EXPECT_EQ(cylinder->GetPart(1)->GetPrimitive(), GL_LINES);
    EXPECT_EQ(cylinder->GetPart(2)->GetRenderState().lineWidth, 3);
    auto firstScene = mode->FirstView()->GetScene();

    mode->Bind(device);
    EXPECT_EQ(mode->GetCylinderObject(), cylinder) << "no second object";
    auto scene = mode->FirstView()->GetScene();
    ASSERT_NE(scene, firstScene) << "a bind makes a new view";
    // Counts how often the new view's scene holds the one shared object. A result of 0 would mean
    // the second bind forgot to add it, 2 that it was added twice.
    size_t held = 0;
    for (size_t index = 0; index < scene->ObjectCount(); ++index)
        held += scene->GetObject(index) == cylinder;
    EXPECT_EQ(held, 1u);
    mode->BuildCylinder();
    EXPECT_EQ(scene->ObjectCount(), 1u) << "redrawing adds nothing";

    // The projection comes from the device's intrinsics, with the same depth range of 0.001 to 10
    // as in the geometry test.
    EXPECT_FLOAT_EQ(scene->GetProj()(2, 2), 1.0002f);
    EXPECT_FLOAT_EQ(scene->GetProj()(0, 0), 2 * 600.0f / 640);
    EXPECT_EQ(scene->GetView(), mode->GetViewMatrix());
}

// Placement and size are kept apart: the world matrix has u, axis, v and centre as its columns,
// while radius and height scale the part's local matrix. The setters take effect without a call to
// BuildCylinder.
TEST_F(CylinderMode, AxisAndCentreGiveTheWorldMatrix)
{
    mode->Bind(device);
    mode->SetAxis({0, 1, 0});
    mode->SetCentre({0.5f, 0, -1});
    mode->SetRadius(0.2f);
    mode->SetHeight(0.4f);
    auto cylinder = mode->GetCylinderObject();
    const QMatrix4x4 world = cylinder->GetWorld();
    EXPECT_EQ(world.column(0), QVector4D(1, 0, 0, 0));
    EXPECT_EQ(world.column(1), QVector4D(0, 1, 0, 0));
    EXPECT_EQ(world.column(2), QVector4D(0, 0, 1, 0));
    EXPECT_EQ(world.column(3), QVector4D(0.5f, 0, -1, 1));
    const QMatrix4x4 local = cylinder->GetPart(2)->GetLocal();
    EXPECT_FLOAT_EQ(local(0, 0), 0.2f);
    EXPECT_FLOAT_EQ(local(1, 1), 0.4f);
    EXPECT_FLOAT_EQ(local(2, 2), 0.2f);
    mode->SetCylinderVisible(false);
    EXPECT_FALSE(cylinder->IsVisible());
}

TEST_F(CylinderMode, DragMovesTheCentreAndTellsTheSubscribers)
{
    mode->Bind(device);
    mode->SetAxis({0, 1, 0});
    std::vector<QVector3D> heard;
    // The callback holds a reference to a local vector while the mode outlives the test body, so
    // it must not be called after this test returns.
    mode->Subscribe([&heard](const QVector3D& centre) { heard.push_back(centre); });

    // A drag of 100 pixels to the right moves the centre by 0.1 along u, which is x for this axis.
    // The press itself notifies nobody.
    Mouse(QEvent::MouseButtonPress, {100, 100});
    Mouse(QEvent::MouseMove, {150, 100});
    Mouse(QEvent::MouseMove, {200, 100});
    Mouse(QEvent::MouseButtonRelease, {200, 100});
    ASSERT_EQ(heard.size(), 2u) << "one notification per move";
    EXPECT_NEAR(heard.back().x(), 0.1f, 1e-6);
    EXPECT_NEAR(mode->GetCentre().x(), 0.1f, 1e-6);
    Mouse(QEvent::MouseMove, {300, 100});
    EXPECT_EQ(heard.size(), 2u) << "no drag after the release";

    Mouse(QEvent::MouseButtonPress, {0, 0});
    Mouse(QEvent::MouseMove, {0, 100}); // down the screen: towards -v
    EXPECT_NEAR(mode->GetCentre().z(), -0.1f, 1e-6);

    // The second drag was not released, so the next move still belongs to it; the emptied
    // subscriber list is what keeps heard empty.
    mode->ClearSubscribers();
    heard.clear();
    Mouse(QEvent::MouseMove, {50, 100});
    EXPECT_TRUE(heard.empty());
}

TEST_F(CylinderMode, BindWithoutViewOrDeviceLeavesThingsAlone)
{
    CalibrateCylinderMode bare(manager); // never initialised: no panel
    bare.Bind(device);
    EXPECT_FALSE(bare.GetCylinderObject());
    EXPECT_FALSE(bare.GetHandler());

    // An expired device still gets a view and a cylinder, but there are no intrinsics to read, so
    // the projection stays the identity.
    mode->Bind(std::weak_ptr<IRecDevice>());
    EXPECT_TRUE(mode->GetCylinderObject());
    EXPECT_EQ(mode->FirstView()->GetScene()->GetProj(), QMatrix4x4()) << "camera unchanged without device";
}

} // namespace

namespace {

TEST_F(CylinderMode, AreaSelectionClampsToTheViewAndScalesToTheTarget)
{
    // The handler keeps a plain pointer to area. Being declared later, it is destroyed first, and
    // both are gone before TearDown destroys the managers.
    SelectAreaMode area(manager);
    ASSERT_TRUE(area.Init());
    area.Bind(device);
    auto panel = std::dynamic_pointer_cast<MultiViewPanel>(area.GetPanel());
    auto view = std::dynamic_pointer_cast<View>(area.FirstView());
    ASSERT_TRUE(panel && view);
    ViewRect rect;
    rect.width = 320;
    rect.height = 240;
    view->SetRect(rect);
    // The target is twice the view in both directions, so view pixel (10, 20) becomes (20, 40).
    // The far corner is clamped to (319, 239) before scaling and becomes (638, 478).
    area.SetTargetResolution(640, 480);
    int told = 0;
    area.Subscribe([&told] { ++told; });

    auto handler = std::make_shared<AreaSelectorHandler>(&area);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 20), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    handler->OnMousePress(&press);
    QMouseEvent move(QEvent::MouseMove, QPointF(5000, 5000), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    handler->OnMouseMove(&move);
    EXPECT_EQ(area.GetSelection(), QRect(QPoint(20, 40), QPoint(638, 478))) << "the view's last pixel, scaled";
    // The release ends the drag and sends its one notification, but its position is ignored: (0,
    // 0) does not alter the selection.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(0, 0), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    handler->OnMouseRelease(&release);
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(handler->IsActive());
    handler->OnMouseMove(&move); // not active: nothing changes
    EXPECT_EQ(area.GetSelection(), QRect(QPoint(20, 40), QPoint(638, 478)));

    // One zero side is enough to make the scale undefined; the height is still 240 here.
    rect.width = 0;
    view->SetRect(rect);
    area.UpdateSelection(3, 3);
    EXPECT_TRUE(area.GetSelection().isNull()) << "a view without size resets the selection";
}

} // namespace
