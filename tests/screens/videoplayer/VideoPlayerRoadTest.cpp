// The studio in-process on the X server: videos of a turntable reach the
// video-based 3D View screen (view mode 10) through the video import, play
// in its video widget, are marked and turned there, and are processed into
// the frames of the photo session, which goes on to the crop screen (13) or
// the video shift screen (14). A screenshot goes below the build folder.
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/screens/support/StudioIds.h"
#include "tests/screens/support/XServerPlatform.h"
#include "tests/support/StubDiskSpace.h"
#include "tests/video/processing/import/TurnClips.h"
#include "tests/video/processing/loading/LoadingFixtures.h"

#include "GUI/ui/RevidovuzClass.h"
#include "Sources/Utils/LinksTable/LinksTable.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/RegService/RegService.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/Translator/Translator.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "Sources/Utils/VexaInit/ImgProc/ImgProcStartup.h"
#include "Sources/Utils/VexaInit/Storage/TemporaryStorage.h"
#include "formats/session/photo/Photo3DSessionHandler.h"
#include "imageprocessing/VexaImgProc/IImageCache.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "render/core/IRenderWidget.h"
#include "render/system/RenderManager.h"
#include "render/system/RenderSystem.h"
#include "screens/account/SignInGate.h"
#include "screens/arfactory/choosers/BackgroundColorSelectionView.h"
#include "screens/cropview/VexaCropView.h"
#include "screens/mainwindow/actions/CommonActions.h"
#include "screens/mainwindow/window/Revidovuz.h"
#include "screens/videoplayer/VexaVideoPlayerDialog.h"
#include "screens/videoplayer/VideoGUI.h"
#include "screens/videosloader/VideosLoaderPresenter.h"
#include "video/engine/IVideoPlayer.h"
#include "video/engine/VideoFragment.h"
#include "video/engine/VideoInfoImp.h"
#include "video/processing/loading/MultipleVideoLoader.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/host/TransmittedMultipleVideoPlayerContainer.h"
#include "viewmodes/manager/ViewModeSwitching.h"
#include "viewmodes/modes/ModePrototype.h"
#include "widgets/playbar/PlayBar.h"
#include "widgets/playbar/Timeline.h"
#include "widgets/videowidget/VideoWidget.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <mutex>

