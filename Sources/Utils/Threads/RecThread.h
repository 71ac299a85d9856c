#pragma once

#include <memory>

class PlatformThread;

// Base of the long-lived workers. A subclass puts its thread body in Run
// and keeps its own stop flag: to stop, it sets the flag that Run polls
// and calls Wait. Start, Wait and destruction belong to the worker's owner
// and are not called concurrently on one object.
//
// Destroying a worker whose Run still executes ends the program
// (std::terminate), as does an exception escaping Run.
class RecThread
{
public:
    RecThread();
    virtual ~RecThread();
    RecThread(const RecThread&) = delete;
    RecThread& operator=(const RecThread&) = delete;

    // Waits for the previous run to end by itself, then runs Run on a new
    // thread. False when the system could not make the thread; Run is not
    // called then and Wait returns at once.
    bool Start();
    // Returns once the current run has returned; at once when it has
    // already returned or when the worker was never started.
    void Wait();

protected:
    virtual void Run() = 0;

private:
    static void RunWorker(void* worker);

    std::unique_ptr<PlatformThread> m_thread;
};
