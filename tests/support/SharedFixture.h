#pragma once

#include <cerrno>
#include <string>

#include <unistd.h>

namespace velmora_test {

// Puts a finished fixture file in place for every test process of the build
// tree. The first file published stays: encoders such as x265 do not write
// the same bytes on every run, so replacing a fixture another process already
// has open would hand its readers two different videos under one name. What
// a command that failed left (made false) is removed, never published: it
// would stay for every later run of the tree.
inline bool PublishFixture(const std::string& scratch, const std::string& path, bool made = true)
{
    if (!made) {
        unlink(scratch.c_str());
        return false;
    }
    const bool linked = link(scratch.c_str(), path.c_str()) == 0 || errno == EEXIST;
    unlink(scratch.c_str());
    return linked;
}

} // namespace velmora_test
