/*
 * Gathers the process's log lines and waits for conditions set by other threads. A test takes a
 * Mark before it acts and passes it to Since or Contains, which then look only at later lines.
 */
#pragma once

#include "Sources/Utils/LogHub/LogHub.h"

#include <QString>

#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace canontest {

// Every log line of the process, with its user flag.
struct LogLines
{
    std::mutex mutex;
    std::vector<std::pair<QString, bool>> lines;

    static LogLines& Get()
    {
        // Made on first use, so lines logged earlier are not held. It is never deleted, because
        // the listener stays registered.
        static LogLines* instance = [] {
            auto* made = new LogLines;
            LogHub::AddLogListener([](const QString& text, bool error) {
                std::lock_guard<std::mutex> lock(Get().mutex);
                Get().lines.emplace_back(text, error);
            });
            return made;
        }();
        return *instance;
    }
    size_t Mark()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return lines.size();
    }
    std::vector<std::pair<QString, bool>> Since(size_t mark)
    {
        // Returns a copy, so Contains can compare lines without holding the lock.
        std::lock_guard<std::mutex> lock(mutex);
        return std::vector<std::pair<QString, bool>>(lines.begin() + static_cast<long>(mark), lines.end());
    }
    bool Contains(size_t mark, const QString& text, bool error = false)
    {
        for (const auto& line : Since(mark)) {
            if (line.first == text && line.second == error)
                return true;
        }
        return false;
    }
};

// Waits, without fixed sleeps, for a condition another thread makes true.
inline bool Eventually(const std::function<bool()>& condition)
{
    // Gives up after 20 seconds; a condition that already holds returns at once.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace canontest
