#pragma once

#include "Sources/Utils/ToneCurves/ToneCurve.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class QIODevice;

// The older stream forms of the engine's brush strokes, tone curve and
// levels (Qt stream defaults: big-endian, floats as 8-byte doubles), and the
// JSON forms the parameter documents use. Counts are bounded by the bytes the
// device still holds, so a damaged count never allocates beyond the data.
namespace VexaImgProc {

struct LegacyStrokePoint
{
    double x = 0.0;
    double y = 0.0;
};

struct LegacyBrushStroke
{
    uint32_t color = 0; // ARGB
    float brushRadius = 0.0f;
    float extra1 = 0.0f; // kept in the stream, not in the JSON form
    float extra2 = 0.0f;
    std::vector<LegacyStrokePoint> points;
};

struct LevelsChannel
{
    float gamma = 1.0f;
    int32_t inputBlack = 0;
    int32_t inputWhite = 255;
    int32_t outputBlack = 0;
    int32_t outputWhite = 255;
};

// Red, green, blue, rgb.
using LegacyLevels = std::array<LevelsChannel, 4>;

// Each reader replaces its target only when the whole record was read; false
// for a null or closed device, a short read or a count beyond the data.
bool ReadLegacyBrushStrokes(QIODevice* device, std::vector<LegacyBrushStroke>& strokes);
bool ReadLegacyCurve(QIODevice* device, std::vector<vfilter::CurvePoint>& points);
bool ReadLegacyLevels(QIODevice* device, LegacyLevels& levels);

// [{"color":[r,g,b,a],"brushRadius":n,"points":[[x,y],...]},...]; "[]" for none.
std::string BrushStrokesToJson(const std::vector<LegacyBrushStroke>& strokes);
// [[x,y],...]; "[]" for none.
std::string CurveToJson(const std::vector<vfilter::CurvePoint>& points);
// {"gamma":g,"input":{"black":b,"white":w},"output":{"black":b,"white":w}};
// empty for a channel outside 0..3.
std::string LevelsChannelToJson(const LegacyLevels& levels, int channel);

} // namespace VexaImgProc
