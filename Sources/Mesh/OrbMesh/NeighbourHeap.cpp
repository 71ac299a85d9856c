#include "Sources/Mesh/OrbMesh/NeighbourHeap.h"

#include <limits>
#include <utility>

void NeighbourHeap::SetCapacity(size_t capacity)
{
    if (capacity != m_capacity || m_entries.size() != capacity) {
        m_entries.assign(capacity, Entry());
        m_capacity = capacity;
    }
    m_size = 0;
}

float NeighbourHeap::WorstDistance() const
{
    if (m_capacity > 0 && m_size == m_capacity)
        return m_entries[0].distanceSquared;
    return std::numeric_limits<float>::max();
}

void NeighbourHeap::Insert(float distanceSquared, int32_t slot)
{
    if (m_size < m_capacity) {
        // A query offers its points nearest first, so most of them climb to
        // the top. The new pair is held aside and the smaller parents move
        // down into the hole, with the comparisons of swapping it up step by
        // step, so the heap ends the same.
        Entry* entries = m_entries.data();
        size_t index = m_size++;
        while (index > 0) {
            const size_t parent = (index - 1) / 2;
            if (!(entries[parent].distanceSquared < distanceSquared))
                break;
            entries[index] = entries[parent];
            index = parent;
        }
        entries[index] = Entry{distanceSquared, slot};
        return;
    }
    if (m_capacity == 0 || !(distanceSquared < m_entries[0].distanceSquared))
        return;
    m_entries[0] = Entry{distanceSquared, slot};
    SiftDown(0);
}

// The entry at index moves down to where it belongs. It is held aside and
// the larger children move up into the hole, with the same comparisons as
// swapping it down step by step, so the heap ends the same.
void NeighbourHeap::SiftDown(size_t index)
{
    Entry* entries = m_entries.data();
    const Entry moving = entries[index];
    for (;;) {
        const size_t left = 2 * index + 1;
        const size_t right = left + 1;
        // The four grandchildren sit side by side, in the lower levels of a
        // large heap outside the nearest cache: fetched while this level is
        // compared. Only a hint; it changes no comparison.
        if (4 * index + 3 < m_size)
            __builtin_prefetch(entries + 4 * index + 3);
        size_t largest = index;
        float largestDistance = moving.distanceSquared;
        if (left < m_size && largestDistance < entries[left].distanceSquared) {
            largest = left;
            largestDistance = entries[left].distanceSquared;
        }
        if (right < m_size && largestDistance < entries[right].distanceSquared)
            largest = right;
        if (largest == index)
            break;
        entries[index] = entries[largest];
        index = largest;
    }
    entries[index] = moving;
}
