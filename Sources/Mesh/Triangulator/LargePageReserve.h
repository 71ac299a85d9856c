#pragma once

#include "Sources/Mesh/OrbMesh/LargePages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

namespace triangulator {

// reserve() for the store's big record lists: a list that must move does so
// into a block advised for large pages before anything is written to it, so
// filling a few hundred MiB of records takes a few hundred page faults
// instead of one per 4 KiB, and the walks over them miss the TLB less.
template <typename T>
void ReserveOnLargePages(std::vector<T>& list, size_t count)
{
    if (count > list.capacity())
        vmesh::MoveToAdvisedRoom(list, count);
}

// Faults in the whole pages of the list's room that nothing has written yet,
// without writing a record: the system clears them here, on the caller's
// thread, rather than at the first append. A list that other threads fill
// later is so made ready beside them. Only a hint: nothing happens where the
// system does not offer it.
template <typename T>
void PrefaultRoom(const std::vector<T>& list)
{
#ifdef MADV_POPULATE_WRITE
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t from = (reinterpret_cast<uintptr_t>(list.data() + list.size()) + page - 1) / page * page;
    const uintptr_t to = reinterpret_cast<uintptr_t>(list.data() + list.capacity()) / page * page;
    if (to > from)
        madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
#else
    (void)list;
#endif
}

} // namespace triangulator
