/*
 * Pins how a growable byte buffer sizes its block: exactly as asked on construction and reserve,
 * and on append by the current step or to the exact need, whichever is larger. Zero bytes count as
 * data, and copies own separate storage.
 */
#include "Sources/Utils/BiVector/BiBuffer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using ByteBuffer = BiBuffer<unsigned char>;

TEST(BiBuffer, CapacityConstructorTakesExactlyN)
{
    const ByteBuffer buffer(65536);
    EXPECT_EQ(buffer.Capacity(), 65536);
    EXPECT_EQ(buffer.GrowStep(), 65536 / 4 + 1);
    EXPECT_EQ(buffer.Length(), 0);
}

TEST(BiBuffer, AppendsRawBytesWithTheStringGrowthRule)
{
    ByteBuffer buffer(4);
    const unsigned char bytes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    ASSERT_TRUE(buffer.Append(bytes, 4));
    EXPECT_EQ(buffer.Capacity(), 4);
    ASSERT_TRUE(buffer.Append(bytes + 4, 2)); // 6 <= 4 + step 2
    EXPECT_EQ(buffer.Capacity(), 6);
    ASSERT_TRUE(buffer.Append(bytes + 6, 4)); // 10 > 6 + 2: exactly 10
    EXPECT_EQ(buffer.Capacity(), 10);
    // Growth to an exact need derives a new step: 10 / 4 + 1 = 3.
    EXPECT_EQ(buffer.GrowStep(), 3);
    ASSERT_EQ(buffer.Length(), 10);
    EXPECT_EQ(std::memcmp(buffer.Data(), bytes, 10), 0) << "zero bytes are data, not terminators";

    EXPECT_FALSE(buffer.Append(bytes, -1));
    EXPECT_EQ(buffer.Length(), 10);
}

TEST(BiBuffer, ReserveGrowsToExactlyTheCountAndKeepsTheBytes)
{
    ByteBuffer buffer;
    const unsigned char bytes[] = {7, 8, 9};
    buffer.Append(bytes, 3);
    ASSERT_TRUE(buffer.Reserve(100));
    EXPECT_EQ(buffer.Capacity(), 100);
    EXPECT_EQ(buffer.Length(), 3);
    EXPECT_EQ(buffer[2], 9);
    // Asking for less than the present capacity succeeds and does not shrink the block.
    ASSERT_TRUE(buffer.Reserve(50));
    EXPECT_EQ(buffer.Capacity(), 100);

    // A length beyond the block is clamped to the capacity, so 500 becomes 100.
    buffer.SetLength(500);
    EXPECT_EQ(buffer.Length(), 100);
}

TEST(BiBuffer, CopiesAreIndependent)
{
    ByteBuffer a;
    const unsigned char bytes[] = {1, 2, 3};
    a.Append(bytes, 3);
    ByteBuffer b(a);
    b[0] = 42;
    EXPECT_EQ(a[0], 1);
    EXPECT_EQ(b.Length(), 3);
    a = b;
    EXPECT_EQ(a[0], 42);
}

} // namespace
