// The heap's arrangement against the step-by-step swapping heap it must
// match entry for entry: a query's results are read in heap order, and a
// plane fitted to them sums in that order.
#include "Sources/Mesh/OrbMesh/NeighbourHeap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <utility>
#include <vector>

namespace {

// Push with a swap per level up, replace the top with a swap per level
// down, both on the strict comparisons of the heap.
class SwappingHeap
{
public:
    explicit SwappingHeap(size_t capacity) : m_capacity(capacity) {}

    void Offer(float distanceSquared, int32_t slot)
    {
        if (m_entries.size() < m_capacity) {
            m_entries.push_back({distanceSquared, slot});
            size_t index = m_entries.size() - 1;
            while (index > 0) {
                const size_t parent = (index - 1) / 2;
                if (!(m_entries[parent].first < m_entries[index].first))
                    break;
                std::swap(m_entries[parent], m_entries[index]);
                index = parent;
            }
            return;
        }
        if (m_capacity == 0 || !(distanceSquared < m_entries[0].first))
            return;
        m_entries[0] = {distanceSquared, slot};
        size_t index = 0;
        for (;;) {
            const size_t left = 2 * index + 1, right = left + 1;
            size_t largest = index;
            if (left < m_entries.size() && m_entries[largest].first < m_entries[left].first)
                largest = left;
            if (right < m_entries.size() && m_entries[largest].first < m_entries[right].first)
                largest = right;
            if (largest == index)
                break;
            std::swap(m_entries[index], m_entries[largest]);
            index = largest;
        }
    }

    std::vector<std::pair<float, int32_t>> m_entries;
    size_t m_capacity;
};

} // namespace

TEST(NeighbourHeap, KeepsTheArrangementOfSwappingStepByStep)
{
    std::mt19937 random(5);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Stream
    {
        const char* name;
        int kind;
    };
    // Rising distances (a query's nearest-first order, each push climbing
    // to the top), random ones, few distinct values (ties), and NaN among
    // them.
    const Stream streams[] = {{"rising", 0}, {"random", 1}, {"ties", 2}, {"with NaN", 3}};
    for (const Stream& stream : streams) {
        for (const size_t capacity : {size_t(1), size_t(2), size_t(7), size_t(1000)}) {
            SCOPED_TRACE(testing::Message() << stream.name << ", capacity " << capacity);
            NeighbourHeap heap;
            heap.SetCapacity(capacity);
            SwappingHeap expected(capacity);
            for (int32_t slot = 0; slot < 5000; ++slot) {
                float d = float(random() % 100000) * 1e-3f;
                if (stream.kind == 0)
                    d = float(slot) * 1e-3f + float(random() % 50) * 1e-2f;
                else if (stream.kind == 2)
                    d = float(random() % 4);
                else if (stream.kind == 3 && random() % 11 == 0)
                    d = nan;
                heap.Offer(d, slot);
                expected.Offer(d, slot);
            }
            ASSERT_EQ(heap.Size(), expected.m_entries.size());
            for (size_t i = 0; i < heap.Size(); ++i) {
                const float got = heap[i].distanceSquared, want = expected.m_entries[i].first;
                ASSERT_TRUE(got == want || (std::isnan(got) && std::isnan(want))) << "entry " << i;
                ASSERT_EQ(heap[i].slot, expected.m_entries[i].second) << "entry " << i;
            }
        }
    }
}
