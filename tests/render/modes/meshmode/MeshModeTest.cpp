// The mesh mode over the real render record: a textured box (green above
// red) and its lit geometry read back from the render surface and from
// offscreen renderings.
#include "tests/render/support/MeshModeRecord.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "render/handlers/SmoothEventHandler.h"
#include "render/meshresources/MeshRenderObject.h"
#include "render/meshscene/MeshSceneRenderer.h"
#include "render/objects/RenderObjects.h"
#include "render/overlay/OverlayPainter.h"
#include "render/views/RenderView.h"

#include <QStringList>

#include <cmath>

using namespace meshtest;
using recordtest::Near;

namespace {

// Pi / 180, from degrees to radians.
constexpr float kDegree = 0.017453292f;

QStringList& LogLines()
{
    // Made on first use and shared by the tests of this program, so a test that counts lines has
    // to clear the list first.
    static QStringList lines;
    return lines;
}

void KeepLine(const QString& text, bool) { LogLines().push_back(text); }

// Lit grey: no channel far from the others, and neither box colour.
bool Grey(const QColor& c)
{
    // (120, 120, 150) passes, while a strong red or green fails on the first difference. Blue is
    // allowed to stray further, and red above 20 rules out black.
    return std::abs(c.red() - c.green()) < 40 && std::abs(c.green() - c.blue()) < 80 && c.red() > 20;
}

class MeshModeTest : public MeshModeRecord
{
protected:
    static void SetUpTestSuite()
    {
        // This function hides the base class's static one, which GoogleTest would then not call by
        // itself.
        RenderRecord::SetUpTestSuite();
        // Added for the suite and not per test: the framebuffer test expects exactly four lines.
        LogHub::AddLogListener(&KeepLine);
    }
};

TEST_F(MeshModeTest, OneViewShowsTheTexturedMeshTwoViewsAddLitGeometryOnTheLeft)
{
    Show(LoadCube(), false);
    // With one view, scene 0 carries the textured, unlit picture. With two views it becomes the
    // lit geometry and scene 1 takes over the texture.
    EXPECT_FALSE(mesh().IsLighted(0));
    EXPECT_TRUE(mesh().IsSolid(0));
    EXPECT_TRUE(mesh().IsTextured(0));
    EXPECT_FALSE(mesh().IsWireframe(0));
    EXPECT_TRUE(mesh().IsVisible(0));
    EXPECT_FALSE(mesh().IsVisible(1)) << "scene 1 is hidden";
    ASSERT_EQ(mesh().GetViewSet().ViewCount(), 1u);
    QImage shot = ReadSurface();
    Save(shot, "mesh-mode-one-view");
    const auto& single = *mesh().GetViewSet().GetView(0)->GetView();
    EXPECT_GE(single.GetWidth(), kWidth - 1) << "one view across the panel";
    // The box is green above red, so a point just above the middle and one just below it also show
    // that the picture is upright.
    EXPECT_TRUE(Near(At(shot, single, 0.5, 0.4), kBoxTop, 12));
    EXPECT_TRUE(Near(At(shot, single, 0.5, 0.6), kBoxBottom, 12));

    // The overlay outlines a corner of whichever view it paints over.
    VexaRender::OverlayPainter& overlay = *record().GetOverlayPainter();
    VexaRender::OverlayRect rect;
    // The rectangle is in fractions of the view and ends at 0.25, inside the top left third that
    // is searched for magenta below.
    rect.x = 0.05f, rect.y = 0.05f, rect.width = 0.2f, rect.height = 0.2f, rect.penWidth = 6;
    rect.colour = Qt::magenta;
    overlay.AddRect(rect);

    Show(LoadCube(), true);
    EXPECT_TRUE(mesh().IsLighted(0));
    EXPECT_FALSE(mesh().IsTextured(0));
    EXPECT_FALSE(mesh().IsLighted(1));
    EXPECT_TRUE(mesh().IsTextured(1));
    for (int which : {0, 1}) {
        EXPECT_TRUE(mesh().IsSolid(which)) << which;
        EXPECT_FALSE(mesh().IsWireframe(which)) << which;
        EXPECT_TRUE(mesh().IsVisible(which)) << which;
    }
    ASSERT_EQ(mesh().GetViewSet().ViewCount(), 2u);
    shot = ReadSurface();
    Save(shot, "mesh-mode-two-views");
    // The outline is already in the picture read above, so clearing it here does not affect the
    // search for magenta.
    overlay.Clear();
    const auto& left = *mesh().GetViewSet().GetView(0)->GetView();
    const auto& right = *mesh().GetViewSet().GetView(1)->GetView();
    // Two pixels of play for rounding at the seam between the views.
    EXPECT_LT(left.GetX() + left.GetWidth(), right.GetX() + 2) << "side by side";
    const QColor geometry = At(shot, left, 0.5, 0.4);
    EXPECT_TRUE(Grey(geometry)) << geometry.name().toStdString();
    EXPECT_TRUE(Near(At(shot, right, 0.5, 0.4), kBoxTop, 12));
    EXPECT_TRUE(Near(At(shot, right, 0.5, 0.6), kBoxBottom, 12));
    // The overlay follows the textured view, which is the second one here; the magenta outline
    // must be found there and not over the geometry.
    EXPECT_EQ(overlay.GetTarget().lock(), mesh().GetViewSet().GetView(1)->GetView());
    const auto magenta = [&](const VexaRender::IView& view) {
        for (int y = view.GetTop(); y < view.GetTop() + view.GetHeight() / 3; ++y)
            for (int x = view.GetX(); x < view.GetX() + view.GetWidth() / 3; ++x)
                if (Near(QColor(shot.pixel(x, y)), Qt::magenta, 30))
                    return true;
        return false;
    };
    EXPECT_TRUE(magenta(right));
    EXPECT_FALSE(magenta(left));

    // Back to one view: the full-width view again, scene 1 keeps its mesh.
    mesh().SetInfoFlag(false);
    EXPECT_EQ(mesh().GetViewSet().ViewCount(), 1u);
    // Going back to one view drops the view but not the mesh resources of the hidden scene.
    EXPECT_TRUE(mesh().Scene(1)->MeshObject()->Resources());
}

TEST_F(MeshModeTest, TheSceneSelectorAddressesOneBothOrNeither)
{
    Show(LoadCube(), true);
    using Set = void (MeshMode::*)(bool, int);
    using Ask = bool (MeshMode::*)(int) const;
    // Each setter is paired with its getter, so the same table of selectors can be run over the
    // eight flags.
    const std::pair<Set, Ask> flags[] = {
        {&MeshMode::SetVisible, &MeshMode::IsVisible},
        {&MeshMode::SetLighted, &MeshMode::IsLighted},
        {&MeshMode::SetTextured, &MeshMode::IsTextured},
        {&MeshMode::SetSolid, &MeshMode::IsSolid},
        {&MeshMode::SetWireframe, &MeshMode::IsWireframe},
        {&MeshMode::SetHelperVisible, &MeshMode::IsHelperVisible},
        {&MeshMode::SetMarkerAVisible, &MeshMode::IsMarkerAVisible},
        {&MeshMode::SetMarkerBVisible, &MeshMode::IsMarkerBVisible},
    };
    // which: scene 0 set, scene 1 set.
    const std::tuple<int, bool, bool> table[] = {{0, true, false}, {1, false, true}, {2, true, true}, {3, false, false}};
    // Before each case the flag is turned off in both scenes, so what is read back comes from that
    // case alone. Selector 3 addresses neither scene and must leave both off.
    for (size_t f = 0; f < std::size(flags); ++f) {
        const auto [set, ask] = flags[f];
        for (const auto& [which, first, second] : table) {
            (mesh().*set)(false, 2);
            (mesh().*set)(true, which);
            EXPECT_EQ((mesh().*ask)(0), first) << f << " " << which;
            EXPECT_EQ((mesh().*ask)(1), second) << f << " " << which;
            // Asking for both scenes answers true only if both have the flag. After setting scene
            // 0 alone, selector 2 gives false, and an unknown selector such as 7 answers like 2.
            EXPECT_EQ((mesh().*ask)(2), first && second) << f << " " << which;
            EXPECT_EQ((mesh().*ask)(7), first && second) << f << " " << which;
        }
    }

    const QVector4D blue(0, 0, 1, 1), red(1, 0, 0, 1);
    // Blue goes to both scenes, red replaces it in scene 1, and the green sent to selector 3 is
    // dropped.
    mesh().SetBackgroundColor(blue, 2);
    mesh().SetBackgroundColor(red, 1);
    mesh().SetBackgroundColor(QVector4D(0, 1, 0, 1), 3);
    EXPECT_EQ(mesh().GetBackgroundColor(0), blue);
    EXPECT_EQ(mesh().GetBackgroundColor(1), red);
    EXPECT_EQ(mesh().GetBackgroundColor(5), red) << "any other selector answers for scene 1";
    mesh().SetModelRotation(0.5f, 0);
    // Selector 3 changes nothing, so scene 0 keeps 0.5 and scene 1 its initial 0.
    mesh().SetModelRotation(0.25f, 3);
    EXPECT_EQ(mesh().GetModelRotation(0), 0.5f);
    EXPECT_EQ(mesh().GetModelRotation(1), 0.0f);

    mesh().SetModelPlacement({1, 2, 3}, {2, 2, 2}, 1);
    QMatrix4x4 placed;
    // QMatrix4x4 multiplies on the right, so a point is scaled first and then moved: (1, 1, 1)
    // goes to (2, 2, 2) and on to (3, 4, 5).
    placed.translate(1, 2, 3);
    placed.scale(2, 2, 2);
    EXPECT_EQ(mesh().Scene(1)->MeshObject()->GetTransform(), placed);
    EXPECT_EQ(mesh().Scene(0)->MeshObject()->GetTransform(), QMatrix4x4());
}

TEST_F(MeshModeTest, ScreenshotLeavesTheFirstSceneAsItWas)
{
    Show(LoadCube(), false);
    const QVector4D background(0.1f, 0.2f, 0.3f, 1.0f);
    // The scene is set up unlike the screenshot asked for below, with the texture off for one, so
    // a flag that was not put back would show.
    mesh().SetLighted(true, 0);
    mesh().SetSolid(true, 0);
    mesh().SetTextured(false, 0);
    mesh().SetWireframe(true, 0);
    mesh().SetHelperVisible(true, 0);
    mesh().SetBackgroundColor(background, 0);

    const QImage shot = mesh().Screenshot(64, 48, false, true, true, false, false, QVector4D(1, 1, 1, 0));
    ASSERT_EQ(shot.size(), QSize(64, 48));
    // The corner lies outside the box and has the background's alpha of 0. Pixel (32, 20) is in
    // the middle column just above the centre, where the box is green.
    EXPECT_EQ(qAlpha(shot.pixel(0, 0)), 0) << "rendered over the given background";
    EXPECT_TRUE(Near(QColor(shot.pixel(32, 20)), kBoxTop, 12)) << "rendered with the given flags";
    EXPECT_TRUE(mesh().IsLighted(0));
    EXPECT_TRUE(mesh().IsSolid(0));
    EXPECT_FALSE(mesh().IsTextured(0));
    EXPECT_TRUE(mesh().IsWireframe(0));
    EXPECT_TRUE(mesh().IsHelperVisible(0));
    EXPECT_EQ(mesh().GetBackgroundColor(0), background);

    const QImage plain = mesh().ScreenshotPlain(32, 32, QVector4D(0, 0, 1, 1));
    ASSERT_EQ(plain.size(), QSize(32, 32));
    EXPECT_EQ(plain.pixelColor(0, 0), QColor(0, 0, 255));
    // The plain screenshot must leave the wireframe, the helper and the background of the scene as
    // they were, too.
    EXPECT_TRUE(mesh().IsWireframe(0));
    EXPECT_TRUE(mesh().IsHelperVisible(0));
    EXPECT_EQ(mesh().GetBackgroundColor(0), background);
}

TEST_F(MeshModeTest, RenderToImageIsUprightAtFortyFiveDegreesWithTheScenesPlanes)
{
    Show(LoadCube(), false);
    // With an alpha of 0 in the background, the opaque pixels of the image are those of the box,
    // and OpaqueBox can measure it.
    mesh().SetBackgroundColor(QVector4D(1, 1, 1, 0), 0);
    const std::shared_ptr<VexaRender::IScene> scene = mesh().Scene(0)->Scene();
    const QMatrix4x4 projection = scene->GetProj();
    // The element in row 3, column 2 makes w = -z, the mark of a perspective looking along -Z.
    // Without it, comparing the projection before and after would say little.
    ASSERT_EQ(projection(3, 2), -1.0f) << "a perspective from the frames drawn";

    const QImage square = mesh().RenderToImage(200, 200, false);
    const QImage wide = mesh().RenderToImage(300, 200, false);
    ASSERT_EQ(square.format(), QImage::Format_RGBA8888);
    ASSERT_EQ(wide.size(), QSize(300, 200));
    // Rendering uses a projection of its own for the requested shape, so the scene must get
    // exactly the old one back.
    EXPECT_EQ(scene->GetProj(), projection) << "the scene's projection is restored";
    square.save(QDir::current().filePath(QStringLiteral("mesh-mode-render-to-image.png")));

    const QRect box = OpaqueBox(square);
    ASSERT_FALSE(box.isEmpty());
    // A quarter of the height in from either edge is the middle of the green or the red half, away
    // from the border between them.
    const int quarter = box.height() / 4;
    EXPECT_TRUE(Near(QColor(square.pixel(box.center().x(), box.top() + quarter)), kBoxTop, 12)) << "green on top";
    EXPECT_TRUE(Near(QColor(square.pixel(box.center().x(), box.bottom() - quarter)), kBoxBottom, 12));

    // Straight on, the front face at distance - 0.5 fills 1 / (2 t z) of the
    // height (t = tan 22.5 degrees), whatever the width.
    const float z = mesh().GetCameraPose().distance - 0.5f;
    // With the camera at distance 2.5, z would be 2 and the face 200 / (2 * 0.4142 * 2) = 120.7
    // pixels high.
    const double expected = 200.0 / (2.0 * std::tan(22.5 * M_PI / 180.0) * z);
    EXPECT_NEAR(box.height(), expected, 2.5);
    EXPECT_NEAR(box.width(), expected, 2.5);
    const QRect wideBox = OpaqueBox(wide);
    // The angle is the vertical one, so an image 300 wide shows more to the sides but the same
    // box, now centred on 150.
    EXPECT_NEAR(wideBox.width(), box.width(), 1);
    EXPECT_NEAR(wideBox.height(), box.height(), 1);
    EXPECT_NEAR(wideBox.center().x(), 150, 1.5);

    const QImage second = mesh().RenderToImage(50, 40, true);
    EXPECT_EQ(second.size(), QSize(50, 40));
}

TEST_F(MeshModeTest, AFramebufferThatCannotBeMadeGivesANullImageAndALogLine)
{
    Show(LoadCube(), false);
    // The counter has to stay where it is, since a picture that could not be made does not count
    // as rendered.
    const int rendered = mesh().ScreenshotCount();
    LogLines().clear();
    // Zero and negative sizes are tried through the three ways of making a picture. The four
    // failing calls must leave exactly four log lines.
    EXPECT_TRUE(mesh().RenderToImage(0, 10, false).isNull());
    EXPECT_TRUE(mesh().RenderToImage(10, -2, true).isNull());
    EXPECT_TRUE(mesh().Screenshot(0, 0, true, true, false, false, false, QVector4D(1, 1, 1, 1)).isNull());
    EXPECT_TRUE(mesh().ScreenshotPlain(-1, 5, QVector4D(1, 1, 1, 1)).isNull());
    EXPECT_EQ(LogLines().count(QStringLiteral("Error at GetScreenshot. Invalid framebuffer")), 4);
    EXPECT_EQ(mesh().ScreenshotCount(), rendered);
}

TEST_F(MeshModeTest, TheOrbitCameraStateAndPoseRoundTrip)
{
    Show(LoadCube(), false);
    const std::shared_ptr<VexaRender::SmoothEventHandler>& handler = mesh().CameraHandler();
    mesh().SetCameraAngles(30, 30);
    // Yaw is stored with the opposite sign and pitch with the same one, both in radians: 30
    // degrees become -0.5236 and 0.5236.
    EXPECT_NEAR(handler->GetYaw(), -30 * kDegree, 1e-6);
    EXPECT_NEAR(handler->GetPitch(), 30 * kDegree, 1e-6);
    Settle();

    const std::vector<float> state = mesh().GetCameraState();
    ASSERT_EQ(state.size(), 29u);
    const MeshCameraPose pose = mesh().GetCameraPose();
    ASSERT_EQ(pose.target.size(), 3u);

    mesh().SetCameraAngles(-50, 10);
    Settle();
    const std::vector<float> moved = mesh().GetCameraState();
    // The camera must really have moved, or restoring the state would prove nothing.
    ASSERT_NE(moved, state);
    // One value short: the list is refused as a whole rather than applied in part.
    mesh().SetCameraState(std::vector<float>(state.begin(), state.end() - 1));
    EXPECT_EQ(mesh().GetCameraState(), moved) << "28 values are ignored";
    mesh().SetCameraState(state);
    EXPECT_EQ(mesh().GetCameraState(), state);

    MeshCameraPose other = pose;
    // A target of the wrong length is skipped on its own; distance, yaw and pitch of the same pose
    // still take effect.
    other.target = {9, 9}; // not three values: the target stays
    other.distance = pose.distance * 2;
    other.yaw = 0.1f;
    other.pitch = -0.2f;
    mesh().SetCameraPose(other);
    MeshCameraPose read = mesh().GetCameraPose();
    EXPECT_EQ(read.target, pose.target);
    EXPECT_EQ(read.distance, other.distance);
    EXPECT_EQ(read.yaw, 0.1f);
    EXPECT_EQ(read.pitch, -0.2f);
    mesh().SetCameraPose(pose);
    read = mesh().GetCameraPose();
    // Compared exactly, without a tolerance: a pose that was read and set again must not drift.
    EXPECT_EQ(read.target, pose.target);
    EXPECT_EQ(read.distance, pose.distance);
    EXPECT_EQ(read.yaw, pose.yaw);
    EXPECT_EQ(read.pitch, pose.pitch);
}

TEST(MeshModeWithoutInit, DoesNothingAndAnswersEmpty)
{
    // Made without the record and without any set-up, so there are no scenes and no camera behind
    // the calls.
    MeshMode mode;
    mode.SetSolid(true, 2);
    mode.SetCameraAngles(10, 10);
    EXPECT_FALSE(mode.IsSolid(0));
    EXPECT_TRUE(mode.GetCameraState().empty());
    EXPECT_TRUE(mode.GetCameraPose().target.empty());
    // 29 values is the length that is accepted elsewhere, so here the missing camera is what the
    // call has to cope with, not the length.
    mode.SetCameraState(std::vector<float>(29, 1.0f));
    EXPECT_TRUE(mode.Screenshot(8, 8, true, true, true, true, true, QVector4D()).isNull());
}

} // namespace
