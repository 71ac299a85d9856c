// The studio's window in-process: two clips chosen through Import Video
// Files, and the studio asked to quit while they load (SIGTERM, as a desktop
// session that ends sends it; the window's own close is refused while the
// progress plate shows), then torn down as the program's entry does once its
// event loop has ended. The loader is held at its last video's completion
// until the window's teardown waits for it, the moment a user who quits
// during a long import meets.
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/screens/support/FileDialogAnswer.h"
#include "tests/screens/support/XServerPlatform.h"

#include "GUI/ui/RevidovuzClass.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "Sources/Utils/VexaInit/Storage/TemporaryStorage.h"
#include "Sources/Velmora/Entry/TerminationRequests.h"
#include "screens/account/SignInGate.h"
#include "screens/mainwindow/actions/CommonActions.h"
#include "screens/mainwindow/window/Revidovuz.h"
#include "screens/videosloader/VideosLoaderPresenter.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/manager/ViewModeSwitching.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

using screentest::DialogScript;

velmoratest::SandboxHome g_home;

const bool kOnXServer = screentest::DrawOnTheXServerWhenThere();

constexpr int kWait = 300000; // generous: the machine is shared

// One clip of the given test source, 320 x 240 at 25 fps for one second.
bool MakeClip(const QString& path, const QString& source)
{
    QProcess ffmpeg;
    ffmpeg.start(QStandardPaths::findExecutable(QStringLiteral("ffmpeg")),
                 {"-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i", source + "=size=320x240:rate=25", "-t", "1",
                  "-pix_fmt", "yuv420p", "-c:v", "libx264", path});
    return ffmpeg.waitForFinished(120000) && ffmpeg.exitCode() == 0 && QFileInfo(path).size() > 0;
}

// Whether the thread sleeps in a futex wait (a lock or a condition), read
// from the kernel without allocating, so that the reading takes no lock the
// watched thread could be waiting for.
bool SleepsOnAFutex(pid_t thread)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%d/wchan", int(thread));
    const int fd = ::open(path, O_RDONLY);
    if (fd < 0)
        return false;
    char text[64] = {};
    const ssize_t read = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    return read > 0 && std::strstr(text, "futex") != nullptr;
}

// Holds the loader's thread at the log line of its last video's completion,
// which it writes just before it hands over all the results, until the
// teardown has begun and the GUI thread waits in it.
class CompletionHold
{
public:
    static CompletionHold& Instance()
    {
        static CompletionHold hold;
        return hold;
    }

    void Arm(int videos, pid_t guiThread)
    {
        m_videos = videos;
        m_guiThread = guiThread;
    }
    void TeardownBegins() { m_teardown = true; }
    // Lets a hold still waiting go, so that a teardown that never waited
    // for the load fails the case instead of hanging it.
    void TeardownEnded() { m_ended = true; }
    bool Held() const { return m_held; }
    bool Released() const { return m_released; }

    static void OnLine(const QString& text, bool)
    {
        CompletionHold& hold = Instance();
        if (!text.startsWith(QStringLiteral("VideosLoaderInteractor Video Loading Complete")))
            return;
        if (++hold.m_completions != hold.m_videos)
            return;
        hold.m_held = true;
        while (!hold.m_ended && (!hold.m_teardown || !SleepsOnAFutex(hold.m_guiThread)))
            std::this_thread::yield();
        hold.m_released = !hold.m_ended;
    }

private:
    std::atomic<int> m_videos{0};
    std::atomic<int> m_completions{0};
    std::atomic<pid_t> m_guiThread{0};
    std::atomic<bool> m_teardown{false};
    std::atomic<bool> m_ended{false};
    std::atomic<bool> m_held{false};
    std::atomic<bool> m_released{false};
};

TEST(CloseDuringImportRoad, QuittingWhileTwoClipsLoadEndsCleanly)
{
    ASSERT_TRUE(kOnXServer);
    QTemporaryDir clips;
    ASSERT_TRUE(clips.isValid());
    ASSERT_TRUE(MakeClip(clips.filePath(QStringLiteral("first.mp4")), QStringLiteral("testsrc")));
    ASSERT_TRUE(MakeClip(clips.filePath(QStringLiteral("second.mp4")), QStringLiteral("testsrc2")));

    ASSERT_TRUE(TerminationRequests::InstallSignalHandlers());
    TerminationRequests::Attach(*qApp);
    LogHub::AddLogListener(&CompletionHold::OnLine);
    CompletionHold& hold = CompletionHold::Instance();
    hold.Arm(2, pid_t(::syscall(SYS_gettid)));

    ModeHistory::Global().Reset();
    Settings::General().DeveloperMode = false;
    SignInGate::Instance().SetState(0);
    UserSettings::Instance()->SetValue(QStringLiteral("FirstLaunch"), false);
    auto storage = std::make_shared<TemporaryStorage>();
    ASSERT_TRUE(storage->Create());
    auto window = std::make_unique<Revidovuz>(storage, nullptr);
    // A case that fails before the teardown lets the held thread go before
    // the window goes, so that it fails instead of hanging.
    const std::unique_ptr<CompletionHold, void (*)(CompletionHold*)> letGo(
        &hold, [](CompletionHold* held) { held->TeardownEnded(); });
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->Ready();

    // Import Video Files, both clips chosen, Continue in the sorting list.
    VideosLoaderPresenter* loader = window->GetCommonActions()->VideoLoader();
    {
        auto files = screentest::AnswerFileDialogWithFiles(clips.path(), {"first.mp4", "second.mp4"});
        DialogScript list("FilesSortView", {[](QWidget* widget) {
                              widget->findChild<QPushButton*>(QStringLiteral("btnImport"))->click();
                          }});
        window->Ui()->btnLoad3DView->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return loader->IsLoading(); }, kWait));
    }
    EXPECT_EQ(loader->Files().size(), 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return hold.Held(); }, kWait)) << "the second clip never completed";

    // The request to quit ends the event loop, as it does the program's.
    ASSERT_EQ(::raise(SIGTERM), 0);
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [] {
        ADD_FAILURE() << "the request to quit did not end the event loop";
        qApp->quit();
    });
    limit.start(kWait);
    QApplication::exec();
    EXPECT_TRUE(TerminationRequests::Requested());
    EXPECT_NE(GetCurrentViewModeId(), 10) << "the held load went on to the video screen";
    hold.TeardownBegins();
    window->Clear();
    window.reset();
    storage.reset();
    hold.TeardownEnded();
    TerminationRequests::Detach();
    EXPECT_TRUE(hold.Released()) << "the teardown did not wait for the load";
}

} // namespace
