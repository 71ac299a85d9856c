#pragma once

#include <cstdint>
#include <list>
#include <mutex>

// A queue of item indices shared between threads: the browsers push the
// indices of requested previews, their workers pop them. Pushing an index
// moves it, so an index added only through Push occurs at most once. Every
// operation holds the queue's mutex throughout; none blocks for long.
class ConcurrentIndexQueue
{
public:
    // Removes an earlier occurrence, then inserts at the front or the back.
    void Push(int32_t index, bool toFront);
    // The front index, removed; -1 when the queue is empty.
    int32_t PopFront();
    bool IsEmpty();
    void Clear();
    // Removes the first occurrence when present.
    void Remove(int32_t index);

private:
    void RemoveLocked(int32_t index);

    std::list<int32_t> m_items;
    std::mutex m_lock;
};
