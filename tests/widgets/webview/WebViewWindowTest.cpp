#include "widgets/webview/SafeWebView.h"
#include "widgets/webview/VexaWebViewWindow.h"

#include "render/surface/RenderSurface.h"
#include "render/system/RenderManager.h"
#include "render/system/RenderSystem.h"
#include "tests/support/LoopbackWebServer.h"
#include "tests/support/TempDir.h"
#include "tests/widgets/support/ChildTest.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

const char* const kChildMarker = "VELMORA_TEST_WEBVIEW_CHILD";

// The web engine needs an X server and, as root, no sandbox; the render
// system needs GLX. The checks run in a child on an Xvfb of its own, so the
// screen is exactly 1920 x 1080 and no other window covers the page.
TEST(WebViewWindows, RunOnARealXServer)
{
    const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfbRun.isEmpty())
        GTEST_SKIP() << "xvfb-run is missing";
    velmoratest::TempDir home;
    const QString folder = QString::fromStdString(home.Path());
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    environment.insert(QStringLiteral("HOME"), folder);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), folder + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), folder + QStringLiteral("/cache"));
    environment.insert(QString::fromLatin1(kChildMarker), QStringLiteral("1"));
    const QStringList launcher = {xvfbRun, QStringLiteral("-a"), QStringLiteral("-s"),
                                  QStringLiteral("-screen 0 1920x1080x24 +extension GLX")};
    velmoratest::ExpectChildPassed(
        velmoratest::RunChildTest(QStringLiteral("WebViewInEngine.*"), environment, launcher));
}

bool RenderingStarted()
{
    VexaRender::RenderManager* manager = RenderSystem::Instance().Manager();
    return manager && manager->GetRenderSurface() && manager->GetRenderSurface()->IsStarted();
}

class CountingView : public SafeWebView
{
public:
    int beforeFits = 0;
    void BeforeFit() override { ++beforeFits; }
};

class CountingWindow : public VexaWebViewWindow
{
public:
    using VexaWebViewWindow::VexaWebViewWindow;
    int created = 0;
    void OnViewCreated() override { ++created; }
};

// The window opens web pages only (https, or http on this machine), so the
// coloured pages come from a loopback server; the colour travels in the path.
velmoratest::LoopbackWebServer& PageServer()
{
    using velmoratest::LoopbackWebServer;
    static LoopbackWebServer* server = [] {
        auto* pages = new LoopbackWebServer([](const LoopbackWebServer::Request& request) {
            LoopbackWebServer::Response answer;
            answer.contentType = "text/html";
            const QByteArray colour = QByteArray::fromHex(request.target.mid(int(sizeof("/page/")) - 1));
            answer.body = "<html><body style='margin:0;background:" + colour + "'></body></html>";
            return answer;
        });
        pages->Start();
        return pages;
    }();
    return *server;
}

QString ColourPage(const char* colour)
{
    return PageServer().Url(QStringLiteral("/page/") + QString::fromLatin1(QByteArray(colour).toHex()));
}

bool WaitLoaded(QWebEngineView* view, const QString& url)
{
    QSignalSpy loaded(view, &QWebEngineView::loadFinished);
    if (view->url() != QUrl(url, QUrl::TolerantMode) && !loaded.wait(30000))
        return false;
    return !loaded.isEmpty() && loaded.last().at(0).toBool();
}

// One child run: the render system and the web engine share the process as
// in the program.
TEST(WebViewInEngine, ShowsFitsPausesRenderingAndCloses)
{
    if (qEnvironmentVariableIsEmpty(kChildMarker))
        GTEST_SKIP() << "runs as the child of WebViewWindows.RunOnARealXServer";
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    RenderSystem::Instance().Init();
    ASSERT_TRUE(RenderSystem::Instance().Check());
    ASSERT_TRUE(RenderingStarted());

    {
        // Two shows fit the window once; rendering pauses from the first show
        // until the view is deleted, hiding is not enough.
        auto* view = new CountingView;
        EXPECT_EQ(view->windowOpacity(), 0.0);
        EXPECT_EQ(view->windowTitle(), QStringLiteral(" "));
        view->show();
        EXPECT_FALSE(RenderingStarted());
        view->hide();
        view->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->windowOpacity() == 1.0; }, 10000));
        QTest::qWait(300); // a second timer would have fired by now
        EXPECT_EQ(view->beforeFits, 1);
        // Xvfb has no task bar: the available area is the whole screen.
        EXPECT_EQ(view->geometry(), QRect(240, 135, 1440, 810));
        view->hide();
        EXPECT_FALSE(RenderingStarted());
        delete view;
        EXPECT_TRUE(RenderingStarted());
    }

    {
        // OpenUrl twice: one view, the second page in it; a screenshot of the
        // page shows its colour.
        CountingWindow window;
        window.OpenUrl(ColourPage("rgb(255,0,0)"));
        QWebEngineView* view = window.GetView();
        ASSERT_TRUE(view);
        EXPECT_TRUE(view->isWindow());
        EXPECT_EQ(view->windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(view->windowTitle(), QString());
        ASSERT_TRUE(WaitLoaded(view, ColourPage("rgb(255,0,0)")));
        window.OpenUrl(ColourPage("rgb(0,0,255)"));
        EXPECT_EQ(window.GetView(), view);
        EXPECT_EQ(window.created, 1);
        ASSERT_TRUE(WaitLoaded(view, ColourPage("rgb(0,0,255)")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->windowOpacity() == 1.0; }, 10000));

        QImage shot;
        const bool blue = QTest::qWaitFor(
            [&] {
                const QRect frame = view->geometry();
                shot = QGuiApplication::primaryScreen()
                           ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                           .toImage();
                return !shot.isNull() && shot.pixelColor(shot.width() / 2, shot.height() / 2) == QColor(0, 0, 255);
            },
            20000);
        EXPECT_TRUE(blue) << "centre pixel " << shot.pixelColor(shot.width() / 2, shot.height() / 2).name().toStdString();

        // The user closes the window: its closeWebView reaches CloseView,
        // which must not delete the view inside its own close.
        QPointer<QWebEngineView> watched(view);
        auto* vexaView = qobject_cast<VexaWebView*>(view);
        ASSERT_TRUE(vexaView);
        QSignalSpy closed(vexaView, &VexaWebView::closeWebView);
        QObject::connect(vexaView, &VexaWebView::closeWebView, [&window] { window.CloseView(); });
        EXPECT_FALSE(RenderingStarted());
        view->close();
        EXPECT_GE(closed.count(), 1);
        EXPECT_TRUE(QTest::qWaitFor([&] { return watched.isNull(); }, 5000));
        EXPECT_TRUE(RenderingStarted());
        window.CloseView(); // nothing left to close

        // The next page gets a fresh view.
        window.OpenUrl(ColourPage("white"));
        EXPECT_EQ(window.created, 2);
        EXPECT_FALSE(RenderingStarted());
    }
    // The window's destruction closed its view; deletion follows in the loop.
    EXPECT_TRUE(QTest::qWaitFor([] { return RenderingStarted(); }, 5000));
    RenderSystem::Instance().Release();
}

} // namespace
