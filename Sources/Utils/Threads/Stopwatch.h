#pragma once

#include <chrono>
#include <cstdint>

// Wall time since the stopwatch was made or last started, on a steady clock
// (unaffected by changes of the system time).
class Stopwatch
{
public:
    Stopwatch() { Start(); }

    void Start() { m_start = std::chrono::steady_clock::now(); }
    double ElapsedSeconds() const;
    // Whole milliseconds, truncated.
    int64_t ElapsedMs() const;

private:
    std::chrono::steady_clock::time_point m_start;
};
