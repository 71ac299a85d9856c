/*
 * Converts one 8-bit colour between sRGB and a video's Y'CbCr. Encoding undoes the sRGB curve,
 * changes primaries in linear light, applies the video's transfer curve, then the colour matrix,
 * and quantises to bytes. Decoding takes the same stages backwards. The order matters because
 * primaries may only be mixed in linear light, while the colour matrix works on curved signals.
 * The small matrix, curve and table helpers serve both directions.
 */
#include "video/colormath/VideoColorMath.h"

#include <algorithm>
#include <cmath>

namespace vvideo {

namespace {

// Chromaticities x, y of red, green, blue and white.
struct Chromaticities
{
    double rx, ry, gx, gy, bx, by, wx, wy;
};

// Each value is a row number in kEntries, so both lists must keep the same order.
enum Entry : uint8_t
{
    Bt709,
    Bt470Bg,
    Smpte170M,
    Bt2020,
    DciP3,
    DisplayP3,
    Ebu3213,
};

constexpr Chromaticities kEntries[] = {
    {0.640, 0.330, 0.300, 0.600, 0.150, 0.060, 0.3127, 0.3290}, // H.273 1
    {0.640, 0.330, 0.290, 0.600, 0.150, 0.060, 0.3127, 0.3290}, // H.273 5
    {0.630, 0.340, 0.310, 0.595, 0.155, 0.070, 0.3127, 0.3290}, // H.273 6
    {0.708, 0.292, 0.170, 0.797, 0.131, 0.046, 0.3127, 0.3290}, // H.273 9
    {0.680, 0.320, 0.265, 0.690, 0.150, 0.060, 0.314, 0.351},   // H.273 11, DCI white
    {0.680, 0.320, 0.265, 0.690, 0.150, 0.060, 0.3127, 0.3290}, // H.273 12
    {0.630, 0.340, 0.295, 0.605, 0.155, 0.077, 0.3127, 0.3290}, // H.273 22
};

// Primaries code 0..22 to its entry; codes without chromaticities of their
// own fall back to EBU Tech 3213-E.
constexpr Entry kEntryOfCode[23] = {
    Bt709,   Bt709,   Bt709,   Ebu3213, Ebu3213, Bt470Bg, Smpte170M, Ebu3213, Ebu3213, Bt2020, Ebu3213, DciP3,
    DisplayP3, Ebu3213, Ebu3213, Ebu3213, Ebu3213, Ebu3213, Ebu3213, Ebu3213, Ebu3213, Ebu3213, Ebu3213,
};

const Chromaticities& EntryOf(int primaries)
{
    // The range test guards the 23-entry table: -1 or 23 gives Ebu3213 instead of reading outside
    // it.
    const Entry entry = primaries >= 0 && primaries <= 22 ? kEntryOfCode[primaries] : Ebu3213;
    return kEntries[entry];
}

Vec3 Mul(const Mat3& m, const Vec3& v)
{
    return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2], m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

Mat3 Mul(const Mat3& a, const Mat3& b)
{
    // The result applies b first and a second, so chains of products read from right to left.
    Mat3 r{};
    for (size_t i = 0; i < 3; ++i)
        for (size_t j = 0; j < 3; ++j)
            r[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
    return r;
}

// By cofactors and one reciprocal of the determinant.
Mat3 Inverse(const Mat3& m)
{
    const double c00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    const double c01 = m[1][2] * m[2][0] - m[1][0] * m[2][2];
    const double c02 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
    // The cofactors of the first row give the determinant and, scaled by k, also the first column
    // of the inverse.
    const double k = 1.0 / (m[0][0] * c00 + m[0][1] * c01 + m[0][2] * c02);
    Mat3 r{};
    r[0][0] = c00 * k;
    r[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * k;
    r[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * k;
    r[1][0] = c01 * k;
    r[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * k;
    r[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * k;
    r[2][0] = c02 * k;
    r[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * k;
    r[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * k;
    return r;
}

constexpr Mat3 kIdentity{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
constexpr Mat3 kBradford{{{0.8951, 0.2664, -0.1614}, {-0.7502, 1.7135, 0.0367}, {0.0389, -0.0685, 1.0296}}};

const Mat3& BradfordInverse()
{
    // Computed on the first call only; initialising a local static is thread-safe, so concurrent
    // first callers are fine.
    static const Mat3 inverse = Inverse(kBradford);
    return inverse;
}

// The sum of the three columns equals the matrix times (1, 1, 1). For an RGB to XYZ matrix that is
// the XYZ of its white.
Vec3 ColumnSums(const Mat3& m)
{
    return {m[0][0] + m[0][1] + m[0][2], m[1][0] + m[1][1] + m[1][2], m[2][0] + m[2][1] + m[2][2]};
}

double Clamp(double v, double low, double high)
{
    // NaN becomes the low bound, which keeps the later cast to a byte defined.
    if (std::isnan(v))
        return low;
    return std::min(high, std::max(low, v));
}

// The shared form of the BT.709, SMPTE 240M and sRGB curves.
struct PiecewiseCurve
{
    // Below the thresholds the curve is a straight line of the given slope, above them a power
    // scaled by alpha and shifted by beta. signalThreshold is compared with encoded values,
    // linearThreshold with linear ones; they mark the same point, as 0.018 x 4.5 = 0.081. gamma is
    // the exponent towards linear light.
    double slope, alpha, beta, signalThreshold, linearThreshold, gamma;
};

constexpr PiecewiseCurve kBt709Curve{4.5, 1.099, 0.099, 0.081, 0.018, 1 / 0.45};
constexpr PiecewiseCurve kSmpte240MCurve{4.0, 1.1115, 0.1115, 0.0913, 0.0228, 1 / 0.45};
constexpr PiecewiseCurve kSrgbCurve{12.92, 1.055, 0.055, 0.04045, 0.0031308, 2.4};

double Piecewise(double v, bool toLinear, const PiecewiseCurve& c)
{
    // Each branch needs one bound only: the line cannot pass 1 below its threshold, nor the power
    // part drop below 0 above it. With the sRGB curve a signal of 0.5 decodes to (0.555 /
    // 1.055)^2.4, about 0.214.
    if (toLinear) {
        if (v < c.signalThreshold)
            return std::max(v / c.slope, 0.0);
        return std::min(std::pow((v + c.beta) / c.alpha, c.gamma), 1.0);
    }
    if (v < c.linearThreshold)
        return std::max(v * c.slope, 0.0);
    return std::min(c.alpha * std::pow(v, 1.0 / c.gamma) - c.beta, 1.0);
}

// Logarithmic curves of range 1/c : 1 over d decades.
double Logarithmic(double v, bool toLinear, double c, double d)
{
    if (toLinear)
        return std::pow(10.0, (v - 1.0) * d);
    // Values under c encode to 0, which also keeps zero away from the logarithm. With d = 2,
    // linear 0.1 encodes to -1 / 2 + 1 = 0.5, and 0.5 decodes to 10^-1 = 0.1. Signal 0 decodes to
    // 10^-d, not to 0.
    return v < c ? 0.0 : std::log10(v) / d + 1.0;
}

double PowerLaw(double v, bool toLinear, double gamma)
{
    // A negative v would give NaN with these fractional exponents; both byte conversions pass
    // values within 0..1.
    return toLinear ? std::pow(v, gamma) : std::pow(v, 1.0 / gamma);
}

double ApproximateGamma(int transfer)
{
    // Codes 8 and 13 do not get here from ApplyTransfer, which handles them earlier. Code 1 takes
    // the default.
    switch (transfer) {
    case 3: case 4: case 5: case 9: case 10: case 11: case 12: case 16: case 18:
        return 1.800781;
    case 17:
        return 2.601563;
    default:
        return 1.960938;
    }
}

double RoundHalfAway(double v)
{
    // Halves move away from zero whatever the rounding mode: 127.5 becomes 128.
    return std::round(v);
}

uint8_t QuantiseClamped(double v, double low, double high)
{
    // The clamp must come before the cast, since converting an out-of-range double to uint8_t is
    // undefined.
    return uint8_t(Clamp(RoundHalfAway(v), low, high));
}

} // namespace

Mat3 PrimariesToXyzMatrix(int primaries)
{
    const Chromaticities& p = EntryOf(primaries);
    const Mat3 columns{{{p.rx, p.gx, p.bx}, {p.ry, p.gy, p.by}, {1 - p.rx - p.ry, 1 - p.gx - p.gy, 1 - p.bx - p.by}}};
    // The white's XYZ scaled to Y = 1: x 0.3127, y 0.3290 gives about (0.9505, 1, 1.0891).
    const Vec3 white{p.wx / p.wy, 1.0, (1 - p.wx - p.wy) / p.wy};
    // Solves for the amount of each primary that together add up to the white.
    const Vec3 s = Mul(Inverse(columns), white);
    Mat3 m = columns;
    // Scales column j by s[j], so that RGB (1, 1, 1) lands exactly on the white.
    for (size_t i = 0; i < 3; ++i)
        for (size_t j = 0; j < 3; ++j)
            m[i][j] *= s[j];
    return m;
}

Mat3 ChromaticAdaptationMatrix(int sourcePrimaries, int destinationPrimaries)
{
    if (sourcePrimaries == destinationPrimaries)
        return kIdentity;
    const Chromaticities& source = EntryOf(sourcePrimaries);
    const Chromaticities& destination = EntryOf(destinationPrimaries);
    // Exact comparison works because the whites are table constants, not computed values. Only the
    // entry of code 11 has a different white, so other pairings end here.
    if (source.wx == destination.wx && source.wy == destination.wy)
        return kIdentity;
    const Vec3 rhoSource = Mul(kBradford, ColumnSums(PrimariesToXyzMatrix(sourcePrimaries)));
    const Vec3 rhoDestination = Mul(kBradford, ColumnSums(PrimariesToXyzMatrix(destinationPrimaries)));
    // In Bradford's cone space adaptation is one factor per channel, destination white over source
    // white.
    const Mat3 scale{{{rhoDestination[0] / rhoSource[0], 0, 0},
                      {0, rhoDestination[1] / rhoSource[1], 0},
                      {0, 0, rhoDestination[2] / rhoSource[2]}}};
    return Mul(BradfordInverse(), Mul(scale, kBradford));
}

Vec3 ConvertPrimaries(const Vec3& linear, int sourcePrimaries, int destinationPrimaries)
{
    if (sourcePrimaries == destinationPrimaries)
        return linear;
    // From right to left: source RGB to XYZ, white adaptation, XYZ to destination RGB.
    const Mat3 toDestination = Mul(Inverse(PrimariesToXyzMatrix(destinationPrimaries)),
                                   Mul(ChromaticAdaptationMatrix(sourcePrimaries, destinationPrimaries),
                                       PrimariesToXyzMatrix(sourcePrimaries)));
    const Vec3 out = Mul(toDestination, linear);
    // Colours outside the destination's gamut come out below 0 or above 1 and are cut off per
    // channel.
    return {Clamp(out[0], 0, 1), Clamp(out[1], 0, 1), Clamp(out[2], 0, 1)};
}

double ApplyTransfer(double value, bool toLinear, int transfer, int exactTransfer)
{
    // Linear (8) and sRGB (13) are settled before exactTransfer is looked at, so that switch does
    // not affect them.
    if (transfer == 8)
        return value;
    if (transfer == 13)
        return Piecewise(value, toLinear, kSrgbCurve);
    if (exactTransfer == 0)
        return PowerLaw(value, toLinear, ApproximateGamma(transfer));
    switch (transfer) {
    case 4: return PowerLaw(value, toLinear, 2.2);
    case 5: return PowerLaw(value, toLinear, 2.8);
    case 7: return Piecewise(value, toLinear, kSmpte240MCurve);
    case 9: return Logarithmic(value, toLinear, 0.01, 2.0);
    // The cutoff equals 10^-2.5, matching the 2.5 decades, just as 0.01 matches 2 above.
    case 10: return Logarithmic(value, toLinear, std::sqrt(10.0) / 1000.0, 2.5);
    default: return Piecewise(value, toLinear, kBt709Curve);
    }
}

Mat3 ForwardColorMatrix(int matrix)
{
    // In each matrix the first row sums to 1 and the other two to 0, so equal R'G'B' gives that
    // value as Y' and no chroma.
    if (matrix >= 0 && matrix <= 2)
        return {{{0.2126, 0.7152, 0.0722}, {-0.114572, -0.385428, 0.5}, {0.5, -0.454153, -0.045847}}};
    if (matrix == 7)
        return {{{0.212, 0.701, 0.087}, {-0.116, -0.384, 0.5}, {0.5, -0.445, -0.055}}};
    return {{{0.299, 0.587, 0.114}, {-0.168736, -0.331264, 0.5}, {0.5, -0.418688, -0.081312}}};
}

Mat3 InverseColorMatrix(int matrix)
{
    // Must split the codes exactly as ForwardColorMatrix does, or a colour would be decoded with
    // another matrix than it was encoded with.
    if (matrix >= 0 && matrix <= 2)
        return {{{1, 0, 1.5748}, {1, -0.187324, -0.468124}, {1, 1.8556, 0}}};
    if (matrix == 7)
        return {{{1, 0, 1.576}, {1, -0.227, -0.477}, {1, 1.826, 0}}};
    return {{{1, 0, 1.402}, {1, -0.344136, -0.714136}, {1, 1.772, 0}}};
}

Byte3 EncodeYCbCr(const Vec3& ycc, int range)
{
    // Full range puts zero chroma at 0.5 x 255 = 127.5, stored as 128; limited range puts it at
    // exactly 128 and spans 16..235 for Y' and 16..240 for chroma.
    if (range == 2)
        return {QuantiseClamped(ycc[0] * 255.0, 0, 255), QuantiseClamped((ycc[1] + 0.5) * 255.0, 0, 255),
                QuantiseClamped((ycc[2] + 0.5) * 255.0, 0, 255)};
    return {QuantiseClamped(ycc[0] * 219.0 + 16.0, 16, 235), QuantiseClamped(ycc[1] * 224.0 + 128.0, 16, 240),
            QuantiseClamped(ycc[2] * 224.0 + 128.0, 16, 240)};
}

Vec3 DecodeYCbCr(const Byte3& ycc, int range)
{
    if (range == 2)
        return {ycc[0] / 255.0, ycc[1] / 255.0 - 0.5, ycc[2] / 255.0 - 0.5};
    // Bytes beyond the nominal range count as its ends: Y' 5 decodes to 0.0 and 255 to 1.0.
    const int y = std::min(235, std::max(16, int(ycc[0])));
    const int cb = std::min(240, std::max(16, int(ycc[1])));
    const int cr = std::min(240, std::max(16, int(ycc[2])));
    return {(y - 16) / 219.0, (cb - 128) / 224.0, (cr - 128) / 224.0};
}

Byte3 RgbToYCbCr(const Byte3& rgb, const ColorDescription& d)
{
    Vec3 linear{};
    for (size_t i = 0; i < 3; ++i)
        linear[i] = Piecewise(rgb[i] / 255.0, true, kSrgbCurve);
    // Code 1 stands for the display side, whose primaries are BT.709. White in limited range ends
    // as Y' 1 x 219 + 16 = 235 with Cb and Cr at 128.
    const Vec3 video = ConvertPrimaries(linear, 1, d.primaries);
    Vec3 signal{};
    for (size_t i = 0; i < 3; ++i)
        signal[i] = ApplyTransfer(video[i], false, d.transfer, d.exactTransfer);
    const Vec3 ycc = Mul(ForwardColorMatrix(d.matrix), signal);
    return EncodeYCbCr({Clamp(ycc[0], 0, 1), Clamp(ycc[1], -0.5, 0.5), Clamp(ycc[2], -0.5, 0.5)}, d.range);
}

Byte3 YCbCrToRgb(const Byte3& ycc, const ColorDescription& d)
{
    const Vec3 signal = Mul(InverseColorMatrix(d.matrix), DecodeYCbCr(ycc, d.range));
    Vec3 linear{};
    // Many byte triples lie outside the RGB cube: with matrix 1, limited Y' 235 and Cr 240 give
    // red 1 + 0.5 x 1.5748 = 1.7874, cut to 1 before the curve.
    for (size_t i = 0; i < 3; ++i)
        linear[i] = ApplyTransfer(Clamp(signal[i], 0, 1), true, d.transfer, d.exactTransfer);
    const Vec3 display = ConvertPrimaries(linear, d.primaries, 1);
    Byte3 out{};
    for (size_t i = 0; i < 3; ++i)
        out[i] = QuantiseClamped(Piecewise(display[i], false, kSrgbCurve) * 255.0, 0, 255);
    return out;
}

} // namespace vvideo
