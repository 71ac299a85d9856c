#pragma once
// The threads this process has now (Linux), for tests and benchmarks that
// check that work starts no threads of its own.
#include <dirent.h>

namespace velmoratest {

inline int ThreadsOfThisProcess()
{
    int count = 0;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (const dirent* entry = readdir(tasks))
            count += entry->d_name[0] != '.';
        closedir(tasks);
    }
    return count;
}

} // namespace velmoratest
