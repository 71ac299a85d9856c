/*
 * Each Scope reads the wall and CPU clocks between two queue waits, and its destructor adds the
 * differences to a mutex-guarded map keyed by name. Take copies that map out and empties it under
 * the same lock.
 */
#include "Sources/Mesh/FusionImp/OPENCL/LaunchProfile.h"

#include "Sources/Mesh/FusionImp/OPENCL/CLUtils.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <map>
#include <mutex>

namespace launchprofile {

namespace {

std::atomic<bool> g_enabled{false};
std::mutex g_mutex;
std::map<std::string, Entry>& Entries()
{
    static std::map<std::string, Entry> entries;
    return entries;
}

long long NowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

long long CpuNs()
{
    timespec t{};
    // Sums all threads of the process: four busy for 10 ms add about 40 ms.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return (long long)t.tv_sec * 1000000000LL + (long long)t.tv_nsec;
}

void WaitForQueue()
{
    CLUtils* cl = CLUtils::Handle();
    if (cl && cl->Queue())
        clFinish(cl->Queue());
}

} // namespace

void Enable(bool on) { g_enabled.store(on); }

bool Enabled() { return g_enabled.load(); }

std::vector<Entry> Take()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    std::vector<Entry> out;
    for (auto& [name, entry] : Entries())
        out.push_back(entry);
    Entries().clear();
    return out;
}

Scope::Scope(const char* name)
{
    // Leaves name_ null, so the destructor records nothing even if profiling is switched on
    // meanwhile.
    if (!Enabled())
        return;
    WaitForQueue();
    name_ = name;
    start_ = NowNs();
    startCpu_ = CpuNs();
}

Scope::~Scope()
{
    if (!name_)
        return;
    // Work enqueued inside the scope must finish before the clocks are read; the lock comes after,
    // keeping contention out of the figures.
    WaitForQueue();
    const double ms = double(NowNs() - start_) / 1e6;
    const double cpuMs = double(CpuNs() - startCpu_) / 1e6;
    std::lock_guard<std::mutex> lock(g_mutex);
    Entry& entry = Entries()[name_];
    entry.name = name_;
    ++entry.count;
    entry.ms += ms;
    entry.cpuMs += cpuMs;
}

} // namespace launchprofile
