#pragma once

#include <QCoreApplication>

#include <chrono>
#include <functional>
#include <thread>

namespace velmoratest {

// Polls the condition (handling this thread's events) until it holds or a
// generous limit passes; the limit only keeps a broken build from hanging.
inline bool WaitUntil(const std::function<bool()>& condition, int limitMs = 30000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

} // namespace velmoratest
