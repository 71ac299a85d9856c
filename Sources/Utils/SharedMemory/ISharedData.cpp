/*
 * Runs one channel between processes on two mappings, three named mutexes and a named semaphore.
 * Create publishes the capacity in the size memory before it maps the data memory, and Open reads
 * that number first to know how much to map. The local mutex guards the open flag and the capacity
 * among the threads of this process. A shared file lock, taken once the data is mapped, later
 * tells the destructor whether it may remove the named objects.
 */
#include "Sources/Utils/SharedMemory/ISharedData.h"

#include "Sources/Utils/SharedMemory/Diagnostics.h"

#include <fcntl.h>
#include <limits>
#include <semaphore.h>
#include <stdexcept>
#include <sys/file.h>
#include <sys/mman.h>
#include <unistd.h>

namespace sharedmemory {

namespace {

// Holds until Create or a published size replaces it. It is below the 160-byte header, so
// CheckSize refuses even an empty payload before then: 100 < 0 + 160.
constexpr int kInitialCapacity = 100;

} // namespace

ISharedData::ISharedData(const SharedMemoryNames& names, int maximumCount, int semaphoreTimeoutMs)
    : m_names(names)
    , m_data(kFieldWidth, kInitialCapacity)
    , m_size(kFieldWidth, kFieldWidth)
    , m_dataMutex(std::make_shared<SharedMutex>(names.dataMutex))
    , m_sizeMutex(names.sizeMutex)
    , m_userMutex(names.userMutex)
    , m_userSemaphore(names.userSemaphore, maximumCount, semaphoreTimeoutMs)
    , m_maximumCount(maximumCount)
    , m_local(std::make_shared<std::mutex>())
    , m_capacity(kInitialCapacity)
{
    if (!names.AreValid())
        throw std::invalid_argument("Incorrect shared memory names");
}

ISharedData::~ISharedData()
{
    // Only what this process holds goes back; a release beyond that would
    // let another process in twice.
    m_dataMutex->UnlockAllHeld();
    m_sizeMutex.UnlockAllHeld();
    m_userMutex.UnlockAllHeld();
    m_userSemaphore.ReleaseAllHeld();
    m_data.Close();
    m_size.Close();
    RemoveObjectsIfLast();
}

void ISharedData::Attach()
{
    if (m_attachment >= 0)
        return;
    // This descriptor is opened apart from m_size, so closing or remapping m_size leaves the lock
    // in place.
    const int descriptor = shm_open(ToPosixName(m_names.sizeMemory).c_str(), O_RDWR, 0600);
    if (descriptor < 0)
        return;
    // Every process with the channel open holds a shared lock on its own
    // descriptor; the kernel drops it when the process ends, crash or not.
    if (flock(descriptor, LOCK_SH) != 0) {
        close(descriptor);
        return;
    }
    m_attachment = descriptor;
}

// Tries to turn the shared lock into an exclusive one without waiting. A second channel object in
// this same process counts as another holder too, since flock belongs to the open descriptor and
// not to the process.
void ISharedData::RemoveObjectsIfLast()
{
    if (m_attachment < 0)
        return;
    // No other shared lock left: no other process has the channel open.
    if (flock(m_attachment, LOCK_EX | LOCK_NB) == 0)
        RemoveNamedObjects(m_names);
    close(m_attachment);
    m_attachment = -1;
}

void RemoveNamedObjects(const SharedMemoryNames& names)
{
    shm_unlink(ToPosixName(names.memory).c_str());
    shm_unlink(ToPosixName(names.sizeMemory).c_str());
    for (const std::string* name : {&names.userMutex, &names.dataMutex, &names.sizeMutex, &names.userSemaphore})
        sem_unlink(ToPosixName(*name).c_str());
}

bool ISharedData::Create(unsigned size)
{
    std::lock_guard<std::mutex> lock(*m_local);
    // Summed in 64 bits, since a size near UINT_MAX plus 160 would wrap in 32. Size 1000 gives a
    // capacity of 1160.
    const uint64_t needed = static_cast<uint64_t>(size) + kHeaderSize;
    if (needed > static_cast<uint64_t>(std::numeric_limits<int>::max())) {
        Report("The buffer size larger than the max size");
        return false;
    }
    const int capacity = static_cast<int>(needed);
    // Capacity only grows while the channel is open: after 1160, a request for 500 bytes needs 660
    // and keeps the mapping.
    if (m_open && m_capacity >= capacity)
        return true;
    const int previous = m_capacity;
    m_capacity = capacity;

    bool sized = false;
    if (m_size.Create(m_names.sizeMemory, kFieldWidth)) {
        if (m_sizeMutex.Lock()) {
            sized = m_size.WriteUnsigned(0, static_cast<uint64_t>(m_capacity));
            // Unlock stands first in the expression so that it runs even when the write failed.
            sized = m_sizeMutex.Unlock() && sized;
        }
    }
    if (!sized) {
        // An open mapping stays as it was, and so does its capacity.
        if (m_open)
            m_capacity = previous;
        return false;
    }
    m_data.Close();
    m_open = m_data.Create(m_names.memory, m_capacity);
    if (m_open)
        Attach();
    return m_open;
}

bool ISharedData::Open()
{
    std::lock_guard<std::mutex> lock(*m_local);
    if (m_open)
        return true;
    if (m_size.Open(m_names.sizeMemory, kFieldWidth) && m_sizeMutex.Lock()) {
        uint64_t published = 0;
        // A size that is no int keeps the last known capacity.
        if (m_size.ReadUnsigned(0, published) && published > 0 &&
            published <= static_cast<uint64_t>(std::numeric_limits<int>::max()))
            m_capacity = static_cast<int>(published);
        m_sizeMutex.Unlock();
    }
    // Reached even when the size could not be read, with the capacity known from before; the
    // mapping is refused if the object is smaller than that.
    m_open = m_data.Open(m_names.memory, m_capacity);
    if (m_open)
        Attach();
    return m_open;
}

// The size mapping and the attachment stay, so a closed channel still counts as a user of the
// named objects until it is destroyed.
void ISharedData::Close()
{
    std::lock_guard<std::mutex> lock(*m_local);
    m_data.Close();
    m_open = false;
}

bool ISharedData::CheckSizeLocked(uint64_t length) const
{
    const uint64_t limit = std::numeric_limits<uint32_t>::max();
    // The first test keeps the sum from wrapping for lengths near the 64-bit maximum.
    if (length > limit || length + kHeaderSize > limit) {
        Report("The buffer size larger than UINT_MAX");
        return false;
    }
    if (static_cast<uint64_t>(m_capacity) < length + kHeaderSize) {
        Report("The buffer size larger than the max size");
        return false;
    }
    return true;
}

bool ISharedData::CheckSize(uint64_t length) const
{
    std::lock_guard<std::mutex> lock(*m_local);
    return CheckSizeLocked(length);
}

// The user semaphore and mutex calls do not take the local mutex, so a thread waiting here does
// not hold up Capacity, Close or Create.
bool ISharedData::AcquireUser()
{
    return m_userSemaphore.Acquire();
}

bool ISharedData::ReleaseUser(int count)
{
    return m_userSemaphore.Release(count);
}

bool ISharedData::LockUser()
{
    return m_userMutex.Lock();
}

bool ISharedData::LockUser(int timeoutMs)
{
    return m_userMutex.Lock(timeoutMs);
}

bool ISharedData::TryLockUser()
{
    return m_userMutex.TryLock();
}

bool ISharedData::UnlockUser()
{
    return m_userMutex.Unlock();
}

bool ISharedData::IsOpen() const
{
    std::lock_guard<std::mutex> lock(*m_local);
    return m_open;
}

int ISharedData::Capacity() const
{
    std::lock_guard<std::mutex> lock(*m_local);
    return m_capacity;
}

} // namespace sharedmemory
