#include "video/colormath/VideoColorMath.h"

#include <algorithm>
#include <cmath>

namespace revidovuz {

namespace {

using Vec3 = std::array<double, 3>;
using Mat3 = std::array<Vec3, 3>;

Vec3 Mul(const Mat3& m, const Vec3& v)
{
    return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2], m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

Mat3 Mul(const Mat3& a, const Mat3& b)
{
    Mat3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
    return r;
}

Mat3 Inverse(const Mat3& m)
{
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1])
        - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    const double k = 1.0 / det;
    Mat3 r{};
    r[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) * k;
    r[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * k;
    r[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * k;
    r[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) * k;
    r[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * k;
    r[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * k;
    r[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) * k;
    r[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * k;
    r[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * k;
    return r;
}

// Chromaticities x, y of red, green, blue and white.
struct Primaries
{
    double rx, ry, gx, gy, bx, by, wx, wy;
};

constexpr Primaries kBt709{0.64, 0.33, 0.30, 0.60, 0.15, 0.06, 0.3127, 0.3290};

Primaries PrimariesOf(int code)
{
    switch (code) {
    case 4: return {0.67, 0.33, 0.21, 0.71, 0.14, 0.08, 0.310, 0.316};            // BT.470 M
    case 5: return {0.64, 0.33, 0.29, 0.60, 0.15, 0.06, 0.3127, 0.3290};          // BT.470 BG
    case 6:
    case 7: return {0.630, 0.340, 0.310, 0.595, 0.155, 0.070, 0.3127, 0.3290};    // SMPTE 170M / 240M
    case 8: return {0.681, 0.319, 0.243, 0.692, 0.145, 0.049, 0.310, 0.316};      // generic film
    case 9: return {0.708, 0.292, 0.170, 0.797, 0.131, 0.046, 0.3127, 0.3290};    // BT.2020
    case 11: return {0.680, 0.320, 0.265, 0.690, 0.150, 0.060, 0.314, 0.351};     // DCI-P3
    case 12: return {0.680, 0.320, 0.265, 0.690, 0.150, 0.060, 0.3127, 0.3290};   // Display P3
    case 22: return {0.630, 0.340, 0.295, 0.605, 0.155, 0.077, 0.3127, 0.3290};   // EBU 3213
    default: return kBt709; // BT.709, unspecified and the rest
    }
}

Vec3 WhiteXYZ(double x, double y)
{
    return {x / y, 1.0, (1.0 - x - y) / y};
}

Mat3 RgbToXyz(const Primaries& p)
{
    const Mat3 columns{{{p.rx / p.ry, p.gx / p.gy, p.bx / p.by},
                        {1.0, 1.0, 1.0},
                        {(1 - p.rx - p.ry) / p.ry, (1 - p.gx - p.gy) / p.gy, (1 - p.bx - p.by) / p.by}}};
    const Vec3 s = Mul(Inverse(columns), WhiteXYZ(p.wx, p.wy));
    Mat3 m = columns;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[i][j] *= s[j];
    return m;
}

// Bradford adaptation from one white to another.
Mat3 Adaptation(const Primaries& from, const Primaries& to)
{
    const Mat3 bradford{{{0.8951, 0.2664, -0.1614}, {-0.7502, 1.7135, 0.0367}, {0.0389, -0.0685, 1.0296}}};
    const Vec3 a = Mul(bradford, WhiteXYZ(from.wx, from.wy));
    const Vec3 b = Mul(bradford, WhiteXYZ(to.wx, to.wy));
    const Mat3 scale{{{b[0] / a[0], 0, 0}, {0, b[1] / a[1], 0}, {0, 0, b[2] / a[2]}}};
    return Mul(Inverse(bradford), Mul(scale, bradford));
}

// Linear BT.709 RGB to linear RGB of the primaries (identity for BT.709).
Mat3 FromBt709(int code)
{
    const Primaries target = PrimariesOf(code);
    return Mul(Inverse(RgbToXyz(target)), Mul(Adaptation(kBt709, target), RgbToXyz(kBt709)));
}

// Both directions for every code, made once: a table asks for millions of
// conversions.
struct PrimaryMatrices
{
    std::array<Mat3, 23> toVideo;
    std::array<Mat3, 23> toDisplay;
};

const PrimaryMatrices& Matrices()
{
    static const PrimaryMatrices matrices = [] {
        PrimaryMatrices m;
        for (int code = 0; code < 23; ++code) {
            m.toVideo[size_t(code)] = FromBt709(code);
            m.toDisplay[size_t(code)] = Inverse(m.toVideo[size_t(code)]);
        }
        return m;
    }();
    return matrices;
}

size_t PrimaryIndex(int code)
{
    return code >= 0 && code < 23 ? size_t(code) : 1;
}

double Clamp01(double v)
{
    return std::isnan(v) ? 0.0 : std::min(1.0, std::max(0.0, v));
}

double SrgbDecode(double v)
{
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double SrgbEncode(double l)
{
    return l <= 0.0031308 ? l * 12.92 : 1.055 * std::pow(l, 1.0 / 2.4) - 0.055;
}

constexpr double kPqM1 = 2610.0 / 16384.0;
constexpr double kPqM2 = 2523.0 / 4096.0 * 128.0;
constexpr double kPqC1 = 3424.0 / 4096.0;
constexpr double kPqC2 = 2413.0 / 4096.0 * 32.0;
constexpr double kPqC3 = 2392.0 / 4096.0 * 32.0;
// Display white is 100 cd/m2 of the 10,000 the PQ curve spans.
constexpr double kPqWhite = 0.01;
constexpr double kHlgA = 0.17883277;
constexpr double kHlgB = 0.28466892;
constexpr double kHlgC = 0.55991073;

// Linear light (0..1) to the transfer characteristic's signal.
double TransferEncode(double l, int code, bool piecewise)
{
    l = Clamp01(l);
    switch (code) {
    case 4: return std::pow(l, 1.0 / 2.2);
    case 5: return std::pow(l, 1.0 / 2.8);
    case 7:
        if (!piecewise)
            return std::pow(l, 0.45);
        return l < 0.0228 ? 4.0 * l : 1.1115 * std::pow(l, 0.45) - 0.1115;
    case 8: return l;
    case 9: return l < 0.01 ? 0.0 : 1.0 + std::log10(l) / 2.0;
    case 10: return l < std::sqrt(10.0) / 1000.0 ? 0.0 : 1.0 + std::log10(l) / 2.5;
    case 13:
        return piecewise ? SrgbEncode(l) : std::pow(l, 1.0 / 2.2);
    case 16: {
        const double p = std::pow(l * kPqWhite, kPqM1);
        return std::pow((kPqC1 + kPqC2 * p) / (1.0 + kPqC3 * p), kPqM2);
    }
    case 17: return std::pow(48.0 * l / 52.37, 1.0 / 2.6);
    case 18: return l <= 1.0 / 12.0 ? std::sqrt(3.0 * l) : kHlgA * std::log(12.0 * l - kHlgB) + kHlgC;
    default: // BT.709, BT.601, BT.2020 and unspecified
        if (!piecewise)
            return std::pow(l, 0.45);
        return l < 0.018 ? 4.5 * l : 1.099 * std::pow(l, 0.45) - 0.099;
    }
}

// The signal (0..1) back to linear light.
double TransferDecode(double v, int code, bool piecewise)
{
    v = Clamp01(v);
    switch (code) {
    case 4: return std::pow(v, 2.2);
    case 5: return std::pow(v, 2.8);
    case 7:
        if (!piecewise)
            return std::pow(v, 1.0 / 0.45);
        return v < 4.0 * 0.0228 ? v / 4.0 : std::pow((v + 0.1115) / 1.1115, 1.0 / 0.45);
    case 8: return v;
    case 9: return v <= 0.0 ? 0.0 : std::pow(10.0, (v - 1.0) * 2.0);
    case 10: return v <= 0.0 ? 0.0 : std::pow(10.0, (v - 1.0) * 2.5);
    case 13:
        return piecewise ? SrgbDecode(v) : std::pow(v, 2.2);
    case 16: {
        const double p = std::pow(v, 1.0 / kPqM2);
        const double l = std::pow(std::max(p - kPqC1, 0.0) / (kPqC2 - kPqC3 * p), 1.0 / kPqM1);
        return l / kPqWhite;
    }
    case 17: return std::pow(v, 2.6) * 52.37 / 48.0;
    case 18: return v <= 0.5 ? v * v / 3.0 : (std::exp((v - kHlgC) / kHlgA) + kHlgB) / 12.0;
    default:
        if (!piecewise)
            return std::pow(v, 1.0 / 0.45);
        return v < 4.5 * 0.018 ? v / 4.5 : std::pow((v + 0.099) / 1.099, 1.0 / 0.45);
    }
}

// Luma weights of red and blue.
void MatrixWeights(int code, double& kr, double& kb)
{
    if (code < 3) {
        kr = 0.2126;
        kb = 0.0722;
    } else if (code == 7) {
        kr = 0.212;
        kb = 0.087;
    } else {
        kr = 0.299;
        kb = 0.114;
    }
}

uint8_t RoundClamp(double v, double low, double high)
{
    if (std::isnan(v))
        return uint8_t(low);
    return uint8_t(std::lround(std::min(high, std::max(low, v))));
}

} // namespace

std::array<uint8_t, 3> ConvertDisplayToVideo(const std::array<uint8_t, 3>& rgb, const LUTGenerationParams& params)
{
    const bool piecewise = params.curveMode != 0;
    Vec3 linear{SrgbDecode(rgb[0] / 255.0), SrgbDecode(rgb[1] / 255.0), SrgbDecode(rgb[2] / 255.0)};
    if (params.primaries != 1)
        linear = Mul(Matrices().toVideo[PrimaryIndex(params.primaries)], linear);
    const double r = TransferEncode(linear[0], params.transfer, piecewise);
    const double g = TransferEncode(linear[1], params.transfer, piecewise);
    const double b = TransferEncode(linear[2], params.transfer, piecewise);
    double kr = 0, kb = 0;
    MatrixWeights(params.matrix, kr, kb);
    const double y = kr * r + (1.0 - kr - kb) * g + kb * b;
    const double cb = (b - y) / (2.0 * (1.0 - kb));
    const double cr = (r - y) / (2.0 * (1.0 - kr));
    if (params.range == 2)
        return {RoundClamp(y * 255.0, 0, 255), RoundClamp((cb + 0.5) * 255.0, 0, 255),
                RoundClamp((cr + 0.5) * 255.0, 0, 255)};
    return {RoundClamp(y * 219.0 + 16.0, 16, 235), RoundClamp(cb * 224.0 + 128.0, 16, 240),
            RoundClamp(cr * 224.0 + 128.0, 16, 240)};
}

std::array<uint8_t, 3> ConvertVideoToDisplay(const std::array<uint8_t, 3>& ycbcr, const LUTGenerationParams& params)
{
    const bool piecewise = params.curveMode != 0;
    double y = 0, cb = 0, cr = 0;
    if (params.range == 2) {
        y = ycbcr[0] / 255.0;
        cb = ycbcr[1] / 255.0 - 0.5;
        cr = ycbcr[2] / 255.0 - 0.5;
    } else {
        y = (std::min(235, std::max(16, int(ycbcr[0]))) - 16) / 219.0;
        cb = (std::min(240, std::max(16, int(ycbcr[1]))) - 128) / 224.0;
        cr = (std::min(240, std::max(16, int(ycbcr[2]))) - 128) / 224.0;
    }
    double kr = 0, kb = 0;
    MatrixWeights(params.matrix, kr, kb);
    const double r = y + 2.0 * (1.0 - kr) * cr;
    const double b = y + 2.0 * (1.0 - kb) * cb;
    const double g = (y - kr * r - kb * b) / (1.0 - kr - kb);
    Vec3 linear{TransferDecode(r, params.transfer, piecewise), TransferDecode(g, params.transfer, piecewise),
                TransferDecode(b, params.transfer, piecewise)};
    if (params.primaries != 1)
        linear = Mul(Matrices().toDisplay[PrimaryIndex(params.primaries)], linear);
    std::array<uint8_t, 3> out{};
    for (int i = 0; i < 3; ++i)
        out[size_t(i)] = RoundClamp(SrgbEncode(Clamp01(linear[size_t(i)])) * 255.0, 0, 255);
    return out;
}

} // namespace revidovuz
