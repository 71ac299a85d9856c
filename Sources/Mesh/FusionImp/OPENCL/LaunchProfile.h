#pragma once

// Wall time and process CPU time per kernel, copy and host step of the
// fusion launchers, for finding where a frame's time goes. On a loaded
// machine the wall time mostly measures the wait for a core; the CPU time
// (every thread of the process, the device's included) measures the work. Off unless switched on: when on, each
// timed step waits for the queue before and after it, so the figures are the
// step's own time and a profiled run is slower than a plain one.
#include <string>
#include <vector>

namespace launchprofile {

struct Entry
{
    std::string name;
    long long count = 0;
    double ms = 0;
    double cpuMs = 0;
};

void Enable(bool on);
bool Enabled();
// The entries gathered since the last call, by name; clears them.
std::vector<Entry> Take();

// Times its own lifetime under name when profiling is on.
class Scope
{
public:
    explicit Scope(const char* name);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    const char* name_ = nullptr;
    long long start_ = 0;
    long long startCpu_ = 0;
};

} // namespace launchprofile