namespace {

using screentest::BoxAnswer;
using screentest::DialogScript;
using screentest::ScriptedBoxes;

// Written above kOnXServer and so built before it, because the namespace-scope objects of one file
// are initialised in the order they stand.
velmoratest::SandboxHome g_home;

// Evaluated before main, since Qt settles on its platform when the application object is built and
// a later choice would have no effect. The result is kept for the bindings test, which insists on
// it.
const bool kOnXServer = screentest::DrawOnTheXServerWhenThere(/*platformDialogs=*/true);

using namespace studioids;
constexpr int kWait = 300000; // generous: the machine is shared

std::mutex g_linesMutex;
QStringList g_lines;

// Error lines are stored with the mark "[user] " in front, so a case can tell a message meant for
// the user from an ordinary log line with the same text.
void KeepLine(const QString& text, bool error)
{
    std::lock_guard<std::mutex> lock(g_linesMutex);
    g_lines << (error ? QStringLiteral("[user] ") : QString()) + text;
}

// Hands out a copy made under the lock, so a caller can walk through it while other threads go on
// logging.
QStringList Lines()
{
    std::lock_guard<std::mutex> lock(g_linesMutex);
    return g_lines;
}

void ClearLines()
{
    std::lock_guard<std::mutex> lock(g_linesMutex);
    g_lines.clear();
}

QString Clip(const std::string& name)
{
    return QString::fromStdString(turnclips::Path(name));
}

// Reads back the turntable angle of each frame in the uncompressed cache, in original order. A
// frame that cannot be fetched or read gives -1 instead of being left out, so the list's length
// and indexes still match the cache. Without a cache the list is empty.
std::vector<double> CachedAngles()
{
    std::vector<double> angles;
    const auto cache = VexaImgProc::GetImgProcLib()->Caches().GetCache(VexaImgProc::UncompressedImages);
    for (int64_t k = 0; cache && k < cache->Count(); ++k) {
        cv::Mat frame;
        double theta = -1;
        if (!cache->GetImageByOriginalIndex(int(k), frame) || !turnclips::BandAngle(frame, theta))
            theta = -1;
        angles.push_back(theta);
    }
    return angles;
}

// Steps of 3 +- 1 degrees one way, 357 +- 3 over the turn.
void ExpectOneTurn(const std::vector<double>& angles, double sign)
{
    // Adds up the steps between neighbours: 120 frames have 119 steps of 3 degrees, which makes
    // 357 and not 360. The sign is 1 for a clip that turns clockwise, so a clip turning the other
    // way would give negative steps.
    double total = 0;
    for (size_t k = 1; k < angles.size(); ++k) {
        // Stops at the -1 of an unreadable frame before it can enter the sum as if it were an
        // angle.
        ASSERT_GE(angles[k], 0.0) << k;
        const double step = sign * turnclips::AngleStep(angles[k - 1], angles[k]);
        EXPECT_NEAR(step, 3.0, 1.0) << k;
        total += step;
    }
    EXPECT_NEAR(total, 357.0, 3.0);
}

// What the video widget shows, as the band reads it.
bool ShownAngle(vexawidgets::VideoWidget* widget, double& degrees)
{
    // RGB888 puts three bytes in each pixel, the layout the CV_8UC3 matrix below expects.
    QImage shot = widget->grabFramebuffer().convertToFormat(QImage::Format_RGB888);
    if (shot.isNull())
        return false;
    // The matrix uses the image's own memory, so shot has to outlive it. The row length is passed
    // because QImage pads rows to four bytes: a width of 333 takes 999 bytes of pixels but 1000 a
    // row.
    cv::Mat rgb(shot.height(), shot.width(), CV_8UC3, shot.bits(), size_t(shot.bytesPerLine()));
    cv::Mat bgr;
    cv::cvtColor(rgb, bgr, cv::COLOR_RGB2BGR);
    return turnclips::BandAngle(turnclips::PictureOf(bgr), degrees);
}

// One main window serves the whole suite, since starting the engine and the renderer for each case
// would be slow. The cases therefore share state, and TearDown brings the window back to the home
// mode between them.
class VideoPlayerRoad : public ::testing::Test
{
protected:
    // The order matters: settings first, then the renderer, then the engine that is given the
    // renderer's manager and widget, and last the window that works with all of them.
    static void SetUpTestSuite()
    {
        static const bool listening = [] {
            LogHub::AddLogListener(&KeepLine);
            return true;
        }();
        (void)listening;
        // The free-space checks on the road see room whatever this disc
        // holds: their message would take the answers the cases script.
        s_disk = new velmoratest::ScopedDiskSpace();
        ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru")));
        // These objects live as long as the program, so they get known values before the window is
        // built.
        ModeHistory::Global().Reset();
        Settings::General().DeveloperMode = false;
        SignInGate::Instance().SetState(0);
        RegService::Instance().SetCurrentUser(nullptr);
        UserSettings::Instance()->SetValue(QStringLiteral("FirstLaunch"), false);
        // The colour tables are made once for the build tree.
        UserSettings::Instance()->SetValue(QStringLiteral("ImgProcCacheDir"), CacheFolder());
        RenderSystem::Instance().Init();
        ASSERT_TRUE(RenderSystem::Instance().Check());
        auto engine = VexaImgProc::GetImgProcLib();
        ASSERT_EQ(StartImgProcLib(*engine, RenderSystem::Instance().Manager(),
                                  RenderSystem::Instance().GetRenderWidget(),
                                  [](VexaImgProc::ImgProcLib& lib) {
                                      (void)InstallGpuProcessors(lib);
                                      // The result of installing the GPU processors is dropped and
                                      // 0 returned, so it does not decide whether the engine
                                      // counts as started.
                                      return 0;
                                  }),
                  0);
        // QTemporaryDir deletes its folder when it is destroyed, so it has to outlive the window
        // whose storage lies inside.
        s_dir = new QTemporaryDir();
        const QString root = s_dir->filePath(QStringLiteral("storage"));
        // The path is captured by value: the storage may call this function long after the local
        // variable is gone.
        auto storage = std::make_shared<TemporaryStorage>([root] { return root; });
        ASSERT_TRUE(storage->Create());
        s_window = new Revidovuz(storage);
        s_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(s_window));
        s_window->Ready();
    }

