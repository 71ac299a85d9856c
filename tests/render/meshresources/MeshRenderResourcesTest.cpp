#include "render/meshresources/MeshRenderObject.h"
#include "render/meshresources/MeshRenderResources.h"

#include "Sources/Mesh/Fusion/FusionShot.h"
#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "Sources/Mesh/OrbMesh/OrbMesh.h"
#include "Sources/Mesh/RecMesh2/RecMesh2.h"
#include "Sources/Utils/IntelParameters/FusionPreset.h"
#include "render/core/RenderRegistry.h"
#include "render/geometry/Geometry.h"
#include "render/objects/RenderObjects.h"
#include "render/shaderspool/ShadersPool.h"
#include "render/system/RenderManager.h"

#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QOpenGLTexture>

#include <gtest/gtest.h>

#include <memory>

using namespace VexaRender;
namespace reg = RenderRegistry;

namespace {

// A triangle of three positions with +z normals; texture coordinates only
// when asked, each vertex taking (0.25 k, 0.5).
OrbMesh Triangle(const vmesh::Float3 (&p)[3], int tag, bool withTexCoords)
{
    OrbMesh mesh;
    for (int k = 0; k < 3; ++k) {
        mesh.AddPosition(p[k]);
        mesh.AddNormal(vmesh::Float3{0, 0, 1});
        if (withTexCoords)
            mesh.AddTexCoord(0.25f * float(k), 0.5f);
        mesh.AddVertexRecord(k, k, withTexCoords ? k : -1, -1);
    }
    mesh.AddFace(0, 1, 2, tag);
    return mesh;
}

const vmesh::Float3 kCorners[3] = {{1, 2, 3}, {2, 3, 4}, {0, 1, 2}};

QVector3D Position(const RenderVertex& v) { return QVector3D(v.position[0], v.position[1], v.position[2]); }
QVector3D Normal(const RenderVertex& v) { return QVector3D(v.normal[0], v.normal[1], v.normal[2]); }
QPointF TexCoord(const RenderVertex& v) { return QPointF(v.texCoord[0], v.texCoord[1]); }

TEST(MeshRenderResourcesBuild, OneUntexturedFaceIsOneListAndThreeEdges)
{
    MeshRenderResources resources(nullptr);
    resources.BuildFromOrbMesh(Triangle(kCorners, -1, false), 1, false);
    ASSERT_EQ(resources.VertexLists().size(), 1u);
    const auto& list = resources.VertexLists()[0];
    ASSERT_EQ(list.size(), 3u);
    for (const RenderVertex& v : list) {
        EXPECT_EQ(TexCoord(v), QPointF(0, 0));
        EXPECT_EQ(v.position[3], 1.0f);
        EXPECT_EQ(v.normal[3], 0.0f);
    }
    EXPECT_EQ(Position(list[1]), QVector3D(2, 3, 4));
    EXPECT_FALSE(resources.IsTextured());
    EXPECT_EQ(resources.WireIndices(), (std::vector<uint32_t>{0, 1, 1, 2, 2, 0}));
    ASSERT_EQ(resources.WirePositions().size(), 3u);
    EXPECT_EQ(resources.WirePositions()[0], QVector4D(1, 2, 3, 1));
}

TEST(MeshRenderResourcesBuild, FlipTurnsYAndZAndTheBoxFollows)
{
    MeshRenderResources resources(nullptr);
    resources.BuildFromOrbMesh(Triangle(kCorners, -1, false), 1, true);
    const auto& list = resources.VertexLists()[0];
    EXPECT_EQ(Position(list[0]), QVector3D(1, -2, -3));
    EXPECT_EQ(Normal(list[0]), QVector3D(0, 0, -1));
    EXPECT_EQ(resources.WirePositions()[0], QVector4D(1, -2, -3, 1));
    EXPECT_EQ(resources.GetBoundsMin(), QVector3D(0, -3, -4));
    EXPECT_EQ(resources.GetBoundsMax(), QVector3D(2, -1, -2));
}

TEST(MeshRenderResourcesBuild, EmptyMeshLeavesEverythingEmpty)
{
    MeshRenderResources resources(nullptr);
    resources.BuildFromOrbMesh(OrbMesh(), 3, true);
    EXPECT_TRUE(resources.VertexLists().empty());
    EXPECT_TRUE(resources.WireIndices().empty());
    EXPECT_FALSE(resources.HasBounds());
}

TEST(MeshRenderResourcesBuild, FaceGoesToTheListOfItsTexture)
{
    struct Case
    {
        const char* name;
        int listCount;
        bool texCoords;
        int tag;
        size_t expectedLists;
        size_t expectedList;
        bool expectCoords;
    };
    const Case cases[] = {
        {"tag 1 of three shots: list 2", 3, true, 1, 3, 2, true},
        {"tag 0: list 1", 3, true, 0, 3, 1, true},
        {"no texture: list 0", 3, true, -1, 3, 0, false},
        {"index past the lists: list 0, untextured", 3, true, 2, 3, 0, false},
        {"one list only: untextured", 1, true, 0, 1, 0, false},
        {"no coordinates: untextured", 3, false, 1, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshRenderResources resources(nullptr);
        resources.BuildFromOrbMesh(Triangle(kCorners, c.tag, c.texCoords), c.listCount, false);
        EXPECT_EQ(resources.IsTextured(), c.expectedLists > 1);
        ASSERT_EQ(resources.VertexLists().size(), c.expectedLists);
        const auto& list = resources.VertexLists()[c.expectedList];
        ASSERT_EQ(list.size(), 3u);
        // Stored as (u, 1 - v).
        EXPECT_EQ(TexCoord(list[2]), c.expectCoords ? QPointF(0.5, 0.5) : QPointF(0, 0));
        EXPECT_EQ(TexCoord(list[0]), QPointF(0, c.expectCoords ? 0.5 : 0));
    }
}

TEST(MeshRenderResourcesBuild, BrokenReferencesReadAsZero)
{
    OrbMesh mesh = Triangle(kCorners, 0, true);
    mesh.AddVertexRecord(99, -5, 77, -1);
    mesh.AddFace(0, 3, 40, 0);
    MeshRenderResources resources(nullptr);
    resources.BuildFromOrbMesh(mesh, 2, false);
    const auto& list = resources.VertexLists()[1];
    ASSERT_EQ(list.size(), 6u);
    for (int k : {4, 5}) {
        EXPECT_EQ(Position(list[k]), QVector3D());
        EXPECT_EQ(TexCoord(list[k]), QPointF(0, 0));
    }
}

RecMesh2 RecTriangle(int tag)
{
    RecMesh2 mesh;
    for (int k = 0; k < 3; ++k) {
        mesh.AddPoint(kCorners[k]);
        mesh.AddNormal(vmesh::Float3{0, 0, 1});
        mesh.AddTexCoord(vmesh::Float2{0.25f * float(k), 0.5f});
    }
    mesh.AddFace(0, 0, 0, 1, 1, 1, 2, 2, 2, tag);
    return mesh;
}

TEST(MeshRenderResourcesBuild, ComponentMeshNegatesNormalZAndUsesTheShotCount)
{
    struct Case
    {
        const char* name;
        int shots;
        int tag;
        size_t expectedLists;
        size_t expectedList;
        bool expectCoords;
    };
    const Case cases[] = {
        {"three shots, tag 1: list 2", 3, 1, 3, 2, true},
        {"one shot: list 0 with its coordinates", 1, 0, 1, 0, true},
        {"no shot: untextured", 0, 0, 1, 0, false},
        {"tag past the shots: list 0", 2, 1, 2, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshRenderResources resources(nullptr);
        resources.SetShots(std::vector<ShotImage>(size_t(c.shots)));
        resources.BuildFromRecMesh(RecTriangle(c.tag));
        ASSERT_EQ(resources.VertexLists().size(), c.expectedLists);
        const auto& list = resources.VertexLists()[c.expectedList];
        ASSERT_EQ(list.size(), 3u);
        EXPECT_EQ(Normal(list[0]), QVector3D(0, 0, -1));
        EXPECT_EQ(Position(list[0]), QVector3D(1, 2, 3)) << "no flip";
        EXPECT_EQ(TexCoord(list[2]), c.expectCoords ? QPointF(0.5, 0.5) : QPointF(0, 0));
    }
}

// ---- On the GPU ----

// B, G, R, A pixels of one colour.
std::vector<uint8_t> Pixels(int width, int height, uint8_t b, uint8_t g, uint8_t r)
{
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = b;
        pixels[i + 1] = g;
        pixels[i + 2] = r;
        pixels[i + 3] = 0; // alpha is ignored
    }
    return pixels;
}

class MeshRenderResourcesGpu : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "OpenGL needs an X server (DISPLAY)";
        ASSERT_TRUE(reg::CreateManagerList());
        manager = reg::CreateManager();
        ASSERT_TRUE(manager && manager->MakeCurrent());
    }
    void TearDown() override
    {
        if (manager)
            manager->MakeCurrent();
        reg::DestroyManagers();
    }

