#pragma once
// The threads this process has now (Linux), for tests and benchmarks that
// check that work starts no threads of its own.
#include <dirent.h>

#include <fstream>
#include <string>
#include <vector>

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

// Their names as the kernel keeps them (at most 15 characters): a QThread
// is named after its object name, or else its class.
inline std::vector<std::string> ThreadNamesOfThisProcess()
{
    std::vector<std::string> names;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (const dirent* entry = readdir(tasks)) {
            if (entry->d_name[0] == '.')
                continue;
            std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
            std::string name;
            if (std::getline(comm, name))
                names.push_back(name);
        }
        closedir(tasks);
    }
    return names;
}

} // namespace velmoratest
