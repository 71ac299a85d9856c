/*
 * Drives a complete render manager, made through the registry, from construction to destruction.
 * Frame requests are events posted to the render surface, and the tests deliver them by hand, so
 * the frames counted by the fixture's draw task can be compared exactly. Most tests choose an
 * update mode, start rendering, deliver the requests and then look at the surface. The last two
 * destroy the managers themselves to check the order of destruction and a resize still pending.
 */
#include "render/core/RenderRegistry.h"
#include "render/framebuffers/FramebuffersPool.h"
#include "render/geometry/Geometry.h"
#include "render/geometrypool/GeometryPool.h"
#include "render/scheduler/IScheduler.h"
#include "render/shaderspool/ShadersPool.h"
#include "render/texturepool/TexturePool.h"
#include "render/surface/RenderSurface.h"
#include "render/system/RenderManager.h"
#include "render/widget/RenderWidget.h"
#include "render/widget/RenderWindow.h"
#include "tests/support/ManualClock.h"

#include <QCoreApplication>
#include <QEvent>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLTexture>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace VexaRender;
namespace reg = RenderRegistry;

namespace {

class RenderManagerGl : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "OpenGL needs an X server (DISPLAY)";
        ASSERT_TRUE(reg::CreateManagerList());
        manager = reg::CreateManager();
        ASSERT_TRUE(manager);
        ASSERT_TRUE(manager->GetContext() && manager->GetContext()->isValid());
        surface = manager->GetRenderSurface();
        // The task captures the fixture, so it is removed in TearDown, or by a test that destroys
        // the managers itself.
        frameCounter = manager->GetScheduler()->AddDrawTask(
            [this](float, IRenderManager*, std::weak_ptr<TaskUserData>) { ++frames; }, {});
    }

    void TearDown() override
    {
        // Null after a skip, and in tests that have already removed the counter and destroyed the
        // managers.
        if (manager)
            manager->GetScheduler()->RemoveDrawTask(frameCounter);
        reg::DestroyManagers();
    }

    // Delivers the update requests queued so far; those they post wait.
    void DeliverQueuedRequests()
    {
        // Limited to one receiver and one event type, so other events, such as resizes, stay
        // queued.
        QCoreApplication::sendPostedEvents(surface, RenderSurface::FrameRequestEvent());
    }

    RenderManager* manager = nullptr;
    RenderSurface* surface = nullptr;
    TaskHandle frameCounter = nullptr;
    int frames = 0;
};

} // namespace

TEST_F(RenderManagerGl, ConstructionLoadsBuiltInsAndDefersTheSurfaceTargets)
{
    EXPECT_EQ(reg::ManagerCount(), 1);
    // The new manager leaves its own context and surface current.
    EXPECT_EQ(reg::CurrentContext(), manager->GetContext());
    EXPECT_EQ(reg::CurrentSurface(), surface->GetSurface());
    for (int index = 0; index < BuiltInGeometryCount; ++index)
        EXPECT_TRUE(manager->GetGeometryPool()->GetBuiltInGeometry(index)) << index;
    for (int index = 0; index < BuiltInTextureCount; ++index)
        EXPECT_TRUE(manager->GetTexturePool()->GetBuiltInTexture(index)) << index;
    for (int index = 0; index < BuiltInProgramCount; ++index)
        EXPECT_TRUE(manager->GetShadersPool()->GetBuiltInProgram(index)) << index;
    ASSERT_TRUE(manager->GetRenderWidget());
    EXPECT_TRUE(manager->GetRenderObjectsPool() && manager->GetScenesPool() && manager->GetMultiView());

    // The targets come with the first frame; until then temporary bindings
    // return to the default framebuffer.
    EXPECT_EQ(manager->GetSurfaceFramebufferId(), 0u);
    // On demand, a frame asks for no further one, so the single request made by StartRendering
    // gives exactly one frame.
    manager->SetUpdateMode(OnDemand);
    manager->StartRendering();
    DeliverQueuedRequests();
    EXPECT_EQ(frames, 1);
    EXPECT_NE(manager->GetSurfaceFramebufferId(), 0u);
    ASSERT_TRUE(surface->GetColorTexture());
    // The surface takes the widget's size in device pixels.
    EXPECT_EQ(surface->GetColorTexture()->width(), manager->GetRenderWidget()->GetPixelSize().width());
    EXPECT_EQ(surface->GetTargetSize(), manager->GetRenderWidget()->GetPixelSize());
    EXPECT_TRUE(surface->GetFramebuffer()->IsComplete());
}

