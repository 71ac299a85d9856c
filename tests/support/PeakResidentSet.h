#pragma once
// The process's peak resident set (Linux), for benchmarks that report memory
// beside time: reset the mark, run the work, read the peak.
#include <fstream>
#include <string>

namespace peakrss {

inline void Reset()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Peak resident set since the last reset, in MiB.
inline double PeakMiB()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            double kib = 0;
            status >> kib;
            return kib / 1024.0;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0.0;
}

} // namespace peakrss
