#include "render/core/IEventHandler.h"
#include "render/core/RenderRegistry.h"
#include "render/multiview/MultiView.h"
#include "render/objects/RenderObjects.h"
#include "render/surface/RenderSurface.h"
#include "render/system/RenderManager.h"
#include "render/widget/RenderWidget.h"
#include "render/widget/RenderWindow.h"
#include "tests/render/support/OffscreenManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFont>
#include <QImage>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QResizeEvent>
#include <QTouchEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace VexaRender;
namespace reg = RenderRegistry;

namespace {

// Writes down what reaches one view, positions in the view's coordinates.
class Recorder : public IEventHandler
{
public:
    void OnMousePress(QMouseEvent* e) override { Note("press", e->localPos()); }
    void OnMouseMove(QMouseEvent* e) override { Note("move", e->localPos()); }
    void OnMouseRelease(QMouseEvent* e) override { Note("release", e->localPos()); }
    void OnTouchBegin(QTouchEvent* e) override { log.push_back("begin " + std::to_string(e->touchPoints().size())); }
    void OnTouchUpdate(QTouchEvent* e) override
    {
        log.push_back("update " + std::to_string(e->touchPoints().size()));
    }
    void OnResize(QResizeEvent* e) override
    {
        log.push_back("resize " + std::to_string(e->size().width()) + "<-" + std::to_string(e->oldSize().width()));
    }
    void Note(const char* what, QPointF at)
    {
        log.push_back(std::string(what) + " " + std::to_string(int(at.x())) + "," + std::to_string(int(at.y())));
    }
    std::vector<std::string> log;
};

// A render widget at device pixel ratio 2, without a window.
class DoubleRatioWidget : public IRenderWidget
{
public:
    void SetEventHandler(std::weak_ptr<IEventHandler>) override {}
    QPoint ToDevicePixels(const QPoint& p) const override { return ScaleToDevice(p, 2); }
    QPoint ToLogicalPixels(const QPoint& p) const override { return ScaleToLogical(p, 2); }
    QPointF ToDevicePixels(const QPointF& p) const override { return p * 2; }
    QSize GetPixelSize() const override { return QSize(800, 600); }
    int GetContentOffsetX() const override { return 0; }
    void SetContentOffsetX(int) override {}
};

class RatioTwoManager : public OffscreenManager
{
public:
    IRenderWidget* GetRenderWidget() override { return &widget; }
    DoubleRatioWidget widget;
};

TEST(PanelInput, PositionsAreTakenInDevicePixels)
{
    RatioTwoManager manager;
    MultiViewPanel panel(&manager);
    auto view = std::dynamic_pointer_cast<View>(panel.AddView());
    ViewRect rect;
    rect.x = 150;
    rect.top = 80;
    rect.width = 200;
    rect.height = 100;
    view->SetRect(rect);
    auto recorder = std::make_shared<Recorder>();
    view->SetEventHandler(recorder);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(100, 50), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    panel.Handler()->OnMousePress(&press);
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"press 50,20"}));

    recorder.reset();
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(100, 50), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    panel.Handler()->OnMouseRelease(&release); // an expired handler is skipped
}

