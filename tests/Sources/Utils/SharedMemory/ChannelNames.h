#pragma once

#include "Sources/Utils/SharedMemory/SharedMemoryNames.h"

#include <atomic>
#include <string>
#include <unistd.h>

namespace velmoratest {

// A channel prefix no other test, run or process uses at the same time.
inline std::string UniqueChannelPrefix()
{
    static std::atomic<int> counter{0};
    return "VelmoraTest" + std::to_string(getpid()) + "_" + std::to_string(++counter) + "_";
}

// Whether any of the channel's named objects still exists.
inline bool AnyNamedObjectExists(const sharedmemory::SharedMemoryNames& names)
{
    for (const std::string& name : {names.memory, names.sizeMemory})
        if (access(("/dev/shm" + sharedmemory::ToPosixName(name)).c_str(), F_OK) == 0)
            return true;
    for (const std::string& name : {names.userMutex, names.dataMutex, names.sizeMutex, names.userSemaphore})
        if (access(("/dev/shm/sem." + sharedmemory::ToPosixName(name).substr(1)).c_str(), F_OK) == 0)
            return true;
    return false;
}

} // namespace velmoratest
