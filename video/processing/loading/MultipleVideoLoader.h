#pragma once

#include "video/processing/loading/VideoLoader.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace revidovuz {

// Videos to load in the order their results are wanted.
struct MultipleVideoLoadingParams
{
    std::vector<std::shared_ptr<vstreams::IStream>> streams;
    // Handed to every single load; empty loads nothing.
    std::string lutFolder;
    std::shared_ptr<const vstreams::ITempFolder> tempFolder;
};

// Hears each video's progress and result and the progress over all of them,
// then all results in stream order; called on the thread of the load.
class IMultipleVideoLoaderDelegate : public IVideoLoaderDelegate
{
public:
    virtual void OnMultipleVideoLoadingProgress(double fraction) = 0;
    virtual void OnMultipleVideoLoadingComplete(std::vector<VideoLoadingResult> results) = 0;
};

// Loads a list of videos one after the other with one VideoLoader. Loads
// started together run one after the other in the order they were started,
// each with its own delegate.
// Destruction waits for every load started; it must not run on a thread of
// the loader's own. An owner that is going calls Stop first: a delegate
// call may still be on its way until then.
class MultipleVideoLoader : public IVideoLoaderDelegate
{
public:
    // The factory makes the videos to open (the engine's by default).
    explicit MultipleVideoLoader(VideoFactory factory = {});
    ~MultipleVideoLoader() override;
    MultipleVideoLoader(const MultipleVideoLoader&) = delete;
    MultipleVideoLoader& operator=(const MultipleVideoLoader&) = delete;

    // On the calling thread; the same results the delegate (may be null)
    // gets.
    std::vector<VideoLoadingResult> Load(const MultipleVideoLoadingParams& params,
                                         IMultipleVideoLoaderDelegate* delegate);
    // On a detached thread; the results reach only the delegate. A thread
    // that cannot start throws std::system_error, as std::thread does.
    void LoadAsync(const MultipleVideoLoadingParams& params, IMultipleVideoLoaderDelegate* delegate);

    // From its return on no delegate hears anything more and no delegate
    // call is under way: the load under way ends after the video it is
    // opening, later ones load nothing, and their results reach nobody. For
    // the owner of the delegates before it tears down what their calls use.
    // Any thread but inside a delegate call, which it would wait for.
    void Stop();

    // True from the start of a load until its results have been delivered,
    // so also inside OnMultipleVideoLoadingComplete. Any thread.
    bool IsLoading() const { return m_activeLoads > 0; }
    // The stream under way; inside OnVideoLoadingComplete the stream the
    // result belongs to. Any thread.
    int64_t GetCurrentIndex() const { return m_currentIndex; }

    void OnVideoLoadingProgress(double fraction) override;
    void OnVideoLoadingComplete(const VideoLoadingResult& result) override;

private:
    std::vector<VideoLoadingResult> RunLoad(const MultipleVideoLoadingParams& params,
                                            IMultipleVideoLoaderDelegate* delegate, uint64_t ticket);
    void EndLoad();
    // Makes the call to a delegate unless stopped, with Stop waiting for it.
    template <class Call>
    void Deliver(Call&& call);

    std::unique_ptr<VideoLoader> m_loader;
    // Set for each load body under the load mutex; read by the forwarding
    // calls of the same body.
    IMultipleVideoLoaderDelegate* m_delegate = nullptr;
    std::atomic<int32_t> m_activeLoads{0};
    std::condition_variable m_ended;
    std::mutex m_waitMutex;
    // Loads take turns by ticket, in the order they were started: threads
    // waiting on a plain mutex would be let in in any order.
    std::mutex m_loadMutex;
    std::condition_variable m_turn;
    uint64_t m_nextTicket = 0; // guarded by m_loadMutex
    uint64_t m_serving = 0;    // guarded by m_loadMutex
    std::atomic<int64_t> m_total{0};
    std::atomic<int64_t> m_currentIndex{-1};
    // Held across every delegate call, so that Stop can wait for one.
    std::mutex m_deliveryMutex;
    std::atomic<bool> m_stopped{false};
};

} // namespace revidovuz
