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

void NeighbourHeap::Offer(float distanceSquared, int32_t slot)
{
    if (m_size < m_capacity) {
        size_t index = m_size++;
        m_entries[index] = Entry{distanceSquared, slot};
        while (index > 0) {
            const size_t parent = (index - 1) / 2;
            if (!(m_entries[parent].distanceSquared < m_entries[index].distanceSquared))
                break;
            std::swap(m_entries[parent], m_entries[index]);
            index = parent;
        }
        return;
    }
    if (m_capacity == 0 || !(distanceSquared < m_entries[0].distanceSquared))
        return;
    m_entries[0] = Entry{distanceSquared, slot};
    SiftDown(0);
}

void NeighbourHeap::SiftDown(size_t index)
{
    for (;;) {
        const size_t left = 2 * index + 1;
        const size_t right = left + 1;
        size_t largest = index;
        if (left < m_size && m_entries[largest].distanceSquared < m_entries[left].distanceSquared)
            largest = left;
        if (right < m_size && m_entries[largest].distanceSquared < m_entries[right].distanceSquared)
            largest = right;
        if (largest == index)
            return;
        std::swap(m_entries[index], m_entries[largest]);
        index = largest;
    }
}
