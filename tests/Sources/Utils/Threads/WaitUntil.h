#pragma once

#include <chrono>
#include <thread>

namespace velmoratest {

// Polls a condition until it holds or a generous deadline passes; returns
// whether it held. Keeps thread tests free of fixed sleeps.
template <typename Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds deadline = std::chrono::seconds(10))
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace velmoratest
