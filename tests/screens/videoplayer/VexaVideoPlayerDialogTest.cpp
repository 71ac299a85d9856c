// The video-based 3D View screen on its own (no main window): a stored
// session's videos opened by the screen, a load that ends after the screen
// closed, Abort at the cache question, which must leave the screen while the
// processing's worker is still finishing, and the analytics event of a
// failed processing.
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/support/StubDiskSpace.h"
#include "tests/video/processing/import/TurnClips.h"
#include "tests/video/processing/loading/LoadingFixtures.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "Sources/Utils/VexaInit/Storage/TemporaryStorage.h"
#include "Sources/Utils/vstreams/TempFolder.h"
#include "formats/session/photo/Photo3DSessionHandler.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "screens/videoplayer/VexaVideoPlayerDialog.h"
#include "screens/videoplayer/VideoGUI.h"
#include "video/engine/VideoFragment.h"
#include "video/processing/loading/MultipleVideoLoader.h"
#include "viewmodes/host/TransmittedMultipleVideoPlayerContainer.h"
#include "viewmodes/host/TransmittedSessionContainer.h"
#include "widgets/playbar/PlayBar.h"
#include "widgets/playbar/PlayTime.h"
#include "widgets/playbar/Timeline.h"
#include "widgets/videowidget/VideoWidget.h"
#include "video/engine/IVideoPlayer.h"

#include <QPushButton>

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <mutex>

namespace {

using screentest::BoxAnswer;
using screentest::ScriptedBoxes;

// Built during static initialisation, before main can run a case. The session folder and the paths
// the cases block are made below its TempHome(), so they stay out of the real home folder.
velmoratest::SandboxHome g_home;
constexpr int kWait = 300000; // generous: the machine is shared

// Held for each access to g_lines, so a line logged from a worker thread cannot change the list
// while a case searches it.
std::mutex g_linesMutex;
QStringList g_lines;

// The listener's second argument stays unnamed because Logged compares the text alone.
void KeepLine(const QString& text, bool)
{
    std::lock_guard<std::mutex> lock(g_linesMutex);
    g_lines << text;
}

// What the analytics sender writes to the debug channel, kept while a test
// listens.
std::mutex g_debugMutex;
// Emptied before each run of the analytics case, so a report found in it belongs to that run and
// not to the one before.
QStringList g_debug;

// Stands in for Qt's own message handler while it is installed. Qt may call a handler from
// whatever thread writes the message, hence the lock.
void KeepDebug(QtMsgType, const QMessageLogContext&, const QString& text)
{
    std::lock_guard<std::mutex> lock(g_debugMutex);
    g_debug << text;
}

// Matches a whole line, not a part of one: a text with anything added before or after it does not
// count.
bool Logged(const QString& line)
{
    std::lock_guard<std::mutex> lock(g_linesMutex);
    return g_lines.contains(line);
}

// GoogleTest builds a new fixture object for each case, so the free-space override and the session
// folder last exactly as long as the case that uses them.
class VideoPlayerDialog : public ::testing::Test
{
protected:
    // The processing's free-space check sees room whatever this disc holds:
    // its message would take the answers these cases script.
    velmoratest::ScopedDiskSpace disk;

    void SetUp() override
    {
        // SetUp runs before every case but a static local is initialised once, so the listener is
        // registered a single time. The returned true only gives the static something to hold.
        static const bool listening = [] {
            LogHub::AddLogListener(&KeepLine);
            return true;
        }();
        (void)listening;
        const QString cache = QStringLiteral(TURN_CLIPS_DIR "/cache");
        // mkpath makes missing parents and succeeds on an existing folder, so repeating it for
        // every case does no harm.
        QDir().mkpath(cache);
        UserSettings::Instance()->SetValue(QStringLiteral("ImgProcCacheDir"), cache);
        // A fatal failure here keeps the case's body from running, so the cases can hand the
        // folder to the screen without testing it again.
        folder = vstreams::MakeTempFolder((g_home.TempHome() + QStringLiteral("/session")).toStdString());
        ASSERT_TRUE(folder);
    }

