/*
 * Works out which modes a switch closes or hides, from flags kept per component and from groups of
 * ids that exclude each other. View-mode ids are first mapped to component ids to find the flags,
 * while exclusive groups compare view-mode ids directly. ComputeSwitchSteps also edits the history
 * it is given, so it is not a mere query: calling it twice for one switch can give different
 * steps.
 */
#include "viewmodes/core/TransitionRules.h"

#include "viewmodes/core/ModeHistory.h"

#include <algorithm>

TransitionGroups TransitionGroups::Default()
{
    TransitionGroups groups;
    // Video player, crop view, video shift, 3D View editor, show view; and
    // turntable cut with fusion.
    groups.freeSwitchGroups = {{16, 19, 24, 17, 18}, {13, 1}};
    // The show-view, video-player and show-mesh screens.
    groups.exclusiveGroups = {{12, 34, 10, 33, 8, 30, 31, 29, 18, 32}};
    return groups;
}

bool TransitionGroups::Share(const std::vector<std::vector<int>>& groups, int a, int b)
{
    // Both values must stand in the same inner group; 16 and 13 are each in a free-switch group
    // but share none. A listed value shares a group with itself.
    for (const auto& group : groups) {
        bool hasA = std::find(group.begin(), group.end(), a) != group.end();
        bool hasB = std::find(group.begin(), group.end(), b) != group.end();
        if (hasA && hasB)
            return true;
    }
    return false;
}

bool TransitionGroups::ShareFreeSwitchGroup(int componentA, int componentB) const
{
    return Share(freeSwitchGroups, componentA, componentB);
}

bool TransitionGroups::ShareExclusiveGroup(int viewIdA, int viewIdB) const
{
    return Share(exclusiveGroups, viewIdA, viewIdB);
}

int MapViewModeToComponent(int viewId)
{
    switch (viewId) {
    case 1: case 2: case 18: case 29: case 30: case 31: case 32:
        return 1;
    case 3: case 28:
        return 3;
    case 4: return 4;
    case 5: return 5;
    case 6: return 6;
    case 7: return 9;
    case 8: return 12;
    case 9: return 14;
    case 10: case 33:
        return 16;
    case 11: return 17;
    case 12: case 34:
        return 18;
    case 13: return 19;
    case 14: return 24;
    case 15: return 20;
    case 16: return 21;
    case 17: return 22;
    case 19: case 20: case 21: case 22: case 23:
        return 2;
    case 24: case 25: case 26:
        return 7;
    case 27: return 8;
    case 35: return 10;
    case 36: return 11;
    case 37: return 23;
    case 38: return 13;
    // Unlisted ids get the flags of component 0, so the rules treat such a target as a home mode.
    default:
        return 0;
    }
}

ViewModeTransitionRules::ViewModeTransitionRules()
    : m_groups(TransitionGroups::Default())
{
    // The values follow the field order reopen, transient, hideOnLeave, home; reordering the
    // struct would silently change them.
    const TransitionFlags homeMode{true, false, true, true};
    const TransitionFlags screen{true, false, false, false};
    const TransitionFlags transientScreen{true, true, false, false};
    // Main, 3D View, 3D Model, 3Z Orov.
    for (int component : {0, 20, 21, 22})
        m_flags[component] = homeMode;
    for (int component : {1, 4, 5, 6, 12, 14, 15, 16, 17, 18, 19, 24})
        m_flags[component] = screen;
    // Tutorial, choosers, order printing, browsers, turntable cut, batch.
    for (int component : {2, 7, 8, 9, 10, 11, 13, 23})
        m_flags[component] = transientScreen;
}

TransitionFlags ViewModeTransitionRules::FlagsOf(int viewId) const
{
    auto found = m_flags.find(MapViewModeToComponent(viewId));
    return found == m_flags.end() ? TransitionFlags{} : found->second;
}

bool ViewModeTransitionRules::ShareExclusiveGroup(int viewIdA, int viewIdB) const
{
    return m_groups.ShareExclusiveGroup(viewIdA, viewIdB);
}

std::vector<SwitchStep> ViewModeTransitionRules::ComputeSwitchSteps(int target, int current) const
{
    return ComputeSwitchSteps(target, current, ModeHistory::Global());
}

namespace {

// Replaces any step for id by one close step at the end.
void MoveCloseStepToEnd(std::vector<SwitchStep>& steps, int id)
{
    // Dropping the earlier step first keeps one step per id, so a mode already closed as the
    // current one is not closed twice.
    steps.erase(std::remove_if(steps.begin(), steps.end(), [id](const SwitchStep& s) { return s.id == id; }),
                steps.end());
    steps.push_back({id, true});
}

} // namespace

std::vector<SwitchStep> ViewModeTransitionRules::ComputeSwitchSteps(int target, int current,
                                                                    ModeHistory& history) const
{
    std::vector<SwitchStep> steps;
    if (history.Size() == 0)
        return steps;

    const TransitionFlags targetFlags = FlagsOf(target);
    if (targetFlags.home) {
        // The target's own entry stays in the history. With 0, 16, 1, 12 and target 16, the steps
        // close 12, then 1. A home target not yet visited yields no steps, so the current mode is
        // neither closed nor hidden here.
        for (int removed : history.TruncateTo(target))
            steps.push_back({removed, true});
        return steps;
    }

    const TransitionFlags currentFlags = FlagsOf(current);
    if (currentFlags.transient) {
        steps.push_back({current, true});
        history.Remove(current);
    } else {
        // The current id stays in the history even when its mode is closed. Leaving 1 for 5 closes
        // it; leaving 1 for the transient 19 hides it.
        steps.push_back({current, !currentFlags.hideOnLeave && !targetFlags.transient});
    }

    // Ids never stand twice in the history, so walking a snapshot visits
    // each entry once even though matches are removed on the way.
    for (int entry : history.Entries()) {
        // This reaches modes below the current one too: with 0, 16, 10, 1, going from 1 to 12
        // closes 1, then 10, and removes 10 from the history.
        if (!ShareExclusiveGroup(entry, target))
            continue;
        MoveCloseStepToEnd(steps, entry);
        history.Remove(entry);
    }

    if (targetFlags.reopen) {
        // A fresh snapshot is taken, so a target already removed by the loop above is not handled
        // again. With 0, 16, 1, 5, going from 5 to 1 closes 5, then 1, and leaves 0, 16, 5 for the
        // caller to push 1 onto.
        for (int entry : history.Entries()) {
            if (entry != target)
                continue;
            MoveCloseStepToEnd(steps, entry);
            history.Remove(entry);
        }
    }
    return steps;
}