class PanelGl : public ::testing::Test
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
        widget->resize(300, 200);
        widget->show();
        QElapsedTimer waited;
        waited.start();
        while ((!widget->Window()->isExposed() || widget->GetPixelSize() != QSize(300, 200) * widget->devicePixelRatioF())
               && waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        multiView = dynamic_cast<MultiViewImp*>(manager->GetMultiView());
        ASSERT_TRUE(multiView);
        panel = std::dynamic_pointer_cast<MultiViewPanel>(multiView->CreatePanel());
        ASSERT_TRUE(panel);
    }
    void TearDown() override
    {
        panel.reset();
        if (widget)
            widget->hide();
        reg::DestroyManagers();
    }

    std::shared_ptr<Recorder> AddRecordedView()
    {
        auto view = panel->AddView();
        auto recorder = std::make_shared<Recorder>();
        view->SetEventHandler(recorder);
        recorders.push_back(recorder);
        return recorder;
    }

    // One frame through the surface, as the running program renders it.
    void RenderFrame()
    {
        manager->SetUpdateMode(OnDemand);
        manager->StartRendering();
        manager->RequestUpdate();
        QCoreApplication::sendPostedEvents(manager->GetRenderSurface(), RenderSurface::FrameRequestEvent());
    }

    QImage ReadSurface()
    {
        manager->MakeCurrent();
        QOpenGLExtraFunctions* gl = manager->GetContext()->extraFunctions();
        const QSize size = widget->GetPixelSize();
        QImage image(size, QImage::Format_RGBA8888);
        gl->glBindFramebuffer(GL_FRAMEBUFFER, manager->GetSurfaceFramebufferId());
        gl->glPixelStorei(GL_PACK_ALIGNMENT, 1);
        gl->glReadPixels(0, 0, size.width(), size.height(), GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
        gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
        return image.mirrored();
    }

    RenderManager* manager = nullptr;
    RenderWidget* widget = nullptr;
    MultiViewImp* multiView = nullptr;
    std::shared_ptr<MultiViewPanel> panel;
    std::vector<std::shared_ptr<Recorder>> recorders;
};

TEST_F(PanelGl, MouseDragIsCapturedByThePressedView)
{
    panel->SetColumns(2);
    auto a = AddRecordedView();
    auto b = AddRecordedView();
    multiView->SetActivePanel(panel);
    EXPECT_EQ(multiView->ActivePanelHandler(), panel->SharedHandler());
    panel->LayoutView(0);
    panel->LayoutView(1);
    const int ratio = int(widget->devicePixelRatioF());
    const int edge = (panel->GetView(0)->GetWidth() - 1) / ratio; // view A's last column, in logical pixels
    RenderWindow* window = widget->Window();

    QTest::mouseMove(window, QPoint(edge, 10));
    a->log.clear();
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, QPoint(edge, 10));
    QTest::mouseMove(window, QPoint(edge + 40, 12));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, QPoint(edge + 40, 12));
    ASSERT_GE(a->log.size(), 3u);
    EXPECT_EQ(a->log.front(), "press " + std::to_string(edge) + ",10") << "the right-edge pixel hits";
    EXPECT_EQ(a->log.back(), "release " + std::to_string(edge + 40) + ",12");
    EXPECT_NE(std::find(a->log.begin(), a->log.end(), "move " + std::to_string(edge + 40) + ",12"), a->log.end());
    EXPECT_EQ(b->log, (std::vector<std::string>{"release " + std::to_string(40 - 1 + (edge + 1) - panel->GetView(1)->GetX()) + ",12"}))
        << "B hears only the release";

    a->log.clear();
    b->log.clear();
    QTest::mouseMove(window, QPoint(edge + 1, 12)); // hover: the view under the pointer only
    EXPECT_TRUE(a->log.empty());
    EXPECT_EQ(b->log, (std::vector<std::string>{"move 0,12"}));
}

TEST_F(PanelGl, TouchBeginCapturesTheViewHoldingTheFinger)
{
    panel->SetColumns(2);
    auto a = AddRecordedView();
    auto b = AddRecordedView();
    multiView->SetActivePanel(panel);
    panel->LayoutView(0);
    panel->LayoutView(1);
    const qreal ratio = widget->devicePixelRatioF();
    QTouchEvent::TouchPoint finger{0};
    finger.setPos(QPointF(panel->GetView(1)->GetX() + 5, 5) / ratio);
    QTouchDevice screen;
    screen.setType(QTouchDevice::TouchScreen);
    QTouchEvent begin(QEvent::TouchBegin, &screen, Qt::NoModifier, Qt::TouchPointPressed, {finger});
    panel->Handler()->OnTouchBegin(&begin);
    EXPECT_EQ(a->log, (std::vector<std::string>{"begin 0"}));
    EXPECT_EQ(b->log, (std::vector<std::string>{"begin 1"}));
    QTouchEvent::TouchPoint outside{1};
    outside.setPos(QPointF(2, 2));
    QTouchEvent update(QEvent::TouchUpdate, &screen, Qt::NoModifier, Qt::TouchPointMoved, {finger, outside});
    panel->Handler()->OnTouchUpdate(&update);
    EXPECT_EQ(b->log.back(), "update 2") << "the captured view gets every point";
    EXPECT_EQ(a->log.size(), 1u);
}

