// The edge table hands out each label's samples from the first entry of the
// edge naming the label's group. Edges whose groups ascend are answered from
// a bit per group; the answers must be the same as a scan of the edge's
// groups gives, whatever the lists look like.
#include "Sources/Mesh/Fusion/EdgeColourTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Marks every member's room with its own edge, group and member, so that
// a pointer read back names the entry it came from.
void MarkEntries(EdgeColourTable& table, const std::vector<std::vector<int32_t>>& groupsOf, int groupSize)
{
    for (size_t edge = 0; edge < groupsOf.size(); ++edge)
        for (size_t entry = table.First(edge); entry < table.First(edge + 1); ++entry)
            for (int m = 0; m < groupSize; ++m) {
                uint8_t* room = table.Colours(entry, m);
                room[0] = static_cast<uint8_t>(edge);
                room[1] = static_cast<uint8_t>(entry - table.First(edge));
                room[2] = static_cast<uint8_t>(m);
            }
}

// The first place in the edge's list naming group, -1 when none does.
int FirstPlace(const std::vector<int32_t>& list, int32_t group)
{
    for (size_t k = 0; k < list.size(); ++k)
        if (list[k] == group)
            return static_cast<int>(k);
    return -1;
}

} // namespace

TEST(EdgeColourTable, EveryLookupFindsTheFirstEntryOfTheLabelsGroup)
{
    struct Case
    {
        const char* name;
        std::vector<std::vector<int32_t>> groupsOf;
    };
    const std::vector<Case> cases = {
        {"ascending, some edges empty", {{0, 2, 5}, {}, {1}, {0, 1, 2, 3, 4, 5, 6, 7}, {7}}},
        {"one edge out of order", {{0, 2, 5}, {3, 1}, {4}}},
        {"a group twice on an edge", {{0, 2, 2, 5}, {1}}},
        {"groups up to the 64th", {{0, 31, 32, 63}, {62, 63}, {5}}},
        {"a group past the 64th", {{0, 63, 64}, {70}, {2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int groupSize : {1, 3}) {
            EdgeColourTable table;
            table.Reset(c.groupsOf, groupSize, 2, size_t(1) << 20);
            ASSERT_TRUE(table.Enabled());
            ASSERT_EQ(table.EdgeCount(), c.groupsOf.size());
            MarkEntries(table, c.groupsOf, groupSize);
            const int labels = 72 * groupSize;
            for (size_t edge = 0; edge < c.groupsOf.size(); ++edge)
                for (int label = -1; label < labels; ++label) {
                    const std::string where = "edge " + std::to_string(edge) + " label " + std::to_string(label)
                                            + " group size " + std::to_string(groupSize);
                    const int place = label < 0 ? -1 : FirstPlace(c.groupsOf[edge], label / groupSize);
                    const uint8_t* found = table.Find(edge, label);
                    if (place < 0) {
                        EXPECT_EQ(found, nullptr) << where;
                        continue;
                    }
                    ASSERT_NE(found, nullptr) << where;
                    EXPECT_EQ(found[0], edge) << where;
                    EXPECT_EQ(found[1], place) << where;
                    EXPECT_EQ(found[2], label % groupSize) << where;
                    // FindBoth pairs it with every label and agrees with Find on both.
                    for (int other = -1; other < labels; ++other) {
                        const uint8_t* a = nullptr;
                        const uint8_t* b = nullptr;
                        const uint8_t* expected = other < 0 ? nullptr : table.Find(edge, other);
                        const bool both = table.FindBoth(edge, label, other, a, b);
                        ASSERT_EQ(both, expected != nullptr) << where << " other " << other;
                        if (both) {
                            EXPECT_EQ(a, found) << where << " other " << other;
                            EXPECT_EQ(b, expected) << where << " other " << other;
                        }
                    }
                }
            // Past the last edge nothing is found.
            EXPECT_EQ(table.Find(c.groupsOf.size(), 0), nullptr);
        }
    }
}

// A caller that clears the table's room itself (on its pool) must be handed
// the whole room: every member's samples of every entry lie in it, apart,
// and nothing else does; the plain Reset leaves all of them zero.
TEST(EdgeColourTable, TheRoomACallerClearsHoldsEveryMembersSamplesAndNoMore)
{
    const std::vector<std::vector<int32_t>> groupsOf = {{0, 2, 5}, {}, {1}, {0, 1, 2, 3, 4, 5, 6, 7}, {7}, {3, 1}};
    for (int groupSize : {1, 3}) {
        for (int samples : {1, 4}) {
            SCOPED_TRACE("group size " + std::to_string(groupSize) + ", samples " + std::to_string(samples));
            const size_t stride = static_cast<size_t>(samples) * 3;
            EdgeColourTable table;
            const uint8_t* room = nullptr;
            size_t roomBytes = 0;
            int calls = 0;
            table.Reset(groupsOf, groupSize, samples, size_t(1) << 20, [&](uint8_t* bytes, size_t count) {
                room = bytes;
                roomBytes = count;
                ++calls;
                std::fill_n(bytes, count, 0);
            });
            ASSERT_TRUE(table.Enabled());
            ASSERT_EQ(calls, 1);
            std::vector<size_t> offsets;
            for (size_t edge = 0; edge < groupsOf.size(); ++edge)
                for (size_t entry = table.First(edge); entry < table.First(edge + 1); ++entry)
                    for (int m = 0; m < groupSize; ++m) {
                        const uint8_t* slot = table.Colours(entry, m);
                        ASSERT_GE(slot, room);
                        ASSERT_LE(slot + stride, room + roomBytes);
                        offsets.push_back(static_cast<size_t>(slot - room));
                    }
            // The slots tile the room: one stride apart from its start to its end.
            std::sort(offsets.begin(), offsets.end());
            ASSERT_EQ(offsets.size() * stride, roomBytes);
            for (size_t k = 0; k < offsets.size(); ++k)
                EXPECT_EQ(offsets[k], k * stride);

            EdgeColourTable plain;
            plain.Reset(groupsOf, groupSize, samples, size_t(1) << 20);
            for (size_t edge = 0; edge < groupsOf.size(); ++edge)
                for (size_t entry = plain.First(edge); entry < plain.First(edge + 1); ++entry)
                    for (int m = 0; m < groupSize; ++m) {
                        const uint8_t* slot = plain.Colours(entry, m);
                        EXPECT_TRUE(std::all_of(slot, slot + stride, [](uint8_t b) { return b == 0; }));
                    }
        }
    }
}
