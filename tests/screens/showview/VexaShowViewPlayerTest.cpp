// The player on the engine's viewer and the render widget (OpenGL through
// the X server of the test command): the view attached and detached, the
// tool bar's zoom and start frame, the logo layout, navigation, sharing
// without a video, the AR factory and the close question.
#include "screens/showview/VexaShowView.h"

#include "Module/Filtering/FrameOrder/FrameOrder.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "Sources/Utils/VexaInit/ImgProc/ImgProcStartup.h"
#include "Sources/Utils/vstreams/OpenMode.h"
#include "Sources/Utils/vstreams/QtStreams.h"
#include "Sources/Utils/vstreams/TempFolder.h"
#include "formats/session/photo/Photo3DSessionHandler.h"
#include "imageprocessing/VexaImgProc/engine/EditingContext.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/VexaImgProc/viewer/EventHandlerSet.h"
#include "imageprocessing/VexaImgProc/viewer/ImageViewHandler.h"
#include "imageprocessing/VexaImgProc/viewer/PreviewRenderer.h"
#include "render/core/IRenderWidget.h"
#include "render/modes/RenderModes.h"
#include "render/system/RenderManager.h"
#include "render/system/RenderSystem.h"
#include "screens/arfactory/debug/ARFactoryDebugDialog.h"
#include "screens/exportdialog/photo/ExportPhotoView.h"
#include "screens/showview/VexaShowViewSettings.h"
#include "screens/share/video/FacebookService.h"
#include "screens/share/video/InstagramService.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/support/TempDir.h"
#include "viewmodes/host/TransmittedSessionContainer.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <opencv2/core.hpp>

#include <gtest/gtest.h>

