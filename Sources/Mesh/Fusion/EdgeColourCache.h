#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// The colours a labelling samples along each shared edge, kept per edge for
// the few labels it met last. A pair's smooth cost compares the edge's
// samples under its two labels, and each label's samples depend only on the
// edge and that label; an expansion move asks for the pair's current labels
// and the expanded one, so three entries an edge serve nearly every call of
// a move from what earlier moves sampled. Entries are bytes exactly as the
// sampler returns them, so a cached cost equals a sampled one.
class EdgeColourCache
{
public:
    static constexpr int kEntries = 3;

    // edges keys, samples colours an entry; empty (Enabled() false) when
    // that would take more than maxBytes.
    void Reset(size_t edges, int samples, size_t maxBytes)
    {
        Clear();
        if (edges == 0 || samples <= 0)
            return;
        const size_t entryBytes = static_cast<size_t>(samples) * 3;
        if (edges * kEntries * entryBytes > maxBytes)
            return;
        m_samples = samples;
        m_edges = edges;
        m_labels.assign(edges * kEntries, -1);
        m_colours.assign(edges * kEntries * entryBytes, 0);
        m_locks.reset(new std::atomic<bool>[edges]());
    }

    void Clear()
    {
        m_samples = 0;
        m_edges = 0;
        m_labels.clear();
        m_labels.shrink_to_fit();
        m_colours.clear();
        m_colours.shrink_to_fit();
        m_locks.reset();
    }

    bool Enabled() const { return m_samples > 0; }
    size_t EdgeCount() const { return m_edges; }
    int Samples() const { return m_samples; }

    // Holds one edge's entries while a cost call reads or fills them;
    // pairs split over threads may name the same edge.
    class Lock
    {
    public:
        Lock(EdgeColourCache& cache, size_t edge) : m_flag(cache.m_locks[edge])
        {
            while (m_flag.exchange(true, std::memory_order_acquire)) {
            }
        }
        ~Lock() { m_flag.store(false, std::memory_order_release); }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        std::atomic<bool>& m_flag;
    };

    // The entry of label on edge, most recent first; null when absent.
    // Call under the edge's Lock.
    const uint8_t* Find(size_t edge, int label)
    {
        for (int e = 0; e < kEntries; ++e)
            if (m_labels[edge * kEntries + static_cast<size_t>(e)] == label)
                return MoveToFront(edge, e);
        return nullptr;
    }

    // Room for label's samples on edge, in place of the least recent
    // entry; the caller writes Samples() * 3 bytes. Call under the Lock.
    uint8_t* Insert(size_t edge, int label)
    {
        m_labels[edge * kEntries + kEntries - 1] = label;
        return MoveToFront(edge, kEntries - 1);
    }

private:
    uint8_t* Entry(size_t edge, int e)
    {
        return &m_colours[(edge * kEntries + static_cast<size_t>(e)) * static_cast<size_t>(m_samples) * 3];
    }

    uint8_t* MoveToFront(size_t edge, int e)
    {
        const size_t bytes = static_cast<size_t>(m_samples) * 3;
        for (; e > 0; --e) {
            std::swap(m_labels[edge * kEntries + static_cast<size_t>(e)],
                      m_labels[edge * kEntries + static_cast<size_t>(e - 1)]);
            uint8_t* a = Entry(edge, e);
            uint8_t* b = Entry(edge, e - 1);
            for (size_t i = 0; i < bytes; ++i)
                std::swap(a[i], b[i]);
        }
        return Entry(edge, 0);
    }

    int m_samples = 0;
    size_t m_edges = 0;
    std::vector<int32_t> m_labels;
    std::vector<uint8_t> m_colours;
    std::unique_ptr<std::atomic<bool>[]> m_locks;
};
