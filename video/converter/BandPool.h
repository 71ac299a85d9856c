#pragma once

#include <functional>

namespace vvideo {

// Threads that stay up between frames and split a frame's bands of rows
// among themselves: starting threads for every frame cost as much as a
// small frame's look-ups. One pool serves every converter of the process;
// calls from several threads at once each get their bands done.
class BandPool
{
public:
    // The process's pool, with room for up to `helpers` threads beside
    // the caller's (started on first use, never more than asked by any
    // call so far).
    static BandPool& Shared();

    // Calls band(0) ... band(count - 1), each once, on the calling thread
    // and up to `helpers` pool threads; returns when all have returned.
    void Run(int count, int helpers, const std::function<void(int)>& band);

    BandPool(const BandPool&) = delete;
    BandPool& operator=(const BandPool&) = delete;

private:
    BandPool() = default;
    ~BandPool();
    struct State;
    State* m_state = nullptr;
};

} // namespace vvideo
