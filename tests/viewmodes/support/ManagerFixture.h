#pragma once

#include "tests/viewmodes/support/RecordingMode.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace viewmodetest {

// A view-mode manager over test modes, one per component of the program's
// table (component id and the view-mode ids it serves), with two recording
// tool bars. Progress reports and log lines of the log hub go into the
// journal as "progress 0.5 Opening" and "log <text>".
class ManagerFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The test mode serving a view-mode id; fails the test when none.
    RecordingMode* ModeOf(int viewId) const;
    std::vector<int> History() const;
    // Switches through the given ids with every mode agreeing, then clears
    // the journal.
    void Visit(std::initializer_list<int> viewIds);
    std::vector<std::string> ProgressLines() const { return JournalLines("progress"); }

    std::unique_ptr<QWidget> m_barWidgetA;
    std::unique_ptr<QWidget> m_barWidgetB;
};

// The program's components with the ids they serve.
std::vector<ComponentEntry> ProgramComponents();

// Installs the log-hub listeners once per process.
void InstallJournalListeners();

} // namespace viewmodetest
