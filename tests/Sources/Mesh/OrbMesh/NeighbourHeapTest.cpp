// The heap's array against a textbook heap that swaps entries one level at
// a time: the nearest-point search hands its points on in heap order, and
// the plane fitted to them sums them in that order, so the order itself
// must not change, ties and NaN included.
#include "Sources/Mesh/OrbMesh/NeighbourHeap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <utility>
#include <vector>

namespace {

struct ReferenceHeap
{
    size_t capacity = 0;
    std::vector<NeighbourHeap::Entry> entries;

    void Offer(float distanceSquared, int32_t slot)
    {
        if (entries.size() < capacity) {
            entries.push_back({distanceSquared, slot});
            for (size_t i = entries.size() - 1; i > 0;) {
                const size_t parent = (i - 1) / 2;
                if (!(entries[parent].distanceSquared < entries[i].distanceSquared))
                    break;
                std::swap(entries[parent], entries[i]);
                i = parent;
            }
            return;
        }
        if (capacity == 0 || !(distanceSquared < entries[0].distanceSquared))
            return;
        entries[0] = {distanceSquared, slot};
        for (size_t i = 0;;) {
            const size_t left = 2 * i + 1, right = left + 1;
            size_t largest = i;
            if (left < entries.size() && entries[largest].distanceSquared < entries[left].distanceSquared)
                largest = left;
            if (right < entries.size() && entries[largest].distanceSquared < entries[right].distanceSquared)
                largest = right;
            if (largest == i)
                break;
            std::swap(entries[i], entries[largest]);
            i = largest;
        }
    }
};

} // namespace

TEST(NeighbourHeap, KeepsTheOrderOfSwappingOneLevelAtATime)
{
    struct Case
    {
        const char* name;
        size_t capacity;
        int distinctDistances; // few distinct values give many ties
        bool withNaN;
    };
    const Case cases[] = {
        {"one", 1, 5, false},          {"ties", 37, 4, false},       {"spread", 1000, 1 << 20, false},
        {"full tree", 1023, 50, false}, {"NaN while filling", 64, 9, true},
    };
    std::mt19937 random(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::uniform_int_distribution<int> value(0, c.distinctDistances - 1);
        NeighbourHeap heap;
        heap.SetCapacity(c.capacity);
        for (int query = 0; query < 3; ++query) {
            heap.Clear();
            ReferenceHeap reference;
            reference.capacity = c.capacity;
            for (int32_t slot = 0; slot < 20000; ++slot) {
                float distance = static_cast<float>(value(random));
                if (c.withNaN && slot == 3)
                    distance = std::numeric_limits<float>::quiet_NaN();
                heap.Offer(distance, slot);
                reference.Offer(distance, slot);
            }
            ASSERT_EQ(heap.Size(), reference.entries.size());
            for (size_t i = 0; i < heap.Size(); ++i) {
                ASSERT_EQ(heap[i].slot, reference.entries[i].slot) << "entry " << i;
                const float d = heap[i].distanceSquared, expected = reference.entries[i].distanceSquared;
                ASSERT_TRUE(d == expected || (std::isnan(d) && std::isnan(expected))) << "entry " << i;
            }
        }
    }
}
