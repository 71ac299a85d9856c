#include "Sources/Mesh/Triangulator/InlineList.h"

#include "Sources/Mesh/Triangulator/DelaunayTriangulator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

using triangulator::InlineList;

namespace {

using List = InlineList<int, 4>;

std::vector<int> Values(const List& list)
{
    return std::vector<int>(list.begin(), list.end());
}

TEST(InlineListTest, GrowsPastItsInlineRoomKeepingOrder)
{
    List list;
    for (int i = 0; i < 10; ++i)
        list.insert(list.size() / 2, i); // crosses the inline capacity mid-insert
    std::vector<int> expected;
    for (int i = 0; i < 10; ++i)
        expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(expected.size() / 2), i);
    EXPECT_EQ(Values(list), expected);
    list.pop_back();
    EXPECT_EQ(list.size(), 9u);
    list.clear();
    EXPECT_TRUE(list.empty());
}

TEST(InlineListTest, AddsItsOwnEntryWhileMoving)
{
    // The entry passed in lives in the block that growing frees.
    for (size_t fill : {size_t(4), size_t(8)}) {
        // The first entry is written before the loop so that the compiler sees
        // list[0] set on every path, the fill being unknown to it.
        List list;
        list.push_back(100);
        for (size_t i = 1; i < fill; ++i)
            list.push_back(static_cast<int>(i) + 100);
        list.push_back(list[0]);
        list.insert(0, list.back());
        ASSERT_EQ(list.size(), fill + 2);
        EXPECT_EQ(list[0], 100);
        EXPECT_EQ(list.back(), 100);
        EXPECT_EQ(list[1], 100);
    }
}

TEST(InlineListTest, CopiesAndMovesInlineAndSpilledLists)
{
    for (int count : {3, 9}) {
        List source;
        for (int i = 0; i < count; ++i)
            source.push_back(i);
        List copy(source);
        List assigned;
        assigned.push_back(42);
        assigned = copy;
        EXPECT_EQ(Values(copy), Values(source));
        EXPECT_EQ(Values(assigned), Values(source));
        List moved(std::move(copy));
        EXPECT_EQ(Values(moved), Values(source));
        EXPECT_TRUE(copy.empty());
        List moveAssigned;
        for (int i = 0; i < 7; ++i)
            moveAssigned.push_back(-i); // a heap block of its own to free
        moveAssigned = std::move(moved);
        EXPECT_EQ(Values(moveAssigned), Values(source));
        copy.push_back(5); // a moved-from list is usable again
        EXPECT_EQ(Values(copy), std::vector<int>{5});
    }
}

// A wheel of 40 spokes: the hub's map and fan outgrow their inline room
// during the construction and must stay complete, ordered and consistent,
// in the store and in a copy of it.
TEST(InlineListTest, HubOfAWheelKeepsEveryNeighbourAndTriangle)
{
    constexpr int kSpokes = 40;
    std::vector<triangulator::Point2> points{{0.0f, 0.0f}};
    for (int i = 0; i < kSpokes; ++i) {
        const double angle = 6.283185307179586 * (i + 0.25) / kSpokes;
        points.push_back({static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))});
    }
    triangulator::DelaunayTriangulator built(std::move(points));
    ASSERT_TRUE(built.Run());
    const triangulator::DelaunayTriangulator store = built;
    const auto& hub = store.GetVertex(0);
    std::vector<int> live;
    for (const auto& entry : hub.edges) {
        if (!store.IsDeadEdge(entry.second))
            live.push_back(entry.first);
    }
    std::vector<int> spokes;
    for (int i = 1; i <= kSpokes; ++i)
        spokes.push_back(i);
    EXPECT_EQ(live, spokes); // increasing neighbour order, every spoke once
    int previous = -1;
    for (const auto& entry : hub.edges) {
        EXPECT_LT(previous, entry.first);
        previous = entry.first;
        EXPECT_EQ(store.GetEdge(entry.first, 0), entry.second);
    }
    ASSERT_EQ(hub.fan.size(), size_t(kSpokes));
    for (const auto& corner : hub.fan) {
        EXPECT_FALSE(store.IsTriangleDeleted(corner.triangle));
        EXPECT_EQ(store.GetTriangleVertex(corner.triangle, corner.corner), 0);
    }
}

} // namespace
