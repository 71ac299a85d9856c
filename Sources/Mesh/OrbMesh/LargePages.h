#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <type_traits>
#include <vector>

namespace vmesh {

// Asks the system to back the whole pages of a large, freshly allocated and
// not yet touched block with large pages, so that filling it takes a few
// page faults instead of one per 4 KiB. Only a hint: nothing changes where
// the system does not offer it, and blocks under a few MiB are left alone.
void AdviseLargePages(void* data, size_t bytes);

// Moves the array's elements to a new block of the given room, advised for
// large pages before anything is written to it.
template <typename T>
void MoveToAdvisedRoom(std::vector<T>& array, size_t room)
{
    std::vector<T> grown;
    grown.reserve(room);
    AdviseLargePages(grown.data(), grown.capacity() * sizeof(T));
    grown.insert(grown.end(), std::make_move_iterator(array.begin()), std::make_move_iterator(array.end()));
    array.swap(grown);
}

// reserve() for large arrays: an array that must move does so into a block
// advised for large pages before anything is written to it, so filling
// hundreds of MiB takes a few hundred page faults instead of one per 4 KiB,
// and the walks over it miss the TLB less.
template <typename T>
void ReserveOnLargePages(std::vector<T>& array, size_t room)
{
    if (room > array.capacity())
        MoveToAdvisedRoom(array, room);
}

// push_back for arrays that grow large one element at a time: when full,
// the array moves to a block of twice the room that is advised for large
// pages before anything is written to it, so growing to many MiB costs a
// few hundred page faults instead of one per 4 KiB.
template <typename T>
void PushBackOnLargePages(std::vector<T>& array, const T& value)
{
    static_assert(std::is_trivially_copyable<T>::value, "elements are moved as bytes");
    // The value may be an element of the array itself (a position added
    // again), which the move below frees: take it first.
    const T copy = value;
    if (array.size() == array.capacity())
        MoveToAdvisedRoom(array, std::max<size_t>(array.capacity() * 2, 16));
    array.push_back(copy);
}

// resize to a larger size the same way: appending many elements at once to
// a large full array moves it to an advised block first.
template <typename T>
void GrowOnLargePages(std::vector<T>& array, size_t size)
{
    static_assert(std::is_trivially_copyable<T>::value, "elements are moved as bytes");
    if (size > array.capacity())
        MoveToAdvisedRoom(array, std::max<size_t>({array.capacity() * 2, size, 16}));
    array.resize(size, T{});
}

} // namespace vmesh
