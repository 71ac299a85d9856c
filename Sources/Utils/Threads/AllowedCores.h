#pragma once
// How many cores this process may keep busy. The machine's count
// (std::thread::hardware_concurrency, QThread::idealThreadCount) ignores an
// affinity mask (taskset, a container's cpuset) and a cgroup's CPU quota, so
// work sized by it runs more threads than there are cores to run them.

#include <string>

namespace vexathread {

// The processors of the process's affinity mask, lowered to the CPU quota of
// its cgroup (v2 "cpu.max", v1 "cpu.cfs_quota_us" over "cpu.cfs_period_us",
// the tightest of its cgroup and their parents), rounded up; at least 1.
// Read at the first call and kept: every caller sizes its work by one count.
int AllowedCores();

// The same count read now, with the cgroup hierarchy mounted at
// cgroupRoot and the process's cgroup lines (as /proc/self/cgroup gives
// them); AllowedCores() is this with "/sys/fs/cgroup" and that file.
int ReadAllowedCores(const std::string& cgroupRoot, const std::string& selfCgroup);

// The cores a quota grants, rounded up: 0 for no limit (a "max" quota, a
// negative or unreadable one).
int CoresOfCpuMax(const std::string& cpuMaxText);
int CoresOfQuota(long long quotaMicroseconds, long long periodMicroseconds);

} // namespace vexathread
