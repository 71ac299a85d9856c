#include "Sources/Mesh/MeshFiles/ObjWriter.h"
#include "Sources/Mesh/OrbMesh/OrbMesh.h"
#include "render/core/RenderRegistry.h"
#include "render/geometry/Geometry.h"
#include "render/objects/ObjLoader.h"
#include "render/objects/RenderObjects.h"
#include "render/system/RenderManager.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QOpenGLTexture>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>

using namespace VexaRender;
namespace reg = RenderRegistry;

namespace {

using Corners = std::array<int, 3>;

TEST(ObjParse, FacesCornersAndMaterials)
{
    const ObjData data = ParseObj("v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\n"
                                  "vt 0.5 0.25 0\nvn 0 0 1\n"
                                  "f 1 2 3 4\n"
                                  "usemtl beta\nf 1 2 3 4 5\n"
                                  "usemtl alpha\nf 5/1 5//1 /1\n"
                                  "usemtl gamma\nf -1 -2 -3\n");
    ASSERT_EQ(data.texCoords, (std::vector<float>{0.5f, 0.25f}));
    ASSERT_EQ(data.faces.size(), 4u);
    EXPECT_EQ(data.faces.begin()->first, QStringLiteral("alpha")) << "name order";

    const auto& quad = data.faces.at(QStringLiteral("default"));
    ASSERT_EQ(quad.size(), 2u);
    EXPECT_EQ(quad[0].position, (Corners{0, 1, 2}));
    EXPECT_EQ(quad[1].position, (Corners{0, 2, 3}));

    const auto& fan = data.faces.at(QStringLiteral("beta"));
    ASSERT_EQ(fan.size(), 3u);
    EXPECT_EQ(fan[2].position, (Corners{0, 3, 4}));

    const ObjTriangle& slashes = data.faces.at(QStringLiteral("alpha"))[0];
    EXPECT_EQ(slashes.position, (Corners{4, 4, -1}));
    EXPECT_EQ(slashes.texCoord, (Corners{0, -1, 0}));
    EXPECT_EQ(slashes.normal, (Corners{-1, 0, -1}));

    EXPECT_EQ(data.faces.at(QStringLiteral("gamma"))[0].position, (Corners{4, 3, 2})) << "from the end";
}

TEST(ObjParse, MaterialLibraryLinesAndDiffuseMaps)
{
    EXPECT_EQ(ParseObj("mtllib   scene.mtl \nmtllib other.mtl\n").materialLibrary, QStringLiteral("scene.mtl"));
    const auto maps = ParseMtlDiffuseMaps("map_Kd first.jpg\nnewmtl red\nKd 1 0 0\nmap_Kd tex.jpg\n# map_Kd x\n");
    EXPECT_EQ(maps.at(QStringLiteral("default")), QStringLiteral("first.jpg"));
    EXPECT_EQ(maps.at(QStringLiteral("red")), QStringLiteral("tex.jpg"));
    EXPECT_EQ(maps.size(), 2u);
}

TEST(ObjParse, BadIndicesAreSafe)
{
    // No normals or texture coordinates; one triangle points past the positions.
    const ObjData data = ParseObj("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/9/9 2/0/-4 3\nf 1 2 7\nf 0 1 2\n");
    const std::vector<float> vertices = AssembleObjVertices(data, data.faces.at(QStringLiteral("default")));
    ASSERT_EQ(vertices.size(), 30u) << "only the first triangle is whole";
    for (int corner = 0; corner < 3; ++corner) {
        EXPECT_EQ(vertices[corner * 10 + 3], 1.0f);
        for (int i = 4; i < 10; ++i)
            EXPECT_EQ(vertices[corner * 10 + i], 0.0f) << "zero normal and texture coordinate";
    }
    EXPECT_EQ(vertices[10], 1.0f) << "second corner's x";
}

class ObjLoad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "OpenGL needs an X server (DISPLAY)";
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(reg::CreateManagerList());
        manager = reg::CreateManager();
        ASSERT_TRUE(manager && manager->MakeCurrent());
    }
    void TearDown() override { reg::DestroyManagers(); }

    QString Write(const QString& name, const QByteArray& text)
    {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return file.fileName();
    }
    int VertexCount(IRenderPart* part)
    {
        auto geometry = std::dynamic_pointer_cast<Geometry>(part->GetGeometry());
        return geometry ? geometry->VertexCount() : -1;
    }

    QTemporaryDir folder;
    RenderManager* manager = nullptr;
};

