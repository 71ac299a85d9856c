/*
 * Checks indexers, which map a position to an index and can wrap one another, by building them
 * through factories and walking them with IndexerIterator. One table holds the whole expected
 * order of each indexer, which also fixes its count and where it ends. Separate tests cover the
 * null pointers returned for unusable input, the iterator's own operators, and BoomerangGenerator,
 * an endless walk that uses no indexer.
 */
#include "Sources/Utils/Indexers/BoomerangGenerator.h"
#include "Sources/Utils/Indexers/IndexerIterator.h"
#include "Sources/Utils/Indexers/Indexers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace vutil;
using Sequence = std::vector<size_t>;

Sequence Positions(const IIndexer& indexer)
{
    return Sequence(IndexerIterator::Begin(indexer), IndexerIterator::End(indexer));
}

// The length of the expected sequence doubles as the expected Count(), and the name goes into the
// failure trace.
struct OrderCase
{
    std::string name;
    IndexerPtr indexer;
    Sequence expected;
};

TEST(Indexers, OrdersMapEveryPositionAndNothingPastTheEnd)
{
    const IndexerPtr five = MakeIdentityIndexer(5);
    const IndexerPtr three = MakeIdentityIndexer(3);
    const size_t bad = kInvalidIndex;
    // Reverse keeping first leaves position 0 and maps position i to 5 - i, giving 0, 4, 3, 2, 1.
    // A sub-range includes both ends. A boomerang repeats neither end, so n positions become 2n -
    // 2: 5 gives 8 and 4 gives 6, while a single position stays 1. In a remapped indexer the
    // entries are positions of the inner one; entry 5 is outside its three, so that position reads
    // kInvalidIndex but still counts.
    const OrderCase cases[] = {
        {"identity 3", three, {0, 1, 2}},
        {"offset 2", MakeOffsetIndexer(five, 2), {2, 3, 4, 0, 1}},
        {"offset 0", MakeOffsetIndexer(five, 0), {0, 1, 2, 3, 4}},
        {"offset past n", MakeOffsetIndexer(five, 7), {2, 3, 4, 0, 1}},
        {"offset huge", MakeOffsetIndexer(five, size_t(-1)), {0, 1, 2, 3, 4}}, // 2^64-1 = 0 mod 5
        {"reverse", MakeReverseIndexer(five, false), {4, 3, 2, 1, 0}},
        {"reverse keeping first", MakeReverseIndexer(five, true), {0, 4, 3, 2, 1}},
        {"reverse keeping first of 1", MakeReverseIndexer(MakeIdentityIndexer(1), true), {0}},
        {"repeat 2", MakeRepeatIndexer(five, 2), {0, 1, 2, 3, 4, 0, 1, 2, 3, 4}},
        {"repeat 0", MakeRepeatIndexer(three, 0), {}},
        {"sub-range 1..3", MakeSubRangeIndexer(five, 1, 3), {1, 2, 3}},
        {"sub-range whole", MakeSubRangeIndexer(three, 0, 2), {0, 1, 2}},
        {"sub-range 2..4 of 10", MakeSubRangeIndexer(MakeIdentityIndexer(10), 2, 4), {2, 3, 4}},
        {"boomerang 5", MakeBoomerangIndexer(five), {0, 1, 2, 3, 4, 3, 2, 1}},
        {"boomerang 4", MakeBoomerangIndexer(MakeIdentityIndexer(4)), {0, 1, 2, 3, 2, 1}},
        {"boomerang 2", MakeBoomerangIndexer(MakeIdentityIndexer(2)), {0, 1}},
        {"boomerang 1", MakeBoomerangIndexer(MakeIdentityIndexer(1)), {0}},
        {"boomerang of nothing", MakeBoomerangIndexer(MakeRepeatIndexer(three, 0)), {}},
        {"table", MakeVectorIndexer({7, 3, 3}), {7, 3, 3}},
        {"remapped", MakeRemappedIndexer(MakeVectorIndexer({10, 20, 30}), {2, 0, 5}), {30, 10, bad}},
        // Composition goes through the inner indexer, never a copy.
        {"boomerang of a table", MakeBoomerangIndexer(MakeVectorIndexer({7, 8, 9})), {7, 8, 9, 8}},
        {"repeated boomerang", MakeRepeatIndexer(MakeBoomerangIndexer(three), 2), {0, 1, 2, 1, 0, 1, 2, 1}},
        {"reversed offset", MakeReverseIndexer(MakeOffsetIndexer(five, 1), false), {0, 4, 3, 2, 1}},
        {"sub-range of reverse", MakeSubRangeIndexer(MakeReverseIndexer(five, false), 3, 4), {1, 0}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Factories return a null pointer when they refuse, so this has to stop the test before
        // the pointer is used.
        ASSERT_TRUE(c.indexer);
        EXPECT_EQ(c.indexer->Count(), c.expected.size());
        EXPECT_EQ(Positions(*c.indexer), c.expected);
        // The first position past the end and one far beyond it must both be invalid, so an
        // indexer may not wrap round on its own.
        EXPECT_EQ(c.indexer->Index(c.expected.size()), kInvalidIndex);
        EXPECT_EQ(c.indexer->Index(c.expected.size() + 100), kInvalidIndex);
    }
}

TEST(Indexers, FactoriesRefuseUnusableInput)
{
    // Refusal differs from an empty order: repeating 0 times, in the table above, gives a valid
    // indexer with a count of 0, while the inputs here give no indexer at all.
    const IndexerPtr none;
    const IndexerPtr ten = MakeIdentityIndexer(10);
    EXPECT_FALSE(MakeIdentityIndexer(0));
    EXPECT_FALSE(MakeVectorIndexer({}));
    EXPECT_FALSE(MakeRemappedIndexer(ten, {}));
    EXPECT_FALSE(MakeRemappedIndexer(none, {0}));
    EXPECT_FALSE(MakeBoomerangIndexer(none));
    EXPECT_FALSE(MakeOffsetIndexer(none, 1));
    EXPECT_FALSE(MakeRepeatIndexer(none, 2));
    EXPECT_FALSE(MakeReverseIndexer(none, true));
    EXPECT_FALSE(MakeSubRangeIndexer(none, 0, 0));
    EXPECT_FALSE(MakeSubRangeIndexer(ten, 5, 4));                      // last before first
    EXPECT_FALSE(MakeSubRangeIndexer(MakeIdentityIndexer(3), 0, 3));   // four positions of three
    // First and last may be equal, which leaves one position.
    EXPECT_TRUE(MakeSubRangeIndexer(ten, 4, 4));
}

TEST(Indexers, IteratorWalksPositionsInOrder)
{
    // Offset 3 over four positions gives the order 3, 0, 1, 2.
    const IndexerPtr order = MakeOffsetIndexer(MakeIdentityIndexer(4), 3);
    IndexerIterator it = IndexerIterator::Begin(*order);
    const IndexerIterator end = IndexerIterator::End(*order);
    EXPECT_EQ(*it, 3u);
    // The postfix form yields the old value 3 and leaves the iterator on 0; two more steps reach
    // 2, the last element, and one more reaches the end.
    EXPECT_EQ(*it++, 3u);
    EXPECT_EQ(*it, 0u);
    ++it;
    ++it;
    EXPECT_EQ(*it, 2u);
    EXPECT_NE(it, end);
    ++it;
    EXPECT_EQ(it, end);
}

TEST(BoomerangGenerator, WalksForthAndBack)
{
    struct Case { size_t n; std::vector<int64_t> expected; };
    // The walk stands on 0 and moves before it answers, so the first value is 1. With n = 4 it
    // repeats after 2 * 4 - 2 = 6 calls. With n of 1 or 0 it has nowhere to go and keeps answering
    // 0.
    const Case cases[] = {
        {4, {1, 2, 3, 2, 1, 0, 1, 2, 3, 2}},
        {2, {1, 0, 1, 0, 1}},
        {1, {0, 0, 0}},
        {0, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        BoomerangGenerator walk(c.n);
        std::vector<int64_t> values;
        // The generator has no end of its own, so the number of calls comes from the expected
        // list.
        for (size_t i = 0; i < c.expected.size(); ++i)
            values.push_back(walk.Next());
        EXPECT_EQ(values, c.expected);
    }
}

} // namespace
