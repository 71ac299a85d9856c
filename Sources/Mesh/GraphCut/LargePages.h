#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>

namespace graphcut {

// The expansion's tables and the labelling's edge colours are tens of
// megabytes each, read at scattered places by every move: on 4 KB pages
// their reads miss the translation cache, and their first writes and their
// release cost a fault and a page each. The kernel is asked to back the
// block's whole pages with 2 MB ones; where it has none it keeps small
// pages, and the contents are the same either way.
inline void AskForLargePages(void* block, size_t bytes)
{
    constexpr size_t kLeast = size_t(4) << 20;
    constexpr uintptr_t kPage = 4096;
    if (!block || bytes < kLeast)
        return;
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(block) + kPage - 1) & ~(kPage - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(block) + bytes) & ~(kPage - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

} // namespace graphcut