namespace {

using screentest::BoxAnswer;
using screentest::DialogScript;
using screentest::ScriptedBoxes;

// A global, so it is constructed during static initialisation, before main starts and before any
// suite set-up reads defaults or settings.
velmoratest::SandboxHome g_home;

// The lambda runs during static initialisation, so the attribute is set before any file dialog
// exists. The scripts below look for the child named fileNameEdit, which exists only in Qt's own
// widget dialog; with a platform dialog the lookup would give null.
const bool kNoNativeDialogs = [] {
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    return true;
}();

// Valid frame indices are 0 to 7. The start frame test moves from 5 by two and lands on 7, the
// last one, so a smaller count would break its numbers.
constexpr int kFrames = 8;

// Derives from the container interface but is not the session container the view understands, so
// opening it must leave the view without a session.
class ForeignContainer : public ITransmittedContainer
{
};

// The render system and the engine are started once for the whole suite, while the frames, the
// session and the view are built anew for each test. Whatever a test changes in the engine or in
// the user settings can therefore reach the next one unless it is reset.
class Player : public ::testing::Test
{
protected:
    // The order matters: the defaults are loaded first, then the render system is started and
    // checked, and only then is the engine started with that system's manager and widget.
    static void SetUpTestSuite()
    {
        // Without a display nothing is started here; SetUp repeats the check and skips each test,
        // and the suite's tear-down must then release nothing.
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            return;
        ASSERT_TRUE(LoadBuiltInDefaults());
        RenderSystem::Instance().Init();
        ASSERT_TRUE(RenderSystem::Instance().Check());
        ASSERT_EQ(StartImgProcLib(*VexaImgProc::GetImgProcLib(), RenderSystem::Instance().Manager(),
                                  RenderSystem::Instance().GetRenderWidget(),
                                  [](VexaImgProc::ImgProcLib&) { return 0; }),
                  0);
    }
    static void TearDownTestSuite()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            return;
        // Reverse of the start: the engine holds the render manager and widget, so it is shut down
        // before the render system is released.
        VexaImgProc::GetImgProcLib()->Shutdown();
        RenderSystem::Instance().Release();
    }

    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "the viewer needs OpenGL through an X server (DISPLAY)";
        engine = VexaImgProc::GetImgProcLib();
        // The engine is shared by the suite, so frames and state left by the previous test are
        // cleared before new frames go in.
        ASSERT_TRUE(engine->Reset());
        // Each frame is 80 wide and 60 high in one flat grey: frame 0 has the value 20, frame 1
        // has 45 and frame 7 has 195, so all differ and stay below 255.
        for (int k = 0; k < kFrames; ++k)
            ASSERT_TRUE(engine->Caches().AddFrame(cv::Mat(60, 80, CV_8UC3, cv::Scalar::all(20 + 25 * k))));
        engine->SetFullfilled(true);
        session = std::make_shared<orbsession::Photo3DSessionHandler>(vstreams::MakeTempFolder(m_dir.File("work")));
        session->CreateSession();
        // Starts as saved, so that a later unsaved state proves that something in the test changed
        // the session.
        session->SetSessionSaved(true);
        view = std::make_unique<VexaShowView>(ModeDialogInfo{});
        view->resize(1000, 700);
        view->show();
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown even after a skip or a failed assertion in SetUp, when the
        // view may not have been created yet.
        if (view)
            view->CloseSession();
        // The view goes first, while the session and the engine it works on are still held by the
        // fixture.
        view.reset();
    }

    // Wraps the fixture's own session, so tests can compare pointers to see that the same object
    // was passed through.
    SharedTransmittedContainer Container() const { return MakeTransmittedSessionContainer(session); }
    QWidget* RenderWidget() const { return RenderSystem::Instance().GetRenderWidget(); }
    VexaImgProc::EditingContext& Context() const { return *engine->GetEditingContext(); }
    // Takes a pointer to a form member, so a test names the button by its field and gets the one
    // of the current view's tool bar.
    QPushButton* Button(QPushButton* VexaShowViewSettingsForm::*button) const
    {
        return view->ToolBar()->Form().*button;
    }
    // Events are processed after the click, so that work queued by the handlers is done before the
    // test checks the result.
    void Click(QPushButton* VexaShowViewSettingsForm::*button)
    {
        Button(button)->click();
        QApplication::processEvents();
    }

    // Declared first and so destroyed last: the session's work folder lies inside it and must
    // outlive the session.
    velmoratest::TempDir m_dir;
    std::shared_ptr<VexaImgProc::ImgProcLib> engine;
    std::shared_ptr<orbsession::Photo3DSessionHandler> session;
    std::unique_ptr<VexaShowView> view;
};

// Goes through attach, repeated attach, detach and reopening on one view, so each step depends on
// the state left by the one before.
TEST_F(Player, AForeignContainerLeavesNoSessionAndTheViewIsAttachedOnlyOnce)
{
    view->OpenSession(12, std::make_shared<ForeignContainer>());
    EXPECT_FALSE(view->Session());
    // The view is attached even though no session came out of the container; the two do not depend
    // on each other.
    EXPECT_TRUE(view->IsRenderWidgetAttached());
    EXPECT_TRUE(view->Form().frRenderWidget->isAncestorOf(RenderWidget()));
    EXPECT_TRUE(view->Form().frameButtons->isAncestorOf(view->ToolBar()));
    EXPECT_EQ(RenderSystem::Instance().GetRenderModes()->GetCurrentModeIndex(), 14);
    EXPECT_EQ(Context().Mode(), VexaImgProc::ModeShow);

    // Showing again while attached must not insert the widgets a second time, hence the layout
    // counts of 1 below.
    view->Reshow();
    EXPECT_EQ(view->Form().frRenderWidget->layout()->count(), 1) << "the render widget is added once";
    EXPECT_EQ(view->Form().frameButtons->layout()->count(), 1);

    view->Hide();
    // Detaching takes the render widget out of the view's frame. It belongs to the render system
    // and is used again by later views.
    EXPECT_FALSE(view->IsRenderWidgetAttached());
    EXPECT_FALSE(view->Form().frRenderWidget->isAncestorOf(RenderWidget()));
    EXPECT_EQ(view->Form().frameButtons->layout()->count(), 0);
    view->Hide(); // not attached: nothing happens
    view->CloseSession();
    EXPECT_FALSE(view->IsRenderWidgetAttached());

    view->OpenSession(34, Container());
    EXPECT_EQ(view->Session(), session);
    view->OnSessionOpened();
    EXPECT_TRUE(view->IsRenderWidgetAttached());
    view->CloseSession();
    EXPECT_FALSE(view->Session());
    view->OnSessionOpened(); // no session: nothing to release
}

