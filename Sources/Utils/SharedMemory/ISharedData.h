#pragma once

#include "Sources/Utils/SharedMemory/SharedFileMapping.h"
#include "Sources/Utils/SharedMemory/SharedMemoryNames.h"
#include "Sources/Utils/SharedMemory/SharedMutex.h"
#include "Sources/Utils/SharedMemory/SharedSemaphore.h"

#include <memory>
#include <mutex>

namespace sharedmemory {

// One channel between processes: a data memory of `Capacity` bytes whose
// size the writer publishes in a 32-byte size memory, a data mutex around
// every read and write of the data, a size mutex around the size memory,
// and a user mutex and user semaphore for the callers' own protocol. Data
// starts with five 32-byte text fields (FieldWidth each); Create sizes the
// data memory to the payload size plus 160.
//
// The named objects live until the last process that opened the channel
// lets go of it: the channel that finds itself the last one removes them.
class ISharedData
{
public:
    static constexpr unsigned kFieldWidth = 32;
    static constexpr unsigned kHeaderSize = 5 * kFieldWidth;

    // Throws std::invalid_argument("Incorrect shared memory names") unless
    // all six names are present and pairwise different. Nothing is created
    // or opened yet.
    ISharedData(const SharedMemoryNames& names, int maximumCount, int semaphoreTimeoutMs);
    // Releases the holds and units of this process, unmaps, and removes the
    // named objects when no other process has the channel open.
    virtual ~ISharedData();
    ISharedData(const ISharedData&) = delete;
    ISharedData& operator=(const ISharedData&) = delete;

    // Writer side: creates or enlarges the memories for `size` payload bytes.
    bool Create(unsigned size);
    // Reader side: opens the memories a writer created.
    bool Open();
    // Unmaps the data memory; Open or Create map it again.
    void Close();
    // Whether `length` payload bytes fit the current capacity.
    bool CheckSize(uint64_t length) const;

    bool AcquireUser();
    bool ReleaseUser(int count);
    bool LockUser(); // waits without limit
    bool LockUser(int timeoutMs);
    bool TryLockUser();
    bool UnlockUser();

    bool IsOpen() const;
    unsigned FieldWidth() const { return kFieldWidth; }
    int Capacity() const;
    std::mutex& LocalMutex() { return *m_local; }

protected:
    // Callers hold the data mutex and then the local mutex.
    SharedFileMapping& Data() { return m_data; }
    SharedMutex& DataMutex() { return *m_dataMutex; }
    bool IsOpenLocked() const { return m_open; }
    bool CheckSizeLocked(uint64_t length) const;

private:
    // Joins the set of processes that keep the named objects alive.
    void Attach();
    void RemoveObjectsIfLast();

    const SharedMemoryNames m_names;
    SharedFileMapping m_data;
    SharedFileMapping m_size;
    std::shared_ptr<SharedMutex> m_dataMutex;
    SharedMutex m_sizeMutex;
    SharedMutex m_userMutex;
    SharedSemaphore m_userSemaphore;
    const int m_maximumCount;
    std::shared_ptr<std::mutex> m_local;
    bool m_open = false;
    int m_capacity = 100;
    int m_attachment = -1; // descriptor holding a shared lock on the size memory
};

// Removes all six named objects of a channel, whoever still uses them (for
// clean-up after a crash; processes that have them open keep their copies).
void RemoveNamedObjects(const SharedMemoryNames& names);

} // namespace sharedmemory
