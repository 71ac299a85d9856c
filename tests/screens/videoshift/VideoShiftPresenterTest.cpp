/*
 * Tests the video shift screen, mode 14, through its presenter, view and interactor, with the
 * process-wide image engine holding four generated frames. The fixture lays a visit history, opens
 * the screen with a session, turns mouse drags into pixel shifts and then reads the outcome from
 * the engine's transform, the session's saved flag and the manager's current mode. Message boxes
 * are answered from a script installed just before the action that raises them. The engine
 * outlives a single case, so the fixture resets it in SetUp, and several table-driven cases rerun
 * SetUp and TearDown for each row.
 */
#include "screens/videoshift/VideoShiftPresenter.h"

#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/Translator/Translator.h"
#include "formats/session/photo/Photo3DSessionHandler.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "screens/videoshift/VideoShiftInteractor.h"
#include "screens/videoshift/VideoShiftView.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/support/TempDir.h"
#include "tests/viewmodes/support/ManagerFixture.h"
#include "tests/widgets/support/ChildTest.h"
#include "tests/widgets/support/ScreenGrab.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/host/TransmittedSessionContainer.h"
#include "widgets/shift/ShiftWidget.h"

#include <QApplication>
#include <QFrame>
#include <QGraphicsPixmapItem>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>

namespace {

velmoratest::SandboxHome g_home;

using screentest::BoxAnswer;
using screentest::ScriptedBoxes;

// The main window as the screen sees it: the close announcement and the
// slot that suspends the close.
class FakeMainWindow : public QObject
{
    Q_OBJECT
public:
    int suspended = 0;

signals:
    // Only declared here: moc generates the body, which is why the file ends by including its own
    // .moc.
    void AboutToCloseSignal();

public slots:
    void SuspendClosing() { ++suspended; }
};

// One more than a round number in both directions, because a shift is a fraction of the size less
// one: 0.1 is exactly 100 pixels across (0.1 * 1000) and 50 down (0.1 * 500).
constexpr int kWidth = 1001;
constexpr int kHeight = 501;
constexpr int kFrames = 4;

// Frame k: a grey ground with a disc that moves right and down from frame
// to frame, so the first and the last frame differ where the disc stands.
cv::Mat Frame(int k)
{
    // The constructor takes rows before columns, so the height comes first.
    cv::Mat frame(kHeight, kWidth, CV_8UC3, cv::Scalar(200, 200, 200));
    // In blue, green, red order, frame 0 has a disc of (0, 60, 220) around (400, 250) and frame 3
    // one of (120, 60, 100) around (460, 280). The point (400, 250) lies inside both discs, so its
    // colour tells which frame is shown.
    cv::circle(frame, cv::Point(400 + 20 * k, 250 + 10 * k), 120, cv::Scalar(40 * k, 60, 220 - 40 * k), cv::FILLED);
    return frame;
}

QColor Bgr(const cv::Mat& frame, int x, int y)
{
    // OpenCV addresses a pixel by row and then column and stores blue first, so both the
    // coordinates and the channels are turned round here.
    const cv::Vec3b pixel = frame.at<cv::Vec3b>(y, x);
    return QColor(pixel[2], pixel[1], pixel[0]);
}

// The colours agree within a few steps, whatever the alpha: the overlay is
// drawn faded.
bool Near(const QColor& a, const QColor& b)
{
    // A difference of 4 in a channel still passes and 5 does not. The two discs are far outside
    // that: their reds are 220 and 100.
    return std::abs(a.red() - b.red()) <= 4 && std::abs(a.green() - b.green()) <= 4
           && std::abs(a.blue() - b.blue()) <= 4;
}

// The shift screen on the process-wide engine with a generated series,
// opened as the mode would open it, over a view-mode manager whose other
// screens are recording modes.
class VideoShiftScreen : public viewmodetest::ManagerFixture
{
protected:
    // Tests with a table call this again for each row after gtest has already called it once, so
    // everything a row can change is set anew here, the counters included.
    void SetUp() override
    {
        ManagerFixture::SetUp();
        auto engine = VexaImgProc::GetImgProcLib();
        // The engine is shared by the process, so the folder and frames left by an earlier test
        // are replaced before the presenter exists.
        engine->Caches().SetCacheFolder(QString::fromStdString(m_cacheDir.Path()));
        ASSERT_TRUE(engine->Reset());
        for (int k = 0; k < kFrames; ++k)
            ASSERT_TRUE(engine->Caches().AddFrame(Frame(k)));
        m_session = std::make_shared<orbsession::Photo3DSessionHandler>();
        m_session->CreateSession();
        // Starts as saved, so an unsaved session in a test comes from that test's own steps.
        m_session->SetSessionSaved(true);
        m_window.suspended = 0;
        m_savedBeforeExit = 0;
        m_acceptedClosing = 0;
        ModeDialogInfo info;
        info.mainWindow = &m_window;
        m_presenter = std::make_unique<VideoShiftPresenter>(info);
        // The two callbacks only count. They capture the fixture, so the presenter must not
        // outlive it.
        m_presenter->SetSaveBeforeExitCallback([this] { ++m_savedBeforeExit; });
        m_presenter->SetAcceptClosingCallback([this] { ++m_acceptedClosing; });
    }

