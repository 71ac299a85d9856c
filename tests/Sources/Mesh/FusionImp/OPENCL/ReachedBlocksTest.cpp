// The record of blocks integration reached: what extraction may limit its
// search to.
#include "Sources/Mesh/FusionImp/OPENCL/IntegrationBlocks.h"

#include <gtest/gtest.h>

namespace ib = integrationblocks;

namespace {

int Pack(int i, int j, int k) { return i | j << ib::kAxisBits | k << 2 * ib::kAxisBits; }

} // namespace

TEST(ReachedBlocks, ListsEachReachedBlockOnceZMajor)
{
    ib::ReachedBlocks reached;
    EXPECT_TRUE(reached.Unknown()); // nothing cleared yet: no block may be left out
    reached.Clear(40, 33, 17);      // 3 x 3 x 2 blocks, the last ones partial
    EXPECT_FALSE(reached.Unknown());
    EXPECT_TRUE(reached.List().empty());
    reached.Add({Pack(2, 0, 1), Pack(0, 2, 0), Pack(1, 1, 1)});
    reached.Add({Pack(0, 2, 0), Pack(2, 2, 1)});
    EXPECT_EQ(reached.List(), (std::vector<int>{Pack(0, 2, 0), Pack(2, 0, 1), Pack(1, 1, 1), Pack(2, 2, 1)}));
    reached.Clear(40, 33, 17);
    EXPECT_TRUE(reached.List().empty());
}

TEST(ReachedBlocks, ContentFromElsewhereOrOutsideTheGridCountsAsUnknown)
{
    ib::ReachedBlocks reached;
    reached.Clear(32, 32, 32);
    reached.Add({Pack(2, 0, 0)});
    EXPECT_TRUE(reached.Unknown());
    reached.Clear(32, 32, 32);
    reached.SetUnknown();
    EXPECT_TRUE(reached.Unknown());
    // Counts the packing cannot hold are never limited.
    reached.Clear(16 * 1025, 16, 16);
    EXPECT_TRUE(reached.Unknown());
}
