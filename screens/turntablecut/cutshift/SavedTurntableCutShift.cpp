/*
 * Backs both calls with one atomic float in a function-local static, created on first use.
 */
#include "screens/turntablecut/cutshift/SavedTurntableCutShift.h"

#include <atomic>

namespace {

std::atomic<float>& Shift()
{
    static std::atomic<float> shift{0.0f};
    return shift;
}

} // namespace

float SavedTurntableCutShift()
{
    return Shift().load();
}

void SetSavedTurntableCutShift(float metres)
{
    Shift().store(metres);
}
