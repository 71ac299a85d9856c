#pragma once

#include "Sources/Mesh/OrbMesh/LargePages.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The colours sampled along each shared edge under the labels a labelling
// will most likely ask for, filled once before its moves (on all cores) and
// only read after. Labels come in groups (a view's shifted candidates in the
// staged mode, a single view otherwise); an edge lists the groups it keeps,
// each with room for every member's samples. Entries hold the sampler's
// exact bytes, so a cost read from here equals a sampled one; a label not
// kept is sampled as before.
class EdgeColourTable
{
public:
    // groupsOf[e]: the label groups edge e keeps. Empty (Enabled() false)
    // when the table would take more than maxBytes.
    void Reset(const std::vector<std::vector<int32_t>>& groupsOf, int groupSize, int samples, size_t maxBytes)
    {
        Reset(groupsOf, groupSize, samples, maxBytes,
              [](uint8_t* bytes, size_t count) { std::fill_n(bytes, count, uint8_t(0)); });
    }
    // The same, the room for the colours cleared by zero(bytes, count): a
    // fresh table of tens of megabytes took about 20 ms to clear on one
    // thread, most of it the kernel handing out its pages, which a caller
    // with a pool can have done on all its threads.
    template <typename Zero>
    void Reset(const std::vector<std::vector<int32_t>>& groupsOf, int groupSize, int samples, size_t maxBytes,
               Zero&& zero)
    {
        Clear();
        if (groupsOf.empty() || groupSize <= 0 || samples <= 0)
            return;
        const size_t groupBytes = static_cast<size_t>(groupSize) * static_cast<size_t>(samples) * 3;
        size_t groups = 0;
        int32_t largest = -1;
        for (const std::vector<int32_t>& list : groupsOf) {
            groups += list.size();
            for (int32_t g : list) {
                if (g < 0)
                    return;
                largest = std::max(largest, g);
            }
        }
        if (groups == 0 || largest < 0 || groups > maxBytes / groupBytes || groups > UINT32_MAX)
            return;
        m_starts.reserve(groupsOf.size() + 1);
        m_groups.reserve(groups);
        m_ranks.reserve(groups);
        m_starts.push_back(0);
        // Each label's samples lie edge after edge: a move reads its label
        // along the edges in order, and the labels of neighbouring faces
        // mostly agree, so its reads stream through memory rather than
        // jump an edge's whole record at a time.
        m_groupCount.assign(static_cast<size_t>(largest) + 1, 0);
        for (const std::vector<int32_t>& list : groupsOf) {
            for (int32_t g : list) {
                m_groups.push_back(g);
                m_ranks.push_back(m_groupCount[static_cast<size_t>(g)]++);
            }
            m_starts.push_back(static_cast<uint32_t>(m_groups.size()));
        }
        m_groupBase.assign(m_groupCount.size(), 0);
        size_t offset = 0;
        for (size_t g = 0; g < m_groupCount.size(); ++g) {
            m_groupBase[g] = offset;
            offset += static_cast<size_t>(m_groupCount[g]) * groupBytes;
        }
        // Allocated unwritten, so that its pages are first touched where
        // zero clears them.
        m_colours.reset(new uint8_t[groups * groupBytes]);
        vmesh::AdviseLargePages(m_colours.get(), groups * groupBytes);
        zero(m_colours.get(), groups * groupBytes);
        m_groupSize = groupSize;
        m_samples = samples;
        BuildMasks(groupsOf, largest);
    }

    void Clear()
    {
        m_starts = {};
        m_groups = {};
        m_ranks = {};
        m_groupCount = {};
        m_groupBase = {};
        m_masks = {};
        m_colours.reset();
        m_groupSize = 0;
        m_samples = 0;
    }

    bool Enabled() const { return m_samples > 0; }
    int Samples() const { return m_samples; }
    int GroupSize() const { return m_groupSize; }
    size_t EdgeCount() const { return m_starts.empty() ? 0 : m_starts.size() - 1; }
    // The groups of an edge are entries First(e) .. First(e + 1) - 1.
    size_t First(size_t edge) const { return m_starts[edge]; }
    int32_t GroupOf(size_t entry) const { return m_groups[entry]; }

