#pragma once

#include "Sources/Mesh/OrbMesh/LargePages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

namespace triangulator {

// The store's big record lists reserve their room as the mesh's arrays do.
using vmesh::ReserveOnLargePages;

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