TEST_F(Player, TheStartFrameGoesToTheCachesTheSessionAndTheMessageUntilItsBoxIsTicked)
{
    // The setting lives in a process-wide store, so it is set explicitly instead of relying on
    // what an earlier test left.
    UserSettings::Instance()->SetValue(QStringLiteral("ShowSetStartFrameMsg"), true);
    view->OpenSession(12, Container());
    engine->GetPreviewRenderer()->ShowFrame(5);
    ASSERT_EQ(engine->GetPreviewRenderer()->CurrentIndex(), 5);
    auto boxes = ScriptedBoxes::Install();

    Click(&VexaShowViewSettingsForm::btnSetStartFrame);
    // The display order is rotated so that frame 5 comes first: 5, 6, 7, 0, 1 and so on. Two cache
    // levels are checked because both have to follow the same order.
    EXPECT_EQ(engine->Caches().DisplayOrder(0).front(), 5);
    EXPECT_EQ(engine->Caches().DisplayOrder(2).front(), 5);
    EXPECT_EQ(GetStartFrameIndex(*engine), 5);
    EXPECT_EQ(session->Get3DViewParams().startFrame, 5);
    EXPECT_FALSE(session->IsSessionSaved());
    // The index is a position in the display order, not an original frame number: position 0 now
    // shows frame 5.
    EXPECT_EQ(engine->GetPreviewRenderer()->CurrentIndex(), 0) << "the view shows the new start frame";
    ASSERT_EQ(boxes->Texts().size(), 1u);
    // The fallback is the opposite of the expected value, so a missing entry would fail the check
    // too. The box was answered without a tick, so the message stays on.
    EXPECT_TRUE(UserSettings::Instance()->GetBool(QStringLiteral("ShowSetStartFrameMsg"), false));

    // Ticked once: the message does not come again.
    boxes->SetBeforeAnswer([] {
        // Runs while the box is open and modal, which is the only time its check box can be found
        // and ticked.
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_TRUE(box);
        QCheckBox* check = box->findChild<QCheckBox*>();
        ASSERT_TRUE(check);
        check->setChecked(true);
    });
    // The view stands on position 0, which is already frame 5, so this click brings the message
    // again but leaves the start frame at 5.
    Click(&VexaShowViewSettingsForm::btnSetStartFrame);
    EXPECT_EQ(boxes->Texts().size(), 2u);
    EXPECT_FALSE(UserSettings::Instance()->GetBool(QStringLiteral("ShowSetStartFrameMsg"), true));
    // Position 2 in the order 5, 6, 7 is original frame 7, which becomes the new start frame. An
    // index taken without the rotation would give 2.
    engine->GetPreviewRenderer()->ShowFrame(2);
    Click(&VexaShowViewSettingsForm::btnSetStartFrame);
    EXPECT_EQ(boxes->Texts().size(), 2u);
    EXPECT_EQ(GetStartFrameIndex(*engine), 7) << "two on from 5";
    // Puts the message back on for whatever runs later in the same process.
    UserSettings::Instance()->SetValue(QStringLiteral("ShowSetStartFrameMsg"), true);
}