    // The clip as the video import hands it over.
    std::shared_ptr<mode::TransmittedMultipleVideoPlayerContainer> Imported()
    {
        // Runs the loader directly and waits for its results, then fills a container the way the
        // screen expects it. The clip is opened twice: one stream feeds the loader, the other goes
        // into the container next to the results.
        revidovuz::MultipleVideoLoadingParams params;
        params.streams.push_back(loadingfixtures::OpenFile(turnclips::Path("turn.mp4")));
        params.lutFolder = loadingfixtures::TablesFolder();
        revidovuz::MultipleVideoLoader loader;
        auto container = std::make_shared<mode::TransmittedMultipleVideoPlayerContainer>();
        container->results = loader.Load(params, nullptr);
        container->streams.push_back(loadingfixtures::OpenFile(turnclips::Path("turn.mp4")));
        container->tempFolder = folder;
        return container;
    }

    // The condition the cases poll after OnAfterOpen. A player exists once the load has ended and
    // the videos are in the widget, and it is gone again after Close.
    static bool Ready(const VexaVideoPlayerDialog& dialog)
    {
        return dialog.GetVideoGUI()->GetPlayer() != nullptr;
    }

    std::shared_ptr<vstreams::ITempFolder> folder;
};

TEST_F(VideoPlayerDialog, AStoredSessionsVideosAreOpenedByTheScreenAndDroppedWhenItClosedMeanwhile)
{
    VexaVideoPlayerDialog dialog{ModeDialogInfo()};
    dialog.Open(Imported());
    // This pointer keeps the session alive over dialog.Close(), which lets the same session be
    // opened twice more below.
    auto session = std::dynamic_pointer_cast<orbsession::Photo3DSessionHandler>(dialog.Session());
    ASSERT_TRUE(session);
    ASSERT_EQ(session->GetVideoCount(), 1u);
    dialog.Close();

    // OpenSession alone loads nothing, as the empty fragment list shows. The videos arrive after
    // OnAfterOpen, once the event loop has run.
    dialog.OpenSession(10, MakeTransmittedSessionContainer(session));
    EXPECT_TRUE(dialog.Fragments().empty());
    dialog.OnAfterOpen();
    // qWaitFor keeps the event loop turning while it polls. A plain sleep would block the queued
    // events through which the load starts and ends.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Ready(dialog); }, kWait));
    ASSERT_EQ(dialog.Fragments().size(), 1u);
    EXPECT_EQ(dialog.Fragments()[0]->GetFrameCount(), turnclips::kFrames);
    EXPECT_EQ(dialog.GetVideoGUI()->GetTotalFrames(), turnclips::kFrames);
    dialog.Close();

    // Closed while its load runs: what the load finds is not kept.
    dialog.OpenSession(10, MakeTransmittedSessionContainer(session));
    dialog.OnAfterOpen();
    // Without this turn of the event loop Close would come before the load had begun, and the case
    // would not reach the situation it is about.
    QTest::qWait(0); // the queued showing starts the load
    dialog.Close();
    // Gives a late result time and a running event loop to reach the closed screen, so that the
    // empty list below means it was dropped and not merely still on its way.
    QTest::qWait(200);
    EXPECT_TRUE(dialog.Fragments().empty());
    EXPECT_FALSE(Ready(dialog));
}

TEST_F(VideoPlayerDialog, AbortAtTheCacheQuestionLeavesOnceTheWorkerHasTheAnswer)
{
    // The program's temporary folder, then a plain file where it was: the
    // frame cache cannot be made in it.
    const QString temp = g_home.TempHome() + QStringLiteral("/program-temp");
    // Get() is called while the path can still hold a folder. Only after that does the folder give
    // way to the plain file, so the storage is in order when the screen receives it and fails
    // later, when the cache is made.
    auto storage = std::make_shared<TemporaryStorage>([temp] { return temp; });
    ASSERT_TRUE(storage->Get());
    ASSERT_TRUE(QDir(temp).removeRecursively());
    QFile file(temp);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    ModeDialogInfo info;
    info.startupObject = storage;
    VexaVideoPlayerDialog dialog{info};
    bool left = false;
    // There is no main window here to switch screens, so this signal is the sign that the screen
    // wants to leave.
    QObject::connect(&dialog, &IModeDialog::SignalOpenMainWindow, [&] { left = true; });
    dialog.Open(Imported());
    dialog.OnAfterOpen();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Ready(dialog); }, kWait));
    // Installed after the load, so the one scripted answer is kept for the cache question. The
    // second button is Abort; the first would be Retry.
    auto boxes = ScriptedBoxes::Install({BoxAnswer::Second});
    dialog.OnClickContinueInVideo();
    ASSERT_TRUE(QTest::qWaitFor([&] { return left; }, kWait));
    EXPECT_TRUE(Logged(QStringLiteral("Video processing canceled")));
    // A fatal check, because back() on an empty list below would be undefined.
    ASSERT_FALSE(boxes->Texts().empty());
    EXPECT_TRUE(boxes->Texts().back().contains(QStringLiteral("#CacheGenerationFail"))) << boxes->Texts().back().toStdString();
    EXPECT_FALSE(dialog.Processing()) << "the processing went with the screen";
    EXPECT_FALSE(dialog.Session());
    EXPECT_TRUE(dialog.Fragments().empty());
}

