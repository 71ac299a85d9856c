#pragma once

#include <string>
#include <vector>

namespace sharedmemory {

// The six kernel-object names of one channel, for prefix P:
// "Global\" + P + "SharedMemory", "SharedSizeMemory", "SharedUserMutex",
// "SharedDataMutex", "SharedSizeMutex" and "ShareduserSemaphore".
struct SharedMemoryNames
{
    std::string memory;
    std::string sizeMemory;
    std::string userMutex;
    std::string dataMutex;
    std::string sizeMutex;
    std::string userSemaphore;

    static SharedMemoryNames ForPrefix(const std::string& prefix);

    std::vector<std::string> All() const;
    // All six present and pairwise different.
    bool AreValid() const;
    bool SharesAnyWith(const SharedMemoryNames& other) const;
};

// The POSIX object name for a channel object name: one leading "/" and no
// further slash. "%", "/" and "\" are written as "%25", "%2F" and "%5C", so
// "Global\LVSharedMemory" becomes "/Global%5CLVSharedMemory" and different
// names stay different. Empty when the name is empty or too long to be a
// semaphore name.
std::string ToPosixName(const std::string& name);

} // namespace sharedmemory
