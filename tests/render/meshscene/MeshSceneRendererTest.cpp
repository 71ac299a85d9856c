#include "render/meshscene/MeshSceneRenderer.h"
#include "render/meshscene/SceneMarkers.h"

#include "Sources/Mesh/OrbMesh/OrbMesh.h"
#include "render/core/RenderRegistry.h"
#include "render/geometrypool/GeometryPool.h"
#include "render/handlers/SmoothEventHandler.h"
#include "render/meshresources/MeshRenderObject.h"
#include "render/meshresources/MeshRenderResources.h"
#include "render/objects/RenderObjects.h"
#include "render/scheduler/SchedulerImp.h"
#include "render/shaderspool/ShadersPool.h"
#include "render/system/RenderManager.h"

#include <QOpenGLContext>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace VexaRender;
namespace reg = RenderRegistry;

namespace {

constexpr float kPi = 3.14159265f;

bool Near(const QVector3D& a, const QVector3D& b, float tolerance = 1e-4f)
{
    return (a - b).length() <= tolerance;
}

bool Contains(const IScene& scene, const std::shared_ptr<IRenderObject>& object)
{
    for (size_t i = 0; i < scene.ObjectCount(); ++i)
        if (scene.GetObject(i) == object)
            return true;
    return false;
}

class MeshSceneRendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "OpenGL needs an X server (DISPLAY)";
        ASSERT_TRUE(reg::CreateManagerList());
        manager = reg::CreateManager();
        ASSERT_TRUE(manager && manager->MakeCurrent());
        renderer = std::make_unique<MeshSceneRenderer>(manager);
        handler = std::make_shared<SmoothEventHandler>(OrbitControls());
        handler->SetViewport(640, 480);
        handler->FitBox(QVector3D(0, 0, 0), QVector3D(2, 2, 2));
        renderer->SetCameraHandler(handler);
    }
    void TearDown() override
    {
        if (manager)
            manager->MakeCurrent();
        renderer.reset();
        reg::DestroyManagers();
    }

    // A triangle spanning x 0..2, y 0..1, z 0..2: bounds centre (1, 0.5, 1).
    std::shared_ptr<MeshRenderResources> Triangle()
    {
        OrbMesh mesh;
        for (const vmesh::Float3& p : {vmesh::Float3{0, 0, 0}, vmesh::Float3{2, 0, 2}, vmesh::Float3{0, 1, 0}}) {
            mesh.AddPosition(p);
            mesh.AddVertexRecord(int32_t(mesh.Positions().size() - 1), -1, -1, -1);
        }
        mesh.AddFace(0, 1, 2, -1);
        auto resources = std::make_shared<MeshRenderResources>(manager);
        resources->BuildFromOrbMesh(mesh, 1, false);
        resources->Upload();
        return resources;
    }

    RenderManager* manager = nullptr;
    std::unique_ptr<MeshSceneRenderer> renderer;
    std::shared_ptr<SmoothEventHandler> handler;
};

TEST_F(MeshSceneRendererTest, NewRendererHoldsAHiddenGuideBoxAndTheClearColour)
{
    const auto& scene = renderer->Scene();
    ASSERT_TRUE(scene);
    ASSERT_TRUE(renderer->GuideBox());
    EXPECT_TRUE(Contains(*scene, renderer->GuideBox()));
    EXPECT_FALSE(renderer->GuideBox()->IsVisible());
    IRenderPart* part = renderer->GuideBox()->GetPart(0);
    EXPECT_EQ(part->GetGeometry(), manager->GetGeometryPool()->GetBuiltInGeometry(AxisBox));
    EXPECT_EQ(part->GetShader(), manager->GetShadersPool()->GetBuiltInProgram(VertexColoredProgram));
    EXPECT_EQ(part->GetRenderState().lineWidth, 3);
    EXPECT_EQ(renderer->GetClearColor(), QVector4D(1, 1, 1, 0));

    renderer->SetBoxPlacement(QVector3D(1, 2, 3), QVector3D(2, 2, 2));
    EXPECT_TRUE(Near(renderer->GuideBox()->GetWorld().map(QVector3D(0.5f, 0, 0)), QVector3D(2, 2, 3)));
}

