#pragma once

#include "video/processing/CycleInfo.h"

#include <cstdint>
#include <functional>

namespace vcv {

// The search for one turn of a turntable in the frames of a video. Finders
// are made as shared pointers to their concrete class, which destroys them;
// the destructor here is protected so that nothing deletes one through this
// interface.
class ICycleFinder
{
public:
    // Fraction 0..1 of the search.
    virtual void SetProgressCallback(const std::function<void(double)>& callback) = 0;
    // True after a search, false when the search failed.
    virtual void SetFinishedCallback(std::function<void(bool)> callback) = 0;
    // Searches on the calling thread for n output frames; always true.
    // Exceptions of the image operations reach the caller.
    virtual bool Find(int32_t n, int32_t mode) = 0;
    // Searches on a thread of its own and reports only through the callbacks.
    // Called at most once per finder.
    virtual void FindAsync(int32_t n, int32_t mode) = 0;
    // The last search's outcome; {0, 0, 0, false} while a search runs.
    virtual CycleInfo GetResult() = 0;

protected:
    ~ICycleFinder() = default;
};

} // namespace vcv