    void TearDown() override
    {
        // The presenter goes before the base fixture takes its part down. A second call in a row,
        // as after the last row of a table, finds a null pointer here and does nothing.
        m_presenter.reset();
        ManagerFixture::TearDown();
    }

    // Comes to the screen from `previous` with the session, and shows it.
    void Open(int previous)
    {
        // The history ends in the previous mode and then 14, which is what lets the presenter tell
        // where the user came from; Back and Continue choose their target by it.
        Visit({previous, 14});
        m_presenter->OpenSession(14, MakeTransmittedSessionContainer(m_session));
        m_presenter->BeforeOpen();
        View().resize(1200, 800);
        View().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&View()));
        m_presenter->AfterOpen();
        QCoreApplication::processEvents();
    }

    // Makes the shift widget exactly as wide as the frames, so one view
    // pixel is one image pixel.
    void ScaleOne()
    {
        ShiftWidget* widget = View().GetShiftWidget();
        // Widens the view by what the widget lacks, counting on the layout to pass the whole
        // difference on. With a view of 1200 and a widget of 1180 the view becomes 1021 and the
        // widget 1001. The scale check below catches a layout that does otherwise.
        View().resize(View().width() + kWidth - widget->width(), 800);
        QCoreApplication::processEvents();
        ASSERT_DOUBLE_EQ(widget->BackgroundItem()->scale(), 1.0);
    }

    // A mouse drag on the overlay by the distance in view pixels.
    void Drag(QPoint distance)
    {
        QWidget* viewport = View().GetShiftWidget()->viewport();
        const QPoint from = viewport->rect().center();
        const QPoint to = from + distance;
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, from);
        for (int step = 1; step <= 4; ++step) {
            // Dividing a QPoint rounds to whole pixels, so a drag of (100, 50) passes (25, 13),
            // (50, 25) and (75, 38) and still ends exactly on (100, 50).
            const QPointF at = from + (to - from) * step / 4.0;
            // Built by hand so that the move reports the left button as held; the button that
            // changed is none, as usual for a move.
            QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at.toPoint()), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(viewport, &move);
        }
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, to);
    }

    VideoShiftView& View() const { return *m_presenter->GetShiftView(); }
    static VexaImgProc::ImageTransform& Transform() { return VexaImgProc::GetImgProcLib()->GetTransform(); }
    static std::pair<double, double> Shift() { return Transform().GetShift(); }
    // The state stored by SaveState, as opposed to Shift(), which reads the live one. SetShift
    // alone changes only the live value, so comparing the two shows whether a change was also
    // kept.
    static std::pair<double, double> KeptShift()
    {
        return {Transform().Saved().shiftX, Transform().Saved().shiftY};
    }
    // The screen the manager shows and whether it got this session.
    bool HandedSessionTo(int viewId) const
    {
        // A mode opened without a session, or with another kind of container, makes the cast null
        // and the answer false. The handler is compared by pointer: it must be the very same
        // session, not an equal one.
        auto container = std::dynamic_pointer_cast<mode::TransmittedSessionContainer>(ModeOf(viewId)->lastData);
        return container && container->Handler() == m_session && ModeOf(viewId)->openedWithSession;
    }
    // A list of one, so that comparing it with the boxes' texts checks both the wording and that
    // exactly one question was asked.
    static std::vector<QString> Asked(const char* key) { return {TranslatorMessage::Tr(QLatin1String(key))}; }

    velmoratest::TempDir m_cacheDir;
    // Declared before the presenter, which holds a pointer to it, and so destroyed after it.
    FakeMainWindow m_window;
    std::shared_ptr<orbsession::Photo3DSessionHandler> m_session;
    std::unique_ptr<VideoShiftPresenter> m_presenter;
    int m_savedBeforeExit = 0;
    int m_acceptedClosing = 0;
};