TEST_F(Player, ZoomFollowsTheViewersReportAndNothingZoomsWhileZoomIsOff)
{
    view->OpenSession(12, Container());
    VexaShowViewSettings& bar = *view->ToolBar();
    // Remembered because the test switches the flag both ways on the shared engine; it is put back
    // at the end.
    const bool allowed = Context().ZoomInAllowed();

    // With zoom not allowed, the click must leave the mode, the zoomed state and the button's text
    // untouched.
    Context().SetZoomInAllowed(false);
    Click(&VexaShowViewSettingsForm::btnZoomIn);
    EXPECT_EQ(Context().Mode(), VexaImgProc::ModeShow);
    EXPECT_FALSE(bar.IsZoomed());
    EXPECT_EQ(Button(&VexaShowViewSettingsForm::btnZoomIn)->text(), QStringLiteral("Zoom In"));

    Context().SetZoomInAllowed(true);
    Click(&VexaShowViewSettingsForm::btnZoomIn);
    EXPECT_EQ(Context().Mode(), VexaImgProc::ModeZoomingIn);
    EXPECT_TRUE(bar.IsZoomed());
    EXPECT_EQ(Button(&VexaShowViewSettingsForm::btnZoomIn)->text(), QStringLiteral("Zoom Out"));
    // Reset is disabled while zoomed in and comes back with the zoom out.
    EXPECT_FALSE(Button(&VexaShowViewSettingsForm::btnReset)->isEnabled());

    // The same button toggles: after zooming in, its next click asks for zooming out and the text
    // returns to its first form.
    Click(&VexaShowViewSettingsForm::btnZoomIn);
    EXPECT_EQ(Context().Mode(), VexaImgProc::ModeZoomingOut);
    EXPECT_FALSE(bar.IsZoomed());
    EXPECT_TRUE(Button(&VexaShowViewSettingsForm::btnReset)->isEnabled());

    // Detached, the viewer's reports no longer reach the tool bar.
    view->Hide();
    Context().HandleZoomAction(VexaImgProc::ModeShow);
    // This report would mark the bar as zoomed if the connection were still there.
    Context().HandleZoomAction(VexaImgProc::ModeZoomingIn);
    EXPECT_FALSE(bar.IsZoomed());
    Context().SetZoomInAllowed(allowed);
}

// Two dialogs follow each other: accepting the photo options opens the file dialog, whose proposed
// name is read before it is cancelled.
TEST_F(Player, TheProposedPhotoNameCarriesTheFrameOnScreen)
{
    ASSERT_TRUE(kNoNativeDialogs);
    view->OpenSession(12, Container());
    // The spin stands on frame 5, so the frame stays on screen.
    engine->GetHandlers()->GetImageView()->SetFrame(5);
    engine->GetPreviewRenderer()->ShowFrame(5);
    QString proposed;
    // Both scripts must be in place before the export starts, since the modal dialogs hold the
    // call until something closes them.
    screentest::DialogScript dialog("ExportPhotoView",
                                    {[](QWidget* w) { static_cast<ExportPhotoView*>(w)->OkButton()->click(); }});
    screentest::DialogScript save("QFileDialog", {[&](QWidget* w) {
                                      proposed = w->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
                                      // Cancelling ends the export once the name is known, so no
                                      // photo is written.
                                      static_cast<QDialog*>(w)->reject();
                                  }});
    view->ExportPhotos();
    ASSERT_EQ(save.StepsRun(), 1);
    // Frame 5 appears padded to three digits, as 005.
    EXPECT_EQ(proposed, QStringLiteral("3DView_005_1920_1080.jpg"));
}

TEST_F(Player, ANarrowScreenHidesTheLogoAndTheSpacer)
{
    view->LayOutLogo(false);
    // isHidden tells whether the widget itself was hidden, whatever the visibility of its parents,
    // so the check depends only on the layout call.
    EXPECT_FALSE(view->Form().labelIcon->isHidden());
    EXPECT_FALSE(view->Form().frameLeftSpacer->isHidden());
    // The spacer takes the width the logo asks for, which ties the two together: both are shown or
    // both are hidden.
    EXPECT_EQ(view->Form().frameLeftSpacer->width(), view->Form().labelIcon->sizeHint().width());
    view->LayOutLogo(true);
    EXPECT_TRUE(view->Form().labelIcon->isHidden());
    EXPECT_TRUE(view->Form().frameLeftSpacer->isHidden());
}

