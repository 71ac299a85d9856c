/*
 * Splits a call's bands between the caller and long-lived threads. Run queues a shared Job and
 * wakes helpers; everyone, the caller included, draws band numbers from an atomic counter, and Run
 * returns once the last band has finished.
 */
#include "video/converter/BandPool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace vvideo {

namespace {

// One call's bands: taken one at a time by whoever is free.
struct Job
{
    // Borrowed from Run's caller. A thread arriving after Run has returned finds no band left and
    // does not touch it.
    const std::function<void(int)>* band = nullptr;
    int count = 0;
    std::atomic<int> next{0};
    std::atomic<int> left{0};
    std::mutex doneMutex;
    std::condition_variable doneSignal;

    // Runs bands until none is left to take.
    void Work()
    {
        for (int index = next.fetch_add(1); index < count; index = next.fetch_add(1)) {
            (*band)(index);
            if (left.fetch_sub(1) == 1) {
                // Without the lock the signal could fall between the waiter's test and its sleep
                // and be lost.
                std::lock_guard<std::mutex> lock(doneMutex);
                doneSignal.notify_all();
            }
        }
    }
};

} // namespace

// The mutex guards the queue, the thread list and the stop flag.
struct BandPool::State
{
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::shared_ptr<Job>> jobs;
    std::vector<std::thread> threads;
    bool stopping = false;

    void Loop()
    {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stopping || !jobs.empty(); });
            if (stopping)
                return;
            // The job stays queued while it is worked on, so further threads can join it.
            std::shared_ptr<Job> job = jobs.front();
            // A job all of whose bands are taken leaves the queue; its
            // takers finish it.
            if (job->next.load() >= job->count) {
                jobs.pop_front();
                continue;
            }
            lock.unlock();
            job->Work();
            lock.lock();
        }
    }
};

BandPool& BandPool::Shared()
{
    // Never destroyed: converters may still run while statics go away.
    static BandPool* pool = [] {
        auto* made = new BandPool;
        made->m_state = new State;
        return made;
    }();
    return *pool;
}

BandPool::~BandPool()
{
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->stopping = true;
    }
    m_state->wake.notify_all();
    for (std::thread& thread : m_state->threads)
        thread.join();
    delete m_state;
}

void BandPool::Run(int count, int helpers, const std::function<void(int)>& band)
{
    if (count <= 0)
        return;
    // The caller takes bands too: 4 bands need at most 3 helpers.
    helpers = std::min(helpers, count - 1);
    if (helpers <= 0) {
        for (int index = 0; index < count; ++index)
            band(index);
        return;
    }
    auto job = std::make_shared<Job>();
    job->band = &band;
    job->count = count;
    job->left.store(count);
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        // Threads are only added, up to the largest number asked for so far.
        while (int(m_state->threads.size()) < helpers)
            m_state->threads.emplace_back([state = m_state] { state->Loop(); });
        m_state->jobs.push_back(job);
    }
    for (int woken = 0; woken < helpers; ++woken)
        m_state->wake.notify_one();
    // Guarantees progress even when all pool threads are busy with other jobs.
    job->Work();
    std::unique_lock<std::mutex> lock(job->doneMutex);
    // Work returns when all bands are taken; helpers may still be running theirs.
    job->doneSignal.wait(lock, [&] { return job->left.load() == 0; });
}

} // namespace vvideo
