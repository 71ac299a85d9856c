#pragma once

#include <QPointF>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

class QIODevice;

namespace VexaImgProc {

// One painted stroke. Points are fractions 0..1 of the target's width and
// height, the radius a fraction of its longer side, so one stroke serves
// every image size.
struct BrushStroke
{
    std::vector<QPointF> points;
    uint32_t color = 0; // ARGB; alpha 0 erases
    float brushRadius = 0.0f;
    // Carried by the data stream only.
    float spare1 = std::numeric_limits<float>::quiet_NaN();
    float spare2 = std::numeric_limits<float>::quiet_NaN();
};

// An ordered stroke list; later strokes paint over earlier ones.
class BrushStrokes : public std::vector<BrushStroke>
{
public:
    using std::vector<BrushStroke>::vector;

    // Compact JSON: [{"brushRadius":r,"color":[R,G,B,A],"points":[[x,y],...]},...].
    std::string ToJson() const;
};

// Parses the JSON form into `strokes`. False, with `strokes` untouched, for
// text that is not an array or an element that does not read whole (not an
// object, "color" without four numbers, no "brushRadius", a point that is not
// two numbers). Coordinates and radius pass through single precision.
bool ParseBrushStrokes(const std::string& text, BrushStrokes& strokes);

// The same points, colours and radii; points compare as QPointF does.
bool SameStrokes(const BrushStrokes& a, const BrushStrokes& b);

// Data stream form (Qt stream defaults: big-endian, floats as 8-byte
// doubles): qint64 count, then per stroke the ARGB word as qint32, radius,
// spare1, spare2, qint64 point count and x, y per point.
bool WriteBrushStrokes(QIODevice* device, const BrushStrokes& strokes);
// Reads the data stream form. A count of 0 leaves `strokes` unchanged;
// otherwise they are replaced, coordinates rounded to single precision.
// False, with `strokes` untouched, for a missing or closed device, a stroke
// or point count beyond the bytes left (36 per stroke, 16 per point) or a
// stream that ends early.
bool ReadBrushStrokes(QIODevice* device, BrushStrokes& strokes);

} // namespace VexaImgProc
