#pragma once

#include <cstdint>

// The texturing parameters a request can carry in place of the preset's:
// data-cost weight, smoothness multiplier, colour samples per shared edge,
// expansion cycles and up to six multi-resolution stages of (image level,
// shift step). A new record is all zero. Setters store only values inside
// their ranges (unsigned tests: a negative value is out of range) and say
// whether they did.
struct TextureTune
{
    static constexpr int kMaxStages = 6;

    struct Stage
    {
        uint32_t Resolution = 0; // 0 full, 1 half, 2 quarter, 3 eighth
        double Shift = 0.0;      // candidate step, 0 .. 16
    };

    bool SetDataCost(uint32_t value);
    bool SetSmoothCost(uint32_t value);
    bool SetSmoothSteps(uint32_t value);
    bool SetOptimizationSteps(uint32_t value);
    bool SetIterationCount(uint32_t count);
    bool SetResolution(uint32_t stage, uint32_t level);
    bool SetShift(uint32_t stage, double value);

    uint32_t GetDataCost() const { return DataCost; }
    uint32_t GetSmoothCost() const { return SmoothCost; }
    uint32_t GetSmoothSteps() const { return SmoothSteps; }
    uint32_t GetOptimizationSteps() const { return OptimizationSteps; }
    uint32_t GetIterationCount() const { return IterationCount; }
    // 0 for a stage index outside 0 .. 5.
    uint32_t GetResolution(uint32_t stage) const;
    // 0.0 for a stage index outside 0 .. 5.
    double GetShift(uint32_t stage) const;

    uint32_t DataCost = 0;
    uint32_t SmoothCost = 0;
    uint32_t SmoothSteps = 0;
    uint32_t OptimizationSteps = 0;
    uint32_t IterationCount = 0;
    Stage Stages[kMaxStages];
};
