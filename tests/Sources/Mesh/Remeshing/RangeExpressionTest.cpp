/*
 * Checks that ranges built from two pointers visit just the elements between them, both in a
 * range-based loop and through explicit iterator calls.
 */
#include "Sources/Mesh/Remeshing/RangeExpression.h"

#include <gtest/gtest.h>

#include <vector>

using namespace fuhrmann_remeshing_property;

TEST(RangeExpression, EmptyRangeYieldsNothing)
{
    const int values[] = {4, 5};
    // Both pointers are valid and equal, so it is their equality that makes the range empty, not a
    // null.
    IntRange range(values + 1, values + 1);
    EXPECT_TRUE(range.IsEmpty());
    int seen = 0;
    for (int v : range) {
        (void)v;
        ++seen;
    }
    EXPECT_EQ(seen, 0);
}

TEST(RangeExpression, PairsAndFirstMembers)
{
    const IntPair pairs[] = {{3, 0}, {7, 2}};
    std::vector<IntPair> whole;
    for (IntPair p : IntPairRange(pairs, pairs + 2))
        whole.push_back(p);
    EXPECT_EQ(whole, (std::vector<IntPair>{{3, 0}, {7, 2}}));

    std::vector<int> firsts;
    // Steps over whole pairs but yields only their first members, here 3 and 7.
    FirstOfPairRange range(pairs, pairs + 2);
    // Walked through the virtual operations, as the engine does.
    auto it = range.begin();
    const auto end = range.end();
    while (it.NotEqual(end)) {
        firsts.push_back(it.Dereference());
        it.Increment();
    }
    EXPECT_EQ(firsts, (std::vector<int>{3, 7}));

    // A range made from another's iterators covers the same elements.
    FirstOfPairRange copy(range.begin(), range.end());
    // The position is a pointer to the pair itself, so it can be compared with the array.
    EXPECT_EQ(copy.begin().GetPosition(), pairs);
    EXPECT_EQ(copy.end().GetPosition(), pairs + 2);
}
