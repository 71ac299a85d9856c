// A sphere fused from a triangle soup and textured from one red camera shot,
// shown through the orbit camera in a mesh view of the running renderer.
// Each frame is read back from the render surface; the last one is kept as
// "mesh-view.png" in the test's working folder.
#include "tests/Sources/Mesh/Fusion/MeshFixtures.h"

#include "Sources/Mesh/Fusion/TextureMapper.h"
#include "render/core/RenderRegistry.h"
#include "render/handlers/SmoothEventHandler.h"
#include "render/meshresources/MeshRenderObject.h"
#include "render/meshresources/MeshRenderResources.h"
#include "render/meshscene/MeshSceneRenderer.h"
#include "render/multiview/MultiView.h"
#include "render/overlay/OverlayPainter.h"
#include "render/surface/RenderSurface.h"
#include "render/system/RenderManager.h"
#include "render/widget/RenderWidget.h"
#include "render/widget/RenderWindow.h"
#include "tests/render/support/SurfaceReadback.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>

#include <gtest/gtest.h>

using namespace VexaRender;
namespace reg = RenderRegistry;

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 360;

struct FusionEvents : IOrbFusionListener
{
    void OnFusionEvent(int code) override { codes.push_back(code); }
    std::vector<int> codes;
};

// The camera at the origin looking along +z sees the sphere's near half.
FusionShot RedShot()
{
    StreamCameraParams camera;
    camera.width = 64;
    camera.height = 48;
    camera.fx = camera.fy = 50.0f;
    camera.cx = 31.5f;
    camera.cy = 23.5f;
    FusionShot shot = FusionShot::Default();
    shot.SetSize(64, 48);
    shot.SetColourCamera(camera);
    shot.SetDepthCamera(camera);
    std::vector<uint8_t> pixels(64 * 48 * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i + 2] = 255; // B, G, R, A: red
        pixels[i + 3] = 255;
    }
    shot.SetData(std::move(pixels));
    return shot;
}

struct Counts
{
    int red = 0;      // red well above green and blue
    int white = 0;    // every channel high
    int dark = 0;     // every channel low: wire lines
    int background = 0;
    QColor centre;
};

class MeshView : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "OpenGL needs an X server (DISPLAY)";
        ASSERT_TRUE(reg::CreateManagerList());
        manager = reg::CreateManager();
        ASSERT_TRUE(manager);
        widget = manager->GetWidget();
        widget->resize(kWidth, kHeight);
        widget->show();
        QElapsedTimer waited;
        waited.start();
        while ((!widget->Window()->isExposed()
                || widget->GetPixelSize() != QSize(kWidth, kHeight) * widget->devicePixelRatioF())
               && waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        multiView = dynamic_cast<MultiViewImp*>(manager->GetMultiView());
        ASSERT_TRUE(multiView);
        panel = std::dynamic_pointer_cast<MultiViewPanel>(multiView->CreatePanel());
        ASSERT_TRUE(panel);
    }
    void TearDown() override
    {
        overlay.reset();
        renderer.reset();
        panel.reset();
        if (widget)
            widget->hide();
        reg::DestroyManagers();
    }

    void RenderFrame()
    {
        manager->SetUpdateMode(OnDemand);
        manager->StartRendering();
        manager->RequestUpdate();
        QCoreApplication::sendPostedEvents(manager->GetRenderSurface(), RenderSurface::FrameRequestEvent());
    }

    QImage ReadSurface() { return rendertest::ReadSurface(*manager, widget->GetPixelSize()); }

    // Pixel classes inside the view, where the sphere is.
    Counts Classify(const QImage& shot)
    {
        Counts counts;
        auto view = panel->GetView(0);
        const QColor background(shot.pixel(view->GetX() + 2, view->GetTop() + 2));
        for (int y = view->GetTop(); y < view->GetTop() + view->GetHeight(); ++y)
            for (int x = view->GetX(); x < view->GetX() + view->GetWidth(); ++x) {
                const QColor c(shot.pixel(x, y));
                if (c == background)
                    ++counts.background;
                else if (c.red() > 100 && c.green() < 40 && c.blue() < 40)
                    ++counts.red;
                else if (c.red() > 200 && c.green() > 200 && c.blue() > 200)
                    ++counts.white;
                else if (c.red() < 40 && c.green() < 40 && c.blue() < 40)
                    ++counts.dark;
            }
        // Just off the centre, where the overlay's grid lines cross.
        counts.centre
            = QColor(shot.pixel(view->GetX() + view->GetWidth() / 2 - 12, view->GetTop() + view->GetHeight() / 2 + 12));
        return counts;
    }

    Counts Frame(const char* name)
    {
        RenderFrame();
        RenderFrame();
        const QImage shot = ReadSurface();
        shot.save(QDir::current().filePath(QString::fromLatin1(name) + ".png"));
        return Classify(shot);
    }

    RenderManager* manager = nullptr;
    RenderWidget* widget = nullptr;
    MultiViewImp* multiView = nullptr;
    std::shared_ptr<MultiViewPanel> panel;
    std::unique_ptr<MeshSceneRenderer> renderer;
    std::unique_ptr<OverlayPainter> overlay;
};

