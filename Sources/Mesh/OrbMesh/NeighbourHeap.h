#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Fixed-capacity max-heap of (squared distance, point slot) pairs that keeps
// the k closest points offered to it. Its storage is reused between queries
// and replaced only when the capacity changes.
class NeighbourHeap
{
public:
    struct Entry
    {
        float distanceSquared = 0.0f;
        int32_t slot = -1;
    };

    void SetCapacity(size_t capacity);
    size_t Capacity() const { return m_capacity; }
    void Clear() { m_size = 0; }
    // Inserts while there is room; afterwards replaces the farthest pair
    // when the offered one is closer.
    void Offer(float distanceSquared, int32_t slot)
    {
        // Most points of a query come after the heap is full and are
        // farther than its top: that test is inline, the rest is not.
        if (m_size == m_capacity && !(m_capacity > 0 && distanceSquared < m_entries[0].distanceSquared))
            return;
        Insert(distanceSquared, slot);
    }
    // The distance a new pair must beat: the farthest kept one once the
    // heap is full, the largest finite float before.
    float WorstDistance() const;

    size_t Size() const { return m_size; }
    const Entry& operator[](size_t i) const { return m_entries[i]; }

private:
    void Insert(float distanceSquared, int32_t slot);
    void SiftDown(size_t index);

    std::vector<Entry> m_entries;
    size_t m_capacity = 0;
    size_t m_size = 0;
};
