#include "Sources/Utils/LibraryLoads/LibraryLoads.h"

#include <atomic>

namespace libraryloads {

namespace {

// A plain function pointer: builds on worker threads read it while the
// program may still be starting.
std::atomic<FollowUp> g_followUp{nullptr};

} // namespace

void SetFollowUp(FollowUp followUp)
{
    g_followUp.store(followUp);
}

void Loaded()
{
    if (const FollowUp followUp = g_followUp.load())
        followUp();
}

} // namespace libraryloads
