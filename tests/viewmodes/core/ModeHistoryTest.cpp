/*
 * Checks the list of visited view mode ids, kept oldest first, and the rules that derive a home id
 * and a next id from it. Most history tests use a list of their own; one goes through the free
 * functions, which read and change a single global list. The home and next rules are plain
 * functions of their arguments, so they are checked as tables.
 */
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/core/NextViewMode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ModeHistoryTest, PushSkipsTheNewestIdOnly)
{
    ModeHistory history;
    history.Push(15);
    history.Push(12);
    history.Push(12);
    EXPECT_EQ(history.Entries(), (std::vector<int>{15, 12}));
    // 15 is in the list but is not its newest entry, so it is added again; an id may occur more
    // than once.
    history.Push(15);
    EXPECT_EQ(history.Entries(), (std::vector<int>{15, 12, 15}));
}

TEST(ModeHistoryTest, ReadsBeyondTheListGiveZero)
{
    ModeHistory history;
    EXPECT_EQ(history.Current(), 0);
    EXPECT_EQ(history.Previous(), 0);
    history.Pop(); // nothing to pop: no effect
    history.Reset({15});
    EXPECT_EQ(history.Previous(), 0);
    history.Reset({15, 12});
    EXPECT_EQ(history.Current(), 12);
    EXPECT_EQ(history.Previous(), 15);
    EXPECT_EQ(history.Entry(1), 12);
    // Positions count from the oldest entry. The 0 for a position outside the list is also an id
    // that IsHomeViewModeId accepts, so the value alone does not tell the two apart.
    EXPECT_EQ(history.Entry(5), 0);
    EXPECT_EQ(history.Entry(-1), 0);
}

TEST(ModeHistoryTest, TruncateKeepsTheNewestOccurrence)
{
    ModeHistory history;
    history.Reset({15, 12, 15, 13, 35});
    // The newest 15 is at position 2 and stays. What lay above it is returned newest first, 35
    // before 13.
    EXPECT_EQ(history.TruncateTo(15), (std::vector<int>{35, 13}));
    EXPECT_EQ(history.Entries(), (std::vector<int>{15, 12, 15}));
    // An id that does not occur leaves the list as it was, instead of emptying it.
    EXPECT_TRUE(history.TruncateTo(99).empty());
    EXPECT_EQ(history.Entries(), (std::vector<int>{15, 12, 15}));
}

TEST(ModeHistoryTest, RemoveTakesEveryOccurrenceAndKeepsOrder)
{
    ModeHistory history;
    history.Reset({15, 12, 15, 13});
    EXPECT_EQ(history.Remove(15), 2);
    EXPECT_EQ(history.Entries(), (std::vector<int>{12, 13}));
    EXPECT_EQ(history.Remove(7), 0);
}

struct HomeCase
{
    std::vector<int> history;
    int home;
    int currentHome;
};

TEST(ModeHistoryTest, HomeRule)
{
    // Each row has the list, then the expected home, then the expected current home. The last two
    // differ where the newest entry is itself a home screen, as in {17}. The home need not be in
    // the list at all: {16, 5} gives 17.
    const HomeCase cases[] = {
        {{}, 0, 0},
        {{15, 12}, 15, 15},
        {{16, 8}, 16, 16},
        {{15, 36}, 15, 15},     // 36 looks at the entry below
        {{36}, 0, 0},           // ... and there is none
        {{17}, 0, 17},          // a home screen's home is the main mode
        {{15}, 0, 15},
        {{16, 1, 36}, 16, 16},  // the entry below is no home: its own rule
        {{15, 35, 37}, 15, 15}, // two steps down
        {{16, 5}, 17, 17},
        {{16, 14}, 0, 0},
        {{16, 38}, 16, 16},
        {{16, 40}, 0, 0},
        {{16, -1}, 0, 0},
    };
    for (const HomeCase& c : cases) {
        std::string where = ::testing::PrintToString(c.history);
        EXPECT_EQ(HomeViewModeIdOf(c.history), c.home) << where;
        EXPECT_EQ(CurrentHomeViewModeIdOf(c.history), c.currentHome) << where;
    }
}

TEST(ModeHistoryTest, ProcessWideQueriesReadTheGlobalList)
{
    ModeHistory::Global().Reset({15, 36});
    EXPECT_EQ(GetCurrentViewModeId(), 36);
    EXPECT_EQ(GetPreviousViewModeId(), 15);
    EXPECT_EQ(GetHistorySize(), 2);
    EXPECT_EQ(GetHomeViewModeId(), 15);
    // 36 is already the newest entry, so the size stays at 2.
    PushViewModeId(36);
    EXPECT_EQ(GetHistorySize(), 2);
    PopViewModeId();
    EXPECT_EQ(GetCurrentViewModeId(), 15);
    EXPECT_EQ(GetCurrentHomeViewModeId(), 15);
    // The global list outlives this test; ids left in it would be seen by later tests in the same
    // process.
    ModeHistory::Global().Reset();
}

TEST(ModeHistoryTest, FamiliesOfIds)
{
    // The range covers the ids between and around the listed ones, so that the neighbours are
    // shown to be refused as well.
    for (int id = -1; id <= 40; ++id) {
        EXPECT_EQ(IsShowViewModeId(id), id == 12 || id == 34) << id;
        bool family = id == 10 || id == 11 || id == 12 || id == 13 || id == 15 || id == 33 || id == 34;
        EXPECT_EQ(Is3DViewFamilyViewModeId(id), family) << id;
        EXPECT_EQ(IsHomeViewModeId(id), id == 0 || id == 15 || id == 16 || id == 17) << id;
    }
}

TEST(NextViewModeTest, Table)
{
    // 25 gives 0 here because no provider is passed; with one, the answer depends on the chosen
    // type.
    struct { int from; int next; } cases[] = {
        {19, 2}, {20, 1}, {21, 1}, {22, 1}, {23, 4}, {24, 5}, {26, 6}, {27, 2}, {30, 0}, {0, 0}, {25, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(NextViewModeIdOf(c.from, nullptr), c.next) << "from " << c.from;
}

TEST(NextViewModeTest, ScanChooserFollowsTheChosenType)
{
    int chosen = 0;
    // Reads chosen through a reference, so the loop below changes the answer without making a new
    // provider.
    ChosenScanTypeProvider provider = [&chosen] { return chosen; };
    // Indexed by the chosen type: 1, 2 and 3 lead to 20, 21 and 22, while 0 and 4 give 0.
    const int expected[] = {0, 20, 21, 22, 0};
    for (chosen = 0; chosen <= 4; ++chosen)
        EXPECT_EQ(NextViewModeIdOf(25, provider), expected[chosen]) << "type " << chosen;
    // The provider is asked for 25 only.
    chosen = 1;
    // With type 1 chosen, 25 would give 20; 24 keeps the 5 it has without a provider.
    EXPECT_EQ(NextViewModeIdOf(24, provider), 5);
}

} // namespace
