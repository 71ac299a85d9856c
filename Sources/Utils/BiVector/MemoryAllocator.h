#pragma once

#include <cstdint>

// Process-wide source of the storage of the own containers (BiVector, BiMap,
// BiHashMap). Every request carries the source file and line that asked for
// it as a diagnostic label; the allocator keeps no record of its blocks.
// Thread-safe as far as the C heap is.
class MemoryAllocator
{
public:
    static MemoryAllocator& Instance();

    // A block of `size` bytes, or null when size is negative or the heap is
    // exhausted. `aligned` gives 16-byte alignment; the same flag must be
    // passed to Free.
    void* Allocate(int32_t size, const char* sourceFile, int32_t line, bool aligned);
    void* AllocateUnlabelled(int32_t size, bool aligned);
    void Free(void* block, bool aligned);

    MemoryAllocator(const MemoryAllocator&) = delete;
    MemoryAllocator& operator=(const MemoryAllocator&) = delete;

private:
    MemoryAllocator() = default;
};
