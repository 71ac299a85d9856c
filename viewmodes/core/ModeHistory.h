#pragma once

#include <mutex>
#include <vector>

// The list of visited view-mode ids, oldest first, newest last. The view-mode
// manager changes it on the GUI thread; screens anywhere read it. Each
// operation is atomic on its own (a mutex), so a reader on another thread
// sees a whole list, never a torn one.
class ModeHistory
{
public:
    // The one list of the process; never cleared by the program.
    static ModeHistory& Global();

    // Appends id unless the newest entry already equals it.
    void Push(int id);
    // Removes the newest entry; nothing on an empty list.
    void Pop();
    int Size() const;
    // Entry at index (0 is the oldest); 0 out of range.
    int Entry(int index) const;
    // The newest entry; 0 when empty.
    int Current() const;
    // The entry below the newest; 0 with fewer than two entries.
    int Previous() const;
    // Removes every entry above the newest occurrence of id and returns them
    // newest first; nothing changes when id is not in the list.
    std::vector<int> TruncateTo(int id);
    // Removes every occurrence of id; returns how many went.
    int Remove(int id);
    std::vector<int> Entries() const;
    // Replaces the whole list (tests and a fresh start).
    void Reset(std::vector<int> entries = {});

private:
    mutable std::mutex m_mutex;
    std::vector<int> m_entries;
};

// The history operations over the process-wide list.
void PushViewModeId(int id);
void PopViewModeId();
int GetHistorySize();
int GetHistoryEntry(int index);
int GetCurrentViewModeId();
int GetPreviousViewModeId();
std::vector<int> TruncateHistoryTo(int id);
int RemoveFromHistory(int id);

// The home mode the home action leads to, by the home rule over the newest
// entry; 0 for an empty history. A home screen's own home is the main mode.
int GetHomeViewModeId();
// The newest entry when it is a home mode (0, 15, 16, 17), else the home
// rule; 0 for an empty history.
int GetCurrentHomeViewModeId();
// The same rules over a given list (oldest first).
int HomeViewModeIdOf(const std::vector<int>& history);
int CurrentHomeViewModeIdOf(const std::vector<int>& history);

bool IsHomeViewModeId(int id);
// 12 and 34.
bool IsShowViewModeId(int id);
// 10, 11, 12, 13, 15, 33 and 34.
bool Is3DViewFamilyViewModeId(int id);
