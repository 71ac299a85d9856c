/*
 * Builds a complete main window with its toolbars, view-mode manager and modes for each test, and
 * takes it down again. Global state is reset on both sides, because the history, the exporter and
 * the manager are shared by the whole process. The manager receives raw pointers to the window and
 * the form wrapper, so it is created after them and destroyed before them.
 */
#include "tests/viewmodes/modes/ProgramModesFixture.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "screens/mainwindow/registration/ToolBarRegistration.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/manager/ViewModeManager.h"
#include "viewmodes/manager/ViewModeSwitching.h"
#include "widgets/waiting/FileExporterHolder.h"

#include <QCoreApplication>
#include <QString>

#include <mutex>

namespace modetest {
namespace {

// Kept outside the exporter, which is handed over to its holder and can no longer be asked by a
// test.
int g_fileBarKind = -1;
// Guards the log lines, since a listener may be called from a worker thread.
std::mutex g_logMutex;
std::vector<std::string> g_log;

class RecordingExporter : public IFileExporter
{
public:
    void SetMode(int kind) override { g_fileBarKind = kind; }
    void SetEnabled(bool) override {}
};

void OnLog(const QString& text, bool)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_log.push_back(text.toStdString());
}

} // namespace

int LastFileBarKind()
{
    return g_fileBarKind;
}

void ResetFileBarKind()
{
    g_fileBarKind = -1;
}

std::vector<std::string> LogLines()
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    return g_log;
}

void ProgramModesTest::SetUp()
{
    // The listener is never removed, so it is added once per process; adding it per test would
    // record lines repeatedly.
    static bool listening = false;
    if (!listening) {
        LogHub::AddLogListener(&OnLog);
        listening = true;
    }
    {
        // The lock ends with this block: OnLog takes the same non-recursive mutex, so logging
        // during the set-up below would otherwise deadlock.
        std::lock_guard<std::mutex> lock(g_logMutex);
        g_log.clear();
    }
    g_fileBarKind = -1;
    CreateFileExporter(std::make_unique<RecordingExporter>());
    ModeHistory::Global().Reset();
    window = std::make_unique<QMainWindow>();
    form.setupUi(window.get());
    window->resize(1400, 1000);
    left = std::make_shared<VexaToolBar>();
    right = std::make_shared<VexaToolBar>();
    ASSERT_TRUE(RegisterLeftToolBar(form, left));
    ASSERT_TRUE(RegisterRightToolBar(form, right));
    ui = std::make_unique<MainWindowForm>(form);
    CreateViewModeManager(window.get(), ui.get(), left, right, nullptr);
    viewmode::InstallProgramComponents();
    BuildViewModeComponents();
}

void ProgramModesTest::TearDown()
{
    // Delivers pending events while the manager and window still exist.
    QCoreApplication::processEvents();
    DestroyViewModeManager();
    viewmode::SetComponentBuilder(nullptr);
    ModeHistory::Global().Reset();
    DestroyFileExporter();
    ui.reset();
    window.reset();
}

IVexaMode* ProgramModesTest::Mode(int viewId) const
{
    ViewModeManager* manager = GetViewModeManager();
    return manager ? manager->ModeForViewModeId(viewId) : nullptr;
}

void ProgramModesTest::RunQueued() const
{
    ViewModeManager* manager = GetViewModeManager();
    // The queue is moved out before it runs, so a callback that queues another does not disturb
    // the loop; the new one waits for the next RunQueued.
    auto callbacks = std::move(manager->GetCommonInfo()->queuedCallbacks);
    manager->GetCommonInfo()->queuedCallbacks.clear();
    for (auto& callback : callbacks)
        callback();
}

QWidget* ProgramModesTest::LeftEntry(int index) const
{
    auto node = left->FindChild(index);
    // An index missing from the tree gives null, which Shown reports as not shown.
    return node ? node->GetWidget() : nullptr;
}

QWidget* ProgramModesTest::RightEntry(int index) const
{
    auto node = right->FindChild(index);
    return node ? node->GetWidget() : nullptr;
}

} // namespace modetest