TEST_F(VideoPlayerDialog, ClosingTheProgramAsksToSaveOnlyAnUnsavedSession)
{
    VexaVideoPlayerDialog dialog{ModeDialogInfo()};
    // Counters instead of flags: they show a signal sent twice as well as one sent in the wrong
    // block. They run on through all three blocks, so each block checks totals and not changes.
    int accepted = 0;
    int saving = 0;
    QObject::connect(&dialog, &IModeDialog::SignalAcceptClosing, [&] { ++accepted; });
    QObject::connect(&dialog, &IModeDialog::SignalSaveBeforeExit, [&] { ++saving; });
    {
        // No session: nothing to ask.
        auto boxes = ScriptedBoxes::Install();
        dialog.CheckForSavedModelWhenExit();
        EXPECT_TRUE(boxes->Texts().empty());
        EXPECT_EQ(accepted, 1);
    }
    dialog.Open(Imported());
    dialog.OnAfterOpen();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Ready(dialog); }, kWait));
    auto session = std::dynamic_pointer_cast<orbsession::Photo3DSessionHandler>(dialog.Session());
    ASSERT_TRUE(session);
    // Marks the session unsaved by hand, the state that brings up the question. Answering No does
    // not change it, so the last block is asked again.
    session->SetSessionSaved(false);
    {
        // The second button is No: accepted goes from 1 to 2 and saving stays 0. The counts are
        // read straight after the call, so the signal has to be sent before it returns.
        auto boxes = ScriptedBoxes::Install({BoxAnswer::Second});
        dialog.CheckForSavedModelWhenExit();
        EXPECT_EQ(boxes->Texts().size(), 1u);
        EXPECT_EQ(accepted, 2) << "No closes without saving";
        EXPECT_EQ(saving, 0);
    }
    {
        // The first button is Yes: saving goes from 0 to 1 while accepted stays 2, since closing
        // is not accepted before the save has had its turn.
        auto boxes = ScriptedBoxes::Install({BoxAnswer::First});
        dialog.CheckForSavedModelWhenExit();
        EXPECT_EQ(saving, 1) << "Yes saves first";
        EXPECT_EQ(accepted, 2);
        EXPECT_FALSE(dialog.Processing()) << "the processing stops before the save";
    }
}