TEST_F(MeshSceneRendererTest, QuarterTurnPerSecondTurnsOnceIn240FramesAboutTheCentre)
{
    renderer->SetMesh(Triangle());
    EXPECT_TRUE(Contains(*renderer->Scene(), renderer->MeshObject()->SolidObject()));
    renderer->SetTurnSpeed(kPi / 2);
    const QVector3D centre(1, 0.5f, 1);
    const QVector3D probe(2, 0.5f, 1); // one unit along +x from the centre
    QVector3D previous = probe;
    for (int frame = 1; frame <= 240; ++frame) {
        renderer->DrawFrame(1.0f / 60.0f);
        const QVector3D moved = renderer->MeshObject()->GetTransform().map(probe);
        const float angle = float(frame) * kPi / 120.0f;
        // Ry turns +x towards -z.
        ASSERT_TRUE(Near(moved, centre + QVector3D(std::cos(angle), 0, -std::sin(angle)), 1e-3f))
            << "frame " << frame;
        // One step of pi / 120 moves the probe by its chord, also across the wrap.
        ASSERT_NEAR((moved - previous).length(), 2 * std::sin(kPi / 240), 1e-3f) << "frame " << frame;
        ASSERT_GT(renderer->GetTurnAngle(), -2 * kPi);
        ASSERT_LT(renderer->GetTurnAngle(), 2 * kPi);
        previous = moved;
    }
    EXPECT_TRUE(Near(renderer->MeshObject()->GetTransform().map(probe), probe, 1e-3f)) << "a full turn";
    renderer->DrawFrame(1.0f / 60.0f);
    EXPECT_LT(renderer->GetTurnAngle(), 0.1f) << "wrapped";

    renderer->SetTurnSpeed(-kPi / 2);
    for (int frame = 0; frame < 600; ++frame)
        renderer->DrawFrame(1.0f / 60.0f);
    EXPECT_GT(renderer->GetTurnAngle(), -2 * kPi);
}

TEST_F(MeshSceneRendererTest, FramesPutTheCameraAndAHeadlightIntoTheScene)
{
    renderer->SetMesh(Triangle());
    handler->SetYaw(0.7f);
    handler->SetPitch(0.3f);
    renderer->DrawFrame(1.0f / 60.0f);
    const QMatrix4x4 camera = handler->GetCameraMatrix();
    const QVector3D backward = camera.column(2).toVector3D();
    ASSERT_GT(backward.length(), 0.5f);
    EXPECT_TRUE(Near(renderer->Scene()->GetLightDir(), backward));
    EXPECT_TRUE(Near(renderer->Scene()->GetViewDir(), backward));
    EXPECT_TRUE(qFuzzyCompare(renderer->Scene()->GetView(), camera.inverted()));
    EXPECT_EQ(renderer->Scene()->GetProj(), handler->GetProjection());
    EXPECT_EQ(renderer->MeshObject()->GetTransform(), QMatrix4x4()) << "no turn: identity model";
}

TEST_F(MeshSceneRendererTest, WithoutItsCameraHandlerAFrameChangesNothing)
{
    renderer->SetMesh(Triangle());
    renderer->SetTurnSpeed(1.0f);
    renderer->DrawFrame(0.1f);
    handler.reset();
    QMatrix4x4 sentinel;
    sentinel.translate(5, 6, 7);
    renderer->Scene()->SetView(sentinel);
    renderer->Scene()->SetProj(sentinel);
    const float angle = renderer->GetTurnAngle();
    const QMatrix4x4 model = renderer->MeshObject()->GetTransform();
    renderer->DrawFrame(0.1f);
    EXPECT_EQ(renderer->Scene()->GetView(), sentinel);
    EXPECT_EQ(renderer->Scene()->GetProj(), sentinel);
    EXPECT_EQ(renderer->GetTurnAngle(), angle);
    EXPECT_EQ(renderer->MeshObject()->GetTransform(), model);
    renderer->SetCameraAngles(10, 10); // nothing to set
}

TEST_F(MeshSceneRendererTest, CameraAnglesBecomeTheDefaultViewInRadians)
{
    renderer->SetCameraAngles(30, 30);
    EXPECT_FLOAT_EQ(handler->GetYaw(), -30.0f * kPi / 180.0f);
    EXPECT_FLOAT_EQ(handler->GetPitch(), 30.0f * kPi / 180.0f);
    handler->SetYaw(1.0f);
    handler->ResetView();
    EXPECT_FLOAT_EQ(handler->GetYaw(), -30.0f * kPi / 180.0f) << "it is the default, not a one-off";
}

