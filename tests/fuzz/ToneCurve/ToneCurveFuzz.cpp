// Tone curves from outside: the input is a list of little-endian float
// pairs (x, y); evaluation over the whole range never reads outside the
// points.
#include "Sources/Utils/ToneCurves/ToneCurve.h"

#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<vfilter::CurvePoint> points(size / 8);
    for (size_t i = 0; i < points.size(); ++i) {
        std::memcpy(&points[i].x, data + 8 * i, 4);
        std::memcpy(&points[i].y, data + 8 * i + 4, 4);
    }
    for (int i = -2; i <= 258; ++i)
        vfilter::EvaluateCurve(points, static_cast<float>(i) / 256.0f);
    return 0;
}
