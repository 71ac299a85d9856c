/*
 * Drives the render widget and its window through a real manager and checks what is painted, which
 * input is passed on, how system sleep stops and restarts rendering, and who deletes the widget.
 * The fixture makes a manager for a test and destroys it afterwards, so its pointers are good for
 * that test only. Pixels come from running the window's paint step into a framebuffer, and input
 * is judged by a handler that logs what it gets.
 */
#include "render/core/IEventHandler.h"
#include "render/core/RenderRegistry.h"
#include "render/scheduler/IScheduler.h"
#include "render/surface/RenderSurface.h"
#include "render/system/RenderManager.h"
#include "render/widget/RenderWidget.h"
#include "render/widget/RenderWindow.h"
#include "tests/support/ChildTest.h"
#include "tests/support/ProcessThreads.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QTouchDevice>
#include <QTouchEvent>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace VexaRender;
namespace reg = RenderRegistry;

namespace {

// Logs one word per press or touch start in order of arrival, so a test can compare the whole
// sequence and notice an event that should be absent.
class Recorder : public IEventHandler
{
public:
    void OnMousePress(QMouseEvent*) override { log.push_back("press"); }
    void OnTouchBegin(QTouchEvent*) override { log.push_back("touch"); }
    std::vector<std::string> log;
};

class RenderWidgetGl : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // gtest still runs TearDown after a skip, so DestroyManagers is then called without a
        // manager list having been made.
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "OpenGL needs an X server (DISPLAY)";
        reg::CreateManagerList();
        manager = reg::CreateManager();
        ASSERT_TRUE(manager && manager->GetContext()->isValid());
        widget = manager->GetWidget();
        ASSERT_EQ(static_cast<IRenderWidget*>(widget), manager->GetRenderWidget());
    }

    void TearDown() override { reg::DestroyManagers(); }

    // What the window's paint step draws, read back from a framebuffer of
    // the window's size in its own context.
    QImage PaintWindow()
    {
        // Needs the window's context, so callers must first show the widget and wait until the
        // window is valid.
        RenderWindow* window = widget->Window();
        window->makeCurrent();
        // Sized in device pixels: a 64 x 64 window at ratio 2 gives a 128 x 128 framebuffer.
        QOpenGLFramebufferObject target(window->size() * window->devicePixelRatio());
        target.bind();
        window->context()->functions()->glViewport(0, 0, target.width(), target.height());
        window->Renderer()->Paint(window->context());
        // Read while the context is still current; RGB32 drops the alpha, so comparisons see the
        // colour only.
        const QImage image = target.toImage().convertToFormat(QImage::Format_RGB32);
        target.release();
        window->doneCurrent();
        return image;
    }

    // sendEvent delivers before it returns, so the log can be read straight after. The event goes
    // to the window, not the widget, so the routing itself has to respect the widget's enabled
    // state.
    void SendMousePress()
    {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget->Window(), &press);
    }

    RenderManager* manager = nullptr;
    RenderWidget* widget = nullptr;
};

} // namespace

TEST(RenderWidgetPixels, RatioConversionsTruncate)
{
    // 801 x 1.5 is 1201.5 and becomes 1201. Likewise 301 / 1.5 is 200.67 and becomes 200, and the
    // point 3, 5 scales to 4.5, 7.5 and becomes 4, 7.
    EXPECT_EQ(ScaleToDevice(QSize(801, 600), 1.5), QSize(1201, 900));
    EXPECT_EQ(ScaleToLogical(QPoint(301, 0), 1.5), QPoint(200, 0));
    EXPECT_EQ(ScaleToDevice(QPoint(3, 5), 1.5), QPoint(4, 7));
}

