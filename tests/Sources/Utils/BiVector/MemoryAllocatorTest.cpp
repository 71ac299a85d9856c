/*
 * Checks that all threads reach the same allocator instance, and that plain and aligned blocks can
 * be written over their whole size.
 */
#include "Sources/Utils/BiVector/MemoryAllocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace {

TEST(MemoryAllocator, OneInstanceForAllThreads)
{
    std::vector<MemoryAllocator*> seen(8, nullptr);
    std::vector<std::thread> threads;
    // Each thread writes only its own slot of a vector that keeps its size, so no lock is needed.
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = &MemoryAllocator::Instance(); });
    for (std::thread& t : threads)
        t.join();
    for (MemoryAllocator* p : seen)
        EXPECT_EQ(p, &MemoryAllocator::Instance());
}

TEST(MemoryAllocator, HandsOutPlainAndAlignedBlocks)
{
    MemoryAllocator& allocator = MemoryAllocator::Instance();
    void* plain = allocator.Allocate(100, __FILE__, __LINE__, false);
    void* aligned = allocator.Allocate(20, __FILE__, __LINE__, true);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(aligned, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(aligned) % 16, 0u);
    std::memset(plain, 1, 100);
    std::memset(aligned, 1, 20);
    // Each block is released with the same alignment flag it was requested with.
    allocator.Free(plain, false);
    allocator.Free(aligned, true);

    // A negative size yields null.
    EXPECT_EQ(allocator.AllocateUnlabelled(-1, false), nullptr);
}

} // namespace