TEST_F(RenderManagerGl, FrameClearsWhiteThenRunsTheDrawTasksIntoTheSurface)
{
    manager->GetScheduler()->AddDrawTask(
        [](float, IRenderManager* m, std::weak_ptr<TaskUserData>) {
            QOpenGLExtraFunctions* gl = m->GetContext()->extraFunctions();
            // The scissor confines the red clear to the 16 by 16 pixels at the lower left. It is
            // switched off again because it would also limit later clears.
            gl->glEnable(GL_SCISSOR_TEST);
            gl->glScissor(0, 0, 16, 16);
            gl->glClearColor(1, 0, 0, 1);
            gl->glClear(GL_COLOR_BUFFER_BIT);
            gl->glDisable(GL_SCISSOR_TEST);
        },
        {});
    manager->SetUpdateMode(OnDemand);
    manager->StartRendering();
    DeliverQueuedRequests();
    ASSERT_TRUE(manager->MakeCurrent());
    std::vector<unsigned char> bytes;
    surface->GetFramebuffer()->ReadColorPixels(0, GL_RGBA, GL_UNSIGNED_BYTE, bytes);
    const QSize size = surface->GetTargetSize();
    ASSERT_EQ(bytes.size(), static_cast<size_t>(size.width() * size.height() * 4));
    const auto pixel = [&bytes, size](int x, int y) {
        // Rows are packed at four bytes per pixel, starting from the bottom. With a width of 640,
        // pixel (2, 2) begins at byte (2 * 640 + 2) * 4 = 5128.
        const size_t at = (static_cast<size_t>(y) * size.width() + x) * 4;
        return std::vector<int>{bytes[at], bytes[at + 1], bytes[at + 2], bytes[at + 3]};
    };
    // (2, 2) lies inside the red square, while (100, 100) lies outside and keeps the white the
    // frame began with.
    EXPECT_EQ(pixel(2, 2), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(pixel(100, 100), (std::vector<int>{255, 255, 255, 255}));
}

TEST_F(RenderManagerGl, RequestsRenderByModeAndOnlyWhileStarted)
{
    // Stopped: requests render nothing.
    manager->SetUpdateMode(OnDemand);
    manager->RequestUpdate();
    DeliverQueuedRequests();
    EXPECT_EQ(frames, 0);

    manager->StartRendering(); // one request of its own
    DeliverQueuedRequests();
    // One frame, not two: the request made while stopped was used up without rendering and is not
    // made good after the start.
    ASSERT_EQ(frames, 1);

    // On demand: two requests, two frames.
    manager->RequestUpdate();
    manager->RequestUpdate();
    DeliverQueuedRequests();
    EXPECT_EQ(frames, 3);

    // Continuous: two requests make one frame, which asks for the next.
    manager->SetUpdateMode(Continuous); // requests once itself
    manager->RequestUpdate();
    manager->RequestUpdate();
    DeliverQueuedRequests();
    // The mode change and the two calls make three requests, yet the count rises only from 3 to 4.
    EXPECT_EQ(frames, 4);
    DeliverQueuedRequests();
    // No request was made in between, so this frame comes from the one the previous frame asked
    // for.
    EXPECT_EQ(frames, 5);

    manager->StopRendering();
    manager->RequestUpdate();
    // Neither the request left by the last continuous frame nor the one just made may render after
    // the stop.
    QCoreApplication::sendPostedEvents(surface, RenderSurface::FrameRequestEvent());
    EXPECT_EQ(frames, 5);
}

TEST_F(RenderManagerGl, TimeStepsFollowTheFrameClockAcrossARestart)
{
    ManualClock clock;
    // The clock is replaced before rendering starts, so the first step is measured on it. It
    // advances in microseconds: 250000 gives 0.25 s.
    surface->UseClock(clock.MakeTimer());
    manager->SetUpdateMode(OnDemand);
    manager->StartRendering();
    clock.Advance(250000);
    DeliverQueuedRequests();
    EXPECT_FLOAT_EQ(surface->GetLastTimeStep(), 0.25f);
    clock.Advance(100000);
    manager->RequestUpdate();
    DeliverQueuedRequests();
    // The step is the difference between two frames' readings, 0.35 - 0.25, not the reading
    // itself.
    EXPECT_FLOAT_EQ(surface->GetLastTimeStep(), 0.1f);

    // After a restart the clock reads from 0 again, and the first step is
    // that reading minus the frame time kept from before: here negative.
    manager->StopRendering();
    manager->StartRendering();
    clock.Advance(50000);
    DeliverQueuedRequests();
    // The time kept from before the restart is 0.25 + 0.1 = 0.35 s and the new reading is 0.05 s,
    // so the step is -0.3 s.
    EXPECT_NEAR(surface->GetLastTimeStep(), 0.05f - 0.35f, 1e-6f);
}

TEST_F(RenderManagerGl, IntervalStartsATimerOnlyInTimerMode)
{
    manager->SetUpdateMode(OnDemand);
    // The interval is only stored here; switching to Timer below starts the timer with it.
    manager->SetUpdateInterval(50);
    EXPECT_FALSE(surface->IsTimerActive());
    manager->SetUpdateMode(Timer);
    EXPECT_TRUE(surface->IsTimerActive());
    EXPECT_EQ(surface->GetUpdateInterval(), 50);
    manager->SetUpdateMode(Continuous);
    EXPECT_FALSE(surface->IsTimerActive());
}

TEST_F(RenderManagerGl, ResizeRaisesShortSidesAndRebuildsTargetsNextFrame)
{
    surface->Resize(QSize(10, 500));
    // The target size changes at once, with the width of 10 raised to 32, while the texture of
    // that size is checked only after a frame.
    EXPECT_EQ(surface->GetTargetSize(), QSize(32, 500));
    manager->SetUpdateMode(OnDemand);
    manager->StartRendering();
    DeliverQueuedRequests();
    ASSERT_TRUE(surface->GetColorTexture());
    EXPECT_EQ(surface->GetColorTexture()->width(), 32);
    EXPECT_EQ(surface->GetColorTexture()->height(), 500);
}

TEST_F(RenderManagerGl, DestructionFreesPartsInContextAndTheContextLast)
{
    std::vector<std::string> order;
    // These handlers write to the local list, which is still alive when DestroyManagers below
    // destroys both senders.
    QObject::connect(manager->GetContext(), &QObject::destroyed, [&order] { order.push_back("context"); });
    QObject::connect(surface, &QObject::destroyed, [&order] { order.push_back("surface"); });

    // A queued task dies unrun with the scheduler, while the context is
    // still current, taking a geometry with it.
    struct Guard
    {
        std::vector<std::string>* order;
        std::shared_ptr<IGeometry> geometry;
        // The body runs before the members are destroyed, so the entry is made first and the
        // geometry is released right after it, with the same context state.
        ~Guard()
        {
            order->push_back(QOpenGLContext::currentContext() ? "task, context current" : "task, no context");
        }
    };
    auto guard = std::make_shared<Guard>();
    guard->order = &order;
    guard->geometry = manager->GetGeometryPool()->NewGeometry();
    bool ran = false;
    manager->GetScheduler()->PostTask([guard, &ran](IRenderManager*, std::weak_ptr<TaskUserData>) { ran = true; }, {});
    // Drops the test's own reference, so the queued task holds the last one and the guard dies
    // with it.
    guard.reset();

    manager->GetScheduler()->RemoveDrawTask(frameCounter);
    // Stops TearDown from using the destroyed manager; its second DestroyManagers call then finds
    // none left.
    manager = nullptr;
    reg::DestroyManagers();
    EXPECT_FALSE(ran);
    // The task's entry comes first, so the scheduler's queue is gone before the surface, and the
    // context goes last.
    EXPECT_EQ(order, (std::vector<std::string>{"task, context current", "surface", "context"}));
    EXPECT_EQ(reg::ManagerCount(), 0);
    EXPECT_EQ(reg::CurrentContext(), nullptr);
    EXPECT_EQ(reg::CurrentSurface(), nullptr);
    EXPECT_EQ(QOpenGLContext::currentContext(), nullptr);
}

// A screen that shows the view is resized as the studio ends: the window's
// resize can still be on its way when the managers go, and destroying the
// context delivers it. The surface it would reach is gone by then.
TEST_F(RenderManagerGl, AResizeOnItsWayAsTheManagerGoesReachesNoSurface)
{
    QWidget screen;
    auto* layout = new QVBoxLayout(&screen);
    layout->addWidget(manager->GetRenderWidget());
    screen.resize(320, 240);
    screen.show();
    // Handles the events of showing the window first, so the resize below acts on a window already
    // on screen.
    QCoreApplication::processEvents();
    auto* widget = dynamic_cast<RenderWidget*>(manager->GetRenderWidget());
    ASSERT_TRUE(widget && widget->Window());
    // No events are processed after this, so the resize can still be pending when the managers are
    // destroyed.
    widget->Window()->resize(640, 480);
    manager->GetScheduler()->RemoveDrawTask(frameCounter);
    manager = nullptr;
    reg::DestroyManagers();
    // Getting here without a crash is the main result; the count confirms that the manager is
    // gone.
    EXPECT_EQ(reg::ManagerCount(), 0);
}
