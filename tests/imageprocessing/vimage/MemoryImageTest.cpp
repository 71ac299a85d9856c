/*
 * Checks images created from a size and a number of bytes per pixel: their layout, their zeroed
 * start, the sizes refused, and the lock that keeps a second thread out.
 */
#include "imageprocessing/vimage/MemoryImage.h"

#include <gtest/gtest.h>

#include <future>

TEST(MemoryImageTest, LayoutAndZeroedPixels)
{
    auto image = vimage::CreateMemoryImage(3, 2, 4);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Width(), 3);
    EXPECT_EQ(image->Height(), 2);
    EXPECT_EQ(image->Size().width, 3);
    EXPECT_EQ(image->Size().height, 2);
    EXPECT_EQ(image->BytesPerPixel(), 4);
    EXPECT_TRUE(image->HasAlpha());
    // 3 x 2 pixels of 4 bytes, with no padding.
    EXPECT_EQ(image->DataSize(), 24u);
    const uint8_t* data = image->LockData();
    for (size_t i = 0; i < image->DataSize(); ++i)
        EXPECT_EQ(data[i], 0);
    image->UnlockData();
    EXPECT_FALSE(vimage::CreateMemoryImage(3, 2, 3)->HasAlpha());
}

TEST(MemoryImageTest, RefusesImpossibleLayouts)
{
    EXPECT_FALSE(vimage::CreateMemoryImage(0, 5, 3));
    EXPECT_FALSE(vimage::CreateMemoryImage(5, -1, 3));
    // Neither 2 nor 0 bytes per pixel is a supported layout.
    EXPECT_FALSE(vimage::CreateMemoryImage(5, 5, 2));
    EXPECT_FALSE(vimage::CreateMemoryImage(5, 5, 0));
}

TEST(MemoryImageTest, LockingExcludesOtherThreads)
{
    auto image = vimage::CreateMemoryImage(2, 2, 1);
    // Locked before the other thread exists, so that thread cannot read until 42 is stored and the
    // lock released.
    uint8_t* data = image->LockData();
    auto other = std::async(std::launch::async, [image] {
        // The byte is copied out while the lock is held; the pointer is not used after unlocking.
        const uint8_t value = image->LockData()[0];
        image->UnlockData();
        return value;
    });
    data[0] = 42;
    image->UnlockData();
    EXPECT_EQ(other.get(), 42);
}
