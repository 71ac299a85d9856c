/*
 * Drives the scheduler by hand, in place of a frame loop: the tests post one-shot tasks or add
 * draw and paint tasks, then call RunPostedTasks and RunFrame and look at what ran. TestManager
 * supplies the real OpenGL context and the widget size, and its canMakeCurrent flag imitates a
 * context that cannot be made current. Manager and scheduler point at each other, so the fixture
 * constructs the manager first and sets its scheduler pointer in SetUp.
 */
#include "render/scheduler/SchedulerImp.h"
#include "render/core/IRenderManager.h"
#include "tests/render/support/FixedSizeWidget.h"

#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QPainter>
#include <QRect>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

using namespace VexaRender;

namespace {

// A manager over a real context on an offscreen surface, with a widget of
// a fixed device-pixel size; MakeCurrent can be made to fail.
class TestManager : public IRenderManager
{
public:
    TestManager()
    {
        surface.create();
        context.create();
    }
    QOpenGLContext* GetContext() override { return &context; }
    IRenderWidget* GetRenderWidget() override { return &widget; }
    IScheduler* GetScheduler() override { return scheduler; }
    IFramebuffersPool* GetFramebuffersPool() override { return nullptr; }
    unsigned int GetSurfaceFramebufferId() override { return 0; }
    bool MakeCurrent() override { return canMakeCurrent && context.makeCurrent(&surface); }
    void RequestUpdate() override { ++updateRequests; }
    IGeometryPool* GetGeometryPool() override { return nullptr; }
    IShadersPool* GetShadersPool() override { return nullptr; }
    ITexturePool* GetTexturePool() override { return nullptr; }
    IRenderObjectsPool* GetRenderObjectsPool() override { return nullptr; }
    IScenesPool* GetScenesPool() override { return nullptr; }
    IMultiView* GetMultiView() override { return nullptr; }
    void StartRendering() override {}
    void StopRendering() override {}
    void SetUpdateMode(int) override {}
    int GetUpdateMode() override { return 2; }
    void SetUpdateInterval(int) override {}

    QOffscreenSurface surface;
    QOpenGLContext context;
    IScheduler* scheduler = nullptr;
    bool canMakeCurrent = true;
    std::atomic<int> updateRequests{0};
    QSize pixelSize{48, 32};
    // Declared after pixelSize, because members are initialised in order of declaration and the
    // widget takes its size from it.
    FixedSizeWidget widget{pixelSize};
};

class Scheduler : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!manager.context.isValid())
            GTEST_SKIP() << "no OpenGL context";
        manager.scheduler = &scheduler;
    }
    TestManager manager;
    // Declared after the manager it points to, so it is also destroyed first.
    SchedulerImp scheduler{&manager};
};

TEST_F(Scheduler, PostedTasksRunOnceInOrderAndTheirOwnPostsWaitAFrame)
{
    std::string log;
    for (char c : std::string("abc"))
        scheduler.PostTask([&log, c](IRenderManager*, std::weak_ptr<TaskUserData>) { log += c; }, {});
    scheduler.PostTask(
        [&log](IRenderManager* m, std::weak_ptr<TaskUserData>) {
            m->GetScheduler()->PostTask([&log](IRenderManager*, std::weak_ptr<TaskUserData>) { log += 'n'; }, {});
        },
        {});
    // Runs only what was queued when the pass began: a, b, c and the task that posts n. The n
    // waits for the second pass, and the third finds nothing left to run.
    scheduler.RunPostedTasks();
    EXPECT_EQ(log, "abc");
    scheduler.RunPostedTasks();
    EXPECT_EQ(log, "abcn");
    scheduler.RunPostedTasks();
    EXPECT_EQ(log, "abcn");
}

TEST_F(Scheduler, NothingRunsWhileTheContextCannotBeMadeCurrent)
{
    int posted = 0, drawn = 0;
    scheduler.PostTask([&](IRenderManager*, std::weak_ptr<TaskUserData>) { ++posted; }, {});
    scheduler.AddDrawTask([&](float, IRenderManager*, std::weak_ptr<TaskUserData>) { ++drawn; }, {});
    manager.canMakeCurrent = false;
    scheduler.RunPostedTasks();
    scheduler.RunFrame(0.016f);
    // A failed pass must keep the posted task queued rather than drop it: it runs once after the
    // flag is back on. The missed frame is not made up, so the draw task runs once as well.
    EXPECT_EQ(posted + drawn, 0);
    manager.canMakeCurrent = true;
    scheduler.RunPostedTasks();
    scheduler.RunFrame(0.016f);
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(drawn, 1);
}

