/*
 * Checks that a map creates missing keys on lookup by FindOrInsert, iterates in key order, and
 * answers null or false for absent keys.
 */
#include "Sources/Utils/BiVector/BiMap.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(BiMap, FindOrInsertKeepsKeyOrder)
{
    BiMap<int, std::string> map;
    map.FindOrInsert(5) = "five";
    map.FindOrInsert(1) = "one";
    EXPECT_EQ(map.FindOrInsert(5), "five");
    EXPECT_EQ(map.Count(), 2);
    EXPECT_EQ(map.begin()->first, 1);
    EXPECT_EQ(map.Find(7), nullptr);
    EXPECT_TRUE(map.Remove(1));
    EXPECT_FALSE(map.Remove(1));
}

} // namespace