    // Room for one member of an entry's group: Samples() * 3 bytes.
    uint8_t* Colours(size_t entry, int member) { return &m_colours[Offset(entry, member)]; }

    // The samples of label on edge; null when the edge does not keep it.
    const uint8_t* Find(size_t edge, int label) const
    {
        if (!Enabled() || edge + 1 >= m_starts.size() || label < 0)
            return nullptr;
        const size_t entry = EntryOf(edge, label / m_groupSize);
        return entry == SIZE_MAX ? nullptr : &m_colours[Offset(entry, label % m_groupSize)];
    }

    // Both labels' samples on edge; false (a and b untouched) unless the
    // edge keeps both.
    bool FindBoth(size_t edge, int labelA, int labelB, const uint8_t*& a, const uint8_t*& b) const
    {
        if (!Enabled() || edge + 1 >= m_starts.size() || labelA < 0 || labelB < 0)
            return false;
        const size_t entryA = EntryOf(edge, labelA / m_groupSize), entryB = EntryOf(edge, labelB / m_groupSize);
        if (entryA == SIZE_MAX || entryB == SIZE_MAX)
            return false;
        a = &m_colours[Offset(entryA, labelA % m_groupSize)];
        b = &m_colours[Offset(entryB, labelB % m_groupSize)];
        return true;
    }

private:
    // The first entry of edge naming group, SIZE_MAX when none does. The
    // labelling asks this tens of millions of times, and an edge keeps a
    // dozen groups or more: a scan of them mispredicted a branch at nearly
    // every call. With each edge's groups in ascending order and below 64,
    // an edge's group bits give the entry as the count of lower bits set.
    size_t EntryOf(size_t edge, int32_t group) const
    {
        if (!m_masks.empty()) {
            if (group < 0 || group >= kMaskBits)
                return SIZE_MAX;
            const uint64_t mask = m_masks[edge], bit = uint64_t(1) << group;
            return (mask & bit) == 0 ? SIZE_MAX : m_starts[edge] + BitsSet(mask & (bit - 1));
        }
        for (size_t entry = m_starts[edge]; entry < m_starts[edge + 1]; ++entry)
            if (m_groups[entry] == group)
                return entry;
        return SIZE_MAX;
    }
    static constexpr int kMaskBits = 64;
    static size_t BitsSet(uint64_t x)
    {
        x = x - ((x >> 1) & 0x5555555555555555ull);
        x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
        x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0full;
        return static_cast<size_t>((x * 0x0101010101010101ull) >> 56);
    }
    // Left empty (entries found by scanning) unless every edge's groups
    // ascend strictly and lie below 64.
    void BuildMasks(const std::vector<std::vector<int32_t>>& groupsOf, int32_t largest)
    {
        m_masks.clear();
        if (largest >= kMaskBits)
            return;
        std::vector<uint64_t> masks(groupsOf.size(), 0);
        for (size_t edge = 0; edge < groupsOf.size(); ++edge) {
            const std::vector<int32_t>& list = groupsOf[edge];
            for (size_t k = 0; k < list.size(); ++k) {
                if (k > 0 && list[k] <= list[k - 1])
                    return;
                masks[edge] |= uint64_t(1) << list[k];
            }
        }
        m_masks = std::move(masks);
    }

    size_t Stride() const { return static_cast<size_t>(m_samples) * 3; }
    // Member m of group g on the edge of rank r among g's edges.
    size_t Offset(size_t entry, int member) const
    {
        const size_t g = static_cast<size_t>(m_groups[entry]);
        return m_groupBase[g]
             + (static_cast<size_t>(member) * m_groupCount[g] + m_ranks[entry]) * Stride();
    }

    std::vector<uint32_t> m_starts;
    std::vector<int32_t> m_groups;
    std::vector<uint32_t> m_ranks; // the entry's place among its group's edges
    std::vector<uint32_t> m_groupCount;
    std::vector<size_t> m_groupBase;
    std::vector<uint64_t> m_masks; // per edge, the groups it keeps, when they ascend
    std::unique_ptr<uint8_t[]> m_colours;
    int m_groupSize = 0;
    int m_samples = 0;
};
