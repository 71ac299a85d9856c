#pragma once

#include "Sources/Mesh/OrbMesh/LargePages.h"

#include <vector>

namespace triangulator {

// reserve() for the store's big record lists: a list that must move does so
// into a block advised for large pages before anything is written to it, so
// filling a few hundred MiB of records takes a few hundred page faults
// instead of one per 4 KiB, and the walks over them miss the TLB less.
template <typename T>
void ReserveOnLargePages(std::vector<T>& list, size_t count)
{
    if (count <= list.capacity())
        return;
    std::vector<T> grown;
    grown.reserve(count);
    vmesh::AdviseLargePages(grown.data(), grown.capacity() * sizeof(T));
    grown.insert(grown.end(), std::make_move_iterator(list.begin()), std::make_move_iterator(list.end()));
    list.swap(grown);
}

} // namespace triangulator
