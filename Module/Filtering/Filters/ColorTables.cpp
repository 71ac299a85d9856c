/*
 * Bakes the colour settings into 768-byte tables and packs them, with two integers, into one
 * parameter block. The skip flags decide both the layout of the block and the kernel name, so
 * BuildColorFilterData and ColorKernelName must be changed together. Settings that work per
 * channel end up in the tables, while saturation and vibrance travel as integers.
 */
#include "Module/Filtering/Filters/ColorTables.h"

#include <cmath>

namespace orbq::filters {

namespace {

// Limits to 0..1; NaN passes on (std::clamp's order would not say so).
float Clamp01(float v)
{
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

void AppendTable(std::vector<std::uint8_t>& data, const ColorTable& table)
{
    data.insert(data.end(), table.begin(), table.end());
}

void AppendInt(std::vector<std::uint8_t>& data, std::int32_t value)
{
    // Shifting the unsigned value writes the low byte first on any host: -100 becomes 9C FF FF FF.
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        data.push_back(static_cast<std::uint8_t>(bits >> shift));
}

} // namespace

std::uint8_t TableEntry(float r)
{
    const float scaled = std::round(r * 255.0f);
    // NaN and out-of-range values must leave before the cast, because converting them to an
    // integer type is undefined.
    if (std::isnan(scaled) || scaled <= 0.0f)
        return 0;
    return scaled >= 255.0f ? 255 : static_cast<std::uint8_t>(scaled);
}

ColorTable BuildBalanceTable(const ColorFilterParams& params)
{
    const std::array<float, 3> factors = BalanceFactors(params.temperature, params.tint);
    ColorTable table{};
    // Plane c starts at c * 256. A factor of 1.2 sends level 100 to 120, and level 240 would reach
    // 288 but is held at 255.
    for (int c = 0; c < 3; ++c)
        for (int j = 0; j < 256; ++j)
            table[c * 256 + j] = TableEntry(Clamp01(float(j) / 255.0f * factors[c]));
    return table;
}

ColorTable BuildBasicTable(const ColorFilterParams& params, bool skipBalance)
{
    ColorTable base{};
    if (skipBalance) {
        for (int c = 0; c < 3; ++c)
            for (int j = 0; j < 256; ++j)
                base[c * 256 + j] = static_cast<std::uint8_t>(j);
    } else {
        // The balanced levels, already rounded to bytes, become the input of the steps below, so
        // one lookup does both jobs.
        base = BuildBalanceTable(params);
    }
    // Contrast 0 gives power 1 and changes nothing. Contrast 1 gives 5, which takes 0.5 to about
    // 0.03, and -1 gives 0.2, which takes it to about 0.87.
    const float power = std::pow(0.2f, -params.contrast);
    ColorTable table{};
    for (int c = 0; c < 3; ++c)
        for (int j = 0; j < 256; ++j) {
            float e = (float(base[c * 256 + j]) / 255.0f - params.blackPoint[c])
                    / (params.whitePoint[c] - params.blackPoint[c])
                + params.brightness;
            e = Clamp01(std::pow(Clamp01(e), power));
            table[c * 256 + j] = TableEntry(e);
        }
    return table;
}

ColorTable BuildLevelsCurvesTable(const ColorFilterParams& params)
{
    const LevelsParams* channels[3] = {&params.redLevels, &params.greenLevels, &params.blueLevels};
    ColorTable table{};
    for (int c = 0; c < 3; ++c)
        for (int j = 0; j < 256; ++j) {
            float v = Clamp01(vfilter::EvaluateCurve(params.curve, float(j) / 255.0f));
            v = ApplyLevels(*channels[c], v);
            v = ApplyLevels(params.masterLevels, v);
            table[c * 256 + j] = TableEntry(v);
        }
    return table;
}

std::int32_t ColorAmount(float amount)
{
    const float scaled = std::round(amount * 100.0f);
    if (std::isnan(scaled))
        return 0;
    return scaled <= -100.0f ? -100 : (scaled >= 100.0f ? 100 : static_cast<std::int32_t>(scaled));
}

std::vector<std::uint8_t> BuildColorFilterData(const ColorFilterParams& params)
{
    std::vector<std::uint8_t> data;
    // The basic table already contains the balance, so the balance table is written alone only
    // when the rest is skipped.
    if (!params.skipRest)
        AppendTable(data, BuildBasicTable(params, params.skipBalance));
    else if (!params.skipBalance)
        AppendTable(data, BuildBalanceTable(params));
    if (!params.skipLevelsCurves)
        AppendTable(data, BuildLevelsCurvesTable(params));
    // The integers follow both tables: 768 + 768 + 8 bytes make the 1544 that ReferenceApply
    // requires for ApplyLutSVLut.
    if (!params.skipRest) {
        AppendInt(data, ColorAmount(params.saturation));
        AppendInt(data, ColorAmount(params.vibrance));
    }
    return data;
}

std::string ColorKernelName(const ColorFilterParams& params)
{
    // Skipping the balance alone still leaves a first table, built over the identity.
    const bool first = !(params.skipBalance && params.skipRest);
    const bool second = !params.skipLevelsCurves;
    if (!params.skipRest)
        return second ? "ApplyLutSVLut" : "ApplyLutSV";
    if (first && second)
        return "ApplyLutLut";
    // A single table uses the same kernel whichever builder made it, and the empty name goes with
    // empty data.
    return first || second ? "ApplyLut" : "";
}

} // namespace orbq::filters