TEST_F(RenderWidgetGl, ShowsTheCheckerboardUntilTheSurfaceHasRendered)
{
    widget->resize(64, 64);
    widget->show();
    RenderWindow* window = widget->Window();
    // The window makes its context when it is first exposed.
    QElapsedTimer waited;
    waited.start();
    // The expose arrives only while events are processed. After ten seconds the loop gives up, so
    // a window that is never exposed fails the assertion instead of hanging the run.
    while (!window->isValid() && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_TRUE(window->isValid());
    const QImage before = PaintWindow();
    ASSERT_FALSE(before.isNull());
    ASSERT_GE(before.width(), 64);
    // 8-pixel black and white squares.
    const QColor corner(before.pixel(2, 2));
    EXPECT_TRUE(corner == QColor(Qt::white) || corner == QColor(Qt::black));
    // Pixels 2 and 10 lie in neighbouring squares, so one step across changes the colour, and one
    // step across plus one down brings it back.
    EXPECT_NE(QColor(before.pixel(10, 2)), corner);
    EXPECT_EQ(QColor(before.pixel(10, 10)), corner);

    manager->GetScheduler()->AddDrawTask(
        [](float, IRenderManager* m, std::weak_ptr<TaskUserData>) {
            QOpenGLFunctions* gl = m->GetContext()->functions();
            gl->glClearColor(0.0f, 0.5f, 1.0f, 1.0f);
            gl->glClear(GL_COLOR_BUFFER_BIT);
        },
        {});
    manager->SetUpdateMode(OnDemand);
    manager->StartRendering();
    // Delivers the pending frame request at once, without an event loop, so the surface has
    // rendered by the time its framebuffer id is read.
    QCoreApplication::sendPostedEvents(manager->GetRenderSurface(), RenderSurface::FrameRequestEvent());
    ASSERT_NE(manager->GetSurfaceFramebufferId(), 0u);
    const QImage after = PaintWindow();
    const QColor centre(after.pixel(after.width() / 2, after.height() / 2));
    EXPECT_EQ(centre.red(), 0);
    // The clear colour's 0.5 is 127.5 of 255, which may be stored as 127 or 128.
    EXPECT_NEAR(centre.green(), 128, 1);
    EXPECT_EQ(centre.blue(), 255);
    widget->hide();
}

TEST_F(RenderWidgetGl, DisabledWidgetRoutesNoInput)
{
    auto recorder = std::make_shared<Recorder>();
    // The test has to hold the recorder itself, as setting it does not keep it alive.
    widget->SetEventHandler(recorder);
    SendMousePress();
    widget->setEnabled(false);
    SendMousePress();
    widget->setEnabled(true);
    SendMousePress();
    // Three presses were sent; the one made while the widget was disabled is missing.
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"press", "press"}));

    // A handler whose owner is gone is skipped.
    recorder.reset();
    SendMousePress();
}

TEST_F(RenderWidgetGl, TouchScreensAreRoutedTouchPadsAreNot)
{
    auto recorder = std::make_shared<Recorder>();
    widget->SetEventHandler(recorder);
    QTouchDevice screen;
    screen.setType(QTouchDevice::TouchScreen);
    QTouchDevice pad;
    pad.setType(QTouchDevice::TouchPad);
    QTouchEvent fromPad(QEvent::TouchBegin, &pad);
    QTouchEvent fromScreen(QEvent::TouchBegin, &screen);
    QTouchEvent cancel(QEvent::TouchCancel, &screen);
    RenderWindowRenderer* renderer = widget->Window()->Renderer();
    EXPECT_FALSE(renderer->RouteTouch(&fromPad));
    EXPECT_TRUE(renderer->RouteTouch(&fromScreen));
    // A cancel is not routed even though it comes from the touch screen, so the log keeps a single
    // entry.
    EXPECT_FALSE(renderer->RouteTouch(&cancel));
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"touch"}));
}

TEST_F(RenderWidgetGl, SleepStopsRenderingAndWakingRestartsIt)
{
    manager->StartRendering();
    RenderSurface* surface = manager->GetRenderSurface();
    ASSERT_TRUE(surface->IsStarted());
    widget->OnPrepareForSleep(true);
    EXPECT_FALSE(surface->IsStarted());
    // The surface was running before the sleep, so waking must start it again.
    widget->OnPrepareForSleep(false);
    EXPECT_TRUE(surface->IsStarted());
}

// In a process of its own (below): the bus connection's thread, once
// started by an earlier case, lives as long as the process.
TEST_F(RenderWidgetGl, DISABLED_TheSystemBusIsAskedOnlyOnceTheWidgetShows)
{
    const auto busThreads = [] {
        const std::vector<std::string> names = velmoratest::ThreadNamesOfThisProcess();
        return std::count(names.begin(), names.end(), "QDBusConnection");
    };
    EXPECT_EQ(busThreads(), 0) << "a render widget that was never shown connected to the system bus";
    widget->show();
    QCoreApplication::processEvents();
#ifdef VELMORA_HAVE_QTDBUS
    EXPECT_EQ(busThreads(), 1) << "a shown render widget watches the system's sleep";
#endif
    widget->hide();
}

TEST_F(RenderWidgetGl, TheSystemBusIsAskedOnlyOnceTheWidgetShowsInAFreshProcess)
{
    // gtest passes over tests with the DISABLED_ prefix in a normal run, so the check above takes
    // place in this child process.
    EXPECT_TRUE(velmoratest::RunChildTest(QStringLiteral("RenderWidgetGl.DISABLED_TheSystemBusIsAskedOnlyOnceTheWidgetShows")));
}

TEST_F(RenderWidgetGl, DestroyingTheManagerTakesTheWidgetOutOfItsScreen)
{
    auto screen = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(screen.get());
    // The layout makes the widget a child of the screen, which deletes its children, while the
    // manager deletes the widget too.
    layout->addWidget(widget);
    ASSERT_EQ(widget->parentWidget(), screen.get());
    // Must take the widget out of the layout and away from its parent. TearDown calls this again,
    // so a second call has to be harmless.
    reg::DestroyManagers();
    EXPECT_EQ(layout->count(), 0);
    screen.reset(); // would delete the widget a second time if it were still a child
}
