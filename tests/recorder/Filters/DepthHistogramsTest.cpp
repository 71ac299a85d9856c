#include "recorder/Filters/DepthHistograms.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

TEST(KeepMainDepthRange, ClearsSamplesAwayFromTheMainPeak)
{
    // 1000 samples over 1000..1009, five at 500, five at 3000, zeros
    // elsewhere. The forward-smoothed peak (bin 1009) falls below 2 % some
    // 50 values above the cluster; below it the histogram rises at 1000.
    const int w = 100, h = 12;
    std::vector<std::uint16_t> depth(w * h, 0);
    for (int i = 0; i < 1000; ++i)
        depth[i] = static_cast<std::uint16_t>(1000 + i % 10);
    for (int i = 0; i < 5; ++i) {
        depth[1000 + i] = 500;
        depth[1100 + i] = 3000;
    }
    depth[1110] = 1040; // within the smoothed tail
    KeepMainDepthRange(depth.data(), w, h);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(depth[i], 1000 + i % 10);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(depth[1000 + i], 0);
        EXPECT_EQ(depth[1100 + i], 0);
    }
    EXPECT_EQ(depth[1110], 1040);

    std::vector<std::uint16_t> zeros(16, 0);
    KeepMainDepthRange(zeros.data(), 4, 4);
    EXPECT_EQ(zeros, std::vector<std::uint16_t>(16, 0));
}

TEST(KeepMainDepthExtent, ClearsStraySamplesOutsideTheMainRowsAndColumns)
{
    // A filled block on rows 20..60, columns 70..120, stray columns of
    // samples at columns 2 and 190 on the block's rows, and a stray row at
    // row 115 over the block's columns: each lies over 50 bins from the
    // block, where the smoothed histograms have fallen below 2 %.
    const int w = 200, h = 120;
    std::vector<std::uint16_t> depth(w * h, 0);
    const auto at = [&depth, w](int x, int y) -> std::uint16_t& { return depth[static_cast<std::size_t>(y) * w + x]; };
    for (int y = 20; y <= 60; ++y) {
        for (int x = 70; x <= 120; ++x)
            at(x, y) = 900;
        at(190, y) = 900;
        at(2, y) = 900;
    }
    for (int x = 70; x <= 120; ++x)
        at(x, 115) = 900;
    KeepMainDepthExtent(depth.data(), w, h);
    for (int y = 20; y <= 60; ++y) {
        for (int x = 70; x <= 120; ++x)
            ASSERT_EQ(at(x, y), 900) << x << "," << y;
        EXPECT_EQ(at(190, y), 0);
        EXPECT_EQ(at(2, y), 0);
    }
    for (int x = 70; x <= 120; ++x)
        EXPECT_EQ(at(x, 115), 0);
}
