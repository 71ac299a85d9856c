/*
 * Records a loader's progress, results and named events in lists under one mutex; a test adds its
 * own events with Note to check their order against completion, and locks the mutex to read while
 * a load runs.
 */
#pragma once

#include "video/processing/loading/VideoLoadingParams.h"

#include <mutex>
#include <string>
#include <vector>

namespace loadingfixtures {

// Everything a loader tells its delegate, from whichever thread.
class RecordingLoaderDelegate : public revidovuz::IVideoLoaderDelegate
{
public:
    void OnVideoLoadingProgress(double fraction) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        progress.push_back(fraction);
    }
    void OnVideoLoadingComplete(const revidovuz::VideoLoadingResult& result) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        results.push_back(result);
        // Added under the same lock as the result, so a reader holding it sees both or neither.
        events.push_back("complete");
    }
    void Note(const std::string& event)
    {
        std::lock_guard<std::mutex> lock(mutex);
        events.push_back(event);
    }

    std::mutex mutex;
    std::vector<double> progress;
    std::vector<revidovuz::VideoLoadingResult> results;
    std::vector<std::string> events;
};

} // namespace loadingfixtures
