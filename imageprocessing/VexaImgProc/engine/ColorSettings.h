#pragma once

#include "Sources/Utils/ToneCurves/ToneCurve.h"

#include <array>
#include <memory>
#include <vector>

namespace VexaImgProc {

// The engine's tone curve: control points in the unit square, kept sorted
// by increasing x.
class Curve
{
public:
    Curve();
    // Assigns the points and sorts them by x (equal x keep their order).
    void SetPoints(std::vector<vfilter::CurvePoint> points);
    std::vector<vfilter::CurvePoint> GetPoints() const { return m_points; }
    // The identity: (0, 0), (0.25, 0.25), (0.75, 0.75), (1, 1).
    void Reset();

private:
    std::vector<vfilter::CurvePoint> m_points;
};

// The levels of one channel.
struct LevelsRecord
{
    float gamma = 1.0f;
    int inputBlack = 0;
    int inputWhite = 255;
    int outputBlack = 0;
    int outputWhite = 255;
};

// Four levels records: keys 0 red, 1 green, 2 blue, and every other key
// (callers pass -1) the all-channels record.
class Levels
{
public:
    LevelsRecord& Channel(int key);
    const LevelsRecord& Channel(int key) const;
    // Every record back to gamma 1, input 0..255, output 0..255.
    void Reset();

private:
    static size_t IndexOf(int key);
    std::array<LevelsRecord, 4> m_records; // red, green, blue, all
};

// The colour adjustments the preview and the exports apply.
class ColorSettings
{
public:
    ColorSettings();
    std::shared_ptr<Curve> GetCurve() const { return m_curve; }
    std::shared_ptr<Levels> GetLevels() const { return m_levels; }
    // Identity curve and neutral levels; the shared records stay the same
    // objects, so holders of them see the reset.
    void Reset();

private:
    std::shared_ptr<Curve> m_curve;
    std::shared_ptr<Levels> m_levels;
};

} // namespace VexaImgProc