    // The resources drawn by a new mesh object, seen head-on (the triangle
    // fills the lower left half of clip space) into a 32 x 32 target.
    QImage DrawAlone(const std::shared_ptr<MeshRenderResources>& resources)
    {
        auto object = MeshRenderObject::Create(manager);
        object->SetResources(resources);
        auto scene = manager->GetScenesPool()->CreateScene();
        scene->SetClearColor(QVector4D(0, 0, 0, 1));
        object->AddToScene(*scene);
        manager->MakeCurrent();
        QOpenGLFramebufferObject target(32, 32, QOpenGLFramebufferObject::Depth);
        target.bind();
        manager->GetContext()->functions()->glViewport(0, 0, 32, 32);
        scene->Draw();
        const QImage image = target.toImage(true);
        object->RemoveFromScene(*scene);
        return image;
    }

    RenderManager* manager = nullptr;
};

// Facing -z: the flip (a half turn about x) turns it towards the camera.
const vmesh::Float3 kClipCorners[3] = {{-1, -1, 0}, {-1, 1, 0}, {1, -1, 0}};

TEST_F(MeshRenderResourcesGpu, OneUntexturedFaceUploadsOneGeometryAndTheLines)
{
    auto resources = std::make_shared<MeshRenderResources>(manager);
    resources->BuildFromOrbMesh(Triangle(kCorners, -1, false), 1, false);
    resources->Upload();
    ASSERT_EQ(resources->SolidGeometries().size(), 1u);
    EXPECT_TRUE(resources->Textures().empty());
    ASSERT_TRUE(resources->LinesGeometry());
    auto* lines = dynamic_cast<Geometry*>(resources->LinesGeometry().get());
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->IndexCount(), 6);
    EXPECT_EQ(lines->VertexCount(), 3);
    auto* solid = dynamic_cast<Geometry*>(resources->SolidGeometries()[0].get());
    EXPECT_EQ(solid->Stride(), 40);
    EXPECT_EQ(solid->VertexCount(), 3);
    EXPECT_TRUE(resources->VertexLists().empty()) << "the CPU copy is freed after upload";
    EXPECT_TRUE(resources->WirePositions().empty());
}