    // Takes things down in the reverse order of their making. The window goes before its temporary
    // folder, and the engine shuts down before the renderer it was started with is released.
    static void TearDownTestSuite()
    {
        QApplication::processEvents();
        // Null when the suite's setup stopped at a failed check before the window was made.
        if (s_window) {
            s_window->Clear();
            delete s_window;
        }
        delete s_dir;
        VexaImgProc::GetImgProcLib()->Shutdown();
        RenderSystem::Instance().Release();
        delete s_disk;
    }

    static QString CacheFolder()
    {
        const QString folder = QStringLiteral(TURN_CLIPS_DIR "/cache");
        QDir().mkpath(folder);
        return folder;
    }

    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "OpenGL needs an X server (DISPLAY)";
        // A failed check in the suite's setup can leave no window, and Ui() would then go through
        // a null pointer.
        ASSERT_TRUE(s_window);
        ClearLines();
    }

    // Cases also call this by hand between two loads, so it must stand being run twice: at the
    // home mode it just sets the cache folder again.
    void TearDown() override
    {
        UserSettings::Instance()->SetValue(QStringLiteral("ImgProcCacheDir"), CacheFolder());
        if (GetCurrentViewModeId() != Revidovuz::kHomeViewMode) {
            // Leaving a screen may bring up questions. The second button is the standing answer to
            // each of them, and the boxes stay installed until the wait below has ended.
            auto boxes = ScriptedBoxes::Install({}, BoxAnswer::Second);
            SwitchViewMode(Revidovuz::kHomeViewMode);
            (void)QTest::qWaitFor([] { return GetCurrentViewModeId() == Revidovuz::kHomeViewMode; }, kWait);
        }
    }

    RevidovuzClass& Ui() { return *s_window->Ui(); }
    VexaVideoPlayerDialog* Screen() { return GetModeScreen<VexaVideoPlayerDialog>(kVideoComponent); }

    // Through the video import to the screen, ready to play.
    void LoadVideos(const QStringList& paths)
    {
        // Goes through the import's own presenter and not straight to the screen, so the container
        // is filled as in the program.
        VideosLoaderPresenter* loader = s_window->GetCommonActions()->VideoLoader();
        loader->SetFiles(paths);
        loader->StartLoading();
        ASSERT_TRUE(QTest::qWaitFor(
            [this] {
                // Each test guards the next: the screen can be null before mode 10 has opened, and
                // the player comes last, when the load has ended.
                return GetCurrentViewModeId() == 10 && Screen() && Screen()->GetVideoGUI()->GetPlayBar()
                    && Screen()->GetVideoGUI()->GetPlayer();
            },
            kWait));
    }

    void ProcessTo(int viewMode)
    {
        // Presses Continue and waits for the mode the processing should lead to. On a timeout the
        // collected log lines are printed, as they tell where the run stopped.
        Ui().btnContinueVideoPlayer->click();
        ASSERT_TRUE(QTest::qWaitFor([viewMode] { return GetCurrentViewModeId() == viewMode; }, kWait))
            << Lines().join(QLatin1Char('\n')).toStdString();
    }

    // Takes the common session interface, so it serves the video screen and the crop screen alike.
    // The result is null when the session is of another kind or missing.
    std::shared_ptr<orbsession::Photo3DSessionHandler> PhotoSession(IModeSession* screen)
    {
        return std::dynamic_pointer_cast<orbsession::Photo3DSessionHandler>(screen->Session());
    }

    // Static because each case gets a new fixture object while these have to last for the whole
    // suite.
    static Revidovuz* s_window;
    static QTemporaryDir* s_dir;
    static velmoratest::ScopedDiskSpace* s_disk;
};

Revidovuz* VideoPlayerRoad::s_window = nullptr;
QTemporaryDir* VideoPlayerRoad::s_dir = nullptr;
velmoratest::ScopedDiskSpace* VideoPlayerRoad::s_disk = nullptr;

