/*
 * Pins down what one transition does: which mode is asked, closed, hidden, opened or reshown, in
 * which order, and what the history holds afterwards. Tests prepare a history with Visit, call the
 * free switching functions, and compare the journal written by the fixture's modes and bars.
 * Several view ids can share one mode, so journal lines carry the mode first and the view id last,
 * as in "mode 20 Open 15". Whether a mode is open, hidden or closed when it is reached again
 * decides between a reshow and a fresh opening.
 */
#include "tests/viewmodes/support/ManagerFixture.h"
#include "viewmodes/core/CommonInfo.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/manager/ViewModeManager.h"
#include "viewmodes/manager/ViewModeSwitching.h"

#include <QEvent>

#include <algorithm>

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using viewmodetest::ClearJournal;
using viewmodetest::Journal;
using viewmodetest::JournalLines;
using viewmodetest::ManagerFixture;

// Carries nothing, since the tests look only at which object arrives and how many owners it has.
struct TestData : ITransmittedContainer
{
};

class ViewModeManagerTest : public ManagerFixture
{
};

// Matches a whole line, unlike JournalLines, which the tests use to select by a leading part. The
// gmock matcher of the same name has to be written with its namespace here.
bool Contains(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST_F(ViewModeManagerTest, FirstSwitchRunsTheWholeTransitionInOrder)
{
    // Queued while 15 is being opened, so the callbacks must run later in this same transition, in
    // the order they were added.
    ModeOf(15)->onOpen = [] {
        GetViewModeManager()->GetCommonInfo()->queuedCallbacks.push_back([] { viewmodetest::Note("callback 1"); });
        GetViewModeManager()->GetCommonInfo()->queuedCallbacks.push_back([] { viewmodetest::Note("callback 2"); });
    };

    SwitchViewMode(15);

    // The history is still empty, so the main mode 0 plays the mode being left and is the one
    // asked. ElementsAre is exact: an added, dropped or moved step fails the test.
    EXPECT_THAT(Journal(), ElementsAre(
        "mode 0 CanSwitchTo 15",
        "mode 0 EnableButtons 0",
        "progress 0.0 Closing",
        "mode 0 BeforeClose",
        "mode 0 SetAreaVisible 0",
        "mode 20 SetAreaVisible 0",
        "bar A SetOpaque 0",
        "bar A HideScrollBar",
        "progress 0.5 Opening",
        "mode 20 Open 15",
        // The tool bars are fitted once, in the first transition, between
        // the body and the queued callbacks.
        "bar A SetVisibleTree 1",
        "bar A SetAreaVisible 1",
        "bar B SetVisibleTree 1",
        "bar B SetAreaVisible 1",
        "bar B FitWidth -1",
        "bar A FitWidth -1",
        "bar A SetVisibleTree 0",
        "bar B SetVisibleTree 0",
        "bar B SetAreaVisible 0",
        "callback 1",
        "callback 2",
        "bar A SetOpaque 1",
        "bar A ShowScrollBar",
        "mode 20 BeforeOpen",
        "mode 20 SetOpaque 0",
        "mode 20 SetAreaVisible 1",
        "mode 0 Resize",
        "mode 20 Resize",
        "mode 20 SetOpaque 1",
        "progress 1.0 Opening",
        "mode 20 AfterOpen",
        "mode 0 EnableButtons 1",
        "mode 20 EnableButtons 1"));
    EXPECT_EQ(History(), std::vector<int>{15});
    // The queue must be emptied, or the next transition would run the same callbacks again.
    EXPECT_TRUE(GetViewModeManager()->GetCommonInfo()->queuedCallbacks.empty());
}

TEST_F(ViewModeManagerTest, LaterSwitchesReportThreeProgressStepsAndNoWarmUp)
{
    // This visit uses up the one-time fitting of the tool bars, so the next switch shows none of
    // it.
    Visit({15});
    SwitchViewMode(12);
    EXPECT_THAT(ProgressLines(), ElementsAre("progress 0.0 Closing", "progress 0.5 Opening", "progress 1.0 Opening"));
    EXPECT_THAT(JournalLines("bar A SetVisibleTree"), IsEmpty());
    EXPECT_THAT(JournalLines("bar B FitWidth"), IsEmpty());
    // Leaving a home mode hides it; the buttons of the mode left are
    // disabled and those of the target enabled.
    EXPECT_TRUE(Contains(Journal(), "mode 20 Hide 15"));
    EXPECT_TRUE(Contains(Journal(), "mode 20 EnableButtons 0"));
    EXPECT_TRUE(Contains(Journal(), "mode 18 EnableButtons 1"));
    EXPECT_EQ(History(), (std::vector<int>{15, 12}));
}

TEST_F(ViewModeManagerTest, HiddenHomeModeIsReshownAndTheDataDropped)
{
    // 12 is hidden by the transient browser (35) above it.
    Visit({15, 12, 35});
    // Guards the setup: the reshow below is meaningful only if 15 was hidden, not closed, when 12
    // opened over it.
    ASSERT_TRUE(ModeOf(15)->IsHidden());
    ASSERT_TRUE(ModeOf(12)->IsHidden());
    auto data = std::make_shared<TestData>();

    SwitchViewModeWithData(15, data);

    // The hidden mode is brought back as it was, without an Open, so there is no step at which it
    // would receive the data.
    EXPECT_THAT(JournalLines("mode 20 "), ::testing::Contains("mode 20 Reshow 15"));
    EXPECT_THAT(JournalLines("mode 20 Open"), IsEmpty());
    // The modes above are closed newest first.
    EXPECT_TRUE(Contains(Journal(), "mode 10 Close 35"));
    EXPECT_TRUE(Contains(Journal(), "mode 18 Close 12"));
    const std::vector<std::string> journal = Journal();
    EXPECT_LT(std::find(journal.begin(), journal.end(), "mode 10 Close 35"),
              std::find(journal.begin(), journal.end(), "mode 18 Close 12"));
    EXPECT_EQ(History(), std::vector<int>{15});
    EXPECT_FALSE(ModeOf(15)->IsHidden());
    // A count of 1 leaves this test as sole owner, so neither the mode nor the manager kept a
    // reference.
    EXPECT_EQ(data.use_count(), 1);
}

TEST_F(ViewModeManagerTest, HomeModeNotInTheHistoryLeavesTheCurrentModeAlone)
{
    Visit({15});
    // 16 is not in the history, so it is added on top. Unlike the switch from 15 to 12, this
    // leaves 15 both open and not hidden.
    SwitchViewMode(16);
    EXPECT_THAT(JournalLines("mode 20 Hide"), IsEmpty());
    EXPECT_THAT(JournalLines("mode 20 Close"), IsEmpty());
    EXPECT_TRUE(ModeOf(15)->IsOpened());
    EXPECT_FALSE(ModeOf(15)->IsHidden());
    EXPECT_TRUE(Contains(Journal(), "mode 21 Open 16"));
    EXPECT_EQ(History(), (std::vector<int>{15, 16}));
}

TEST_F(ViewModeManagerTest, HomeModeAlreadyNewestIsOpenedAgain)
{
    Visit({15});
    // The target is already the newest entry, so there is nothing above it to close, and it gets
    // an Open rather than a Reshow.
    SwitchViewMode(15);
    EXPECT_THAT(JournalLines("mode 20 Close"), IsEmpty());
    EXPECT_TRUE(Contains(Journal(), "mode 20 Open 15"));
    EXPECT_EQ(History(), std::vector<int>{15});
}

TEST_F(ViewModeManagerTest, CurrentScreenSwitchedToAgainIsClosedAndOpenedAnew)
{
    Visit({15, 13});
    // Closed and opened once each, and the history keeps a single 13 rather than gaining a second.
    SwitchViewMode(13);
    EXPECT_THAT(JournalLines("mode 19 Close"), ElementsAre("mode 19 Close 13"));
    EXPECT_THAT(JournalLines("mode 19 Open"), ElementsAre("mode 19 Open 13"));
    EXPECT_EQ(History(), (std::vector<int>{15, 13}));
}

TEST_F(ViewModeManagerTest, CloseStepSkipsAModeThatIsNeitherOpenNorHidden)
{
    // 12 stands in the history but its mode was closed by the switch to 13;
    // the exclusive group of 10 then names it again.
    Visit({15, 12, 13});
    // Without this state the missing Close below would prove nothing.
    ASSERT_FALSE(ModeOf(12)->IsOpened());
    // From {15, 12, 13} the entry 12 is dropped and 10 added. 13 is closed too but keeps its
    // entry, so a closed mode can still stand in the history.
    SwitchViewMode(10);
    EXPECT_THAT(JournalLines("mode 18 Close"), IsEmpty());
    EXPECT_TRUE(Contains(Journal(), "mode 19 Close 13"));
    EXPECT_EQ(History(), (std::vector<int>{15, 13, 10}));
}

TEST_F(ViewModeManagerTest, TheRuleTestIsOnTheModeNotOnTheId)
{
    // Mode 1 serves both 1 and 2, which the second half relies on.
    Visit({16, 1});
    SwitchViewMode(19);
    EXPECT_TRUE(Contains(Journal(), "mode 1 Hide 1"));
    EXPECT_EQ(History(), (std::vector<int>{16, 1, 19}));
    ClearJournal();

    // The tutorial's next step leads to 2, served by the hidden fusion mode.
    SwitchViewMode(GetNextViewModeId(GetCurrentViewModeId()));

    EXPECT_TRUE(Contains(Journal(), "mode 2 Close 19"));
    EXPECT_TRUE(Contains(Journal(), "mode 1 Reshow 2"));
    EXPECT_THAT(JournalLines("mode 1 Open"), IsEmpty());
    // 2 was requested, yet the entry stays 1: the history is cut back to the entry whose mode was
    // reshown, and no entry for 2 is added.
    EXPECT_EQ(History(), (std::vector<int>{16, 1}));
}

TEST_F(ViewModeManagerTest, RefusedLeaveQuestionChangesNothing)
{
    Visit({15, 12});
    ModeOf(12)->canSwitch = false;
    auto data = std::make_shared<TestData>();

    OpenViewModeWithSession(13, data);

    // The question comes before any other step, so a refusal leaves no buttons disabled and no
    // progress shown.
    EXPECT_THAT(Journal(), ElementsAre("mode 18 CanSwitchTo 13"));
    EXPECT_EQ(History(), (std::vector<int>{15, 12}));
    EXPECT_EQ(data.use_count(), 1);

    OpenPreviousViewMode();
    // The journal was not cleared, hence the first line again. Stepping back asks with the entry
    // below the newest, here 15.
    EXPECT_THAT(Journal(), ElementsAre("mode 18 CanSwitchTo 13", "mode 18 CanSwitchTo 15"));
    EXPECT_EQ(History(), (std::vector<int>{15, 12}));
}

TEST_F(ViewModeManagerTest, SessionRouteHandsTheDataToTheTarget)
{
    Visit({16});
    auto data = std::make_shared<TestData>();
    OpenViewModeWithSession(8, data);
    // The 12 here is the mode serving view 8; view 12 belongs to mode 18.
    EXPECT_TRUE(Contains(Journal(), "mode 12 OpenWithSession 8"));
    EXPECT_EQ(ModeOf(8)->lastData, data);
    EXPECT_TRUE(ModeOf(8)->openedWithSession);
}

TEST_F(ViewModeManagerTest, BackStepsThroughTheHistory)
{
    Visit({15, 12, 13});

    // 12 was closed when 13 opened, so it is opened afresh; in the next step 15 was merely hidden
    // and is reshown.
    OpenPreviousViewMode();
    EXPECT_THAT(JournalLines("mode 19 "), ::testing::Contains("mode 19 Close 13"));
    EXPECT_TRUE(Contains(Journal(), "mode 18 Open 12"));
    EXPECT_THAT(ProgressLines(), ElementsAre("progress 0.0 Closing", "progress 0.5 Opening", "progress 1.0 Opening"));
    EXPECT_EQ(History(), (std::vector<int>{15, 12}));
    ClearJournal();

    OpenPreviousViewMode();
    EXPECT_TRUE(Contains(Journal(), "mode 18 Close 12"));
    EXPECT_TRUE(Contains(Journal(), "mode 20 Reshow 15"));
    EXPECT_EQ(History(), std::vector<int>{15});
    ClearJournal();

    // One entry left: the question is asked, then nothing happens.
    OpenPreviousViewMode();
    // With no entry below, the question is put with target 0, and neither progress nor a Close
    // follows even though the mode agrees.
    EXPECT_THAT(Journal(), ElementsAre("mode 20 CanSwitchTo 0"));
    EXPECT_EQ(History(), std::vector<int>{15});
}

TEST_F(ViewModeManagerTest, BackWithDataReopensAClosedModeThroughTheSessionRoute)
{
    Visit({15, 12, 13});
    auto data = std::make_shared<TestData>();
    // The closed 12 needs a real opening, which gives the data a receiver.
    OpenPreviousViewModeWithData(data);
    EXPECT_TRUE(Contains(Journal(), "mode 18 OpenWithSession 12"));
    EXPECT_EQ(ModeOf(12)->lastData, data);
}

TEST_F(ViewModeManagerTest, BackWithDataToAHiddenModeReshowsItAndDropsTheData)
{
    Visit({15, 12});
    auto data = std::make_shared<TestData>();
    // Here 15 is hidden under 12, so the data has no opening to travel with and is released.
    OpenPreviousViewModeWithData(data);
    EXPECT_TRUE(Contains(Journal(), "mode 20 Reshow 15"));
    EXPECT_THAT(JournalLines("mode 20 Open"), IsEmpty());
    EXPECT_EQ(data.use_count(), 1);
}

TEST_F(ViewModeManagerTest, ButtonsOfTheMainModeOnlyWhileItIsCurrent)
{
    // Nothing has been visited, so the main mode is also the current one and gets the call once,
    // not twice.
    SetModeButtonsEnabled(false);
    EXPECT_THAT(Journal(), ElementsAre("mode 0 EnableButtons 0"));
    Visit({16});
    SetModeButtonsEnabled(true);
    EXPECT_THAT(Journal(), ElementsAre("mode 0 EnableButtons 1", "mode 21 EnableButtons 1"));
}

TEST_F(ViewModeManagerTest, ResizeChangeEventAndSessionNotice)
{
    Visit({16, 8});
    ResizeViewModes();
    QEvent languageChange(QEvent::LanguageChange);
    ForwardChangeEventToMode(&languageChange);
    NotifyModesSessionOpened();
    // Three different audiences: the resize reaches the main mode and the current one, the change
    // event the current one alone, and the session notice both visited modes in history order, but
    // not the main mode.
    EXPECT_THAT(Journal(), ElementsAre("mode 0 Resize", "mode 12 Resize", "mode 12 ChangeEvent",
                                       "mode 21 OnSessionOpened", "mode 12 OnSessionOpened"));
}

TEST_F(ViewModeManagerTest, QueriesThroughTheManager)
{
    // Component ids are a separate numbering from view ids: component 7 is the mode behind view
    // 25.
    EXPECT_EQ(GetModeByComponentId(7), ModeOf(25));
    EXPECT_EQ(GetModeByComponentId(3), nullptr);
    EXPECT_EQ(GetModeByComponentId(15), nullptr);
    EXPECT_TRUE(CanSwitchFreely(10, 13));
    EXPECT_TRUE(CanSwitchFreely(1, 38));
    EXPECT_TRUE(CanSwitchFreely(18, 38)); // 18 is ruled as fusion
    EXPECT_FALSE(CanSwitchFreely(1, 10));
    EXPECT_FALSE(CanSwitchFreely(15, 15));
}

TEST_F(ViewModeManagerTest, NextFromTheScanChooserAsksTheInstalledProvider)
{
    EXPECT_EQ(GetNextViewModeId(25), 0);
    // Captured by reference, so each assignment below changes the next answer; the manager has to
    // ask the provider on every query rather than remember a value.
    int chosen = 0;
    SetChosenScanTypeProvider([&chosen] { return chosen; });
    EXPECT_EQ(GetNextViewModeId(25), 0);
    chosen = 1;
    EXPECT_EQ(GetNextViewModeId(25), 20);
    chosen = 3;
    EXPECT_EQ(GetNextViewModeId(25), 22);
    // The chosen value is still 3, but it matters for 25 and not for 30.
    EXPECT_EQ(GetNextViewModeId(30), 0);
}

TEST_F(ViewModeManagerTest, DeveloperConsoleIsKeptInTheSharedRecord)
{
    // Any distinct non-null address will do, since the test compares the pointer and never reads
    // through it.
    auto* console = reinterpret_cast<VexaDeveloper*>(this);
    SetDeveloperConsoleForModes(console);
    EXPECT_EQ(GetViewModeManager()->GetCommonInfo()->developerConsole, console);
}

} // namespace
