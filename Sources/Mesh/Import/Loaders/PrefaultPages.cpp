#include "Sources/Mesh/Import/Loaders/PrefaultPages.h"

#include "Sources/Mesh/MeshFiles/ParallelTasks.h"

#include <algorithm>
#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace stlimport {

namespace {

#if defined(__linux__)
#ifndef MADV_POPULATE_WRITE
constexpr int MADV_POPULATE_WRITE = 23; // Linux 5.14; older systems refuse it
#endif
#endif

struct Piece
{
    uintptr_t first;
    uintptr_t last;
};

// The ranges' whole pages in pieces of a few large pages each, so that
// every core gets several.
std::vector<Piece> Pieces(const std::vector<PageRange>& ranges)
{
    std::vector<Piece> pieces;
#if defined(__linux__)
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pageSize <= 0)
        return pieces;
    const auto page = static_cast<uintptr_t>(pageSize);
    constexpr uintptr_t kPiece = uintptr_t(4) << 20;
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
#else
    (void)ranges;
#endif
    return pieces;
}

void Fault(const Piece& piece)
{
#if defined(__linux__)
    // Pages already there (written meanwhile) are left as they are.
    ::madvise(reinterpret_cast<void*>(piece.first), piece.last - piece.first, MADV_POPULATE_WRITE);
#else
    (void)piece;
#endif
}

} // namespace

void PrefaultPages(const std::vector<PageRange>& ranges)
{
    const std::vector<Piece> pieces = Pieces(ranges);
    if (pieces.empty())
        return;
    vmesh::RunTasks(pieces.size(), vmesh::WorkerCount(0, pieces.size()),
                    [&pieces](unsigned, size_t index) { Fault(pieces[index]); });
}

bool RunWhileFaulting(const std::vector<PageRange>& ranges, const std::function<bool()>& work, unsigned threads)
{
    std::vector<Piece> pieces = Pieces(ranges);
    std::reverse(pieces.begin(), pieces.end());
    // Task 0 is work; the calling thread, worker 0, takes it (or another
    // worker does, when the calling thread comes late: either is fine).
    bool done = false;
    vmesh::RunTasks(pieces.size() + 1, vmesh::WorkerCount(threads, pieces.size() + 1), [&](unsigned, size_t index) {
        if (index == 0)
            done = work();
        else
            Fault(pieces[index - 1]);
    });
    return done;
}

} // namespace stlimport
