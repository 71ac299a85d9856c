#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/core/TransitionRules.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

struct SwitchCase
{
    const char* name;
    std::vector<int> historyBefore; // the newest entry is the current mode
    int target;
    std::vector<SwitchStep> steps;
    std::vector<int> historyAfter; // before the manager pushes the target
};

void PrintTo(const SwitchCase& c, std::ostream* out)
{
    *out << c.name;
}

class SwitchStepsTest : public ::testing::TestWithParam<SwitchCase>
{
};

constexpr bool kClose = true;
constexpr bool kHide = false;

TEST_P(SwitchStepsTest, StepsAndHistory)
{
    const SwitchCase& c = GetParam();
    ModeHistory history;
    history.Reset(c.historyBefore);
    int current = history.Current();

    std::vector<SwitchStep> steps = ViewModeTransitionRules().ComputeSwitchSteps(c.target, current, history);

    ASSERT_EQ(steps.size(), c.steps.size());
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].id, c.steps[i].id) << "step " << i;
        EXPECT_EQ(steps[i].close, c.steps[i].close) << "step " << i;
    }
    EXPECT_EQ(history.Entries(), c.historyAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SwitchStepsTest,
    ::testing::Values(
        SwitchCase{"EmptyHistoryGivesNoSteps", {}, 15, {}, {}},
        SwitchCase{"HomeTruncatesAndClosesNewestFirst", {15, 12, 13}, 15, {{13, kClose}, {12, kClose}}, {15}},
        SwitchCase{"HomeNotInHistoryLeavesCurrentAlone", {15}, 16, {}, {15}},
        SwitchCase{"HomeAlreadyNewestGivesNoSteps", {15}, 15, {}, {15}},
        SwitchCase{"LeavingHomeHidesIt", {15}, 12, {{15, kHide}}, {15}},
        SwitchCase{"LeavingScreenClosesItButKeepsItsId", {15, 12}, 13, {{12, kClose}}, {15, 12}},
        SwitchCase{"ExclusiveGroupReplacesCurrentStep", {15, 12}, 10, {{12, kClose}}, {15}},
        SwitchCase{"EnteringTransientHidesHome", {15}, 35, {{15, kHide}}, {15}},
        SwitchCase{"LeavingTransientForgetsIt", {15, 35}, 12, {{35, kClose}}, {15}},
        SwitchCase{"ExclusiveGroupHoldsTheTargetItself", {15, 12, 13}, 12, {{13, kClose}, {12, kClose}}, {15, 13}},
        SwitchCase{"TransientToItselfClosesOnce", {15, 35}, 35, {{35, kClose}}, {15}},
        SwitchCase{"CurrentNonHomeIsReopened", {16, 1}, 1, {{1, kClose}}, {16}},
        SwitchCase{"EnteringTransientHidesScreen", {16, 1}, 19, {{1, kHide}}, {16, 1}},
        SwitchCase{"TutorialNextClosesTutorial", {16, 1, 19}, 2, {{19, kClose}}, {16, 1}},
        SwitchCase{"MeshResultToChooserHides", {16, 8}, 24, {{8, kHide}}, {16, 8}},
        SwitchCase{"OlderReopenedEntryMovesUp", {16, 4, 5}, 4, {{5, kClose}, {4, kClose}}, {16, 5}}),
    [](const ::testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });

TEST(TransitionRulesTest, ComponentMapFollowsTheRulesNotTheServers)
{
    struct { int viewId; int component; } cases[] = {
        {0, 0}, {1, 1}, {2, 1}, {18, 1}, {29, 1}, {32, 1}, {3, 3}, {28, 3}, {7, 9}, {8, 12},
        {9, 14}, {10, 16}, {33, 16}, {12, 18}, {34, 18}, {14, 24}, {15, 20}, {16, 21}, {17, 22},
        {19, 2}, {23, 2}, {25, 7}, {27, 8}, {35, 10}, {36, 11}, {37, 23}, {38, 13}, {39, 0}, {-1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(MapViewModeToComponent(c.viewId), c.component) << "view mode " << c.viewId;
}

TEST(TransitionRulesTest, FlagsOfEachKind)
{
    ViewModeTransitionRules rules;
    TransitionFlags home = rules.FlagsOf(15);
    EXPECT_TRUE(home.home && home.hideOnLeave && home.reopen && !home.transient);
    TransitionFlags screen = rules.FlagsOf(13);
    EXPECT_TRUE(screen.reopen && !screen.transient && !screen.hideOnLeave && !screen.home);
    TransitionFlags transientScreen = rules.FlagsOf(38);
    EXPECT_TRUE(transientScreen.reopen && transientScreen.transient && !transientScreen.home);
    // Ids without a screen get every flag off.
    TransitionFlags none = rules.FlagsOf(28);
    EXPECT_FALSE(none.reopen || none.transient || none.hideOnLeave || none.home);
}

TEST(TransitionRulesTest, Groups)
{
    TransitionGroups groups = TransitionGroups::Default();
    EXPECT_TRUE(groups.ShareFreeSwitchGroup(16, 19));
    EXPECT_TRUE(groups.ShareFreeSwitchGroup(13, 1));
    EXPECT_TRUE(groups.ShareFreeSwitchGroup(17, 17));
    EXPECT_FALSE(groups.ShareFreeSwitchGroup(1, 16));
    EXPECT_FALSE(groups.ShareFreeSwitchGroup(0, 0));
    EXPECT_TRUE(groups.ShareExclusiveGroup(8, 34));
    EXPECT_FALSE(groups.ShareExclusiveGroup(8, 13));
}

TEST(TransitionRulesTest, TwoArgumentFormWorksOnTheProcessHistory)
{
    ModeHistory::Global().Reset({15, 12, 13});
    std::vector<SwitchStep> steps = ViewModeTransitionRules().ComputeSwitchSteps(15, 13);
    EXPECT_EQ(steps.size(), 2u);
    EXPECT_EQ(ModeHistory::Global().Entries(), std::vector<int>{15});
    ModeHistory::Global().Reset();
}

} // namespace