TEST_F(MeshRenderResourcesGpu, ThirdShotTexturesTheFaceOfIndexOne)
{
    OrbFusion fusion;
    fusion.SetPreset(std::make_shared<Preset>());
    ASSERT_TRUE(fusion.AddShot(4, 4, Pixels(4, 4, 255, 0, 0)));
    ASSERT_TRUE(fusion.AddShot(6, 2, Pixels(6, 2, 0, 255, 0)));
    ASSERT_TRUE(fusion.AddShot(8, 2, Pixels(8, 2, 0, 0, 255))); // red
    *fusion.GetMesh() = Triangle(kClipCorners, 1, true);
    auto resources = std::make_shared<MeshRenderResources>(manager);
    resources->LoadFusion(&fusion, 0);
    ASSERT_EQ(resources->Shots().size(), 3u);
    EXPECT_EQ(resources->Shots()[2].extra, 8 * 2 * 4);
    ASSERT_EQ(resources->SolidGeometries().size(), 1u);
    ASSERT_EQ(resources->Textures().size(), 1u);
    EXPECT_EQ(resources->Textures()[0]->width(), 8);
    EXPECT_EQ(resources->Textures()[0]->height(), 2);

    // Flipped: the triangle now fills the upper left half. Unlit and
    // textured: pure texture colour, red after the B, G, R swap.
    const QImage image = DrawAlone(resources);
    EXPECT_EQ(image.pixelColor(4, 4), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(28, 28), QColor(0, 0, 0)) << "outside the face";
}