TEST_F(MeshSceneRendererTest, CutPlaneKeepsItsSizeWhenItsHeightMoves)
{
    const auto& scene = *renderer->Scene();
    const size_t before = scene.ObjectCount();
    renderer->PlaceCutPlane(QVector3D(2, 1, 3), QVector3D(1, 2, 3));
    const auto plane = renderer->GetCutPlane().Object();
    ASSERT_TRUE(plane);
    EXPECT_EQ(scene.ObjectCount(), before + 1);
    EXPECT_FALSE(plane->IsVisible());
    IRenderPart* part = plane->GetPart(0);
    EXPECT_EQ(part->GetGeometry(), manager->GetGeometryPool()->GetBuiltInGeometry(Plane));
    EXPECT_FALSE(part->GetRenderState().cullingEnabled);
    EXPECT_TRUE(part->GetRenderState().blendEnabled);
    EXPECT_FLOAT_EQ(part->GetMaterial().diffuse[3], 0.6f);
    EXPECT_FLOAT_EQ(part->GetMaterial().ambient[1], 0.71f);
    // The plane's unit corner (0.5, 0.5 in its own x, y) lies flat at the size.
    const QVector3D corner(0.5f, 0.5f, 0);
    EXPECT_TRUE(Near(plane->GetWorld().map(part->GetLocal().map(corner)), QVector3D(2, 2, 4.5f)));

    renderer->SetCutPlaneHeight(0.25f);
    EXPECT_TRUE(Near(plane->GetWorld().map(part->GetLocal().map(corner)), QVector3D(1, 0.25f, 1.5f)));
    EXPECT_FLOAT_EQ(renderer->GetCutPlane().GetHeight(), 0.25f);

    renderer->SetCutPlaneVisible(true);
    EXPECT_TRUE(renderer->IsCutPlaneVisible() && plane->IsVisible());
    renderer->PlaceCutPlane(QVector3D(1, 1, 1), QVector3D());
    EXPECT_EQ(scene.ObjectCount(), before + 1) << "placing again replaces the plane";
    EXPECT_FALSE(Contains(scene, plane));
    EXPECT_TRUE(renderer->GetCutPlane().Object()->IsVisible());
}

TEST_F(MeshSceneRendererTest, MarkersTiltOntoDiagonalsAndUnequalListsDrawNone)
{
    const auto& scene = *renderer->Scene();
    const size_t before = scene.ObjectCount();
    renderer->SetMarkersVisible(true);
    const QVector3D size(2, 2, 2), position(10, 0, 0);
    renderer->SetMarkers({size, size, size, size}, {position, position, position, position},
                         {QVector4D(1, 0, 0, 1), QVector4D(0, 1, 0, 1), QVector4D(0, 0, 1, 1), QVector4D(1, 1, 1, 1)},
                         {0, 1, 2, 7});
    const auto markers = renderer->Markers().Object();
    ASSERT_TRUE(markers);
    EXPECT_TRUE(markers->IsVisible());
    EXPECT_EQ(scene.ObjectCount(), before + 1);
    ASSERT_EQ(markers->PartCount(), 4u);
    EXPECT_EQ(markers->GetPart(1)->GetMaterial().diffuse[1], 1.0f);
    EXPECT_EQ(markers->GetPart(0)->GetRenderState().lineWidth, 3);
    EXPECT_EQ(markers->GetPart(0)->GetGeometry(), manager->GetGeometryPool()->GetBuiltInGeometry(SquareOutline));
    // The square's corner (0.5, 0, 0.5) goes to a corner of the marker's box
    // for the tilted kinds, and stays flat for the others.
    for (size_t i = 0; i < 4; ++i) {
        const QVector3D p = (markers->GetPart(i)->GetLocal().map(QVector3D(0.5f, 0, 0.5f)) - position) / size;
        SCOPED_TRACE(i);
        if (i < 3) {
            EXPECT_NEAR(std::fabs(p.x()), 0.5f, 1e-5f);
            EXPECT_NEAR(std::fabs(p.y()), 0.5f, 1e-5f);
            EXPECT_NEAR(std::fabs(p.z()), 0.5f, 1e-5f);
        } else {
            EXPECT_TRUE(Near(p, QVector3D(0.5f, 0, 0.5f)));
        }
    }
    renderer->SetMarkers({size, size}, {position}, {QVector4D()}, {0});
    EXPECT_FALSE(renderer->Markers().Object());
    EXPECT_FALSE(Contains(scene, markers));
    EXPECT_EQ(scene.ObjectCount(), before);
}

TEST_F(MeshSceneRendererTest, SetMeshReplacesAndClearMeshRemovesTheMeshObjects)
{
    const auto& scene = *renderer->Scene();
    const size_t before = scene.ObjectCount();
    renderer->SetMesh(Triangle());
    renderer->SetMesh(Triangle());
    EXPECT_EQ(scene.ObjectCount(), before + 2) << "solid and wireframe, once";
    renderer->ClearMesh();
    EXPECT_EQ(scene.ObjectCount(), before);
    EXPECT_FALSE(renderer->MeshObject()->Resources());
}

TEST_F(MeshSceneRendererTest, StartedRendererDrawsWithTheSchedulerUntilStopped)
{
    auto* scheduler = static_cast<SchedulerImp*>(manager->GetScheduler());
    renderer->SetMesh(Triangle());
    renderer->SetTurnSpeed(1.0f);
    renderer->Start();
    renderer->Start();
    scheduler->RunFrame(0.5f);
    EXPECT_FLOAT_EQ(renderer->GetTurnAngle(), 0.5f) << "one task, run once";
    renderer->Stop();
    scheduler->RunFrame(0.5f);
    EXPECT_FLOAT_EQ(renderer->GetTurnAngle(), 0.5f);
    renderer->Start();
    renderer.reset(); // its task goes with it
    scheduler->RunFrame(0.5f);
}

} // namespace