TEST_F(VideoPlayerRoad, TheClipPlaysIsMarkedAndTurnedAndGoesToTheCropScreenAsOneTurn)
{
    LoadVideos({Clip("turn.mp4")});
    VexaVideoPlayerDialog* screen = Screen();
    revidovuz::VideoGUI* gui = screen->GetVideoGUI();
    vexawidgets::PlayBar* bar = gui->GetPlayBar();
    vexawidgets::VideoWidget* widget = gui->GetVideoWidget();
    EXPECT_TRUE(screen->Form().playerWidget->isVisible());
    EXPECT_TRUE(screen->Form().lblHint->isVisible());
    EXPECT_TRUE(Ui().rBtnStatic->isChecked());
    EXPECT_EQ(bar->GetTimeline()->Maximum(), turnclips::kFrames - 1);
    EXPECT_TRUE(gui->GetPlayer()->IsLooped());

    // Playing disables saving; pause and stop enable it again.
    bar->PlayButton()->click();
    EXPECT_FALSE(Ui().btnSave->isEnabled());
    // A position past 20 shows that the player moves the timeline by itself, as nothing here sets
    // it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->GetTimeline()->Value() > 20; }, kWait));
    bar->PauseButton()->click();
    EXPECT_TRUE(Ui().btnSave->isEnabled());
    bar->PlayButton()->click();
    EXPECT_FALSE(Ui().btnSave->isEnabled());
    bar->StopButton()->click();
    EXPECT_TRUE(Ui().btnSave->isEnabled());

    // The widget shows the frame the timeline stands at.
    const auto showsFrame = [&](int64_t frame) {
        // Compares the angle read from the widget with the frame's own. One frame is 1.5 degrees,
        // so frame 60 stands at 90, and the limit of 0.8 shuts out its neighbours at 88.5 and
        // 91.5.
        double shown = -1;
        return QTest::qWaitFor(
            [&] {
                return ShownAngle(widget, shown)
                    && std::abs(turnclips::AngleStep(shown, frame * turnclips::kDegreesPerFrame)) < 0.8;
            },
            kWait);
    };
    // Both calls are needed: Seek moves the player and its picture, SetValue the timeline from
    // which the marks are taken.
    gui->GetPlayer()->Seek(60);
    bar->GetTimeline()->SetValue(60);
    EXPECT_TRUE(showsFrame(60));
    screen->OnClickSetStartFrame();
    gui->GetPlayer()->Seek(200);
    bar->GetTimeline()->SetValue(200);
    EXPECT_TRUE(showsFrame(200));
    screen->OnClickSetEndFrame();
    EXPECT_EQ(gui->GetStartFrame(), 60);
    EXPECT_EQ(gui->GetEndFrame(), 200);
    EXPECT_EQ(gui->GetPlayer()->GetStartFrame(), 60);
    EXPECT_EQ(gui->GetPlayer()->GetEndFrame(), 200);
    Ui().btnClearSelection->click();
    EXPECT_EQ(gui->GetStartFrame(), 0);
    EXPECT_EQ(gui->GetEndFrame(), turnclips::kFrames - 1);
    EXPECT_EQ(gui->GetPlayer()->GetEndFrame(), turnclips::kFrames - 1);

    // Quarter turns: once is 270 degrees, four times none.
    Ui().btnRotateVideo->click();
    EXPECT_EQ(gui->GetRotation(), 3);
    EXPECT_EQ(gui->GetRotationDegrees(), 270);
    // Three more presses after the first: 3, 2, 1, 0.
    for (int k = 0; k < 3; ++k)
        Ui().btnRotateVideo->click();
    EXPECT_EQ(gui->GetRotation(), 0);

    gui->GetPlayer()->Seek(40);
    bar->GetTimeline()->SetValue(40);
    EXPECT_TRUE(showsFrame(40));
    const QString shots = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
    QDir().mkpath(shots);
    QImage shot = s_window->grab().toImage();
    {
        // The OpenGL picture is painted over the window's grab from the widget's own framebuffer,
        // at the widget's place in the window. The inner block ends the painter before the image
        // is saved.
        QPainter painter(&shot);
        painter.drawImage(widget->mapTo(s_window, QPoint(0, 0)), widget->grabFramebuffer());
    }
    EXPECT_TRUE(shot.save(shots + QStringLiteral("/video-player-screen.png")));

    ProcessTo(13);
    auto* crop = GetModeScreen<VexaCropView>(kCropComponent);
    ASSERT_TRUE(crop);
    auto session = PhotoSession(crop);
    ASSERT_TRUE(session);
    EXPECT_EQ(session->GetCropAspectRatioFlag(), 2);
    EXPECT_TRUE(session->IsStaticObject());
    EXPECT_TRUE(session->GetDetectedClockwise());
    EXPECT_FALSE(session->IsSessionSaved());
    const auto records = session->GetVideoSettings();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].firstFrameIndex, 0);
    // A static object gets 120 frames a turn, one every 3 degrees. At 1.5 degrees a frame that is
    // every second frame of the clip.
    EXPECT_EQ(records[0].framesOrder.size(), 120u);
    EXPECT_TRUE(records[0].clockwise);
    const std::vector<double> angles = CachedAngles();
    ASSERT_EQ(angles.size(), 120u);
    ExpectOneTurn(angles, 1.0);
    EXPECT_EQ(VexaImgProc::GetImgProcLib()->GetTransform().Current().rotation, 0);
    // The blank at the end belongs to the logged line; contains compares whole strings, so without
    // it the check would fail.
    EXPECT_TRUE(Lines().contains(QStringLiteral("VexaVideoPlayerDialog Video Processing Complete ")));

    // Back from the crop screen: the videos play again on the same session.
    Ui().btnBackCrop->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return GetCurrentViewModeId() == 10 && Screen()->GetVideoGUI()->GetPlayer(); },
                                kWait));
    // Compares pointers: going back must keep the very session that was processed, not build an
    // equal one. The single fragment below shows that the videos were not added a second time.
    EXPECT_EQ(Screen()->Session(), session);
    EXPECT_EQ(Screen()->Fragments().size(), 1u);
}

