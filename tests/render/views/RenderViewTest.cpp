/*
 * Checks that a render view has at most one camera view in a panel at a time, followed through the
 * panels' view counts as the view is attached, moved, detached and destroyed. Two further kinds
 * are covered: one shows a scene handed to it, the other draws an image through the paint task of
 * its camera view. The fixture supplies the manager that makes the panels.
 */
#include "render/multiview/MultiView.h"
#include "render/objects/RenderObjects.h"
#include "render/shaderspool/ShadersPool.h"
#include "render/geometrypool/BuiltInGeometries.h"
#include "render/geometrypool/GeometryPool.h"
#include "render/views/ImageView.h"
#include "render/views/MeshSceneView.h"
#include "render/views/RenderView.h"
#include "tests/render/support/FeederSupport.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

class RenderViewGl : public feedertest::GlManagerTest
{
};

TEST_F(RenderViewGl, AttachAddsACameraViewShowingTheSceneAndDetachRemovesIt)
{
    auto panel = manager->GetMultiView()->CreatePanel();
    ASSERT_TRUE(panel);
    RenderView view(manager);
    ASSERT_TRUE(view.GetScene());

    // Attaching to no panel on a fresh view must create no camera view.
    view.Attach(nullptr);
    EXPECT_FALSE(view.IsAttached());
    EXPECT_FALSE(view.GetView());

    view.Attach(panel);
    ASSERT_TRUE(view.GetView());
    EXPECT_EQ(panel->ViewCount(), 1);
    EXPECT_EQ(view.GetView()->GetScene(), view.GetScene());

    auto other = manager->GetMultiView()->CreatePanel();
    view.Attach(other); // moves
    EXPECT_EQ(panel->ViewCount(), 0);
    EXPECT_EQ(other->ViewCount(), 1);

    view.Attach(nullptr); // an empty panel detaches
    EXPECT_EQ(other->ViewCount(), 0);
    EXPECT_FALSE(view.IsAttached());

    {
        RenderView temporary(manager);
        temporary.Attach(panel);
        EXPECT_EQ(panel->ViewCount(), 1);
    }
    EXPECT_EQ(panel->ViewCount(), 0) << "destruction detaches";
}

TEST_F(RenderViewGl, AMeshSceneViewShowsTheGivenScene)
{
    auto panel = manager->GetMultiView()->CreatePanel();
    MeshSceneView view(manager);
    EXPECT_EQ(view.GetKind(), RenderView::MeshSceneViewKind);
    auto scene = manager->GetScenesPool()->CreateScene();
    view.SetScene(scene);
    view.Attach(panel);
    EXPECT_EQ(view.GetView()->GetScene(), scene);
    // A null scene is ignored and the one set before stays.
    view.SetScene(nullptr);
    EXPECT_EQ(view.GetScene(), scene);
}

TEST_F(RenderViewGl, AnImageViewPaintsThroughItsCameraView)
{
    auto panel = manager->GetMultiView()->CreatePanel();
    ImageView view(manager);
    EXPECT_EQ(view.GetKind(), RenderView::ImageViewKind);
    view.Attach(panel);
    // Attach comes first, because the paint task checked below sits on the camera view that
    // attaching creates.
    view.InstallPainter();
    auto* camera = static_cast<VexaRender::View*>(view.GetView().get());
    EXPECT_EQ(camera->AspectWidth(), 1);
    EXPECT_EQ(camera->AspectHeight(), 1);
    ASSERT_TRUE(camera->GetPaintTask());

    view.SetImage(QImage(50, 50, QImage::Format_RGB32));
    QImage canvas(100, 100, QImage::Format_ARGB32);
    QPainter painter(&canvas);
    // The task is called by hand in place of a rendered frame; the viewport passed here must come
    // back from GetViewportRect.
    camera->GetPaintTask()(0.0f, QRect(0, 0, 100, 100), manager, &painter, camera->PaintData());
    painter.end();
    EXPECT_EQ(view.GetViewportRect(), QRect(0, 0, 100, 100));
}
