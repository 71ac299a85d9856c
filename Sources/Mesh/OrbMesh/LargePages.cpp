/*
 * Hints to the Linux kernel that the whole 2 MiB pages inside a block should be large ones;
 * elsewhere it does nothing.
 */
#include "Sources/Mesh/OrbMesh/LargePages.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace vmesh {

void AdviseLargePages(void* data, size_t bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr uintptr_t kLargePage = uintptr_t(2) << 20;
    if (data == nullptr || bytes < 2 * kLargePage)
        return;
    const auto start = reinterpret_cast<uintptr_t>(data);
    // Rounded inwards to stay within the block: one spanning 3 to 9 MiB is advised from 4 to 8.
    const uintptr_t first = (start + kLargePage - 1) & ~(kLargePage - 1);
    const uintptr_t last = (start + bytes) & ~(kLargePage - 1);
    if (last > first)
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

} // namespace vmesh
