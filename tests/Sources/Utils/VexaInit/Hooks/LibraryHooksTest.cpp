/*
 * Checks that InstallLibraryHooks connects the lower libraries to the application's log hub and
 * status bar. The first test registers two listeners, triggers a mesh error and a device copy, and
 * then looks for the results in lists guarded by a mutex. The second puts a recording object in
 * place of the status bar and compares the exact order of calls that cloud progress makes on it.
 * In both, the receivers are registered before the library functions run, since the checks read
 * what was recorded during those calls.
 */
#include "Module/Cloud/Common/ProgressHooks/ProgressHooks.h"
#include "Sources/Mesh/OrbMesh/MeshLog.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/VexaInit/Hooks/LibraryHooks.h"
#include "Sources/Utils/vstreams/ChunkedCopy.h"
#include "widgets/progress/StatusBarProgress.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Guards both lists below, so a listener called from another thread cannot append while the test
// reads them.
std::mutex g_mutex;
std::vector<std::pair<QString, bool>> g_lines;
std::vector<std::pair<float, std::string>> g_progress;

void OnLine(const QString& text, bool error)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_lines.emplace_back(text, error);
}

void OnProgress(float fraction, const char* text)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // A null text is stored as an empty string, because building a std::string from a null pointer
    // is undefined.
    g_progress.emplace_back(fraction, text ? text : "");
}

} // namespace

TEST(LibraryHooks, CopyProgressAndMeshErrorsReachTheLogHub)
{
    LogHub::AddLogListener(&OnLine);
    LogHub::AddProgressListener(&OnProgress);
    InstallLibraryHooks();

    // The path itself holds "%1" and "%s": both must arrive unchanged, which fails if the finished
    // message is used as a format string again.
    vmesh::LogMeshErrorWithArg("Error. Couldn't load from %s", "/scans/a%1 %s.obj");
    QByteArray from(1000, 'x');
    QByteArray to;
    QBuffer input(&from);
    QBuffer output(&to);
    QString error;
    ASSERT_EQ(vstreams::CopyDeviceToDevice(error, &input, &output, from.size(), "Copying"), 0) << error.toStdString();

    // Taken only after the copy has returned. The listeners lock the same non-recursive mutex, so
    // holding it during the calls above would deadlock.
    std::lock_guard<std::mutex> lock(g_mutex);
    const std::pair<QString, bool> expected{QStringLiteral("ERROR: Error. Couldn't load from /scans/a%1 %s.obj"), true};
    EXPECT_NE(std::find(g_lines.begin(), g_lines.end(), expected), g_lines.end());
    // Requires separate first and last reports, so 0.0 and 1.0 cannot be one and the same entry.
    ASSERT_GE(g_progress.size(), 2u);
    EXPECT_EQ(g_progress.front(), (std::pair<float, std::string>{0.0f, "Copying"}));
    EXPECT_EQ(g_progress.back(), (std::pair<float, std::string>{1.0f, "Copying"}));
}

namespace {

// What the holder does to the status bar, in order.
class RecordingStatusBar : public IStatusBarProgress
{
public:
    void SetRange(int minimum, int maximum) override { calls.push_back(QStringLiteral("range %1..%2").arg(minimum).arg(maximum)); }
    void SetValue(int value) override { calls.push_back(QStringLiteral("value %1").arg(value)); }
    void SetLabel(const QString& text) override { calls.push_back(QStringLiteral("label '%1'").arg(text)); }
    void SetVisible(bool visible) override { calls.push_back(visible ? QStringLiteral("shown") : QStringLiteral("hidden")); }
    QStringList calls;
};

} // namespace

TEST(LibraryHooks, CloudProgressDrivesTheStatusBarPlate)
{
    const auto statusBar = std::make_shared<RecordingStatusBar>();
    SetStatusBarProgress(statusBar);
    InstallLibraryHooks();

    cloudprogress::ShowProgress(QStringLiteral("Saving model"), QString(), false, 0, 100);
    cloudprogress::CloseProgress();
    // Off the GUI thread the calls are queued to it.
    std::thread worker([] { cloudprogress::ShowProgress(QStringLiteral("Removing temp files"), QStringLiteral("x"), false, 0, 100); });
    // The thread has ended before events are processed, so its queued calls are already waiting
    // and one processEvents pass can deliver them.
    worker.join();
    QCoreApplication::processEvents();
    // Detached after the queued calls have run; sooner, they would no longer find the recorder.
    SetStatusBarProgress(nullptr);

    // The label is the second argument of ShowProgress, so the first call gives '' and the
    // worker's gives 'x'; the titles do not appear. "hidden" comes from CloseProgress.
    EXPECT_EQ(statusBar->calls, (QStringList{"range 0..100", "value 0", "label ''", "shown", "hidden", "range 0..100",
                                             "value 0", "label 'x'", "shown"}));
}