TEST_F(VideoPlayerDialog, AFailedProcessingIsReportedToAnalyticsOnlyWithTheImportsFlag)
{
    // No folder can be made below a plain file, so a cache folder set inside this path cannot be
    // created, whatever rights the user running the test has.
    const QString blocker = g_home.TempHome() + QStringLiteral("/not-a-folder");
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    VexaImgProc::ImageCacheSet& caches = VexaImgProc::GetImgProcLib()->Caches();
    // The engine library is shared by the whole program, so its folder is remembered here and put
    // back after each run.
    const QString cacheFolder = caches.CacheFolder();
    for (const bool flag : {false, true}) {
        SCOPED_TRACE(flag);
        VexaVideoPlayerDialog dialog{ModeDialogInfo()};
        bool left = false;
        QObject::connect(&dialog, &IModeDialog::SignalOpenMainWindow, [&] { left = true; });
        auto imported = Imported();
        imported->flag = flag;
        dialog.Open(imported);
        // Taken before the run because the screen lets go of its session when it leaves, while the
        // checks at the end still need it.
        auto session = std::dynamic_pointer_cast<orbsession::Photo3DSessionHandler>(dialog.Session());
        dialog.OnAfterOpen();
        // The caches are spoiled only after the videos are ready, so the failure falls into the
        // processing and not into the load.
        ASSERT_TRUE(QTest::qWaitFor([&] { return Ready(dialog); }, kWait));
        // The engine's caches cannot open: the run fails at its start.
        caches.SetCacheFolder(blocker + QStringLiteral("/engine"));
        auto boxes = ScriptedBoxes::Install();
        {
            std::lock_guard<std::mutex> lock(g_debugMutex);
            g_debug.clear();
        }
        // The import report is debug output of its own category, off unless asked for.
        QLoggingCategory::setFilterRules(QStringLiteral("revidovuz.video.analytics.debug=true"));
        const QtMessageHandler previous = qInstallMessageHandler(&KeepDebug);
        dialog.OnClickContinueInVideo();
        // Kept in a variable because ASSERT_TRUE returns from the case at once. The message
        // handler, the filter rules and the cache folder must be put back first, or later cases
        // would run with them changed.
        const bool ended = QTest::qWaitFor([&] { return left; }, kWait);
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());
        caches.SetCacheFolder(cacheFolder);
        ASSERT_TRUE(ended);
        EXPECT_EQ(boxes->Texts().size(), 1u) << "the processing-error message";
        EXPECT_TRUE(Logged(QStringLiteral("Video processing failed")));
        ASSERT_TRUE(session);
        EXPECT_TRUE(session->GetVideoSettings().empty());
        bool reported = false;
        {
            // One line naming the clip's extension is enough to count as the report. With the flag
            // false no such line may appear, with it true one must.
            std::lock_guard<std::mutex> lock(g_debugMutex);
            for (const QString& line : g_debug)
                reported = reported || line.contains(QStringLiteral("\"FileExtension\":\"mp4\""));
        }
        EXPECT_EQ(reported, flag);
    }
}

} // namespace

