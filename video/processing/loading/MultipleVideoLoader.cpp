/*
 * Loads lists of videos through one VideoLoader that reports back to this object, which passes the
 * reports on to the delegate of the list under way. Load and LoadAsync raise the active count,
 * draw a ticket and meet in RunLoad, which waits until that ticket is served. Calls to a delegate
 * go through Deliver, so one mutex orders them against Stop. EndLoad lowers the count and wakes a
 * waiting destructor.
 */
#include "video/processing/loading/MultipleVideoLoader.h"

#include <thread>
#include <utility>

namespace revidovuz {

MultipleVideoLoader::MultipleVideoLoader(VideoFactory factory)
    : m_loader(std::make_unique<VideoLoader>(this, std::move(factory)))
{
}

MultipleVideoLoader::~MultipleVideoLoader()
{
    {
        std::unique_lock<std::mutex> lock(m_waitMutex);
        m_ended.wait(lock, [this] { return m_activeLoads == 0; });
    }
    // Reset by hand: m_loader is declared first and would otherwise be destroyed last, after the
    // mutexes and counters its callbacks use.
    m_loader.reset();
}

void MultipleVideoLoader::Stop()
{
    std::lock_guard<std::mutex> lock(m_deliveryMutex);
    m_stopped = true;
}

template <class Call>
void MultipleVideoLoader::Deliver(Call&& call)
{
    // The flag is read under the mutex Stop sets it under, so a call either ends before Stop
    // returns or is not made.
    std::lock_guard<std::mutex> lock(m_deliveryMutex);
    if (!m_stopped)
        call();
}

std::vector<VideoLoadingResult> MultipleVideoLoader::Load(const MultipleVideoLoadingParams& params,
                                                          IMultipleVideoLoaderDelegate* delegate)
{
    ++m_activeLoads;
    uint64_t ticket = 0;
    {
        std::lock_guard<std::mutex> lock(m_loadMutex);
        ticket = m_nextTicket++;
    }
    return RunLoad(params, delegate, ticket);
}

void MultipleVideoLoader::LoadAsync(const MultipleVideoLoadingParams& params, IMultipleVideoLoaderDelegate* delegate)
{
    ++m_activeLoads;
    try {
        // The ticket is taken only once the thread exists, so a thread that
        // cannot start leaves no turn behind that nobody would take.
        std::lock_guard<std::mutex> lock(m_loadMutex);
        const uint64_t ticket = m_nextTicket;
        // The thread works on its own copy of params. It may run before the increment below, but
        // then blocks in RunLoad on the mutex held here.
        std::thread([this, params, delegate, ticket] { RunLoad(params, delegate, ticket); }).detach();
        ++m_nextTicket;
    } catch (...) {
        EndLoad();
        throw;
    }
}

std::vector<VideoLoadingResult> MultipleVideoLoader::RunLoad(const MultipleVideoLoadingParams& params,
                                                             IMultipleVideoLoaderDelegate* delegate, uint64_t ticket)
{
    std::vector<VideoLoadingResult> results;
    {
        std::unique_lock<std::mutex> load(m_loadMutex);
        m_turn.wait(load, [this, ticket] { return m_serving == ticket; });
        // Released while the videos load so that further loads can draw tickets; m_serving still
        // holds this ticket, which keeps their bodies waiting.
        load.unlock();
        const int64_t count = int64_t(params.streams.size());
        m_total = count;
        m_delegate = delegate;
        m_currentIndex = 0;
        if (count > 0 && !params.lutFolder.empty()) {
            results.reserve(size_t(count));
            // The flag is checked between videos, so after a stop results can be shorter than
            // streams.
            for (; m_currentIndex < count && !m_stopped; ++m_currentIndex) {
                VideoLoadingParams single;
                single.stream = params.streams[size_t(m_currentIndex.load())];
                single.lutFolder = params.lutFolder;
                single.tempFolder = params.tempFolder;
                results.push_back(m_loader->Load(single));
            }
        }
        // Still counted as loading here: the users judge the results from
        // inside this call and rely on it.
        if (delegate)
            Deliver([delegate, &results] { delegate->OnMultipleVideoLoadingComplete(results); });
        load.lock();
        ++m_serving;
        m_turn.notify_all();
    }
    EndLoad();
    return results;
}

void MultipleVideoLoader::EndLoad()
{
    // Under the mutex the destructor waits with, so it cannot miss the end.
    std::lock_guard<std::mutex> lock(m_waitMutex);
    --m_activeLoads;
    m_ended.notify_all();
}

void MultipleVideoLoader::OnVideoLoadingProgress(double fraction)
{
    const int64_t total = m_total;
    if (total == 0 || !m_delegate)
        return;
    Deliver([this, fraction, total] {
        m_delegate->OnVideoLoadingProgress(fraction);
        // With four videos, the second (index 1) half done gives (1 + 0.5) / 4 = 0.375.
        m_delegate->OnMultipleVideoLoadingProgress((double(m_currentIndex) + fraction) / double(total));
    });
}

void MultipleVideoLoader::OnVideoLoadingComplete(const VideoLoadingResult& result)
{
    if (m_delegate)
        Deliver([this, &result] { m_delegate->OnVideoLoadingComplete(result); });
}

} // namespace revidovuz