TEST_F(MeshRenderResourcesGpu, FusionWithoutPresetLoadsNothing)
{
    OrbFusion fusion;
    *fusion.GetMesh() = Triangle(kClipCorners, -1, false);
    MeshRenderResources resources(manager);
    resources.LoadFusion(&fusion, 0);
    resources.LoadFusion(nullptr, 0);
    EXPECT_TRUE(resources.SolidGeometries().empty());
    EXPECT_FALSE(resources.HasBounds());
}

TEST_F(MeshRenderResourcesGpu, DownscaleDividesTheTextureSize)
{
    std::vector<FusionShot> records(2, FusionShot::Default());
    records[0].SetSize(1001, 801);
    records[0].SetData(Pixels(1001, 801, 10, 20, 30));
    records[1].SetSize(64, 64);
    records[1].SetData(std::vector<uint8_t>(100)); // shorter than its size
    auto resources = std::make_shared<MeshRenderResources>(manager);
    RecMesh2 mesh = RecTriangle(-1);
    mesh.AddFace(0, 0, 0, 1, 1, 1, 2, 2, 2, 0);
    resources->LoadShotRecords(mesh, records, 2);
    ASSERT_EQ(resources->SolidGeometries().size(), 2u);
    ASSERT_EQ(resources->Textures().size(), 1u) << "the short record makes no texture";
    EXPECT_EQ(resources->Textures()[0]->width(), 500);
    EXPECT_EQ(resources->Textures()[0]->height(), 400);
}

TEST_F(MeshRenderResourcesGpu, NewObjectShowsTheSolidMeshUnlitAndTextured)
{
    auto resources = std::make_shared<MeshRenderResources>(manager);
    resources->SetShots({ShotImage{2, 2, 0, Pixels(2, 2, 0, 0, 0).data(), 16}});
    resources->BuildFromOrbMesh(Triangle(kCorners, -1, true), 1, false);
    resources->Upload();
    auto object = MeshRenderObject::Create(manager);
    EXPECT_EQ(object->GetTransform(), QMatrix4x4());
    object->SetResources(resources);
    EXPECT_TRUE(object->IsSolid() && object->IsTextured() && !object->IsWireframe());
    ASSERT_TRUE(object->SolidObject() && object->WireObject());
    EXPECT_TRUE(object->SolidObject()->IsVisible());
    EXPECT_FALSE(object->WireObject()->IsVisible());
    IShadersPool* shaders = manager->GetShadersPool();
    IRenderPart* part = object->SolidObject()->GetPart(0);
    EXPECT_EQ(part->GetShader(), shaders->GetBuiltInProgram(BlinnTexturedProgram));
    EXPECT_EQ(part->GetMaterial().ambient[2], 1.0f) << "unlit: white ambient";
    EXPECT_TRUE(part->GetRenderState().polygonOffsetEnabled);
    IRenderPart* wire = object->WireObject()->GetPart(0);
    EXPECT_EQ(wire->GetPrimitive(), GL_LINES);
    EXPECT_EQ(wire->GetShader(), shaders->GetBuiltInProgram(ColoredProgram));
    EXPECT_EQ(wire->GetMaterial().diffuse[3], 1.0f);

    object->SetLighted(true);
    object->SetTextured(false);
    object->SetWireframe(true);
    object->SetSolid(false);
    EXPECT_EQ(part->GetShader(), shaders->GetBuiltInProgram(BlinnProgram));
    EXPECT_FLOAT_EQ(part->GetMaterial().ambient[2], 0.45f);
    EXPECT_EQ(part->GetMaterial().specular[3], 32.0f);
    EXPECT_FALSE(object->SolidObject()->IsVisible());
    EXPECT_TRUE(object->WireObject()->IsVisible());
    object->SetVisible(false);
    EXPECT_FALSE(object->WireObject()->IsVisible());

    QMatrix4x4 moved;
    moved.translate(1, 2, 3);
    object->SetTransform(moved);
    EXPECT_EQ(object->GetTransform(), moved);
    EXPECT_EQ(object->WireObject()->GetWorld(), moved);
    object->Release();
    EXPECT_FALSE(object->SolidObject());
    EXPECT_FALSE(object->Resources());
}

} // namespace
