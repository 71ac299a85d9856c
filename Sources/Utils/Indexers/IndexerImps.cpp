/*
 * Turns a playback position into a frame index, either from a stored table or by computing an
 * inner position and asking the wrapped indexer. Each lookup checks its own range first and gives
 * kInvalidIndex outside it, so wrappers can be nested to any depth.
 */
#include "Sources/Utils/Indexers/IndexerImps.h"

#include "Sources/Utils/Indexers/BoomerangGenerator.h"

namespace vutil {

namespace {

std::vector<size_t> BoomerangTable(size_t n)
{
    std::vector<size_t> table;
    if (n == 0)
        return table;
    // For n = 4 this is 6 entries, 0 1 2 3 2 1. One position needs its own case because 2 * n - 2
    // would be 0 and table[0] would not exist.
    table.resize(n == 1 ? 1 : 2 * n - 2);
    table[0] = 0;
    BoomerangGenerator walk(n);
    for (size_t i = 1; i < table.size(); ++i)
        table[i] = static_cast<size_t>(walk.Next());
    return table;
}

} // namespace

size_t VectorIndexerImp::Index(size_t position) const
{
    return position < m_table.size() ? m_table[position] : kInvalidIndex;
}

RemappedIndexerImp::RemappedIndexerImp(IndexerPtr inner, std::vector<size_t> table)
    : m_inner(std::move(inner)), m_table(std::move(table))
{
}

size_t RemappedIndexerImp::Index(size_t position) const
{
    return position < m_table.size() ? m_inner->Index(m_table[position]) : kInvalidIndex;
}

// inner is copied, not moved, into the base: the order of the two arguments is unspecified, and a
// move could empty it before Count is called.
BoomerangIndexerImp::BoomerangIndexerImp(IndexerPtr inner)
    : RemappedIndexerImp(inner, BoomerangTable(inner->Count()))
{
}

size_t OffsetIndexerImp::Index(size_t position) const
{
    const size_t n = m_inner->Count();
    if (position >= n)
        return kInvalidIndex;
    // Reduced first so that a large offset cannot wrap the sum.
    return m_inner->Index((position + m_offset % n) % n);
}

size_t RepeatIndexerImp::Index(size_t position) const
{
    const size_t n = m_inner->Count();
    // An empty inner indexer also returns here, which keeps the modulo below from dividing by
    // zero. With n = 3 and m_times = 2, position 4 gives inner position 1.
    if (position >= n * m_times)
        return kInvalidIndex;
    return m_inner->Index(position % n);
}

size_t ReverseIndexerImp::Index(size_t position) const
{
    const size_t n = m_inner->Count();
    if (position >= n)
        return kInvalidIndex;
    // With n = 4 the inner positions are 0, 3, 2, 1; position 0 is split off because n - 0 would
    // lie one past the end.
    if (m_keepFirst)
        return m_inner->Index(position == 0 ? 0 : n - position);
    return m_inner->Index(n - 1 - position);
}

size_t SubRangeIndexerImp::Index(size_t position) const
{
    if (position >= Count())
        return kInvalidIndex;
    return m_inner->Index(m_first + position);
}

} // namespace vutil
