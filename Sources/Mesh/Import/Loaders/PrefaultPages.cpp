#include "Sources/Mesh/Import/Loaders/PrefaultPages.h"

#include "Sources/Mesh/MeshFiles/ParallelTasks.h"

#include <algorithm>
#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace stlimport {

void PrefaultPages(const std::vector<PageRange>& ranges)
{
#if defined(__linux__)
#ifndef MADV_POPULATE_WRITE
    constexpr int MADV_POPULATE_WRITE = 23; // Linux 5.14; older systems refuse it
#endif
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pageSize <= 0)
        return;
    const auto page = static_cast<uintptr_t>(pageSize);
    // Pieces of a few large pages each, so every core gets several.
    constexpr uintptr_t kPiece = uintptr_t(4) << 20;
    struct Piece
    {
        uintptr_t first;
        uintptr_t last;
    };
    std::vector<Piece> pieces;
    for (const PageRange& range : ranges) {
        const auto start = reinterpret_cast<uintptr_t>(range.data);
        if (range.data == nullptr || range.bytes < 2 * page)
            continue;
        // Only pages wholly inside the range: its neighbours may belong to
        // no mapping at all.
        const uintptr_t first = (start + page - 1) & ~(page - 1);
        const uintptr_t last = (start + range.bytes) & ~(page - 1);
        // Cut at multiples of the piece size, so that no large page is
        // shared by two pieces.
        for (uintptr_t piece = first; piece < last;) {
            const uintptr_t next = std::min(last, (piece & ~(kPiece - 1)) + kPiece);
            pieces.push_back({piece, next});
            piece = next;
        }
    }
    if (pieces.empty())
        return;
    vmesh::RunTasks(pieces.size(), vmesh::WorkerCount(0, pieces.size()), [&pieces](unsigned, size_t index) {
        const Piece& piece = pieces[index];
        ::madvise(reinterpret_cast<void*>(piece.first), piece.last - piece.first, MADV_POPULATE_WRITE);
    });
#else
    (void)ranges;
#endif
}

} // namespace stlimport
