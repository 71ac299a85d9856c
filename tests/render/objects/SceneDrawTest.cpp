#include "render/core/RenderRegistry.h"
#include "render/geometrypool/GeometryPool.h"
#include "render/objects/RenderObjects.h"
#include "render/shaderspool/ShadersPool.h"
#include "render/system/RenderManager.h"
#include "render/texturepool/TexturePool.h"

#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QOpenGLTexture>

#include <gtest/gtest.h>

#include <memory>

using namespace VexaRender;
namespace reg = RenderRegistry;

namespace {

class SceneDraw : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "OpenGL needs an X server (DISPLAY)";
        ASSERT_TRUE(reg::CreateManagerList());
        manager = reg::CreateManager();
        ASSERT_TRUE(manager && manager->MakeCurrent());
        target = std::make_unique<QOpenGLFramebufferObject>(64, 64, QOpenGLFramebufferObject::Depth);
        ASSERT_TRUE(target->bind());
        gl()->glViewport(0, 0, 64, 64);
    }
    void TearDown() override
    {
        if (manager)
            manager->MakeCurrent();
        target.reset();
        reg::DestroyManagers();
    }
    QOpenGLFunctions* gl() { return manager->GetContext()->functions(); }
    bool Enabled(GLenum capability) { return gl()->glIsEnabled(capability) == GL_TRUE; }

    // A cube part with the lit program, seen along -z with an orthographic camera.
    IRenderPart* AddCubePart(IRenderObject& object)
    {
        IRenderPart* part = object.AddPart();
        part->SetGeometry(manager->GetGeometryPool()->GetBuiltInGeometry(Cube));
        part->SetShader(manager->GetShadersPool()->GetBuiltInProgram(BlinnProgram));
        return part;
    }

    RenderManager* manager = nullptr;
    std::unique_ptr<QOpenGLFramebufferObject> target;
};

TEST_F(SceneDraw, LitCubeIsAmbientPlusDiffuseTimesCosine)
{
    auto scene = manager->GetScenesPool()->CreateScene();
    auto object = manager->GetRenderObjectsPool()->CreateObject();
    IRenderPart* part = AddCubePart(*object);
    Material& material = part->GetMaterial();
    const float ambient[4] = {0.2f, 0.1f, 0.0f, 1.0f};
    const float diffuse[4] = {0.6f, 0.4f, 0.8f, 1.0f};
    std::copy(ambient, ambient + 4, material.ambient);
    std::copy(diffuse, diffuse + 4, material.diffuse);
    QMatrix4x4 proj;
    proj.ortho(-1, 1, -1, 1, -5, 5);
    scene->SetProj(proj);
    scene->SetLightDir(QVector3D(0, 0, 0.5f)); // d = 0.5 on the +z face
    scene->SetClearColor(Qt::black);
    scene->AddObject(object);
    scene->Draw();

    const QImage image = target->toImage(false);
    const QColor centre = image.pixelColor(32, 32);
    EXPECT_NEAR(centre.red(), (0.2 + 0.6 * 0.5) * 255, 2);
    EXPECT_NEAR(centre.green(), (0.1 + 0.4 * 0.5) * 255, 2);
    EXPECT_NEAR(centre.blue(), (0.0 + 0.8 * 0.5) * 255, 2);
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::black)) << "outside the cube: the clear colour";
}

TEST_F(SceneDraw, NewPartIsWhiteAmbientWithoutLight)
{
    auto object = manager->GetRenderObjectsPool()->CreateObject();
    IRenderPart* part = object->AddPart();
    const Material& material = part->GetMaterial();
    EXPECT_EQ(QVector4D(material.ambient[0], material.ambient[1], material.ambient[2], material.ambient[3]),
              QVector4D(1, 1, 1, 1));
    EXPECT_EQ(material.diffuse[0] + material.diffuse[1] + material.specular[0] + material.specular[3], 0.0f);
    EXPECT_EQ(part->GetRenderState().frontFace, GL_CW);
    part->GetRenderState().lineWidth = 3;
    part->GetMaterial().params[7][2] = 5;
    part->ResetRenderState();
    part->ResetMaterial();
    EXPECT_EQ(part->GetRenderState().lineWidth, 1);
    EXPECT_EQ(part->GetMaterial().params[7][2], 0.0f);
}

