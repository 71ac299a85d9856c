#include "Sources/Utils/Threads/QueuedCall.h"

#include <mutex>
#include <vector>

namespace vexathread {
namespace internal {

namespace {

// Made once and never destroyed: destroying it at exit would let go of
// every hold on the exiting thread, which is what keeping them avoids.
struct KeptHolds
{
    std::mutex mutex;
    std::vector<std::shared_ptr<void>> holds;
};

KeptHolds& Kept()
{
    static KeptHolds* const kept = new KeptHolds;
    return *kept;
}

} // namespace

void KeepUntilExit(std::shared_ptr<void> held)
{
    if (!held)
        return;
    KeptHolds& kept = Kept();
    std::lock_guard<std::mutex> lock(kept.mutex);
    kept.holds.push_back(std::move(held));
}

} // namespace internal
} // namespace vexathread
