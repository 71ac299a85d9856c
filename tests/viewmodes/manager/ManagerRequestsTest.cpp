/*
 * Checks when a requested switch runs rather than what it does: refused outright, held back until
 * a running transition ends, replaced by a later request, or carried over from another thread.
 * Each fixture test brings the history to a known state with Visit, which leaves the journal
 * empty, issues requests through the free functions, and reads the outcome from the journal and
 * the history. In a journal line such as "mode 18 Open 12" the first number names the mode and the
 * last the view id it serves. The closing test calls the same functions with no manager present.
 */
#include "tests/viewmodes/support/ManagerFixture.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/manager/ViewModeManager.h"
#include "viewmodes/manager/ViewModeSwitching.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <gmock/gmock.h>

#include <algorithm>
#include <thread>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using viewmodetest::ClearJournal;
using viewmodetest::Journal;
using viewmodetest::JournalLines;
using viewmodetest::ManagerFixture;

class ManagerRequestsTest : public ManagerFixture
{
};

// A missing line yields the journal's size, which is larger than any real index. An EXPECT_LT with
// the missing line on its right would therefore still hold, and the EXPECT_NE here is what reports
// the failure.
size_t IndexOf(const std::string& line)
{
    const std::vector<std::string> journal = Journal();
    auto found = std::find(journal.begin(), journal.end(), line);
    EXPECT_NE(found, journal.end()) << "missing: " << line;
    return static_cast<size_t>(found - journal.begin());
}

TEST_F(ManagerRequestsTest, IdsWithoutAScreenAreRefusedBeforeTheLeaveQuestion)
{
    Visit({16});
    // 3 and 28 are gaps inside the range 0 to 38, while 39 and -1 lie just outside it.
    for (int id : {3, 28, 39, -1}) {
        ClearJournal();
        SwitchViewMode(id);
        // No mode line at all means that even the current mode of 16 was not asked whether it may
        // be left.
        EXPECT_THAT(JournalLines("mode"), IsEmpty()) << id;
        EXPECT_THAT(ProgressLines(), IsEmpty()) << id;
        EXPECT_THAT(JournalLines("log"),
                    ElementsAre("log View modes: no screen serves view mode " + std::to_string(id) +
                                ", switch refused"));
        EXPECT_EQ(History(), std::vector<int>{16});
    }
}

TEST_F(ManagerRequestsTest, RequestFromAHookWaitsForTheRunningTransition)
{
    Visit({15});
    // The target asks for another switch while it is being opened.
    ModeOf(12)->onOpen = [] { SwitchViewMode(13); };

    // No events are pumped after this call, so the request for 13 made in the hook must have run
    // by the time it returns.
    SwitchViewMode(12);

    // The first transition ends (buttons on again) before the second asks.
    size_t firstEnd = IndexOf("mode 18 EnableButtons 1");
    // Mode 18 answers for 13 because 12 is already the current view when the waiting request
    // starts.
    size_t secondAsk = IndexOf("mode 18 CanSwitchTo 13");
    EXPECT_LT(firstEnd, secondAsk);
    EXPECT_THAT(ProgressLines(), ElementsAre("progress 0.0 Closing", "progress 0.5 Opening", "progress 1.0 Opening",
                                             "progress 0.0 Closing", "progress 0.5 Opening", "progress 1.0 Opening"));
    EXPECT_EQ(History(), (std::vector<int>{15, 12, 13}));
}

TEST_F(ManagerRequestsTest, RequestDeliveredByProcessedEventsWaitsToo)
{
    Visit({15});
    // A click (here a posted call) reaches the event processing inside the
    // transition, right after the mode left has been told it closes.
    ModeOf(15)->onBeforeClose = [] {
        // The queued connection matters: a direct call would run inside the hook itself and merely
        // repeat the previous test.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [] { SwitchViewMode(13); }, Qt::QueuedConnection);
    };

    SwitchViewMode(12);

    EXPECT_LT(IndexOf("mode 18 Open 12"), IndexOf("mode 18 CanSwitchTo 13"));
    EXPECT_LT(IndexOf("progress 1.0 Opening"), IndexOf("mode 18 CanSwitchTo 13"));
    EXPECT_EQ(History(), (std::vector<int>{15, 12, 13}));
}