TEST_F(VideoPlayerRoad, TheMirrorTurnsTheOtherWayAndSeveralVideosGiveMoreFrames)
{
    {
        // The second button answers whatever is asked on the way, here the crop screen's question
        // about the direction. The block ends before TearDown, which installs boxes of its own.
        auto boxes = ScriptedBoxes::Install({}, BoxAnswer::Second);
        LoadVideos({Clip("mirror.mp4")});
        ProcessTo(13);
        auto session = PhotoSession(GetModeScreen<VexaCropView>(kCropComponent));
        ASSERT_TRUE(session);
        ASSERT_EQ(session->GetVideoSettings().size(), 1u);
        EXPECT_FALSE(session->GetVideoSettings()[0].clockwise);
        // The crop screen asks about the detected direction.
        ASSERT_FALSE(boxes->Texts().empty());
        EXPECT_EQ(boxes->Texts().front(), TranslatorMessage::Tr(QStringLiteral("NotClockwiseQuestion")));
    }
    // Goes back to the home mode by hand so that the second import starts from there. GoogleTest
    // calls it once more after the case.
    TearDown();
    LoadVideos({Clip("turn.mp4"), Clip("mirror.mp4")});
    ProcessTo(13);
    auto session = PhotoSession(GetModeScreen<VexaCropView>(kCropComponent));
    ASSERT_TRUE(session);
    const auto records = session->GetVideoSettings();
    ASSERT_EQ(records.size(), 2u);
    // The records follow the order in which the files were given, each with its own direction.
    EXPECT_TRUE(records[0].clockwise);
    EXPECT_FALSE(records[1].clockwise);
    // Each video brings its own 120 frames, so two make 240.
    EXPECT_EQ(VexaImgProc::GetImgProcLib()->Caches().GetCache(VexaImgProc::PreviewImages)->Count(), 240);
}

TEST_F(VideoPlayerRoad, AMovingObjectGoesToTheVideoShiftScreenTurnedAsSet)
{
    LoadVideos({Clip("turn.mp4")});
    Ui().rBtnMotion->click();
    EXPECT_TRUE(Ui().rBtnMotion->isChecked());
    EXPECT_FALSE(Ui().rBtnStatic->isChecked());
    EXPECT_FALSE(Screen()->Form().lblHint->isVisible());
    Ui().btnRotateVideo->click();
    ProcessTo(14);
    // A moving object gets 240 frames from the single clip, twice the 120 of a static one.
    EXPECT_EQ(VexaImgProc::GetImgProcLib()->Caches().GetCache(VexaImgProc::PreviewImages)->Count(), 240);
    // One press of the button is 270 degrees, and the engine's transform must hold the same value
    // after the processing.
    EXPECT_EQ(VexaImgProc::GetImgProcLib()->GetTransform().Current().rotation, 270);
}