TEST_F(Scheduler, PaintRunsAfterDrawOnTheSameFramebuffer)
{
    ASSERT_TRUE(manager.MakeCurrent());
    QOpenGLFramebufferObject fbo(manager.pixelSize);
    std::vector<std::string> order;
    QRect paintRect;
    float step = 0;
    // Added before the draw task, so the order draw, paint cannot come from the order of adding.
    scheduler.AddPaintTask(
        [&](float dt, const QRect& rect, IRenderManager*, QPainter* painter, std::weak_ptr<TaskUserData>) {
            order.push_back("paint");
            paintRect = rect;
            step = dt;
            painter->fillRect(QRect(0, 0, 10, 10), Qt::red);
        },
        {});
    scheduler.AddDrawTask(
        [&](float, IRenderManager* m, std::weak_ptr<TaskUserData>) {
            order.push_back("draw");
            auto* gl = m->GetContext()->functions();
            gl->glViewport(0, 0, 48, 32);
            gl->glClearColor(0, 0, 1, 1);
            gl->glClear(GL_COLOR_BUFFER_BIT);
        },
        {});
    ASSERT_TRUE(fbo.bind());
    scheduler.RunFrame(0.25f);
    EXPECT_EQ(order, (std::vector<std::string>{"draw", "paint"}));
    EXPECT_EQ(paintRect, QRect(0, 0, 48, 32));
    EXPECT_FLOAT_EQ(step, 0.25f);
    const QImage image = fbo.toImage();
    // The red square covers pixels 0 to 9 from the top left, so (2, 2) lies in it and (40, 20)
    // outside, where the blue clear must survive the painting. A square painted upside down would
    // land on rows 22 to 31 and leave (2, 2) blue.
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(40, 20), QColor(Qt::blue));
}

TEST_F(Scheduler, RemovedTasksNoLongerRunAndUnknownHandlesAreIgnored)
{
    int draws = 0, paints = 0;
    const TaskHandle draw
        = scheduler.AddDrawTask([&](float, IRenderManager*, std::weak_ptr<TaskUserData>) { ++draws; }, {});
    const TaskHandle paint = scheduler.AddPaintTask(
        [&](float, const QRect&, IRenderManager*, QPainter*, std::weak_ptr<TaskUserData>) { ++paints; }, {});
    scheduler.RunFrame(0);
    scheduler.RemoveDrawTask(draw);
    scheduler.RemoveDrawTask(draw);
    scheduler.RemoveDrawTask(paint); // a paint handle is not in the draw list
    scheduler.RunFrame(0);
    // Of the two frames so far the draw task saw only the first. The paint task saw both, so its
    // handle given to RemoveDrawTask removed nothing.
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(paints, 2);
    scheduler.RemovePaintTask(paint);
    scheduler.RunFrame(0);
    EXPECT_EQ(paints, 2);
    EXPECT_EQ(scheduler.AddDrawTask(DrawTask(), {}), nullptr);
    EXPECT_EQ(scheduler.AddPaintTask(PaintTask(), {}), nullptr);
    scheduler.PostTask(PostedTask(), {});
    scheduler.RunPostedTasks(); // an empty task is never called
}

TEST_F(Scheduler, TasksSeeTheirOwnerGo)
{
    auto owner = std::make_shared<TaskUserData>();
    owner->owner = &manager;
    std::vector<bool> alive;
    scheduler.AddDrawTask(
        [&](float, IRenderManager*, std::weak_ptr<TaskUserData> data) { alive.push_back(!data.expired()); }, owner);
    scheduler.RunFrame(0);
    owner.reset();
    // The task still runs after its owner is gone and only finds the pointer expired: the
    // scheduler keeps no owner alive, and a task that needs its owner has to check for itself.
    scheduler.RunFrame(0);
    EXPECT_EQ(alive, (std::vector<bool>{true, false}));
}

TEST_F(Scheduler, AWorkersPostCompletesOnTheRenderThread)
{
    std::promise<std::thread::id> ranOn;
    auto done = ranOn.get_future();
    std::thread worker([&] {
        manager.GetScheduler()->PostTask(
            [&](IRenderManager*, std::weak_ptr<TaskUserData>) { ranOn.set_value(std::this_thread::get_id()); }, {});
        manager.RequestUpdate();
    });
    // The frame loop of the render thread, driven here until the result is in.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Each turn waits up to 1 ms for the result and then runs one pass; the deadline ends the loop
    // if the task never arrives.
    while (done.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready
           && std::chrono::steady_clock::now() < deadline)
        scheduler.RunPostedTasks();
    // The task may finish before the worker reaches RequestUpdate, so the count below is certain
    // only after the join.
    worker.join();
    // Stops here if the task never ran, since get() would block forever.
    ASSERT_EQ(done.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_EQ(done.get(), std::this_thread::get_id());
    EXPECT_EQ(manager.updateRequests.load(), 1);
}

TEST(SchedulerLifetime, QueuedTasksDieUnrunWithTheScheduler)
{
    TestManager manager;
    auto token = std::make_shared<int>(0);
    bool ran = false;
    {
        SchedulerImp scheduler(&manager);
        scheduler.PostTask([token, &ran](IRenderManager*, std::weak_ptr<TaskUserData>) { ran = true; }, {});
        scheduler.AddDrawTask([token](float, IRenderManager*, std::weak_ptr<TaskUserData>) {}, {});
        // One reference is the local token and one sits in each of the two stored tasks. Once the
        // scheduler is destroyed only the local one is left, so both tasks were freed with it.
        EXPECT_EQ(token.use_count(), 3);
    }
    EXPECT_FALSE(ran);
    EXPECT_EQ(token.use_count(), 1);
}

} // namespace