TEST_F(ManagerRequestsTest, OnlyTheLatestWaitingRequestRuns)
{
    Visit({15});
    // Both requests arrive while 12 is still opening. The one for 16 takes the place of the one
    // for 13, so mode 19 leaves no line and 13 never enters the history.
    ModeOf(12)->onOpen = [] {
        SwitchViewMode(13);
        SwitchViewMode(16);
    };

    SwitchViewMode(12);

    EXPECT_THAT(JournalLines("mode 19"), IsEmpty());
    const std::vector<std::string> journal = Journal();
    EXPECT_TRUE(std::count(journal.begin(), journal.end(), "mode 21 Open 16") == 1);
    EXPECT_EQ(History(), (std::vector<int>{15, 12, 16}));
}

TEST_F(ManagerRequestsTest, SwitchAskedOnAWorkerThreadRunsOnTheGuiThread)
{
    Visit({15});
    std::thread worker([] { SwitchViewMode(12); });
    // Joining first ensures the request has been made, and that no other thread is running it,
    // when the journal is read.
    worker.join();
    // Nothing has happened on the worker.
    EXPECT_THAT(Journal(), IsEmpty());

    // The worker's request waits among the events of this thread and runs here.
    QCoreApplication::processEvents();

    EXPECT_EQ(History(), (std::vector<int>{15, 12}));
    EXPECT_EQ(ModeOf(12)->openThread, std::this_thread::get_id());

    // Stepping back crosses threads the same way, taking {15, 12} to {15} once events are
    // processed.
    std::thread back([] { OpenPreviousViewMode(); });
    back.join();
    QCoreApplication::processEvents();
    EXPECT_EQ(History(), std::vector<int>{15});
}

TEST_F(ManagerRequestsTest, ReplacedManagerKeepsTheHistoryAndStartsWithoutScreens)
{
    Visit({15, 12});
    // The history outlives the manager, but the modes do not: lookups return null until
    // BuildViewModeComponents is called on the new one.
    CreateViewModeManager(nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(GetModeByComponentId(0), nullptr);
    EXPECT_EQ(History(), (std::vector<int>{15, 12}));

    // Without screens a switch is refused, and without tool bars or a main
    // mode a built manager still switches.
    SwitchViewMode(13);
    EXPECT_EQ(History(), (std::vector<int>{15, 12}));
    BuildViewModeComponents();
    SwitchViewMode(13);
    EXPECT_EQ(History(), (std::vector<int>{15, 12, 13}));
}

TEST(ViewModeFunctionsWithoutManagerTest, DoNothing)
{
    DestroyViewModeManager();
    // One seeded entry makes an unwanted write visible, whether it adds or removes; the Reset at
    // the end keeps it from reaching later tests.
    ModeHistory::Global().Reset({15});
    SwitchViewMode(12);
    SwitchViewModeWithData(12, nullptr);
    OpenViewModeWithSession(12, nullptr);
    OpenPreviousViewMode();
    OpenPreviousViewModeWithData(nullptr);
    BuildViewModeComponents();
    SetModeButtonsEnabled(true);
    ForwardChangeEventToMode(nullptr);
    NotifyModesSessionOpened();
    ResizeViewModes();
    SetDeveloperConsoleForModes(nullptr);
    SetChosenScanTypeProvider([] { return 1; });
    // The provider just passed in has no effect: with a manager, a chosen value of 1 would lead
    // from 25 to 20.
    EXPECT_EQ(GetNextViewModeId(25), 0);
    EXPECT_EQ(GetNextViewModeId(19), 0);
    EXPECT_EQ(GetModeByComponentId(0), nullptr);
    EXPECT_FALSE(CanSwitchFreely(10, 13));
    EXPECT_EQ(GetViewModeManager(), nullptr);
    EXPECT_EQ(ModeHistory::Global().Entries(), std::vector<int>{15});
    ModeHistory::Global().Reset();
}

} // namespace
