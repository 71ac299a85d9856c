#include "imageprocessing/VexaImgProc/engine/ColorSettings.h"

#include <algorithm>

namespace VexaImgProc {

Curve::Curve()
    : m_points(vfilter::MakeDefaultCurvePoints())
{
}

void Curve::SetPoints(std::vector<vfilter::CurvePoint> points)
{
    std::stable_sort(points.begin(), points.end(),
                     [](const vfilter::CurvePoint& a, const vfilter::CurvePoint& b) { return a.x < b.x; });
    m_points = std::move(points);
}

void Curve::Reset()
{
    m_points = vfilter::MakeDefaultCurvePoints();
}

size_t Levels::IndexOf(int key)
{
    return key >= 0 && key <= 2 ? static_cast<size_t>(key) : 3;
}

LevelsRecord& Levels::Channel(int key)
{
    return m_records[IndexOf(key)];
}

const LevelsRecord& Levels::Channel(int key) const
{
    return m_records[IndexOf(key)];
}

void Levels::Reset()
{
    m_records.fill(LevelsRecord{});
}

ColorSettings::ColorSettings()
    : m_curve(std::make_shared<Curve>())
    , m_levels(std::make_shared<Levels>())
{
}

void ColorSettings::Reset()
{
    m_curve->Reset();
    m_levels->Reset();
}

} // namespace VexaImgProc
