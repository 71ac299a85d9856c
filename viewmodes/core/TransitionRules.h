#pragma once

#include <unordered_map>
#include <vector>

class ModeHistory;

// How a component's mode behaves when it is left or entered.
struct TransitionFlags
{
    // Entering it when it already stands in the history closes it and takes
    // it out first, so it opens anew as the newest entry.
    bool reopen = false;
    // Leaving it closes and forgets it; entering it hides the mode left.
    bool transient = false;
    // Leaving it for a target that is not a home mode hides it.
    bool hideOnLeave = false;
    // Entering it truncates the history to its newest visit, closing every
    // mode above.
    bool home = false;
};

// One step of a switch: close (or, with close false, hide) the mode of id.
struct SwitchStep
{
    int id = 0;
    bool close = false;

    bool operator==(const SwitchStep& other) const { return id == other.id && close == other.close; }
};

// Groups of ints; two values share a group when one group holds both.
struct TransitionGroups
{
    // Over component ids: switches inside one group never ask the screen.
    std::vector<std::vector<int>> freeSwitchGroups;
    // Over view-mode ids: screens of one group exclude each other.
    std::vector<std::vector<int>> exclusiveGroups;

    static TransitionGroups Default();
    static bool Share(const std::vector<std::vector<int>>& groups, int a, int b);

    bool ShareFreeSwitchGroup(int componentA, int componentB) const;
    bool ShareExclusiveGroup(int viewIdA, int viewIdB) const;
};

// The component id under which the rules know a view-mode id (not the
// component that serves it: 18 and 29..32 are ruled as fusion). Unlisted
// ids, also those outside 0..38, map to the main component 0.
int MapViewModeToComponent(int viewId);

// Which modes a switch closes and which it hides.
class ViewModeTransitionRules
{
public:
    ViewModeTransitionRules();

    // The flags of the component of a view-mode id. Component 3 (view-mode
    // ids 3 and 28, which no screen serves) has no entry and gets all flags
    // off; the manager refuses those ids before it asks the rules.
    TransitionFlags FlagsOf(int viewId) const;

    // The ordered steps of a switch from current to target. Removes the ids
    // it closes for good from the history as it goes (the caller pushes the
    // target afterwards). The first form works on the process-wide history.
    std::vector<SwitchStep> ComputeSwitchSteps(int target, int current) const;
    std::vector<SwitchStep> ComputeSwitchSteps(int target, int current, ModeHistory& history) const;

    bool ShareExclusiveGroup(int viewIdA, int viewIdB) const;

private:
    std::unordered_map<int, TransitionFlags> m_flags;
    TransitionGroups m_groups;
};