TEST_F(Player, NavigationHandsTheSessionOn)
{
    view->OpenSession(12, Container());
    QSignalSpy opened(view.get(), &IModeDialog::SignalOpenSession);
    // Going back has its own signal without a session, so the spies separate it from the three
    // mode changes.
    QSignalSpy main(view.get(), &IModeDialog::SignalOpenMainWindow);
    view->OnClickCrop();
    view->OnClickEdit();
    view->OnClickShift();
    view->OnClickBack();
    ASSERT_EQ(opened.count(), 3);
    // In the order of the clicks above: crop, edit, shift.
    const int targets[] = {13, 11, 14};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(opened.at(i).at(0).toInt(), targets[i]);
        auto container = std::dynamic_pointer_cast<mode::TransmittedSessionContainer>(
            opened.at(i).at(1).value<SharedTransmittedContainer>());
        ASSERT_TRUE(container);
        // The receiver gets the very same session object, not a copy of it.
        EXPECT_EQ(container->Handler(), session);
    }
    EXPECT_EQ(main.count(), 1);
}

// Covers both ways to have no video, no session at all and a session without one, and then the
// path where a video exists but the user backs out.
TEST_F(Player, FacebookWithoutAVideoSaysSo)
{
    const QString expected =
        QStringLiteral("Uploading to Facebook failed:\nThe current session doesn't contain video data");
    auto boxes = ScriptedBoxes::Install();
    view->ShareVideoToFacebook(); // no session
    view->OpenSession(12, Container());
    view->ShareVideoToFacebook(); // a session without video
    ASSERT_EQ(boxes->Texts().size(), 2u);
    EXPECT_EQ(boxes->Texts()[0], expected);
    EXPECT_EQ(boxes->Texts()[1], expected);

    // With a video the post's description is asked; backing out of it
    // posts nothing and says nothing more.
    const std::string video = m_dir.File("turn.mp4");
    QFile file(QString::fromStdString(video));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The content does not matter: the description is asked before anything tries to decode the
    // video.
    file.write("not really a video");
    // Closing writes the buffered bytes out before the same file is opened for reading.
    file.close();
    session->SetVideo(vstreams::OpenFileStream(video, vstreams::OpenMode::Read));
    ASSERT_TRUE(session->GetVideo(0));
    QString proposedTitle;
    DialogScript description("VexaVideoShare", {[&](QWidget* widget) {
                                 proposedTitle = widget->findChild<QLineEdit*>(QStringLiteral("txtTitle"))->text();
                                 static_cast<QDialog*>(widget)->reject();
                             }});
    view->ShareVideoToFacebook();
    EXPECT_EQ(description.StepsRun(), 1);
    // The title offered is the base name of the session's path.
    EXPECT_EQ(proposedTitle, QFileInfo(session->GetSessionPath()).completeBaseName());
    // Still the two boxes from before: backing out adds none.
    EXPECT_EQ(boxes->Texts().size(), 2u);
    ASSERT_NE(view->Facebook(), nullptr);
    EXPECT_EQ(view->Facebook()->Generator(), nullptr) << "nothing was generated";
}

