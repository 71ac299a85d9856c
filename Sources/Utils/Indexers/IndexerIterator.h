#pragma once

#include "Sources/Utils/Indexers/IIndexer.h"

#include <cstddef>
#include <iterator>

namespace vutil {

// Forward iterator over the frame indices of an indexer, for range loops
// over an order without copying it. The indexer must outlive the iterator.
class IndexerIterator
{
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = size_t;
    using difference_type = std::ptrdiff_t;
    using pointer = const size_t*;
    using reference = size_t;

    IndexerIterator(const IIndexer* indexer, size_t position) : m_indexer(indexer), m_position(position) {}

    static IndexerIterator Begin(const IIndexer& indexer) { return IndexerIterator(&indexer, 0); }
    static IndexerIterator End(const IIndexer& indexer) { return IndexerIterator(&indexer, indexer.Count()); }

    size_t operator*() const { return m_indexer->Index(m_position); }
    IndexerIterator& operator++()
    {
        ++m_position;
        return *this;
    }
    IndexerIterator operator++(int)
    {
        IndexerIterator before = *this;
        ++m_position;
        return before;
    }
    bool operator==(const IndexerIterator& other) const { return m_position == other.m_position; }
    bool operator!=(const IndexerIterator& other) const { return m_position != other.m_position; }

private:
    const IIndexer* m_indexer;
    size_t m_position;
};

} // namespace vutil
