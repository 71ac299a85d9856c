#pragma once

#include "Sources/Utils/LogHub/LogHub.h"

#include <QString>

#include <cmath>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

// Progress reports and log lines of the hub, captured for the tests. The
// hub's listeners cannot be removed: one is installed per process.
namespace poissontest {

struct Capture
{
    std::mutex mutex;
    std::vector<std::pair<int, std::string>> progress;
    std::vector<std::pair<std::string, bool>> lines;
};

inline Capture& Captured()
{
    static Capture capture;
    return capture;
}

inline void OnProgress(float fraction, const char* text)
{
    std::lock_guard<std::mutex> lock(Captured().mutex);
    Captured().progress.emplace_back(int(std::lround(fraction * 100.0f)), text ? text : "");
}

inline void OnLog(const QString& text, bool error)
{
    std::lock_guard<std::mutex> lock(Captured().mutex);
    Captured().lines.emplace_back(text.toStdString(), error);
}

inline void StartCapture()
{
    static std::once_flag once;
    std::call_once(once, [] {
        LogHub::AddProgressListener(&OnProgress);
        LogHub::AddLogListener(&OnLog);
    });
    std::lock_guard<std::mutex> lock(Captured().mutex);
    Captured().progress.clear();
    Captured().lines.clear();
}

} // namespace poissontest
