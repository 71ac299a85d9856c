#include "Sources/Utils/BiVector/MemoryAllocator.h"

#include <cstdlib>

namespace {
constexpr std::size_t kAlignment = 16;
}

MemoryAllocator& MemoryAllocator::Instance()
{
    static MemoryAllocator instance;
    return instance;
}

void* MemoryAllocator::Allocate(int32_t size, const char* /*sourceFile*/, int32_t /*line*/, bool aligned)
{
    // The labels only matter to a tracking build, which this one is not.
    return AllocateUnlabelled(size, aligned);
}

void* MemoryAllocator::AllocateUnlabelled(int32_t size, bool aligned)
{
    if (size < 0)
        return nullptr;
    // A zero-byte request still gets a distinct block, as with the C heap.
    const std::size_t bytes = size == 0 ? 1 : static_cast<std::size_t>(size);
    if (!aligned)
        return std::malloc(bytes);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = (bytes + kAlignment - 1) / kAlignment * kAlignment;
    return std::aligned_alloc(kAlignment, rounded);
}

void MemoryAllocator::Free(void* block, bool /*aligned*/)
{
    // Both kinds of block go back through free on this platform.
    std::free(block);
}
