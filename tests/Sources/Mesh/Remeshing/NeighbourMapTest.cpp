#include "Sources/Mesh/Remeshing/NeighbourMap.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

using fuhrmann_remeshing_property::NeighbourMap;

namespace {

// A small inline capacity, so that the runs below cross into the heap and back.
using Map = NeighbourMap<int, 4>;

std::vector<std::pair<int, int>> Entries(const Map& map)
{
    std::vector<std::pair<int, int>> entries;
    for (const auto& entry : map)
        entries.emplace_back(entry.first, entry.second);
    return entries;
}

std::vector<std::pair<int, int>> Entries(const std::map<int, int>& map)
{
    return {map.begin(), map.end()};
}

} // namespace

// The working mesh relies on an ordered map's answers: lookups, erasure, and
// iteration in increasing neighbour order whatever the order of insertion.
TEST(NeighbourMap, AnswersAsAnOrderedMapThroughRandomEdits)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> key(0, 11);
    std::uniform_int_distribution<int> action(0, 3);
    Map map;
    std::map<int, int> reference;
    for (int step = 0; step < 2000; ++step) {
        const int k = key(random);
        switch (action(random)) {
        case 0:
            map[k] = step;
            reference[k] = step;
            break;
        case 1:
            ASSERT_EQ(map.erase(k), reference.erase(k)) << "step " << step;
            break;
        case 2: {
            // The hint is sometimes right (the end, for a key above all others) and often wrong.
            const auto it = map.emplace_hint(map.end(), k, step);
            const auto inserted = reference.emplace(k, step);
            ASSERT_EQ(it->first, k);
            ASSERT_EQ(it->second, inserted.first->second) << "step " << step;
            break;
        }
        default:
            ASSERT_EQ(map.count(k), reference.count(k)) << "step " << step;
            if (reference.count(k))
                ASSERT_EQ(map.at(k), reference.at(k)) << "step " << step;
            else
                ASSERT_TRUE(map.find(k) == map.end());
        }
        ASSERT_EQ(Entries(map), Entries(reference)) << "step " << step;
    }
}

TEST(NeighbourMap, MissingKeyAtThrowsAsAnOrderedMapDoes)
{
    Map map;
    map[3] = 1;
    EXPECT_THROW(map.at(2), std::out_of_range);
    EXPECT_EQ(map.at(3), 1);
}
