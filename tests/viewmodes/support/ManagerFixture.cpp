/*
 * Sets up a view-mode manager with recording modes and toolbars in place of the real ones, without
 * a window or form. Progress and log messages go into the same journal as the recorders' notes, so
 * a test can compare one sequence of events. The journal is cleared after the set-up and after
 * Visit, which leaves only what the test itself causes.
 */
#include "tests/viewmodes/support/ManagerFixture.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/manager/ViewModeManager.h"
#include "viewmodes/manager/ViewModeSwitching.h"

#include <QCoreApplication>
#include <QString>

#include <cstdio>

namespace viewmodetest {

namespace {

void OnProgress(float fraction, const char* text)
{
    char line[64];
    // Output is cut to the buffer size, and a null text becomes empty: 0.5 with "x" gives
    // "progress 0.5 x".
    std::snprintf(line, sizeof line, "progress %.1f %s", static_cast<double>(fraction), text ? text : "");
    Note(line);
}

void OnLog(const QString& text, bool)
{
    Note("log " + text.toStdString());
}

} // namespace

void InstallJournalListeners()
{
    // A second registration would note each message twice.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    LogHub::AddProgressListener(&OnProgress);
    LogHub::AddLogListener(&OnLog);
}

std::vector<ComponentEntry> ProgramComponents()
{
    // Each entry pairs a component with the view modes it serves: component 12 serves 8, 18 and 29
    // to 32. No view mode is listed twice.
    return {
        {7, {24, 25, 26}}, {8, {27}}, {0, {0}}, {20, {15}}, {22, {17}}, {21, {16}}, {2, {19, 20, 21, 22, 23}},
        {4, {4}}, {9, {7}}, {10, {35}}, {11, {36}}, {12, {8, 18, 29, 30, 31, 32}}, {13, {38}}, {14, {9}},
        {16, {10, 33}}, {17, {11}}, {18, {12, 34}}, {19, {13}}, {24, {14}}, {1, {1, 2}}, {6, {6}}, {5, {5}},
        {23, {37}},
    };
}

void ManagerFixture::SetUp()
{
    InstallJournalListeners();
    ModeHistory::Global().Reset();
    InstallTestComponents(ProgramComponents());
    // The toolbars get raw pointers, so the fixture owns these widgets.
    m_barWidgetA = std::make_unique<QWidget>();
    m_barWidgetB = std::make_unique<QWidget>();
    CreateViewModeManager(nullptr, nullptr, std::make_shared<RecordingToolBar>("A", m_barWidgetA.get()),
                          std::make_shared<RecordingToolBar>("B", m_barWidgetB.get()), nullptr);
    BuildViewModeComponents();
    ClearJournal();
}

void ManagerFixture::TearDown()
{
    // Requests posted from other threads must not reach the next test.
    QCoreApplication::processEvents();
    DestroyViewModeManager();
    viewmode::SetComponentBuilder(nullptr);
    ModeHistory::Global().Reset();
    ClearJournal();
}

RecordingMode* ManagerFixture::ModeOf(int viewId) const
{
    ViewModeManager* manager = GetViewModeManager();
    IVexaMode* mode = manager ? manager->ModeForViewModeId(viewId) : nullptr;
    EXPECT_NE(mode, nullptr) << "no mode for view mode " << viewId;
    // The unchecked cast relies on the installed test components building RecordingMode objects; a
    // missing mode fails the test and returns null.
    return static_cast<RecordingMode*>(mode);
}

std::vector<int> ManagerFixture::History() const
{
    return ModeHistory::Global().Entries();
}

void ManagerFixture::Visit(std::initializer_list<int> viewIds)
{
    for (int id : viewIds)
        SwitchViewMode(id);
    ClearJournal();
}

} // namespace viewmodetest