TEST_F(VideoPlayerRoad, TheAlphaClipAsksForTheBackgroundColour)
{
    LoadVideos({Clip("alpha.mkv")});
    {
        // The script works the dialog while the click below is still being handled, so the number
        // of steps run can be checked as soon as click() returns.
        DialogScript chooser("BackgroundColorSelectionView", {[](QWidget* widget) {
                                 static_cast<BackgroundColorSelectionView*>(widget)->CancelButton()->click();
                             }});
        Ui().btnContinueVideoPlayer->click();
        EXPECT_EQ(chooser.StepsRun(), 1);
        EXPECT_EQ(GetCurrentViewModeId(), 10);
        EXPECT_FALSE(Screen()->IsProcessing());
        EXPECT_TRUE(Screen()->GetVideoGUI()->GetPlayer()) << "cancelled, the screen stays as it was";
    }
    // Red sits in the lowest byte and alpha in the highest. The session's colour lists red first,
    // so the same value reads 20, C0, 30, FF there.
    const uint32_t green = 0xFF30C020u; // red 0x20, green 0xC0, blue 0x30
    DialogScript chooser("BackgroundColorSelectionView", {[green](QWidget* widget) {
                             auto* view = static_cast<BackgroundColorSelectionView*>(widget);
                             view->SetColor(green);
                             view->ContinueButton()->click();
                         }});
    ProcessTo(13);
    EXPECT_EQ(chooser.StepsRun(), 1);
    auto session = PhotoSession(GetModeScreen<VexaCropView>(kCropComponent));
    ASSERT_TRUE(session);
    EXPECT_EQ(session->GetBackgroundFillColor(), (orbsession::Rgba{{0x20, 0xC0, 0x30, 0xFF}}));
    EXPECT_TRUE(session->HasSourceMasks());
    // The background outside the cylinder is the chosen colour.
    cv::Mat first;
    ASSERT_TRUE(VexaImgProc::GetImgProcLib()->Caches().GetCache(VexaImgProc::UncompressedImages)->GetImageByOriginalIndex(
        0, first));
    // A pixel four in from the left edge and near the bottom, clear of the object. OpenCV keeps
    // blue first, so the channels are compared with 0x30, 0xC0, 0x20, each within 6 steps.
    const cv::Vec3b corner = first.at<cv::Vec3b>(first.rows - 4, 4);
    EXPECT_NEAR(corner[0], 0x30, 6);
    EXPECT_NEAR(corner[1], 0xC0, 6);
    EXPECT_NEAR(corner[2], 0x20, 6);
}

TEST_F(VideoPlayerRoad, VideosThatCannotBeUsedLeadBackToTheMainWindow)
{
    // One row for each status that makes an opened video unusable, with the text the user must be
    // told.
    const struct
    {
        int status;
        QString message;
    } rows[] = {
        {1, TranslatorMessage::Tr(QStringLiteral("#HEVCWindowsError"))
                .arg(LinksTable::Instance()->MediaFoundationCodecs())},
        {2, TranslatorError::Tr(QStringLiteral("#CantOpenVideo"))},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.status);
        ClearLines();
        auto boxes = ScriptedBoxes::Install();
        // The opening is scripted to end with the row's status, so no damaged file or absent codec
        // is needed. The same status goes into the loading result.
        auto video = std::make_shared<loadingfixtures::ScriptedOpening>(row.status, loadingfixtures::ValidInfo());
        auto container = std::make_shared<mode::TransmittedMultipleVideoPlayerContainer>();
        container->results.push_back({video, nullptr, row.status});
        // Enters mode 10 directly with a prepared container, past the import.
        SwitchViewModeWithData(10, container);
        ASSERT_TRUE(QTest::qWaitFor([] { return GetCurrentViewModeId() == Revidovuz::kHomeViewMode; }, kWait));
        bool told = false;
        // Only a line marked as an error for the user counts, and it is compared by its end, so
        // whatever the log puts before the message does not matter.
        for (const QString& line : Lines())
            told = told || (line.startsWith(QStringLiteral("[user] ")) && line.endsWith(row.message));
        EXPECT_TRUE(told) << Lines().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(Screen()->Fragments().empty());
        EXPECT_FALSE(Screen()->Session());
    }
}