TEST_F(Player, InstagramExportAsksTheClipAndRefusesAnEmptySession)
{
    auto boxes = ScriptedBoxes::Install();
    {
        // Kept in its own scope so that this script is gone before a second one for the same
        // dialog is made below.
        DialogScript options("ExportVideoDialog", {[](QWidget* widget) { static_cast<QDialog*>(widget)->reject(); }});
        view->ShareVideoToInstagram(); // no session: the options are asked first
        EXPECT_EQ(options.StepsRun(), 1);
    }
    // Cancelling the options ends the export silently.
    EXPECT_TRUE(boxes->Texts().empty());
    ASSERT_NE(view->Instagram(), nullptr);

    view->OpenSession(12, Container());
    // Reopened after the session is opened, so the frames added in SetUp do not stand in for the
    // missing video.
    VexaImgProc::GetImgProcLib()->Caches().ReopenCaches();
    DialogScript options("ExportVideoDialog", {[](QWidget* widget) {
                             widget->findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
                         }});
    const QString output = QString::fromStdString(m_dir.File("clip.mp4"));
    DialogScript file("QFileDialog", {[output](QWidget* widget) {
                          auto* dialog = static_cast<QFileDialog*>(widget);
                          // Keeps the dialog from asking its own question about an existing file,
                          // which this script would not answer.
                          dialog->setOption(QFileDialog::DontConfirmOverwrite);
                          dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(output);
                          // accept is protected in QFileDialog but public in QDialog, hence the
                          // cast; the call is virtual and still runs the file dialog's version.
                          static_cast<QDialog*>(dialog)->accept();
                      }});
    view->ShareVideoToInstagram();
    // The output file is asked for before the refusal comes, so both dialogs are passed first.
    EXPECT_EQ(file.StepsRun(), 1);
    ASSERT_EQ(boxes->Texts().size(), 1u);
    EXPECT_EQ(boxes->Texts()[0],
              QStringLiteral("Exporting to Instagram failed:\nThe current session doesn't contain video data"));
    EXPECT_EQ(view->Instagram()->Params().title, QFileInfo(session->GetSessionPath()).completeBaseName());
}

// The session's video is damaged (a header MediaInfo cannot read within
// bounds, whose frames the decoder would still take): the Instagram export
// says so in one box, with the message of a video that cannot be opened,
// before any question.
TEST_F(Player, InstagramExportOfADamagedVideoSaysSoInOneBox)
{
    // The session reads a copy in the temporary folder, and the message checked at the end must
    // name the path of that copy.
    const std::string damaged = m_dir.File("damaged.mp4");
    ASSERT_TRUE(QFile::copy(
        QStringLiteral(VELMORA_SOURCE_DIR "/tests/fuzz/VideoMediaInfoDevice/corpus/damaged-large-allocation.mp4"),
        QString::fromStdString(damaged)));
    view->OpenSession(12, Container());
    session->SetVideo(vstreams::OpenFileStream(damaged, vstreams::OpenMode::Read));
    ASSERT_TRUE(session->GetVideo(0));
    auto boxes = ScriptedBoxes::Install();
    QImage shown;
    // The picture has to be taken while the box is open, because it is closed once the answer is
    // given.
    boxes->SetBeforeAnswer([&] {
        if (QWidget* box = QApplication::activeModalWidget())
            shown = box->grab().toImage();
    });
    // Expected never to run. Should the options open after all, it closes them, so the test fails
    // on the step count instead of hanging in a modal dialog.
    DialogScript options("ExportVideoDialog", {[](QWidget* widget) { static_cast<QDialog*>(widget)->reject(); }});
    view->ShareVideoToInstagram();
    EXPECT_EQ(options.StepsRun(), 0);
    const QString shots = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
    // QImage::save does not create folders, so the path is made first.
    QDir().mkpath(shots);
    // Saving fails on a null image, so this also proves that a box was on screen to be grabbed.
    EXPECT_TRUE(shown.save(shots + QStringLiteral("/player-instagram-damaged-video.png")));
    ASSERT_EQ(boxes->Texts().size(), 1u);
    const QString text = boxes->Texts()[0];
    // Compared with the translated text of the key, so the check does not depend on the wording.
    EXPECT_TRUE(text.contains(TranslatorError::Tr(QStringLiteral("#CantOpenVideoForSlicing")))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromStdString(damaged) + QStringLiteral(" is damaged"))) << text.toStdString();
}

