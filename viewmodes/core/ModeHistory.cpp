/*
 * Keeps the visited view-mode ids and derives from them which home mode the user belongs to. The
 * free functions forward to the one global list, while the home rules are pure functions over a
 * vector, so they also work on a list that is not the global one. Each method takes the mutex once
 * and calls no other locking method, which matters because std::mutex is not recursive. Two calls
 * in a row are not atomic together.
 */
#include "viewmodes/core/ModeHistory.h"

#include "viewmodes/core/ViewType.h"

#include <algorithm>

ModeHistory& ModeHistory::Global()
{
    static ModeHistory history;
    return history;
}

void ModeHistory::Push(int id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Just the newest entry is compared: with 0, 16 in the list, pushing 16 changes nothing, while
    // pushing 0 appends it.
    if (m_entries.empty() || m_entries.back() != id)
        m_entries.push_back(id);
}

void ModeHistory::Pop()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_entries.empty())
        m_entries.pop_back();
}

int ModeHistory::Size() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_entries.size());
}

int ModeHistory::Entry(int index) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (index < 0 || index >= static_cast<int>(m_entries.size()))
        return 0;
    return m_entries[static_cast<size_t>(index)];
}

int ModeHistory::Current() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_entries.empty() ? 0 : m_entries.back();
}

int ModeHistory::Previous() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_entries.size() < 2 ? 0 : m_entries[m_entries.size() - 2];
}

std::vector<int> ModeHistory::TruncateTo(int id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<int> removed;
    // The search runs backwards to hit the newest occurrence. With 0, 16, 1, 18 and id 16, the
    // result is 18, 1 and the list keeps 0, 16.
    auto newest = std::find(m_entries.rbegin(), m_entries.rend(), id);
    if (newest == m_entries.rend())
        return removed;
    // rbegin..newest walks the entries above the occurrence, newest first.
    removed.assign(m_entries.rbegin(), newest);
    // base() of the reverse iterator points one past the found entry, so the entry itself survives
    // the erase.
    m_entries.erase(newest.base(), m_entries.end());
    return removed;
}

int ModeHistory::Remove(int id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto kept = std::remove(m_entries.begin(), m_entries.end(), id);
    // std::remove only shifts the kept ids forward; the leftover tail gives the count and must be
    // erased before the size is right.
    int count = static_cast<int>(m_entries.end() - kept);
    m_entries.erase(kept, m_entries.end());
    return count;
}

std::vector<int> ModeHistory::Entries() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_entries;
}

void ModeHistory::Reset(std::vector<int> entries)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries = std::move(entries);
}

void PushViewModeId(int id) { ModeHistory::Global().Push(id); }
void PopViewModeId() { ModeHistory::Global().Pop(); }
int GetHistorySize() { return ModeHistory::Global().Size(); }
int GetHistoryEntry(int index) { return ModeHistory::Global().Entry(index); }
int GetCurrentViewModeId() { return ModeHistory::Global().Current(); }
int GetPreviousViewModeId() { return ModeHistory::Global().Previous(); }
std::vector<int> TruncateHistoryTo(int id) { return ModeHistory::Global().TruncateTo(id); }
int RemoveFromHistory(int id) { return ModeHistory::Global().Remove(id); }

bool IsHomeViewModeId(int id)
{
    return id == 0 || id == 15 || id == 16 || id == 17;
}

bool IsShowViewModeId(int id)
{
    return id == 12 || id == 34;
}

bool Is3DViewFamilyViewModeId(int id)
{
    switch (id) {
    case 10: case 11: case 12: case 13: case 15: case 33: case 34:
        return true;
    default:
        return false;
    }
}

namespace {

// The home rule for the entry at index; screens reached from a home mode
// (the browsers, batch, some result pages) inherit the home of the entry
// below them.
int HomeOfEntry(const std::vector<int>& history, int index)
{
    // Each further pass steps one entry down and index 0 returns, so the loop ends. For 0, 15, 12,
    // 18 it starts at 18, moves down to 12 and returns 15.
    for (;;) {
        int id = history[static_cast<size_t>(index)];
        switch (id) {
        case 0: case 14: case 15: case 16: case 17:
            return 0;
        case 5: case 6:
            return 17;
        case 10: case 11: case 12: case 13: case 33: case 34:
            return 15;
        case 18: case 32: case 35: case 36: case 37: {
            if (index == 0)
                return 0;
            int below = history[static_cast<size_t>(index - 1)];
            // A home mode below is returned as it is. Walking on to it would apply the switch
            // above and turn 16 into 0.
            if (IsHomeViewModeId(below))
                return below;
            --index;
            continue;
        }
        default:
            return (id < 0 || id > kLastViewModeId) ? 0 : 16;
        }
    }
}

} // namespace

int HomeViewModeIdOf(const std::vector<int>& history)
{
    if (history.empty())
        return 0;
    return HomeOfEntry(history, static_cast<int>(history.size()) - 1);
}

int CurrentHomeViewModeIdOf(const std::vector<int>& history)
{
    if (history.empty())
        return 0;
    // This check is the whole difference from HomeViewModeIdOf: for 0, 16 that function gives 0,
    // this one 16.
    if (IsHomeViewModeId(history.back()))
        return history.back();
    return HomeViewModeIdOf(history);
}

int GetHomeViewModeId()
{
    // Entries() copies the list under one lock, so the walk cannot see it change between two
    // reads.
    return HomeViewModeIdOf(ModeHistory::Global().Entries());
}

int GetCurrentHomeViewModeId()
{
    return CurrentHomeViewModeIdOf(ModeHistory::Global().Entries());
}
