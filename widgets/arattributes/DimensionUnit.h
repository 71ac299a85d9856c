#pragma once

// The unit of a dimension field, as the index of its unit choice.
enum DimensionUnit : int
{
    DimensionUnitNone = -1,
    DimensionUnitCm = 0,
    DimensionUnitM = 1,
    DimensionUnitMm = 2,
    DimensionUnitIn = 3,
    DimensionUnitFt = 4,
};

// Metres per unit; any other index counts as metres.
double MetresPerUnit(int unit);
