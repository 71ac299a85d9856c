#pragma once

#include "Sources/Mesh/OrbMesh/LargePages.h"
#include "Sources/Utils/Tasks/WorkerPool/WorkerPool.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

// Sorting element indices by their values on several threads. Elements equal
// in the value order (0.0 and -0.0, NaNs, identical records) keep index
// order, so the order is total: one sort or many sorted runs merged give the
// same list whatever the number of threads.
namespace vmesh {

// Largest number of threads; lists shorter than kIndexSortRun per thread use
// fewer. A run of 4096 keyed items takes about a tenth of a millisecond, far
// above the pool's hand-off: longer runs left the few ten thousand records
// of a textured mesh, sorted again at every clean-up, on one thread.
constexpr unsigned kIndexSortThreads = 8;
constexpr size_t kIndexSortRun = 1 << 12;

namespace detail {

template <typename T>
struct KeyedIndex
{
    T value;
    int32_t index;
};

template <typename Item, typename Before>
void SortRuns(std::vector<Item>& items, const std::vector<size_t>& bounds, Before before)
{
    vexathread::MeshWorkers().ParallelFor(bounds.size() - 1, 1, [&items, &bounds, before](size_t r, size_t) {
        std::sort(items.begin() + static_cast<std::ptrdiff_t>(bounds[r]),
                  items.begin() + static_cast<std::ptrdiff_t>(bounds[r + 1]), before);
    });
}

// Merges neighbouring runs pairwise until one is left.
template <typename Item, typename Before>
void MergeRuns(std::vector<Item>& items, std::vector<size_t> bounds, Before before)
{
    // A scan's lists run to many MiB: fresh room on large pages costs a few
    // page faults instead of one per 4 KiB.
    std::vector<Item> buffer;
    GrowOnLargePages(buffer, items.size());
    while (bounds.size() > 2) {
        std::vector<size_t> merged{0};
        for (size_t r = 0; r + 1 < bounds.size(); r += 2)
            merged.push_back(r + 2 < bounds.size() ? bounds[r + 2] : bounds[r + 1]);
        vexathread::MeshWorkers().ParallelFor(merged.size() - 1, 1, [&items, &buffer, &bounds, before](size_t pair, size_t) {
            const size_t r = 2 * pair;
            const size_t from = bounds[r];
            const size_t middle = bounds[r + 1];
            const size_t to = r + 2 < bounds.size() ? bounds[r + 2] : middle;
            std::merge(items.begin() + static_cast<std::ptrdiff_t>(from),
                       items.begin() + static_cast<std::ptrdiff_t>(middle),
                       items.begin() + static_cast<std::ptrdiff_t>(middle),
                       items.begin() + static_cast<std::ptrdiff_t>(to),
                       buffer.begin() + static_cast<std::ptrdiff_t>(from), before);
        });
        items.swap(buffer);
        bounds.swap(merged);
    }
}

} // namespace detail

// Reorders `indices` by less on keyOf(index), equal keys by index. The keys
// are made once and kept next to their indices, so the sort reads no
// scattered memory.
template <typename KeyOf, typename Less>
void SortIndicesByKey(std::vector<int32_t>& indices, KeyOf keyOf, Less less, unsigned maxThreads = kIndexSortThreads)
{
    using Key = decltype(keyOf(int32_t(0)));
    using Item = detail::KeyedIndex<Key>;
    const auto before = [less](const Item& a, const Item& b) {
        if (less(a.value, b.value))
            return true;
        if (less(b.value, a.value))
            return false;
        return a.index < b.index;
    };
    std::vector<Item> items;
    GrowOnLargePages(items, indices.size());
    for (size_t i = 0; i < indices.size(); ++i)
        items[i] = Item{keyOf(indices[i]), indices[i]};

    const unsigned cores = static_cast<unsigned>(vexathread::MeshWorkers().ThreadsFor());
    const size_t byLength = std::max<size_t>(1, items.size() / kIndexSortRun);
    const size_t runs = std::min<size_t>({std::max(1u, maxThreads), cores, byLength});
    if (runs <= 1) {
        std::sort(items.begin(), items.end(), before);
    } else {
        std::vector<size_t> bounds(runs + 1);
        for (size_t r = 0; r <= runs; ++r)
            bounds[r] = items.size() * r / runs;
        detail::SortRuns(items, bounds, before);
        detail::MergeRuns(items, bounds, before);
    }
    for (size_t i = 0; i < items.size(); ++i)
        indices[i] = items[i].index;
}

// The same with the values themselves as keys.
template <typename T, typename Less>
void SortIndicesByValue(const std::vector<T>& values, std::vector<int32_t>& indices, Less less,
                        unsigned maxThreads = kIndexSortThreads)
{
    SortIndicesByKey(
        indices, [&values](int32_t i) { return values[static_cast<size_t>(i)]; }, less, maxThreads);
}

// An unsigned key whose order is FloatLess's: 0.0 and -0.0 get one key, every
// NaN the largest. Integer comparisons then replace the NaN tests.
inline uint32_t FloatOrderKey(float value)
{
    if (value != value)
        return 0xFFFFFFFFu;
    if (value == 0.0f)
        value = 0.0f;
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
}

// SortIndicesByValue with Float3Less, on integer keys.
template <typename Float3Type>
void SortIndicesByFloat3(const std::vector<Float3Type>& values, std::vector<int32_t>& indices,
                         unsigned maxThreads = kIndexSortThreads)
{
    struct Key
    {
        uint32_t x, y, z;
    };
    SortIndicesByKey(
        indices,
        [&values](int32_t i) {
            const Float3Type& v = values[static_cast<size_t>(i)];
            return Key{FloatOrderKey(v.x), FloatOrderKey(v.y), FloatOrderKey(v.z)};
        },
        [](const Key& a, const Key& b) {
            if (a.x != b.x)
                return a.x < b.x;
            if (a.y != b.y)
                return a.y < b.y;
            return a.z < b.z;
        },
        maxThreads);
}

} // namespace vmesh