TEST_F(SceneDraw, StateSharingSkipsLaterPartsUnlessTheyInsist)
{
    struct Case
    {
        const char* name;
        bool firstVisible;
        bool sharing;
        bool alwaysApply;
        bool depthTestAfter; // the second part asks for the depth test, the first does not
    };
    const Case cases[] = {
        {"shared: second keeps the first's state", true, true, false, false},
        {"always-apply wins over sharing", true, true, true, true},
        {"no sharing: each part applies its own", true, false, false, true},
        {"an invisible first part does not count", false, true, false, true},
    };
    for (const Case& c : cases) {
        auto scene = manager->GetScenesPool()->CreateScene();
        auto object = manager->GetRenderObjectsPool()->CreateObject();
        IRenderPart* first = AddCubePart(*object);
        first->GetRenderState().depthTestEnabled = 0;
        first->SetVisible(c.firstVisible);
        IRenderPart* second = AddCubePart(*object);
        second->GetRenderState().alwaysApplyState = c.alwaysApply;
        object->SetStateSharing(c.sharing);
        scene->AddObject(object);
        gl()->glDisable(GL_DEPTH_TEST);
        scene->Draw();
        EXPECT_EQ(Enabled(GL_DEPTH_TEST), c.depthTestAfter) << c.name;
    }
}

TEST_F(SceneDraw, StoredWindingIsIssuedMirrored)
{
    auto scene = manager->GetScenesPool()->CreateScene();
    auto object = manager->GetRenderObjectsPool()->CreateObject();
    IRenderPart* part = AddCubePart(*object);
    scene->AddObject(object);
    scene->Draw();
    GLint front = 0;
    gl()->glGetIntegerv(GL_FRONT_FACE, &front);
    EXPECT_EQ(front, GL_CCW) << "stored GL_CW";
    part->GetRenderState().frontFace = GL_CCW;
    scene->Draw();
    gl()->glGetIntegerv(GL_FRONT_FACE, &front);
    EXPECT_EQ(front, GL_CW);
}

TEST_F(SceneDraw, ClearWithoutColourOrDepthClearsNothing)
{
    auto scene = manager->GetScenesPool()->CreateScene();
    gl()->glClearColor(0, 1, 0, 1);
    gl()->glClear(GL_COLOR_BUFFER_BIT);
    scene->SetClearColor(1, 0, 0, 1);
    scene->SetClearColorEnabled(false);
    scene->SetClearDepthEnabled(false);
    scene->Draw();
    EXPECT_EQ(target->toImage(false).pixelColor(5, 5), QColor(Qt::green));
    scene->SetClearColorEnabled(true);
    scene->Draw();
    EXPECT_EQ(target->toImage(false).pixelColor(5, 5), QColor(Qt::red));
}

TEST_F(SceneDraw, TextureSlotsOutsideTheRangeAreIgnored)
{
    auto object = manager->GetRenderObjectsPool()->CreateObject();
    IRenderPart* part = object->AddPart();
    auto texture = manager->GetTexturePool()->GetBuiltInTexture(0);
    ASSERT_TRUE(texture);
    part->SetTexture(8, texture);
    part->SetTexture(-1, texture);
    for (int slot = -1; slot <= 8; ++slot)
        EXPECT_FALSE(part->GetTexture(slot)) << slot;
    part->SetTexture(7, texture);
    EXPECT_EQ(part->GetTexture(7), texture);
    part->SetGeometry(QStringLiteral("no such geometry"));
    EXPECT_FALSE(part->GetGeometry());
    EXPECT_EQ(object->GetPart(1), nullptr);
}

} // namespace
