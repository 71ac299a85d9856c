#pragma once

#include "Sources/Utils/BiVector/AllocationRecord.h"
#include "Sources/Utils/Threads/CriticalLock.h"

#include <cstdint>
#include <cstdio>

// Process-wide source of the storage of the own containers (BiVector, BiMap,
// BiHashMap). Every request carries the source file and line that asked for
// it as a diagnostic label. Tracking is off in this build: the blocks go
// straight to the C heap, the tracking tree stays empty, nothing takes the
// lock, and at exit the allocator says so on the debugger output (standard
// error here). Thread-safe as far as the C heap is.
class MemoryAllocator
{
public:
    static constexpr int kCounterCount = 6;
    static constexpr const char* kTrackingOffNotice =
        "ADD USE_ALLOC_MEM DIRECTIVE TO PREPROCESSOR IN PROJECT SETTINGS FOR USING CUSTOM MEMORY ALLOCATOR";

    static MemoryAllocator& Instance();

    // A block of `size` bytes, or null when size is negative or the heap is
    // exhausted. `aligned` gives 16-byte alignment; the same flag must be
    // passed to Free.
    void* Allocate(int32_t size, const char* sourceFile, int32_t line, bool aligned);
    void* AllocateUnlabelled(int32_t size, bool aligned);
    void Free(void* block, bool aligned);

    // The live blocks of the tracking tree, one line each in address order,
    // numbered from `firstNumber`: to the debugger output when asked and to
    // the log file when one is open.
    void ReportLeaks(int firstNumber, bool toDebugger, bool semicolonForm) const;
    // The same over any tree whose missing children are the nil node.
    static void WriteLeakReport(const AllocationNode* root, int firstNumber, bool toDebugger, bool semicolonForm,
                                std::FILE* logFile);

    // Stores the low 32 bits of the process's resident set size in the second
    // counter and unsets the first and third.
    void SnapshotWorkingSet();
    // -1 while unset; 0 outside the range.
    int32_t MemoryCounter(int index) const;

    MemoryAllocator(const MemoryAllocator&) = delete;
    MemoryAllocator& operator=(const MemoryAllocator&) = delete;

private:
    MemoryAllocator();
    ~MemoryAllocator();

    AllocationNode* m_root;
    std::FILE* m_logFile = nullptr;
    // The two words mean something only to a tracking build.
    uint64_t m_wideWord = 0;
    uint32_t m_word = 0;
    int32_t m_counters[kCounterCount] = {-1, -1, -1, -1, -1, -1};
    CriticalLock m_lock;
};
