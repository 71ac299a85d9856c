/*
 * Builds the six object names of a channel from its prefix, checks them for gaps and clashes, and
 * turns a name into the form POSIX calls accept. Both checks go through All, so a name added to
 * the struct must be listed there too or it escapes them.
 */
#include "Sources/Utils/SharedMemory/SharedMemoryNames.h"

#include <set>

namespace sharedmemory {

namespace {

// glibc keeps a named semaphore as the file "sem." + name, which must fit
// a file name (255 bytes); the shared-memory limit is looser.
constexpr size_t kMaxPosixNameLength = 251;

} // namespace

SharedMemoryNames SharedMemoryNames::ForPrefix(const std::string& prefix)
{
    const std::string base = "Global\\" + prefix;
    SharedMemoryNames names;
    names.memory = base + "SharedMemory";
    names.sizeMemory = base + "SharedSizeMemory";
    names.userMutex = base + "SharedUserMutex";
    names.dataMutex = base + "SharedDataMutex";
    names.sizeMutex = base + "SharedSizeMutex";
    names.userSemaphore = base + "ShareduserSemaphore";
    return names;
}

std::vector<std::string> SharedMemoryNames::All() const
{
    return {memory, sizeMemory, userMutex, dataMutex, sizeMutex, userSemaphore};
}

bool SharedMemoryNames::AreValid() const
{
    const std::vector<std::string> all = All();
    std::set<std::string> distinct;
    for (const std::string& name : all) {
        // The second part of insert's result is false when the name is already in the set, so a
        // repeated name fails like an empty one.
        if (name.empty() || !distinct.insert(name).second)
            return false;
    }
    return true;
}

bool SharedMemoryNames::SharesAnyWith(const SharedMemoryNames& other) const
{
    for (const std::string& mine : All()) {
        for (const std::string& theirs : other.All()) {
            if (mine == theirs)
                return true;
        }
    }
    return false;
}

std::string ToPosixName(const std::string& name)
{
    if (name.empty())
        return std::string();
    std::string posix = "/";
    for (char c : name) {
        switch (c) {
        // The percent sign must be escaped too, or "a/b" and "a%2Fb" would both become "/a%2Fb".
        case '%': posix += "%25"; break;
        case '/': posix += "%2F"; break;
        case '\\': posix += "%5C"; break;
        // A C call would cut the name at an embedded zero, so such a name is refused.
        case '\0': return std::string();
        default: posix += c; break;
        }
    }
    // The limit counts the escaped characters without the leading slash: 250 characters with one
    // backslash among them grow to 252 and give an empty result.
    return posix.size() - 1 > kMaxPosixNameLength ? std::string() : posix;
}

} // namespace sharedmemory
