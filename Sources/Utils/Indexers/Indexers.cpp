/*
 * Checks the input of each indexer order and then creates the matching implementation behind the
 * IIndexer interface. Callers get a shared pointer and have to test it, but a null result can be
 * passed straight on as the inner indexer, since the wrapping factories answer it with null again.
 */
#include "Sources/Utils/Indexers/Indexers.h"

#include "Sources/Utils/Indexers/IndexerImps.h"

#include <numeric>

namespace vutil {

IndexerPtr MakeVectorIndexer(const std::vector<size_t>& table)
{
    if (table.empty())
        return nullptr;
    return std::make_shared<VectorIndexerImp>(table);
}

IndexerPtr MakeIdentityIndexer(size_t n)
{
    std::vector<size_t> table(n);
    std::iota(table.begin(), table.end(), size_t(0));
    // With n = 0 the table is empty, so this returns null as well.
    return MakeVectorIndexer(table);
}

IndexerPtr MakeRemappedIndexer(const IndexerPtr& inner, const std::vector<size_t>& table)
{
    if (!inner || table.empty())
        return nullptr;
    return std::make_shared<RemappedIndexerImp>(inner, table);
}

IndexerPtr MakeBoomerangIndexer(const IndexerPtr& inner)
{
    // The constructor calls inner->Count() to size its table, so null has to be caught before it.
    if (!inner)
        return nullptr;
    return std::make_shared<BoomerangIndexerImp>(inner);
}

IndexerPtr MakeOffsetIndexer(const IndexerPtr& inner, size_t offset)
{
    if (!inner)
        return nullptr;
    return std::make_shared<OffsetIndexerImp>(inner, offset);
}

IndexerPtr MakeRepeatIndexer(const IndexerPtr& inner, size_t times)
{
    if (!inner)
        return nullptr;
    return std::make_shared<RepeatIndexerImp>(inner, times);
}

IndexerPtr MakeReverseIndexer(const IndexerPtr& inner, bool keepFirst)
{
    if (!inner)
        return nullptr;
    return std::make_shared<ReverseIndexerImp>(inner, keepFirst);
}

IndexerPtr MakeSubRangeIndexer(const IndexerPtr& inner, size_t first, size_t last)
{
    // The order of the tests matters: inner is checked before Count is called, and last < first
    // before the subtraction, which would wrap in unsigned arithmetic.
    if (!inner || last < first || inner->Count() < last - first + 1)
        return nullptr;
    return std::make_shared<SubRangeIndexerImp>(inner, first, last);
}

} // namespace vutil