TEST_F(ObjLoad, TexturedObjShowsItsTextureFromItsOwnFolder)
{
    QImage texture(4, 4, QImage::Format_RGB32);
    texture.fill(QColor(200, 40, 90));
    ASSERT_TRUE(texture.save(folder.filePath(QStringLiteral("tex.jpg")), "JPG", 100));
    Write(QStringLiteral("scene.mtl"), "newmtl painted\nmap_Kd tex.jpg\n");
    const QString obj = Write(QStringLiteral("square.obj"),
                              "mtllib scene.mtl\nv -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\n"
                              "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nvn 0 0 1\n"
                              "usemtl painted\nf 1/1/1 2/2/1 3/3/1 4/4/1\n");
    // Run from elsewhere: names resolve against the OBJ's folder only.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(QDir::tempPath());
    auto object = manager->GetRenderObjectsPool()->LoadObject(obj);
    QDir::setCurrent(previous);
    ASSERT_TRUE(object);
    ASSERT_EQ(object->PartCount(), 1u);
    IRenderPart* part = object->GetPart(0);
    ASSERT_TRUE(part->GetTexture(0));
    EXPECT_EQ(VertexCount(part), 6);
    part->GetRenderState().cullingEnabled = 0;

    QOpenGLFramebufferObject target(16, 16, QOpenGLFramebufferObject::Depth);
    ASSERT_TRUE(target.bind());
    manager->GetContext()->functions()->glViewport(0, 0, 16, 16);
    auto scene = manager->GetScenesPool()->CreateScene();
    scene->AddObject(object);
    scene->Draw();
    const QColor centre = target.toImage(false).pixelColor(8, 8);
    EXPECT_NEAR(centre.red(), 200, 6);
    EXPECT_NEAR(centre.green(), 40, 6);
    EXPECT_NEAR(centre.blue(), 90, 6);
}

TEST_F(ObjLoad, NamesLeavingTheFolderAreNotFollowed)
{
    QTemporaryDir outside;
    QFile library(outside.filePath(QStringLiteral("lib.mtl")));
    ASSERT_TRUE(library.open(QIODevice::WriteOnly));
    library.write("newmtl m\nmap_Kd /etc/hostname\n");
    library.close();
    const QString obj = Write(QStringLiteral("a.obj"), "mtllib " + library.fileName().toUtf8() +
                                                           "\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl m\nf 1 2 3\n");
    auto object = manager->GetRenderObjectsPool()->LoadObject(obj);
    ASSERT_TRUE(object);
    ASSERT_EQ(object->PartCount(), 1u);
    EXPECT_FALSE(object->GetPart(0)->GetTexture(0));
}

TEST_F(ObjLoad, MissingFileFailsAndEmptyFileGivesNoParts)
{
    EXPECT_FALSE(manager->GetRenderObjectsPool()->LoadObject(folder.filePath(QStringLiteral("none.obj"))));
    EXPECT_FALSE(manager->GetRenderObjectsPool()->LoadObject(folder.path())) << "a folder";
    auto empty = manager->GetRenderObjectsPool()->LoadObject(Write(QStringLiteral("e.obj"), "# nothing\n"));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->PartCount(), 0u);
}

TEST_F(ObjLoad, SavedMeshKeepsItsFaceCount)
{
    OrbMesh mesh;
    for (int j = 0; j <= 2; ++j)
        for (int i = 0; i <= 2; ++i)
            mesh.AddVertex(vmesh::Float3{float(i), float(j), 0}, vmesh::Float3{0, 0, 1},
                           vmesh::Float2{i / 2.0f, j / 2.0f}, -1);
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 2; ++i) {
            mesh.AddFace(j * 3 + i, j * 3 + i + 1, (j + 1) * 3 + i + 1, -1);
            mesh.AddFace(j * 3 + i, (j + 1) * 3 + i + 1, (j + 1) * 3 + i, -1);
        }
    }
    const QString path = folder.filePath(QStringLiteral("saved.obj"));
    ASSERT_TRUE(vmesh::SaveObj(mesh, path, false, false));
    auto object = manager->GetRenderObjectsPool()->LoadObject(path);
    ASSERT_TRUE(object);
    int vertices = 0;
    for (size_t index = 0; index < object->PartCount(); ++index)
        vertices += VertexCount(object->GetPart(index));
    EXPECT_EQ(vertices, 8 * 3);
}

} // namespace
