/*
 * Declares one table-backed indexer and the wrappers that reorder, repeat or cut another indexer.
 * A wrapper shares ownership of its inner indexer, so a chain stays alive as long as its outermost
 * part, and one inner indexer can serve several chains. The wrappers call the inner pointer
 * without testing it, so it must not be null; the factories refuse null beforehand.
 */
#pragma once

// The indexer orders; made only by the factories of Indexers.h.

#include "Sources/Utils/Indexers/IIndexer.h"

#include <utility>
#include <vector>

namespace vutil {

class VectorIndexerImp : public IIndexer
{
public:
    explicit VectorIndexerImp(std::vector<size_t> table) : m_table(std::move(table)) {}
    size_t Index(size_t position) const override;
    size_t Count() const override { return m_table.size(); }

private:
    std::vector<size_t> m_table;
};

// The length comes from the table and not from the inner indexer, so an order may skip positions
// or show them several times.
class RemappedIndexerImp : public IIndexer
{
public:
    RemappedIndexerImp(IndexerPtr inner, std::vector<size_t> table);
    size_t Index(size_t position) const override;
    size_t Count() const override { return m_table.size(); }

private:
    IndexerPtr m_inner;
    std::vector<size_t> m_table;
};

// A remapping whose table runs forth and back over the inner positions.
class BoomerangIndexerImp : public RemappedIndexerImp
{
public:
    explicit BoomerangIndexerImp(IndexerPtr inner);
};

class OffsetIndexerImp : public IIndexer
{
public:
    OffsetIndexerImp(IndexerPtr inner, size_t offset) : m_inner(std::move(inner)), m_offset(offset) {}
    size_t Index(size_t position) const override;
    size_t Count() const override { return m_inner->Count(); }

private:
    IndexerPtr m_inner;
    // May exceed the inner count; Index reduces it at each lookup.
    size_t m_offset;
};

class RepeatIndexerImp : public IIndexer
{
public:
    RepeatIndexerImp(IndexerPtr inner, size_t times) : m_inner(std::move(inner)), m_times(times) {}
    size_t Index(size_t position) const override;
    // Zero times gives an indexer with no positions.
    size_t Count() const override { return m_inner->Count() * m_times; }

private:
    IndexerPtr m_inner;
    size_t m_times;
};

class ReverseIndexerImp : public IIndexer
{
public:
    ReverseIndexerImp(IndexerPtr inner, bool keepFirst) : m_inner(std::move(inner)), m_keepFirst(keepFirst) {}
    size_t Index(size_t position) const override;
    size_t Count() const override { return m_inner->Count(); }

private:
    IndexerPtr m_inner;
    // True keeps inner position 0 in front and reverses only the rest.
    bool m_keepFirst;
};

class SubRangeIndexerImp : public IIndexer
{
public:
    SubRangeIndexerImp(IndexerPtr inner, size_t first, size_t last)
        : m_inner(std::move(inner)), m_first(first), m_last(last)
    {
    }
    size_t Index(size_t position) const override;
    // Both ends belong to the range: 2..5 counts 4 positions. last must not be below first, or the
    // unsigned difference would wrap.
    size_t Count() const override { return m_last - m_first + 1; }

private:
    IndexerPtr m_inner;
    size_t m_first;
    size_t m_last;
};

} // namespace vutil