TEST_F(VideoShiftScreen, ShowsTheLastFrameOverTheFirstAtTheKeptShift)
{
    Transform().SetShift(0.1, 0.1);
    // The shift has to be kept before the screen opens, since opening is when the view takes it
    // over.
    Transform().SaveState();
    Open(12);
    ShiftWidget* widget = View().GetShiftWidget();
    ASSERT_TRUE(widget);
    EXPECT_TRUE(View().Form().frameShiftWidget->isAncestorOf(widget));
    const QImage base = widget->BackgroundItem()->pixmap().toImage();
    const QImage overlay = widget->OverlayItem()->pixmap().toImage();
    ASSERT_EQ(base.size(), QSize(kWidth, kHeight));
    ASSERT_EQ(overlay.size(), QSize(kWidth, kHeight));
    // Where the first disc's centre stands, and where only the last one's.
    EXPECT_TRUE(Near(base.pixelColor(400, 250), Bgr(Frame(0), 400, 250)));
    EXPECT_TRUE(Near(overlay.pixelColor(400, 250), Bgr(Frame(kFrames - 1), 400, 250)));
    EXPECT_TRUE(Near(overlay.pixelColor(570, 400), Bgr(Frame(kFrames - 1), 570, 400)));
    EXPECT_TRUE(Near(base.pixelColor(570, 400), QColor(200, 200, 200)));
    EXPECT_FALSE(Near(Bgr(Frame(0), 400, 250), Bgr(Frame(kFrames - 1), 400, 250)));
    // The kept shift in pixels of the frame less one.
    EXPECT_EQ(View().Shift(), QPoint(100, 50));
    EXPECT_EQ(View().Form().frameBottom->height(), VideoShiftView::kBottomBarHeight);
    EXPECT_FALSE(View().Form().lblIcon->pixmap(Qt::ReturnByValue).isNull());

    // Leaving clears the pictures.
    m_presenter->BeforeClose();
    // The widget belongs to the view, which stays alive with the presenter, so its items can still
    // be read after the session is closed.
    m_presenter->CloseSession();
    EXPECT_TRUE(widget->BackgroundItem()->pixmap().isNull());
    EXPECT_FALSE(m_presenter->GetSession());
}

TEST_F(VideoShiftScreen, ContinueWritesTheDraggedShiftAndGoesOn)
{
    const struct
    {
        int previous;
        // Coming from mode 10, Continue goes forward to 13; coming from 12 or 34 it returns to
        // where the user was.
        int next;
    } rows[] = {{10, 13}, {12, 12}, {34, 34}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.previous);
        SetUp();
        Open(row.previous);
        ScaleOne();
        Drag({100, 50});
        ASSERT_EQ(View().Shift(), QPoint(100, 50));
        m_presenter->OnContinue();
        // 100 of 1000 pixels and 50 of 500 both give 0.1. Continue also keeps the shift and marks
        // the session unsaved, since it now differs from what was stored.
        EXPECT_DOUBLE_EQ(Shift().first, 0.1);
        EXPECT_DOUBLE_EQ(Shift().second, 0.1);
        EXPECT_EQ(KeptShift(), Shift());
        EXPECT_FALSE(m_session->IsSessionSaved());
        EXPECT_EQ(GetCurrentViewModeId(), row.next);
        EXPECT_TRUE(HandedSessionTo(row.next));
        TearDown();
    }
}

TEST_F(VideoShiftScreen, ContinueWithoutDraggingKeepsTheShiftInWholePixels)
{
    // 0.10004 * 1000 is 100.04 pixels, which the view holds as 100, so Continue writes back 0.1
    // and not the value it started from.
    Transform().SetShift(0.10004, 0.0);
    Transform().SaveState();
    Open(10);
    m_presenter->OnContinue();
    EXPECT_DOUBLE_EQ(Shift().first, 0.1);
    EXPECT_DOUBLE_EQ(Shift().second, 0.0);
    EXPECT_EQ(KeptShift(), Shift());
    EXPECT_EQ(GetCurrentViewModeId(), 13);
}

TEST_F(VideoShiftScreen, BackAfterADragFromThePlayerAsksToSave)
{
    const struct
    {
        BoxAnswer answer;
        int screen;
        double shiftAfter;
        bool savedAfter;
    } rows[] = {
        {BoxAnswer::First, 12, 0.1, false},
        {BoxAnswer::Second, 12, 0.0, true},
        {BoxAnswer::Third, 14, 0.1, true},
        {BoxAnswer::Escape, 14, 0.1, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.answer));
        SetUp();
        Open(12);
        ScaleOne();
        Drag({100, 0});
        auto boxes = ScriptedBoxes::Install({row.answer});
        m_presenter->OnBack();
        EXPECT_EQ(boxes->Texts(), Asked("#SaveChangesQuestion"));
        EXPECT_EQ(GetCurrentViewModeId(), row.screen);
        EXPECT_DOUBLE_EQ(Shift().first, row.shiftAfter);
        EXPECT_EQ(m_session->IsSessionSaved(), row.savedAfter);
        if (row.screen == 12) {
            EXPECT_TRUE(HandedSessionTo(12));
        }
        TearDown();
    }
}