TEST_F(Player, TheARFactoryRunsUntilItsPageClosesAndItsDebugDialogShowsTheSessionsARData)
{
    view->OpenSession(12, Container());
    view->ShowARFactory();
    EXPECT_TRUE(view->HasARFactoryRouter());
    // A QPointer turns null when the widget is deleted, which lets the wait below see that the
    // page is really gone.
    QPointer<QWidget> page;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("CreateHologramStep1MainView") && widget->isVisible())
            page = widget;
    ASSERT_TRUE(page) << "the wizard opens on its first page";
    // A round of events shows that the router is not released by work that was merely queued on
    // opening.
    QApplication::processEvents();
    EXPECT_TRUE(view->HasARFactoryRouter()) << "the wizard stays until a page closes it";
    auto* cancel = page->findChild<QPushButton*>(QStringLiteral("btnCancel"));
    ASSERT_TRUE(cancel);
    cancel->click();
    // The release happens through the event loop, so the test waits up to 30 seconds for both the
    // router and the page to go.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->HasARFactoryRouter() && !page; }, 30000))
        << "the closed page lets the router go with its pages";

    ARSessionData ar;
    ar.dimensions = {0.4, 0.3};
    ar.placeable = true;
    session->SetARSessionData(ar);
    // The starting values differ from the expected ones, so a dialog that was never read cannot
    // pass.
    double width = 0.0;
    double height = 0.0;
    bool placeable = false;
    screentest::DialogScript debug("ARFactoryDebugDialog", {[&](QWidget* w) {
                                       auto& form = static_cast<ARFactoryDebugDialog*>(w)->Form();
                                       width = form.spinWidth->value();
                                       height = form.spinHeight->value();
                                       placeable = form.chkPlaceable->isChecked();
                                       static_cast<QDialog*>(w)->reject();
                                   }});
    view->ShowARFactoryDebug();
    ASSERT_EQ(debug.StepsRun(), 1);
    EXPECT_DOUBLE_EQ(width, 0.4);
    EXPECT_DOUBLE_EQ(height, 0.3);
    EXPECT_TRUE(placeable);
    // SetUp marked the session as saved, so it has become unsaved since, although the dialog was
    // cancelled.
    EXPECT_FALSE(session->IsSessionSaved());
}

TEST_F(Player, TheCloseQuestion)
{
    // One case of closing: the state of the session and the button pressed, then the expected
    // number of boxes and of each signal.
    struct Row
    {
        bool withSession;
        bool saved;
        BoxAnswer answer;
        int boxes;
        int accepted;
        int saveBeforeExit;
    };
    // Without a session, or with a saved one, closing is accepted at once and no box appears. With
    // an unsaved one the first button asks for a save and does not accept yet, and the second
    // accepts without saving.
    const Row rows[] = {
        {false, false, BoxAnswer::First, 0, 1, 0},
        {true, true, BoxAnswer::First, 0, 1, 0},
        {true, false, BoxAnswer::First, 1, 0, 1},
        {true, false, BoxAnswer::Second, 1, 1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.withSession) + std::to_string(row.saved) + std::to_string(int(row.answer)));
        // The rows share one view, so each sets up or removes the session itself instead of
        // relying on the row before.
        if (row.withSession)
            view->OpenSession(12, Container());
        else
            view->CloseSession();
        // Set after opening, so the row's value is the one in force when the question is decided.
        session->SetSessionSaved(row.saved);
        // The boxes and both spies are new for each row, so their counts start at zero.
        auto boxes = ScriptedBoxes::Install({row.answer});
        QSignalSpy accepted(view.get(), &IModeDialog::SignalAcceptClosing);
        QSignalSpy save(view.get(), &IModeDialog::SignalSaveBeforeExit);
        view->CheckForSavedModelWhenExit();
        EXPECT_EQ(int(boxes->Texts().size()), row.boxes);
        EXPECT_EQ(accepted.count(), row.accepted);
        EXPECT_EQ(save.count(), row.saveBeforeExit);
    }
    // AskSave returns the position of the pressed button, counted from 0, and the third button is
    // covered here as well.
    const std::pair<BoxAnswer, int> answers[] = {{BoxAnswer::First, 0}, {BoxAnswer::Second, 1}, {BoxAnswer::Third, 2}};
    for (const auto& [answer, expected] : answers) {
        auto boxes = ScriptedBoxes::Install({answer});
        EXPECT_EQ(view->AskSave(), expected);
    }
}

} // namespace
