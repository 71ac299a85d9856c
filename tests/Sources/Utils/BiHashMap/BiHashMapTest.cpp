/*
 * Checks the hash, the binary search and the map built on them. The map keeps its entries in
 * insertion order beside a view sorted by unsigned 32-bit key, and the tests read both to see that
 * they agree after inserting, replacing, removing, copying and clearing. Names too long to keep
 * are refused, and each refusal goes to a reporter shared by the maps.
 */
#include "Sources/Utils/BiHashMap/BiHashMap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

TEST(BiHashMap, KeysAreTheLowHalfOfFnv1a64)
{
    EXPECT_EQ(bihash::KeyOf(std::string("ABC")), 0xa07442ebu);
    EXPECT_EQ(bihash::KeyOf(std::string()), 0x84222325u);
    // Bytes count unsigned: a high byte must not sign-extend.
    const std::string high("\xff", 1);
    // The low half of a product depends only on the low halves of its factors, so 32-bit
    // arithmetic with the low halves of the FNV basis and prime is enough.
    EXPECT_EQ(bihash::KeyOf(high), (0x84222325u ^ 0xffu) * 0x1b3u);
}

TEST(BiHashMap, FindIndexGivesThePositionOrTheInsertionPoint)
{
    const std::uint32_t keys[] = {10, 20, 30};
    const struct
    {
        std::uint32_t key;
        std::int32_t index;
        bool found;
    } cases[] = {{5, 0, false}, {10, 0, true}, {15, 1, false}, {20, 1, true}, {25, 2, false}, {35, 3, false}};
    for (const auto& c : cases) {
        // Starts true, so a miss has to clear it. For a miss the index is where the key would go:
        // 15 gives 1, between 10 and 20, and 35 gives 3, past the end.
        bool found = true;
        EXPECT_EQ(bihash::FindSortedIndex(keys, 3, c.key, found), c.index) << c.key;
        EXPECT_EQ(found, c.found) << c.key;
    }
    bool found = true;
    EXPECT_EQ(bihash::FindSortedIndex(nullptr, 0, 7, found), 0);
    EXPECT_FALSE(found);
}

struct Record
{
    int value;
};

TEST(BiHashMap, KeepsInsertionOrderAndUnsignedKeyOrder)
{
    // Find texts whose keys straddle the sign bit, so a signed comparison
    // would put them in the wrong order.
    std::vector<std::string> texts;
    bool low = false, high = false;
    for (int i = 0; texts.size() < 40; ++i) {
        const std::string text = "SN" + std::to_string(i);
        const bool top = (bihash::KeyOf(text) & 0x80000000u) != 0;
        // The first two texts taken are one from each half of the key range; after that every text
        // is taken until there are 40.
        if ((top && !high) || (!top && !low) || texts.size() >= 2) {
            texts.push_back(text);
            (top ? high : low) = true;
        }
    }
    ASSERT_TRUE(low && high);

    BiHashMap<Record> map;
    for (size_t i = 0; i < texts.size(); ++i)
        ASSERT_TRUE(map.Insert(texts[i], std::make_unique<Record>(Record{static_cast<int>(i)})));
    ASSERT_EQ(map.Count(), 40);
    // Grown in steps 10, 15, 22: capacity 47, next step 33.
    EXPECT_EQ(map.Entries().Capacity(), 47);
    // Each step is one and a half times the last, rounded down: 10, 15, 22, 33. The capacity is
    // their running sum, 10 + 15 + 22 = 47.
    EXPECT_EQ(map.Entries().GrowStep(), 33);
    for (int i = 0; i < map.Count(); ++i) {
        EXPECT_EQ(map.At(i).name, texts[i]);
        EXPECT_EQ(map.Find(texts[i])->value, i);
        if (i > 0) {
            EXPECT_LT(map.SortedAt(i - 1).key, map.SortedAt(i).key);
        }
    }

    // A second record under a key replaces the first in its entry.
    ASSERT_TRUE(map.Insert(texts[3], std::make_unique<Record>(Record{99})));
    EXPECT_EQ(map.Count(), 40);
    EXPECT_EQ(map.ValueAt(3)->value, 99);

    EXPECT_TRUE(map.Remove(texts[5]));
    EXPECT_FALSE(map.Remove(texts[5]));
    EXPECT_EQ(map.Find(texts[5]), nullptr);
    EXPECT_EQ(map.Count(), 39);
    // The entries behind the removed one move down a place, so lookups by name must follow them.
    EXPECT_EQ(map.At(5).name, texts[6]);
    EXPECT_EQ(map.Find(texts[6])->value, 6);

    EXPECT_EQ(map.Entries().Capacity(), 47); // removal only closes the gap
    const BiHashMap<Record> copy = map;
    EXPECT_EQ(copy.Count(), 39);
    EXPECT_EQ(copy.At(5).name, texts[6]);
    // The copy owns records of its own, which is why it survives the Clear() below.
    EXPECT_NE(copy.ValueAt(0), map.ValueAt(0));

    map.Clear();
    EXPECT_TRUE(map.IsEmpty());
    // Clearing also gives up the storage and sets the growth back to its first step.
    EXPECT_EQ(map.Entries().Capacity(), 0);
    EXPECT_EQ(map.Entries().GrowStep(), 10);
    EXPECT_EQ(copy.Count(), 39);
    EXPECT_EQ(map.Find(texts[0]), nullptr);
}

TEST(BiHashMap, RefusesNamesOf256BytesOrMore)
{
    BiHashMap<Record> map;
    EXPECT_FALSE(map.Insert(std::string(256, 'x'), std::make_unique<Record>(Record{1})));
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_TRUE(map.Insert(std::string(255, 'x'), std::make_unique<Record>(Record{2})));
    EXPECT_EQ(map.Find(std::string(255, 'x'))->value, 2);
}

TEST(BiHashMap, ReportsEachRefusalToTheInstalledReporterOnly)
{
    std::vector<std::string> lines;
    bihash::SetRefusalReporter([&](const std::string& line) { lines.push_back(line); });
    BiHashMap<Record> map;
    EXPECT_FALSE(map.Insert(std::string(300, 'x'), std::make_unique<Record>(Record{1})));
    EXPECT_TRUE(map.Insert("fits", std::make_unique<Record>(Record{2})));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Serial of 300 bytes refused: at most 255 are kept");

    // The reporter holds lines by reference, so it must be removed before lines goes out of scope.
    bihash::SetRefusalReporter(nullptr);
    EXPECT_FALSE(map.Insert(std::string(256, 'y'), std::make_unique<Record>(Record{3})));
    EXPECT_EQ(lines.size(), 1u) << "without a reporter a refusal is only answered";
}

} // namespace