TEST_F(VideoShiftScreen, BackAfterADragFromTheVideoScreenAsksWhetherToDiscard)
{
    const struct
    {
        BoxAnswer answer;
        int screen;
        double shiftAfter;
    } rows[] = {{BoxAnswer::First, 10, 0.0}, {BoxAnswer::Second, 14, 0.1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.answer));
        SetUp();
        Open(10);
        ScaleOne();
        Drag({100, 0});
        auto boxes = ScriptedBoxes::Install({row.answer});
        m_presenter->OnBack();
        EXPECT_EQ(boxes->Texts(), Asked("#AreYouSureQuestion"));
        EXPECT_EQ(GetCurrentViewModeId(), row.screen);
        EXPECT_DOUBLE_EQ(Shift().first, row.shiftAfter);
        EXPECT_TRUE(m_session->IsSessionSaved());
        TearDown();
    }
}

TEST_F(VideoShiftScreen, BackWithoutChangesLeavesWithoutAsking)
{
    Open(12);
    // No answers are scripted because no box is expected; the empty list of texts proves it.
    auto boxes = ScriptedBoxes::Install();
    m_presenter->OnBack();
    EXPECT_TRUE(boxes->Texts().empty());
    EXPECT_EQ(GetCurrentViewModeId(), 12);
    EXPECT_TRUE(HandedSessionTo(12));
}

TEST_F(VideoShiftScreen, ClosingTheProgramAsksToSaveAnUnsavedSession)
{
    const struct
    {
        bool saved;
        std::deque<BoxAnswer> answers;
        size_t asked;
        int savedBeforeExit;
        int acceptedClosing;
        bool complete;
    } rows[] = {
        {false, {BoxAnswer::First}, 1, 1, 0, true},
        {false, {BoxAnswer::Second}, 1, 0, 1, false},
        {true, {}, 0, 0, 1, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.saved);
        SetUp();
        // The flag lives in the shared engine and the first row sets it, so it is cleared for each
        // row.
        VexaImgProc::GetImgProcLib()->SetFullfilled(false);
        m_session->SetSessionSaved(row.saved);
        Open(10);
        auto boxes = ScriptedBoxes::Install(row.answers);
        emit m_window.AboutToCloseSignal();
        // The signal is handled before emit returns, so the counters can be read at once. The
        // close is suspended in all three rows, even where nothing is asked.
        EXPECT_EQ(m_window.suspended, 1);
        EXPECT_EQ(boxes->Texts().size(), row.asked);
        if (row.asked) {
            EXPECT_EQ(boxes->Texts(), Asked("#OrbSave3DViewBeforeExitQuestion"));
        }
        EXPECT_EQ(m_savedBeforeExit, row.savedBeforeExit);
        EXPECT_EQ(m_acceptedClosing, row.acceptedClosing);
        EXPECT_EQ(VexaImgProc::GetImgProcLib()->IsFullfilled(), row.complete);

        // Once the screen goes away the close is no longer its business.
        m_presenter->BeforeClose();
        emit m_window.AboutToCloseSignal();
        EXPECT_EQ(m_window.suspended, 1);
        EXPECT_EQ(m_acceptedClosing, row.acceptedClosing);
        TearDown();
    }
}

TEST_F(VideoShiftScreen, ADragMakesTheCloseAskEvenOnASavedSession)
{
    Open(10);
    ScaleOne();
    Drag({0, 50});
    auto boxes = ScriptedBoxes::Install({BoxAnswer::Second});
    emit m_window.AboutToCloseSignal();
    EXPECT_EQ(boxes->Texts(), Asked("#OrbSave3DViewBeforeExitQuestion"));
    EXPECT_EQ(m_acceptedClosing, 1);
    // The dragged shift, 50 of 500 pixels, is in the transform although saving was declined. The
    // exit request in the next test leaves the transform alone.
    EXPECT_DOUBLE_EQ(Shift().second, 0.1);
}

