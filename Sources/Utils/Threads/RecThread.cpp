#include "Sources/Utils/Threads/RecThread.h"

#include "Sources/Utils/Threads/PlatformThread.h"

RecThread::RecThread() = default;

// A record whose run is still executing ends the program in its destructor.
RecThread::~RecThread() = default;

bool RecThread::Start()
{
    if (m_thread) {
        m_thread->Join();
        m_thread.reset();
    }
    m_thread = std::make_unique<PlatformThread>(&RecThread::RunWorker, this);
    return m_thread->Created();
}

void RecThread::Wait()
{
    if (m_thread)
        m_thread->Join();
}

void RecThread::RunWorker(void* worker)
{
    static_cast<RecThread*>(worker)->Run();
}
