#include "Sources/Utils/Threads/PlatformThread.h"

#include "Sources/Utils/Threads/PlatformLockGuard.h"
#include "Sources/Utils/Threads/Threading.h"

#include <exception>
#include <future>
#include <utility>

PlatformThread::PlatformThread(Function function, void* argument)
    : m_state(std::make_shared<State>())
{
    // The new thread reports its id before it runs the function, so GetId
    // is right as soon as the constructor returns.
    std::promise<uint32_t> idReady;
    std::future<uint32_t> id = idReady.get_future();
    try {
        m_thread = std::thread(
            [state = m_state, function, argument, idReady = std::move(idReady)]() mutable noexcept {
                idReady.set_value(Threading::CurrentThreadId());
                function(argument);
                PlatformLockGuard guard(state->guard);
                state->finished = true;
            });
    } catch (const std::exception&) {
        PlatformLockGuard guard(m_state->guard);
        m_state->finished = true;
        return;
    }
    m_created = true;
    const uint32_t threadId = id.get();
    PlatformLockGuard guard(m_state->guard);
    m_state->threadId = threadId;
}

PlatformThread::~PlatformThread()
{
    if (!Finished())
        std::terminate();
    // The thread may still be leaving its guard; reap it before the record goes.
    if (m_thread.joinable())
        m_thread.join();
}

bool PlatformThread::Finished()
{
    PlatformLockGuard guard(m_state->guard);
    return m_state->finished;
}

void PlatformThread::Join()
{
    if (m_thread.joinable())
        m_thread.join();
}

bool PlatformThread::Joinable()
{
    return !Finished();
}

void PlatformThread::Detach()
{
    PlatformLockGuard guard(m_state->guard);
    if (m_state->finished)
        return;
    m_thread.detach();
    m_state->finished = true;
}

uint32_t PlatformThread::GetId()
{
    PlatformLockGuard guard(m_state->guard);
    return m_state->finished ? 0 : m_state->threadId;
}