TEST_F(VideoShiftScreen, TheExitRequestAsksWithoutWritingTheShift)
{
    m_session->SetSessionSaved(false);
    Open(12);
    ScaleOne();
    Drag({100, 0});
    auto boxes = ScriptedBoxes::Install({BoxAnswer::First});
    m_presenter->AskBeforeExit();
    EXPECT_EQ(boxes->Texts(), Asked("#OrbSave3DViewBeforeExitQuestion"));
    EXPECT_EQ(m_savedBeforeExit, 1);
    EXPECT_EQ(m_acceptedClosing, 0);
    EXPECT_DOUBLE_EQ(Shift().first, 0.0);
    EXPECT_TRUE(VexaImgProc::GetImgProcLib()->IsFullfilled());
}

TEST_F(VideoShiftScreen, TheHintWrapsInANarrowWindow)
{
    ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru")));
    // In its page, as the mode places it: a child, free to be narrower than
    // the hint.
    QWidget page;
    page.resize(725, 646);
    View().setParent(&page);
    // Setting a parent hides a widget, so the view has to be shown again.
    View().show();
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    const struct
    {
        int width;
        bool wraps;
    } rows[] = {{725, false}, {300, true}, {725, false}};
    for (const auto& row : rows) {
        View().resize(row.width, 646);
        QCoreApplication::processEvents();
        m_presenter->Open(MakeTransmittedSessionContainer(m_session));
        EXPECT_EQ(View().Form().lblHint->wordWrap(), row.wraps) << row.width;
    }
    // A widget deletes its children, so the view is taken out before the page goes out of scope
    // while the presenter still uses it.
    View().setParent(nullptr);
    Translator::Instance()->SetLanguage(QStringLiteral("en"));
}

TEST_F(VideoShiftScreen, FramesTooSmallForAShiftWriteNone)
{
    auto engine = VexaImgProc::GetImgProcLib();
    // A side of one pixel leaves nothing to divide by, as the size less one is 0. Neither axis is
    // written then, not even the one with 39 pixels to move in.
    for (const cv::Size size : {cv::Size(1, 40), cv::Size(40, 1)}) {
        ASSERT_TRUE(engine->Reset());
        ASSERT_TRUE(engine->Caches().AddFrame(cv::Mat(size, CV_8UC3, cv::Scalar(1, 2, 3))));
        Transform().SetShift(0.25, 0.5);
        VideoShiftInteractor().SetShift(7, 9);
        EXPECT_EQ(Shift(), std::make_pair(0.25, 0.5)) << size.width << "x" << size.height;
    }
    // And without any frame.
    ASSERT_TRUE(engine->Reset());
    Transform().SetShift(0.25, 0.5);
    VideoShiftInteractor().SetShift(7, 9);
    EXPECT_EQ(Shift(), std::make_pair(0.25, 0.5));
}

TEST(VideoShiftScreenshot, OnAnXServer)
{
    if (!velmoratest::CanReachXServer())
        GTEST_SKIP() << "no X server and no xvfb-run";
    // Runs the suite below in a child process with an X server; in an ordinary run that suite
    // skips itself.
    velmoratest::ExpectChildPassed(velmoratest::RunChildTestOnXServer(QStringLiteral("VideoShiftOnX.*")));
}

// Adds nothing to the fixture: the separate name lets the child's filter pick this suite alone.
class VideoShiftOnX : public VideoShiftScreen
{
};

TEST_F(VideoShiftOnX, ShowsTheScreen)
{
    if (qEnvironmentVariableIsEmpty("VELMORA_TEST_X_SCREENSHOT"))
        GTEST_SKIP() << "runs as the child of VideoShiftScreenshot.OnAnXServer";
    ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru")));
    Transform().SetShift(-0.06, -0.03);
    Transform().SaveState();
    Open(10);
    View().resize(725, 646);
    // Opened a second time because the hint's wrapping is decided on Open, and the first one ran
    // at a width of 1200.
    m_presenter->Open(MakeTransmittedSessionContainer(m_session));
    QCoreApplication::processEvents();
    // Gives the X server time to paint, since the picture is taken from the screen and not from
    // the widget.
    QTest::qWait(100);
    EXPECT_EQ(View().size(), QSize(725, 646));
    // Translation keys begin with a hash sign, so a text that still does was not translated.
    EXPECT_FALSE(View().Form().lblHint->text().startsWith(QLatin1Char('#')));
    EXPECT_TRUE(velmoratest::SaveScreenshot(velmoratest::GrabWidgetFromScreen(View()),
                                            QStringLiteral(VELMORA_TEST_OUTPUT_DIR), QStringLiteral("video_shift.png")));
}

} // namespace

#include "VideoShiftPresenterTest.moc"