TEST_F(PanelGl, ThreeViewPanelWithCaptions)
{
    panel->SetColumns(3);
    panel->SetBackgroundColor(Qt::white);
    panel->SetMargins(4, 4, 4, 4);
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
    const char* captions[] = {"Left", "Middle", "Right"};
    QFont font;
    font.setPixelSize(16);
    for (int index = 0; index < 3; ++index) {
        auto view = panel->AddView();
        auto scene = manager->GetScenesPool()->CreateScene();
        scene->SetClearColor(colours[index]);
        view->SetScene(scene);
        view->SetCaption(QString::fromLatin1(captions[index]));
        view->SetCaptionFont(font);
        view->SetCaptionColor(Qt::black);
    }
    auto recorder = std::make_shared<Recorder>();
    panel->GetView(2)->SetEventHandler(recorder);
    multiView->SetActivePanel(panel);
    RenderFrame();
    const QImage shot = ReadSurface().convertToFormat(QImage::Format_RGB32);
    ASSERT_TRUE(shot.save(QDir::current().filePath(QStringLiteral("three-view-panel.png"))));

    const int captionRow = QFontMetrics(font).height() + MultiViewPanel::CaptionSpacing;
    bool captionInk[3] = {};
    for (int index = 0; index < 3; ++index) {
        auto view = panel->GetView(index);
        EXPECT_EQ(view->GetTop(), 4 + captionRow) << index;
        EXPECT_EQ(QColor(shot.pixel(view->GetX() + view->GetWidth() / 2, view->GetTop() + view->GetHeight() / 2)),
                  colours[index])
            << index;
        for (int y = 4; y < view->GetTop(); ++y)
            for (int x = view->GetX(); x < view->GetX() + view->GetWidth(); ++x)
                captionInk[index] = captionInk[index] || qGray(shot.pixel(x, y)) < 100;
        EXPECT_TRUE(captionInk[index]) << "caption drawn above view " << index;
    }
    EXPECT_EQ(QColor(shot.pixel(1, 1)), QColor(Qt::white)) << "background in the margin";
    ASSERT_EQ(recorder->log.size(), 1u) << "the first frame tells the handlers their size";
    EXPECT_EQ(recorder->log[0], "resize " + std::to_string(panel->GetView(2)->GetWidth()) + "<-" +
                                    std::to_string(panel->GetView(2)->GetWidth()));

    recorder->log.clear();
    EXPECT_TRUE(panel->RemoveView(0));
    RenderFrame();
    RenderFrame();
    ASSERT_EQ(recorder->log.size(), 1u) << "one resize after a removal";
}

TEST_F(PanelGl, ActivationAndViewOwnership)
{
    auto other = std::dynamic_pointer_cast<MultiViewPanel>(multiView->CreatePanel());
    auto foreign = other->AddView();
    EXPECT_FALSE(panel->RemoveView(foreign));
    EXPECT_FALSE(panel->RemoveView(0));
    EXPECT_FALSE(panel->GetView(0));
    multiView->SetActivePanel(panel);
    multiView->SetActivePanel(nullptr);
    EXPECT_EQ(multiView->GetActivePanel(), panel) << "an empty argument keeps the active panel";
    multiView->DeactivatePanel();
    EXPECT_EQ(multiView->GetActivePanel(), panel);
    panel.reset();
    EXPECT_FALSE(multiView->ActivePanelHandler());
}

} // namespace