TEST_F(VideoPlayerRoad, AResultUnlikeThePiecesIsAProcessingError)
{
    LoadVideos({Clip("turn.mp4")});
    // Held here because the screen drops its session on the way home, while the check on the kept
    // frame ranges comes after that.
    auto session = PhotoSession(Screen());
    ASSERT_TRUE(session);
    auto boxes = ScriptedBoxes::Install();
    // Nothing processed: no result for the screen's pieces.
    Screen()->OnVideoProcessingCompleteImpl();
    ASSERT_TRUE(QTest::qWaitFor([] { return GetCurrentViewModeId() == Revidovuz::kHomeViewMode; }, kWait));
    ASSERT_EQ(boxes->Texts().size(), 1u);
    EXPECT_TRUE(boxes->Texts()[0].contains(QStringLiteral("mailto:") + LinksTable::Instance()->Support()))
        << boxes->Texts()[0].toStdString();
    EXPECT_TRUE(Lines().contains(QStringLiteral("Video processing failed")));
    EXPECT_TRUE(session->GetVideoSettings().empty()) << "no frame ranges kept";
    EXPECT_TRUE(Screen()->Fragments().empty());
}

// The program's temporary folder moved aside and a plain file in its
// place: the small frame cache cannot be made there; moving the folder back
// mends it. The files the videos opened stay open meanwhile.
void BlockTemporaryFolder(const QString& root)
{
    // Renaming leaves the contents in place under another name, so MendTemporaryFolder can restore
    // them whole. The plain file is closed when the QFile goes out of scope.
    ASSERT_TRUE(QDir().rename(root, root + QStringLiteral(".aside")));
    QFile file(root);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

void MendTemporaryFolder(const QString& root)
{
    // The plain file has to go first, since QDir::rename does not replace something that already
    // has the name.
    QFile::remove(root);
    QDir().rename(root + QStringLiteral(".aside"), root);
}

TEST_F(VideoPlayerRoad, AnUnwritableCacheFolderAsksToRetryOrAbort)
{
    // The same path the suite gave to the program's storage, so blocking it hits the folder the
    // screen works in.
    const QString root = s_dir->filePath(QStringLiteral("storage"));
    {
        LoadVideos({Clip("turn.mp4")});
        BlockTemporaryFolder(root);
        // The cache question, answered Retry once the folder is mended.
        auto boxes = ScriptedBoxes::Install({BoxAnswer::First});
        // Runs while the question is open, before Retry is handed back, so the second attempt
        // finds a real folder again. One box in all shows that the retry succeeded without another
        // question.
        boxes->SetBeforeAnswer([root] { MendTemporaryFolder(root); });
        ProcessTo(13);
        const QString question = TranslatorMessage::Tr(QStringLiteral("#CacheGenerationFail")).arg(10000);
        ASSERT_EQ(boxes->Texts().size(), 1u);
        EXPECT_EQ(boxes->Texts()[0], question);
        EXPECT_TRUE(boxes->Texts()[0].contains(QStringLiteral("10000")));
    }
    TearDown();
    const VexaVideoPlayerDialog* screen = Screen();
    {
        LoadVideos({Clip("turn.mp4")});
        BlockTemporaryFolder(root);
        auto boxes = ScriptedBoxes::Install({BoxAnswer::Second});
        Ui().btnContinueVideoPlayer->click();
        // The outcome is stored so that the folder is mended before the fatal check can leave the
        // case. Otherwise later cases would meet a plain file in its place.
        const bool home = QTest::qWaitFor([] { return GetCurrentViewModeId() == Revidovuz::kHomeViewMode; }, kWait);
        MendTemporaryFolder(root);
        ASSERT_TRUE(home);
        EXPECT_TRUE(Lines().contains(QStringLiteral("Video processing canceled")));
        EXPECT_EQ(boxes->Texts().size(), 1u);
        EXPECT_FALSE(screen->Processing());
    }
    // Opened again: the videos of this load only, a new processing.
    LoadVideos({Clip("turn.mp4")});
    EXPECT_EQ(Screen()->Fragments().size(), 1u);
    // Abort dropped the earlier processing, which the check above saw as null; the new load must
    // bring another.
    EXPECT_NE(Screen()->Processing(), nullptr);
}

// The bindings on their own over the landed players: a widget shown on the
// X server, its timeline moved by the operator to one position after the
// other, shows that position's frame, across the pieces of a sequence and
// in one whole video.
vvideo::SharedVideoFragment Piece(const std::string& name, int64_t first, int64_t last)
{
    // Opens a clip and cuts a piece from it, with first and last both included: 10 to 109 is 100
    // frames. Each call loads the file anew, so two pieces of one clip do not share a player's
    // position. Null means the load failed.
    revidovuz::MultipleVideoLoadingParams params;
    params.streams.push_back(loadingfixtures::OpenFile(turnclips::Path(name)));
    params.lutFolder = loadingfixtures::TablesFolder();
    revidovuz::MultipleVideoLoader loader;
    const auto results = loader.Load(params, nullptr);
    if (results.size() != 1 || !results[0].Succeeded())
        return nullptr;
    return vvideo::MakeVideoFragment(results[0].video, results[0].error, results[0].converter, first, last);
}

TEST(VideoBindings, TheWidgetShowsTheFrameOfEachBarPosition)
{
    // This test does not use the suite's fixture, so it has to look for the X server itself.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "OpenGL needs an X server (DISPLAY)";
    ASSERT_TRUE(kOnXServer);
    const auto turn = Piece("turn.mp4", 10, 109);
    const auto mirror = Piece("mirror.mp4", 0, 49);
    const auto whole = Piece("turn.mp4", 0, -1);
    ASSERT_TRUE(turn && mirror && whole);
    const struct
    {
        const char* name;
        bool fragments;
        // Position 57 is frame 67 of the first piece, which starts at 10: 67 x 1.5 = 100.5.
        // Position 120 is frame 20 of the mirrored piece, turning the other way: -30. In the whole
        // clip 287 gives 430.5, which is 70.5 after a full turn.
        std::vector<std::pair<int, double>> positions; // bar position, angle shown
    } rows[] = {
        {"two pieces", true, {{0, 15.0}, {57, 100.5}, {120, -30.0}, {149, -73.5}}},
        {"one video", false, {{0, 0.0}, {200, 300.0}, {287, 70.5}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        revidovuz::VideoGUI gui(nullptr);
        // The two ways to fill the bindings: a sequence of pieces, or one video with its converter
        // and no fragment around it.
        ASSERT_TRUE(row.fragments ? gui.InitWithFragments({turn, mirror})
                                  : gui.InitWithVideo(whole->video, whole->converter));
        vexawidgets::VideoWidget* widget = gui.GetVideoWidget();
        // The widget gets the clip's own size, so the picture need not be scaled before its band
        // is read.
        widget->resize(turnclips::kWidth, turnclips::kHeight);
        widget->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(widget));
        vexawidgets::Timeline* timeline = gui.GetPlayBar()->GetTimeline();
        EXPECT_EQ(timeline->Maximum(), row.fragments ? 149 : turnclips::kFrames - 1);
        for (const auto& position : row.positions) {
            timeline->SetValue(position.first);
            // SetValue moves the bar as the program would; the signal tells the bindings that the
            // operator did it, and that is what makes the player follow.
            emit timeline->SignalValueChangedByUser(position.first);
            double shown = -1;
            const bool reached = QTest::qWaitFor(
                [&] {
                    // The limit is half of the 1.5 degrees between frames, so the frame before or
                    // after the wanted one does not pass.
                    return ShownAngle(widget, shown) && std::abs(turnclips::AngleStep(position.second, shown)) < 0.75;
                },
                kWait);
            // Not fatal, so the remaining positions are still tried. The printed angle is -1 when
            // no band could be read at all.
            EXPECT_TRUE(reached) << "position " << position.first << " shows " << shown;
        }
        gui.Release();
    }
}

} // namespace
