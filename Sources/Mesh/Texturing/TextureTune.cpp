/*
 * Guards the writes into the tuning record: a setter given a value or stage index out of range
 * returns false and leaves the record as it was. Stage accessors test the index before touching
 * the array, and the getters answer zero instead.
 */
#include "Sources/Mesh/Texturing/TextureTune.h"

namespace {

// The maximum itself is allowed: with 50, 50 is stored and 51 refused.
bool Store(uint32_t& field, uint32_t value, uint32_t maximum)
{
    if (value > maximum)
        return false;
    field = value;
    return true;
}

} // namespace

bool TextureTune::SetDataCost(uint32_t value) { return Store(DataCost, value, 100000); }
bool TextureTune::SetSmoothCost(uint32_t value) { return Store(SmoothCost, value, 100000); }
bool TextureTune::SetSmoothSteps(uint32_t value) { return Store(SmoothSteps, value, 50); }
bool TextureTune::SetOptimizationSteps(uint32_t value) { return Store(OptimizationSteps, value, 50); }

bool TextureTune::SetIterationCount(uint32_t count)
{
    // Zero is refused although a new record holds it, so a stored count is 1 .. 6.
    if (count < 1)
        return false;
    return Store(IterationCount, count, kMaxStages);
}

bool TextureTune::SetResolution(uint32_t stage, uint32_t level)
{
    if (stage >= kMaxStages)
        return false;
    return Store(Stages[stage].Resolution, level, 3);
}

bool TextureTune::SetShift(uint32_t stage, double value)
{
    // Written so that a NaN is refused as well.
    if (stage >= kMaxStages || !(value >= 0.0 && value <= 16.0))
        return false;
    Stages[stage].Shift = value;
    return true;
}

uint32_t TextureTune::GetResolution(uint32_t stage) const { return stage < kMaxStages ? Stages[stage].Resolution : 0; }
double TextureTune::GetShift(uint32_t stage) const { return stage < kMaxStages ? Stages[stage].Shift : 0.0; }
