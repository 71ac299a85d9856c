// The video-based 3D View screen on its own (no main window): a stored
// session's videos opened by the screen, a load that ends after the screen
// closed, and Abort at the cache question, which must leave the screen
// while the processing's worker is still finishing.
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/video/processing/import/TurnClips.h"
#include "tests/video/processing/loading/LoadingFixtures.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "Sources/Utils/vstreams/TempFolder.h"
#include "formats/session/photo/Photo3DSessionHandler.h"
#include "screens/videoplayer/VexaVideoPlayerDialog.h"
#include "screens/videoplayer/VideoGUI.h"
#include "video/engine/VideoFragment.h"
#include "video/processing/loading/MultipleVideoLoader.h"
#include "viewmodes/host/TransmittedMultipleVideoPlayerContainer.h"
#include "viewmodes/host/TransmittedSessionContainer.h"

#include <QDir>
#include <QFile>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <mutex>

namespace {

using screentest::BoxAnswer;
using screentest::ScriptedBoxes;

velmoratest::SandboxHome g_home;
constexpr int kWait = 300000; // generous: the machine is shared

std::mutex g_linesMutex;
QStringList g_lines;

void KeepLine(const QString& text, bool)
{
    std::lock_guard<std::mutex> lock(g_linesMutex);
    g_lines << text;
}

bool Logged(const QString& line)
{
    std::lock_guard<std::mutex> lock(g_linesMutex);
    return g_lines.contains(line);
}

class VideoPlayerDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        static const bool listening = [] {
            LogHub::AddLogListener(&KeepLine);
            return true;
        }();
        (void)listening;
        const QString cache = QStringLiteral(TURN_CLIPS_DIR "/cache");
        QDir().mkpath(cache);
        UserSettings::Instance()->SetValue(QStringLiteral("ImgProcCacheDir"), cache);
        folder = vstreams::MakeTempFolder((g_home.TempHome() + QStringLiteral("/session")).toStdString());
        ASSERT_TRUE(folder);
    }

    // The clip as the video import hands it over.
    std::shared_ptr<mode::TransmittedMultipleVideoPlayerContainer> Imported()
    {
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
    auto session = std::dynamic_pointer_cast<orbsession::Photo3DSessionHandler>(dialog.Session());
    ASSERT_TRUE(session);
    ASSERT_EQ(session->GetVideoCount(), 1u);
    dialog.Close();

    dialog.OpenSession(10, MakeTransmittedSessionContainer(session));
    EXPECT_TRUE(dialog.Fragments().empty());
    dialog.OnAfterOpen();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Ready(dialog); }, kWait));
    ASSERT_EQ(dialog.Fragments().size(), 1u);
    EXPECT_EQ(dialog.Fragments()[0]->GetFrameCount(), turnclips::kFrames);
    EXPECT_EQ(dialog.GetVideoGUI()->GetTotalFrames(), turnclips::kFrames);
    dialog.Close();

    // Closed while its load runs: what the load finds is not kept.
    dialog.OpenSession(10, MakeTransmittedSessionContainer(session));
    dialog.OnAfterOpen();
    QTest::qWait(0); // the queued showing starts the load
    dialog.Close();
    QTest::qWait(200);
    EXPECT_TRUE(dialog.Fragments().empty());
    EXPECT_FALSE(Ready(dialog));
}

TEST_F(VideoPlayerDialog, AbortAtTheCacheQuestionLeavesOnceTheWorkerHasTheAnswer)
{
    const QString blocker = g_home.TempHome() + QStringLiteral("/not-a-folder");
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    VexaVideoPlayerDialog dialog{ModeDialogInfo()};
    bool left = false;
    QObject::connect(&dialog, &IModeDialog::SignalOpenMainWindow, [&] { left = true; });
    dialog.Open(Imported());
    dialog.OnAfterOpen();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Ready(dialog); }, kWait));
    UserSettings::Instance()->SetValue(QStringLiteral("ImgProcCacheDir"), blocker + QStringLiteral("/cache"));
    // The disk-space check names the missing folder; then Abort.
    auto boxes = ScriptedBoxes::Install({BoxAnswer::First, BoxAnswer::Second});
    dialog.OnClickContinueInVideo();
    ASSERT_TRUE(QTest::qWaitFor([&] { return left; }, kWait));
    EXPECT_TRUE(Logged(QStringLiteral("Video processing canceled")));
    EXPECT_EQ(boxes->Texts().size(), 2u);
    EXPECT_FALSE(dialog.Processing()) << "the processing went with the screen";
    EXPECT_FALSE(dialog.Session());
    EXPECT_TRUE(dialog.Fragments().empty());
}

} // namespace
