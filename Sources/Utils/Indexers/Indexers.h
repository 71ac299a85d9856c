#pragma once

#include "Sources/Utils/Indexers/IIndexer.h"

#include <vector>

// Factories of the indexer orders. Each returns an empty pointer when its
// input cannot make an indexer (an empty table, a missing inner indexer, an
// impossible sub-range).
namespace vutil {

// The table itself: position i gives table[i].
IndexerPtr MakeVectorIndexer(const std::vector<size_t>& table);
// 0, 1, ..., n-1.
IndexerPtr MakeIdentityIndexer(size_t n);
// Position i gives inner's index at table[i].
IndexerPtr MakeRemappedIndexer(const IndexerPtr& inner, const std::vector<size_t>& table);
// Forth and back: 0, 1, ..., n-1, n-2, ..., 1 over inner's n positions, so
// that repeating it shows each end once per turn.
IndexerPtr MakeBoomerangIndexer(const IndexerPtr& inner);
// Rotated: position i gives inner's (i + offset) mod n.
IndexerPtr MakeOffsetIndexer(const IndexerPtr& inner, size_t offset);
// Inner's positions played `times` times over.
IndexerPtr MakeRepeatIndexer(const IndexerPtr& inner, size_t times);
// Backwards: n-1, ..., 0; with keepFirst the first position stays first
// (0, n-1, ..., 1).
IndexerPtr MakeReverseIndexer(const IndexerPtr& inner, bool keepFirst);
// Inner's positions first..last. Refused when last < first or when inner
// holds fewer than last - first + 1 positions.
IndexerPtr MakeSubRangeIndexer(const IndexerPtr& inner, size_t first, size_t last);

} // namespace vutil
