#include "Sources/Utils/Threads/AllowedCores.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace vexathread {

namespace {

int AffinityCores()
{
    // A set for more processors than the kernel knows; a machine with more
    // than the first size needs a larger one (EINVAL).
    for (int processors = 1024; processors <= (1 << 16); processors *= 4) {
        cpu_set_t* set = CPU_ALLOC(processors);
        if (!set)
            break;
        const size_t size = CPU_ALLOC_SIZE(processors);
        CPU_ZERO_S(size, set);
        const int result = sched_getaffinity(0, size, set);
        const int count = result == 0 ? CPU_COUNT_S(size, set) : 0;
        CPU_FREE(set);
        if (result == 0)
            return count;
        if (errno != EINVAL)
            break;
    }
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<int>(online) : 1;
}

bool ReadFile(const std::string& path, std::string& text)
{
    std::ifstream file(path);
    if (!file)
        return false;
    std::ostringstream content;
    content << file.rdbuf();
    text = content.str();
    return true;
}

// The folder and its parents up to the root, deepest first; the cgroup path
// is the process's as /proc/self/cgroup names it ("/" inside most containers,
// where the hierarchy is mounted at the container's own cgroup).
std::vector<std::string> FolderAndParents(const std::string& root, std::string path)
{
    std::vector<std::string> folders;
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    for (;;) {
        folders.push_back(root + path);
        const size_t slash = path.rfind('/');
        if (slash == std::string::npos || path.empty())
            break;
        path.erase(slash);
    }
    return folders;
}

// The tightest quota among the folders, 0 when none sets one.
template <typename QuotaOf>
int TightestQuota(const std::vector<std::string>& folders, QuotaOf quotaOf)
{
    int tightest = 0;
    for (const std::string& folder : folders) {
        const int cores = quotaOf(folder);
        if (cores > 0 && (tightest == 0 || cores < tightest))
            tightest = cores;
    }
    return tightest;
}

bool HasController(const std::string& list, const std::string& name)
{
    std::istringstream controllers(list);
    std::string controller;
    while (std::getline(controllers, controller, ','))
        if (controller == name)
            return true;
    return false;
}

long long ReadNumber(const std::string& path, bool& ok)
{
    std::string text;
    ok = ReadFile(path, text);
    if (!ok)
        return 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    ok = end != text.c_str();
    return value;
}

int QuotaCores(const std::string& cgroupRoot, const std::string& selfCgroup)
{
    int tightest = 0;
    const auto tighten = [&tightest](int cores) {
        if (cores > 0 && (tightest == 0 || cores < tightest))
            tightest = cores;
    };
    std::istringstream lines(selfCgroup);
    std::string line;
    while (std::getline(lines, line)) {
        // "hierarchy-id:controllers:path"; v2's line is "0::path".
        const size_t first = line.find(':');
        const size_t second = first == std::string::npos ? first : line.find(':', first + 1);
        if (second == std::string::npos)
            continue;
        const std::string controllers = line.substr(first + 1, second - first - 1);
        const std::string path = line.substr(second + 1);
        if (line.compare(0, first, "0") == 0 && controllers.empty()) {
            tighten(TightestQuota(FolderAndParents(cgroupRoot, path), [](const std::string& folder) {
                std::string text;
                return ReadFile(folder + "/cpu.max", text) ? CoresOfCpuMax(text) : 0;
            }));
        } else if (HasController(controllers, "cpu")) {
            // v1 mounts the controller on its own folder or shares it with cpuacct.
            for (const char* mount : {"/cpu", "/cpu,cpuacct", "/cpuacct,cpu"})
                tighten(TightestQuota(FolderAndParents(cgroupRoot + mount, path), [](const std::string& folder) {
                    bool quotaOk = false, periodOk = false;
                    const long long quota = ReadNumber(folder + "/cpu.cfs_quota_us", quotaOk);
                    const long long period = ReadNumber(folder + "/cpu.cfs_period_us", periodOk);
                    return quotaOk && periodOk ? CoresOfQuota(quota, period) : 0;
                }));
        }
    }
    // A process in the root cgroup of a hybrid machine may see v2's file at the root only.
    std::string text;
    if (ReadFile(cgroupRoot + "/cpu.max", text))
        tighten(CoresOfCpuMax(text));
    return tightest;
}

} // namespace

int CoresOfQuota(long long quota, long long period)
{
    if (quota <= 0 || period <= 0)
        return 0;
    const long long cores = (quota + period - 1) / period;
    return static_cast<int>(std::min<long long>(cores, 1 << 20));
}

int CoresOfCpuMax(const std::string& text)
{
    // "max 100000" or "150000 100000".
    std::istringstream fields(text);
    std::string quota;
    long long period = 0;
    if (!(fields >> quota >> period) || quota == "max")
        return 0;
    char* end = nullptr;
    const long long value = std::strtoll(quota.c_str(), &end, 10);
    if (end == quota.c_str() || *end != '\0')
        return 0;
    return CoresOfQuota(value, period);
}

int ReadAllowedCores(const std::string& cgroupRoot, const std::string& selfCgroup)
{
    int cores = std::max(1, AffinityCores());
    const int quota = QuotaCores(cgroupRoot, selfCgroup);
    if (quota > 0)
        cores = std::min(cores, quota);
    return cores;
}

int AllowedCores()
{
    static const int cores = [] {
        std::string self;
        ReadFile("/proc/self/cgroup", self);
        return ReadAllowedCores("/sys/fs/cgroup", self);
    }();
    return cores;
}

} // namespace vexathread
