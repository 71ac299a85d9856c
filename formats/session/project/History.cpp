/*
 * Records the states of the tracked parts as steps in the history stream and moves between steps
 * by reading parts back. A step's index gives an extent for a part even when that step did not
 * rewrite it, so steps share older bytes. Commit adds a step after the current one, GoToStep
 * restores one, and RevertToSaved loads the baseline and commits it. The saved flag itself lives
 * in the project and is updated from here.
 */
#include "formats/session/project/ProjectImpl.h"

#include <algorithm>

namespace vproject {

History::History(Project* project)
    : m_project(project)
{
}

bool History::CanUndo() const
{
    return m_current != 0;
}

bool History::CanRedo() const
{
    // The size check keeps the unsigned subtraction from wrapping when there are no steps. With
    // three steps, redo works from steps 0 and 1 but not from 2.
    return m_steps.size() >= 2 && m_current < m_steps.size() - 1;
}

bool History::Undo()
{
    return CanUndo() && GoToStep(m_current - 1);
}

bool History::Redo()
{
    return CanRedo() && GoToStep(m_current + 1);
}

bool History::CanRevertToSaved() const
{
    return !m_project->m_saved && !m_project->m_baselineIndex.empty()
           && m_project->m_baselineStream->Size() > 0;
}

int64_t History::GetHistorySize() const
{
    return m_project->m_historyStream->Size();
}

bool History::IsSavedStep(uint64_t index) const
{
    // Compares extents, not step numbers. The empty marker (offset -1, length 0) matches no step,
    // because Commit refuses a step without bytes.
    return index < m_stepExtents.size() && m_stepExtents[index] == m_savedMarker;
}

void History::ResetSavedMarker()
{
    m_savedMarker = m_current < m_stepExtents.size() ? m_stepExtents[m_current] : Extent{};
}

bool History::Commit(const std::vector<std::string>& names)
{
    vstreams::IStream& stream = *m_project->m_historyStream;
    const int64_t remembered = stream.Position();
    // Undone steps are dropped only once the new step is recorded.
    const size_t kept = CanRedo() ? static_cast<size_t>(m_current) + 1 : m_steps.size();
    // New bytes start right after the last kept step. With steps of 100, 40 and 60 bytes and step
    // 1 current, kept is 2 and writing starts at 100 + 40 = 140.
    const int64_t end = kept == 0 ? 0 : m_stepExtents[kept - 1].offset + m_stepExtents[kept - 1].length;
    if (stream.Seek(end) != end) {
        stream.Seek(remembered);
        return false;
    }
    StepIndex index;
    if (kept == 0) {
        for (const std::string& name : m_project->m_trackedNames)
            index[name] = Extent{};
    } else {
        // Starting from the last kept index lets parts that are not named in this commit keep
        // their earlier extents.
        index = m_steps[kept - 1];
    }
    const int64_t start = stream.Position();
    for (const auto& [name, part] : m_project->m_trackedParts->parts) {
        if (std::find(names.begin(), names.end(), name) == names.end())
            continue;
        const int64_t at = stream.Position();
        if (!part || !part->WriteTo(m_project->m_historyStream) || at < 0) {
            stream.Seek(remembered);
            return false;
        }
        index[name] = Extent{at, stream.Position() - at};
    }
    const int64_t written = stream.Position() - start;
    // Reached when no name matches a tracked part or the matching parts wrote nothing; such a
    // commit adds no step.
    if (written <= 0) {
        stream.Seek(remembered);
        return false;
    }
    m_steps.resize(kept);
    m_stepExtents.resize(kept);
    m_steps.push_back(std::move(index));
    m_stepExtents.push_back(Extent{start, written});
    m_current = m_steps.size() - 1;
    m_savedMarker = Extent{};
    m_project->m_saved = false;
    return true;
}

bool History::GoToStep(uint64_t index)
{
    if (index >= m_steps.size())
        return false;
    vstreams::IStream& stream = *m_project->m_historyStream;
    const int64_t remembered = stream.Position();
    const StepIndex& current = m_steps[m_current];
    const StepIndex& target = m_steps[index];
    for (const auto& [name, part] : m_project->m_trackedParts->parts) {
        const auto from = current.find(name);
        const auto to = target.find(name);
        if (to == target.end())
            continue; // added to the builder after this step
        // Equal extents mean both steps use the same stored bytes, so the part need not be read
        // again.
        if (from != current.end() && from->second == to->second)
            continue;
        if (to->second.offset < 0 || stream.Seek(to->second.offset) != to->second.offset || !part
            || !part->ReadFrom(m_project->m_historyStream)) {
            stream.Seek(remembered);
            return false;
        }
    }
    m_current = index;
    m_project->m_saved = IsSavedStep(index);
    return true;
}

bool History::RevertToSaved()
{
    if (!CanRevertToSaved())
        return false;
    vstreams::IStream& stream = *m_project->m_baselineStream;
    const int64_t remembered = stream.Position();
    for (const auto& [name, part] : m_project->m_trackedParts->parts) {
        const auto found = m_project->m_baselineIndex.find(name);
        if (found == m_project->m_baselineIndex.end() || found->second.offset < 0 || found->second.length < 1
            || stream.Seek(found->second.offset) != found->second.offset || !part
            || !part->ReadFrom(m_project->m_baselineStream)) {
            stream.Seek(remembered);
            return false;
        }
    }
    // Commit clears the saved marker and the saved flag, so both are set again after it, not
    // before.
    Commit(m_project->m_trackedNames);
    ResetSavedMarker();
    m_project->m_saved = true;
    return true;
}

} // namespace vproject