TEST_F(MeshView, FusedTexturedSphereWithItsSwitches)
{
    fusiontest::SoupFusion fusion;
    auto preset = fusiontest::PlainPreset();
    preset->TextureMesh = 1;                      // the best view per face
    preset->FaceTexturingThresholdAngle = 60.0f; // faces up to 60 degrees off the shot's axis
    fusion.SetPreset(preset);
    fusion.soup = fusiontest::SphereSoup({0, 0, 1}, 0.2f, 24, 32);
    fusion.FirstShots().push_back(RedShot());
    ASSERT_TRUE(fusion.CreateMesh());
    FusionEvents events;
    fusion.AddListener(&events);
    ASSERT_TRUE(fusion.StartTexturing(false, std::make_shared<TextureTune>()));
    fusion.RemoveListener(&events);
    ASSERT_EQ(events.codes, std::vector<int>{TexturingDone});

    auto resources = std::make_shared<MeshRenderResources>(manager);
    resources->LoadFusion(&fusion, 0);
    ASSERT_GE(resources->Textures().size(), 1u);
    ASSERT_EQ(resources->Textures().size(), resources->SolidGeometries().size());

    auto view = panel->AddView();
    renderer = std::make_unique<MeshSceneRenderer>(manager);
    renderer->SetClearColor(QVector4D(0.2f, 0.2f, 0.3f, 1.0f));
    renderer->SetMesh(resources);
    view->SetScene(renderer->Scene());
    auto handler = std::make_shared<SmoothEventHandler>(OrbitControls());
    view->SetEventHandler(handler);
    renderer->SetCameraHandler(handler);
    handler->FitBox(resources->GetBoundsMin(), resources->GetBoundsMax());
    renderer->Start();
    overlay = std::make_unique<OverlayPainter>(manager);
    overlay->Start();
    overlay->SetTarget(view);
    overlay->SetGrid(1, 1, 1, Qt::yellow, false);
    overlay->ShowGrid();
    multiView->SetActivePanel(panel);

    MeshRenderObject& mesh = *renderer->MeshObject();
    const Counts plain = Frame("mesh-view-unlit");
    // Unlit and textured: the shot's own red, flat over the seen half.
    EXPECT_EQ(plain.centre.rgb() & 0xffffff, QColor(255, 0, 0).rgb() & 0xffffff) << plain.centre.name().toStdString();
    EXPECT_GT(plain.red, 2000);
    EXPECT_GT(plain.background, plain.red) << "the sphere does not fill the view";

    mesh.SetTextured(false);
    const Counts untextured = Frame("mesh-view-untextured");
    EXPECT_EQ(untextured.red, 0);
    EXPECT_GT(untextured.white, plain.red / 2) << "without the texture the unlit faces are white";

    mesh.SetTextured(true);
    mesh.SetLighted(true);
    const Counts lit = Frame("mesh-view-lit");
    // Lit: ambient 0.3 plus diffuse 0.6 times the cosine, of the red texel,
    // plus ambient blue where the texture has none.
    EXPECT_NEAR(lit.centre.red(), 0.9 * 255, 6);
    EXPECT_EQ(lit.centre.green(), 0);
    EXPECT_LT(lit.centre.red(), plain.centre.red());

    mesh.SetWireframe(true);
    const Counts wire = Frame("mesh-view");
    EXPECT_GT(wire.dark, lit.dark + 500) << "black edges drawn over the faces";
    EXPECT_LT(wire.red, lit.red);
    EXPECT_NEAR(wire.background, lit.background, lit.background / 100) << "the outline stays";

    // The overlay paints its grid over the view: yellow through the middle.
    const QImage last = ReadSurface();
    int yellow = 0;
    for (int x = view->GetX(); x < view->GetX() + view->GetWidth(); ++x)
        yellow += QColor(last.pixel(x, view->GetTop() + 5)) == QColor(Qt::yellow) ? 1 : 0;
    EXPECT_EQ(yellow, 1) << "one grid column";
}

} // namespace