namespace {

// Loads one file and wraps it as a fragment from frame 0 to its end, for which -1 stands. Returns
// null when the load fails, so the caller has to test the pointer.
vvideo::SharedVideoFragment OpenWhole(const std::string& path)
{
    revidovuz::MultipleVideoLoadingParams params;
    params.streams.push_back(loadingfixtures::OpenFile(path));
    params.lutFolder = loadingfixtures::TablesFolder();
    revidovuz::MultipleVideoLoader loader;
    const auto results = loader.Load(params, nullptr);
    if (results.size() != 1 || !results[0].Succeeded())
        return nullptr;
    return vvideo::MakeVideoFragment(results[0].video, results[0].error, results[0].converter, 0, -1);
}

// Two clips of 50 frames, 2 s at 25 and 1 s at 50 frames a second, as one
// timeline.
TEST(VideoGUI, OneTimelineOverTheFragmentsWithItsMarksAndQuarterTurns)
{
    revidovuz::VideoGUI gui(nullptr);
    EXPECT_EQ(gui.GetStartFrame(), 0);
    EXPECT_EQ(gui.GetEndFrame(), 0);
    EXPECT_EQ(gui.GetRotation(), 0);
    gui.Rotate(); // no widget: nothing
    // An empty list is refused, and the same object can still be given videos afterwards, as the
    // next steps do.
    EXPECT_FALSE(gui.InitWithFragments({}));

    const auto first = OpenWhole(loadingfixtures::Path("h264.mp4"));
    const auto second = OpenWhole(loadingfixtures::Path("fps50.mp4"));
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(gui.InitWithFragments({first, second}));
    vexawidgets::PlayBar* bar = gui.GetPlayBar();
    ASSERT_TRUE(bar && gui.GetVideoWidget() && gui.GetPlayer());
    const int64_t total = first->GetFrameCount() + second->GetFrameCount();
    EXPECT_EQ(gui.GetTotalFrames(), total);
    EXPECT_EQ(bar->GetTimeline()->Minimum(), 0);
    // Positions count frames across both clips: 50 + 50 gives 0 to 99, where 49 is the last frame
    // of the first clip and 50 the first of the second.
    EXPECT_EQ(bar->GetTimeline()->Maximum(), total - 1);
    EXPECT_EQ(bar->GetTimeline()->WheelStep(), 10);
    EXPECT_EQ(bar->GetTimeline()->PageStep(), 30);
    // 2 s and 1 s of playing time.
    EXPECT_EQ(bar->GetPlayTime()->TotalTimeText(), QStringLiteral("00:03"));
    EXPECT_TRUE(gui.GetPlayer()->IsLooped());

    // An end mark before the start mark sends the start mark home.
    bar->GetTimeline()->SetValue(50);
    // The mark is taken from the timeline's position: 50 becomes the start, then 20 the end. As 20
    // lies before 50, the start falls back to 0 and the selection is 0 to 20.
    gui.SetStartFrameToCurrent();
    bar->GetTimeline()->SetValue(20);
    gui.SetEndFrameToCurrent();
    EXPECT_EQ(gui.GetStartFrame(), 0);
    EXPECT_EQ(gui.GetEndFrame(), 20);
    // The marks are held twice, by the bindings and by the player, and the two must agree or
    // playback would loop over another range than the one marked.
    EXPECT_EQ(gui.GetPlayer()->GetStartFrame(), 0);
    EXPECT_EQ(gui.GetPlayer()->GetEndFrame(), 20);
    gui.ClearSelection();
    EXPECT_EQ(gui.GetEndFrame(), total - 1);
    EXPECT_EQ(gui.GetPlayer()->GetEndFrame(), total - 1);

    // Each turn counts down and wraps round at zero: 0, 3, 2, 1, 0.
    const int quarters[] = {3, 2, 1, 0};
    for (int expected : quarters) {
        gui.Rotate();
        EXPECT_EQ(gui.GetRotation(), expected);
        EXPECT_EQ(gui.GetRotationDegrees(), revidovuz::VideoGUI::RotationDegrees(expected));
    }
    EXPECT_EQ(revidovuz::VideoGUI::RotationDegrees(3), 270);
    // Numbers outside 0 to 3 are not wrapped: 7 would be 3 modulo 4 and so 270 degrees, yet the
    // answer is 0.
    EXPECT_EQ(revidovuz::VideoGUI::RotationDegrees(7), 0);

    // Reset drops the player; the widgets stay for the next videos.
    gui.Reset();
    EXPECT_FALSE(gui.GetPlayer());
    EXPECT_TRUE(gui.GetPlayBar() && gui.GetVideoWidget());
    // isVisibleTo asks whether the button would show if the bar were shown. The bar has not been
    // put on screen here, so isVisible would be false whatever the button's state.
    EXPECT_TRUE(bar->PlayButton()->isVisibleTo(bar));
    // Unlike Reset, this gives up the widgets too. The bar pointer taken earlier is not used after
    // this line.
    gui.Release();
    EXPECT_FALSE(gui.GetPlayBar());
    EXPECT_FALSE(gui.GetVideoWidget());
}

// 60 frames at 30 a second and 45 at 15: 5 s; a piece whose video names
// no rate adds nothing.
TEST(VideoGUI, ThePlayingTimeIsEachPiecesFramesOverItsRate)
{
    // Makes a video with a scripted opening instead of a file, so a piece can have any frame count
    // and rate, including a rate of zero.
    const auto video = [](int64_t frames, int rate) {
        auto info = loadingfixtures::ValidInfo(frames);
        info->frameRateNum = rate;
        info->frameRateDen = 1;
        return std::make_shared<loadingfixtures::ScriptedOpening>(0, info);
    };
    // Both ends of a piece count: 20 to 79 is 60 frames, at 30 a second 2 s, and 0 to 44 is 45
    // frames, at 15 a second 3 s. The rate of zero and the missing video must be passed over
    // without a division or a null access.
    const std::vector<vvideo::SharedVideoFragment> pieces = {
        std::make_shared<vvideo::VideoFragment>(video(100, 30), 0, nullptr, 20, 79),
        std::make_shared<vvideo::VideoFragment>(video(45, 15), 0, nullptr, 0, 44),
        std::make_shared<vvideo::VideoFragment>(video(10, 0), 0, nullptr, 0, 9),
        std::make_shared<vvideo::VideoFragment>(nullptr, 0, nullptr, 0, 9)};
    // The sum is in microseconds: 2000000 + 3000000. FormatPlayTime takes the same unit.
    EXPECT_EQ(revidovuz::VideoGUI::FragmentsDuration(pieces), 5000000);
    EXPECT_EQ(vexawidgets::FormatPlayTime(revidovuz::VideoGUI::FragmentsDuration(pieces)), QStringLiteral("00:05"));
}

} // namespace
