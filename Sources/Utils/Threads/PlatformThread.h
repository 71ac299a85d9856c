#pragma once

#include "Sources/Utils/Threads/PlatformLock.h"

#include <cstdint>
#include <memory>
#include <thread>

// One running thread that calls function(argument) once. The record stays
// with its owner after the thread has ended; destroying it while the
// function still runs ends the program (std::terminate), as does an
// exception escaping the function.
class PlatformThread
{
public:
    using Function = void (*)(void* argument);

    // Starts the thread at once. When the system cannot make a thread the
    // record is finished from the start and Created() is false.
    PlatformThread(Function function, void* argument);
    ~PlatformThread();
    PlatformThread(const PlatformThread&) = delete;
    PlatformThread& operator=(const PlatformThread&) = delete;

    bool Created() const { return m_created; }
    // Returns once the function has returned (at once when it already has).
    void Join();
    // True while the function may still run.
    bool Joinable();
    // Lets the thread run on unowned; the record counts as finished.
    void Detach();
    // The thread's system id; 0 once finished.
    uint32_t GetId();

private:
    // Shared with the running thread, so that a detached thread may still
    // mark its end after the owner has dropped the record.
    struct State
    {
        PlatformLock guard;
        bool finished = false;
        uint32_t threadId = 0;
    };

    bool Finished();

    std::shared_ptr<State> m_state;
    std::thread m_thread;
    bool m_created = false;
};
