#include "recorder/PointConversion.h"
#include "Sources/Utils/Helpers/CpuClones.h"

#include "recorder/RecFrameData.h"

#include "Sources/Calibration/DepthCurve/DepthCalibration.h"
#include "Sources/Calibration/DepthMaps/DepthDistortionStore.h"
#include "Sources/Device/Canon/LensModel/LensModel.h"
#include "Sources/Device/DeviceConfig.h"
#include "Sources/Device/DevicesConfig.h"
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Utils/LogHub/LogTranslatedError.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <immintrin.h>
#include <limits>
#include <memory>

namespace {

std::uint16_t DepthSample(const std::vector<std::uint8_t>& bytes, std::size_t index)
{
    std::uint16_t v;
    std::memcpy(&v, &bytes[index * 2], 2);
    return v;
}

// Everything the depth branch reads once per call.
struct DepthSetup
{
    std::string id;
    double hfov = 0, vfov = 0, minDepth = 0, maxDepth = 0;
    float th = 0, tv = 0;
    int width = 640, height = 480;
    bool hasScale = false;
    double scale = 1;
    bool hasOffset = false;
    double gain = 1, bias = 0;
    bool curve = false;
    DepthCalibration depthCurve;
    // The device's depth-distortion map when it is to be applied.
    const DepthDistortionMap* map = nullptr;
    const DeviceConfig* config = nullptr;
    bool projectColor = false;
    bool useIntrinsics = false;
};

bool ReadSetup(const RecFrameData& depth, bool applyDepthCurve, bool applyDistortionMap, DepthSetup& s)
{
    const RecFrameInfo& info = depth.info;
    if (!info.GetAttribute("DEPTH_HORIZONTAL_FOV", &s.hfov) || !info.GetAttribute("DEPTH_VERTICAL_FOV", &s.vfov)
        || !info.GetAttribute("MIN_DEPTH", &s.minDepth) || !info.GetAttribute("MAX_DEPTH", &s.maxDepth))
        return false;
    s.th = static_cast<float>(2.0 * std::tan(s.hfov * 0.5));
    s.tv = static_cast<float>(2.0 * std::tan(s.vfov * 0.5));
    s.width = GetResolutionX(info);
    s.height = GetResolutionY(info);
    s.id = info.Identifier();
    const char* id = s.id.c_str();
    s.curve = applyDepthCurve && s.depthCurve.LoadFromDeviceConfig(s.id);
    s.hasScale = GetDeviceConfigDouble(id, "DEPTH_SCALE", &s.scale);
    s.hasOffset = GetDeviceConfigDouble(id, "DC0", &s.gain) && GetDeviceConfigDouble(id, "DC1", &s.bias);
    if (applyDistortionMap)
        s.map = RecDeviceManager::Instance().GetCalibrationStore().FindMap(s.id);
    s.config = GetDeviceConfig(id);
    s.projectColor = s.config && s.config->valid && s.config->hasTransform;
    s.useIntrinsics = s.config && s.config->hasDepthIntrinsics;
    return true;
}

void Position(const DepthSetup& s, int column, int row, float z, RecPoint& p)
{
    if (s.useIntrinsics) {
        const DeviceConfig::Point3 q = s.config->UndistortPoint(static_cast<float>(column), static_cast<float>(row), z);
        p.x = q.x;
        p.y = q.y;
        p.z = q.z;
        return;
    }
    p.x = (0.5f - static_cast<float>(column) / s.width) * z * s.th;
    p.y = (0.5f - static_cast<float>(row) / s.height) * z * s.tv;
    p.z = z;
}

// A position truncated to int, or false when it is no number or far outside
// any image.
bool TruncatedPixel(float value, int& out)
{
    if (!(std::fabs(value) < 1.0e9f))
        return false;
    out = static_cast<int>(value);
    return true;
}

// The pixel whose centre lies nearest to an image position: the colour
// calibration places pixel centres at whole coordinates, as OpenCV does, so
// truncating would take the left or upper neighbour for half of all positions.
bool NearestPixel(float value, int& out)
{
    return TruncatedPixel(std::floor(value + 0.5f), out);
}

// The value truncated and wrapped to 16 bits as the 16-bit pipeline stores
// it; a value no integer can hold becomes 0.
std::uint16_t Wrap16(double value)
{
    if (!(std::fabs(value) < 9.0e18))
        return 0;
    return static_cast<std::uint16_t>(static_cast<std::int64_t>(value));
}

void SetColour(RecPoint& p, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    p.r = r;
    p.g = g;
    p.b = b;
    p.a = 255;
}

bool PointImageBranch(RecPointCloud& out, const RecFrameSet& set, float minZ, float maxZ, bool applyDistortionMap)
{
    double hfov = 0, vfov = 0;
    if (!set.depth.info.GetAttribute("DEPTH_HORIZONTAL_FOV", &hfov)
        || !set.depth.info.GetAttribute("DEPTH_VERTICAL_FOV", &vfov))
        return false;
    out.hfov = static_cast<float>(hfov);
    out.vfov = static_cast<float>(vfov);
    const int w = GetResolutionX(set.pointCloud.info);
    const int h = GetResolutionY(set.pointCloud.info);
    if (w <= 0 || h <= 0)
        return false;
    out.width = w;
    out.height = h;
    out.ResetGrid();
    const std::size_t cells = static_cast<std::size_t>(w) * h;
    // Both images must cover the grid; a short frame is refused, not read past.
    if (set.depth.bytes.size() < cells * 2 || set.pointCloud.bytes.size() < cells * 16)
        return false;
    const std::string& id = set.depth.info.Identifier();
    const DepthDistortionMap* map =
        applyDistortionMap ? RecDeviceManager::Instance().GetCalibrationStore().FindMap(id) : nullptr;
    const float minusInf = -std::numeric_limits<float>::infinity();
    for (int row = 0; row < h; ++row)
        for (int column = 0; column < w; ++column) {
            const std::size_t cell = static_cast<std::size_t>(row) * w + column;
            const float d = DepthSample(set.depth.bytes, cell) / 10000.0f;
            if (!(minZ < d && d < maxZ))
                continue;
            float f[4];
            std::memcpy(f, &set.pointCloud.bytes[cell * 16], 16);
            if (f[0] == minusInf || f[1] == minusInf || f[2] == minusInf || f[2] == 0)
                continue;
            float z = f[2] * 1000.0f;
            if (map)
                z = DepthDistortionStore::Correct(*map, column, row, z);
            z /= 10000.0f;
            if (!(minZ < z && z < maxZ))
                continue;
            RecPoint p;
            p.x = f[0] / 10;
            p.y = f[1] / 10;
            p.z = z;
            std::uint8_t rgb[4];
            std::memcpy(rgb, &f[3], 4);
            SetColour(p, rgb[0], rgb[1], rgb[2]);
            p.column = column;
            p.row = row;
            p.depth = d;
            out.grid[cell] = out.GetPointCount();
            out.PushPoint(p);
        }
    return true;
}

typedef float Float4 __attribute__((vector_size(16)));
typedef double Double4 __attribute__((vector_size(32)));
typedef std::int32_t Int4 __attribute__((vector_size(16)));

typedef std::uint16_t Ushort4 __attribute__((vector_size(8)));

// The frame's 16-bit samples as floats.
VELMORA_CPU_CLONES("avx2", "default") void SamplesToFloats(const std::uint8_t* bytes, std::size_t cells,
                                                                      float* out)
{
    std::size_t cell = 0;
    for (; cell + 4 <= cells; cell += 4) {
        Ushort4 v;
        std::memcpy(&v, bytes + cell * 2, sizeof(v));
        const Float4 f = __builtin_convertvector(__builtin_convertvector(v, Int4), Float4);
        std::memcpy(out + cell, &f, sizeof(f));
    }
    for (; cell < cells; ++cell) {
        std::uint16_t v;
        std::memcpy(&v, bytes + cell * 2, 2);
        out[cell] = v;
    }
}

// The samples' relative depths in place: the device's scale and offset,
// then the division by the frame's "MAX_DEPTH", each with the float and
// double roundings of the pixel-by-pixel form. Adds to counts[column] how
// many of each column fall strictly inside (minZ, maxZ). Four samples at a
// time; AVX2 where the processor has it (no FMA, which would change the
// rounding).
// With samples, the frame's 16-bit samples are read in place of depth's
// floats, which saves the pass that would convert them first.
template <bool scale, bool offset, bool fromSamples>
__attribute__((always_inline)) inline void RelativeDepthsOf(const std::uint8_t* samples, float* depth, int width,
                                                            int height, const DepthSetup& s, float minZ, float maxZ,
                                                            std::int32_t* counts)
{
    for (int row = 0; row < height; ++row) {
        float* line = depth + static_cast<std::size_t>(row) * width;
        const std::uint8_t* sampleLine = samples + static_cast<std::size_t>(row) * width * 2;
        int column = 0;
        for (; column + 4 <= width; column += 4) {
            Float4 v;
            if constexpr (fromSamples) {
                Ushort4 raw;
                std::memcpy(&raw, sampleLine + column * 2, sizeof(raw));
                v = __builtin_convertvector(__builtin_convertvector(raw, Int4), Float4);
            } else {
                std::memcpy(&v, line + column, sizeof(v));
            }
            Double4 d = __builtin_convertvector(v, Double4);
            if constexpr (scale)
                d = __builtin_convertvector(__builtin_convertvector(d * s.scale, Float4), Double4);
            if constexpr (offset)
                d = __builtin_convertvector(__builtin_convertvector(d * s.gain + s.bias, Float4), Double4);
            const Float4 z = __builtin_convertvector(d / s.maxDepth, Float4);
            std::memcpy(line + column, &z, sizeof(z));
            Int4 count;
            std::memcpy(&count, counts + column, sizeof(count));
            count -= (minZ < z) & (z < maxZ);
            std::memcpy(counts + column, &count, sizeof(count));
        }
        for (; column < width; ++column) {
            float v;
            if constexpr (fromSamples) {
                std::uint16_t raw;
                std::memcpy(&raw, sampleLine + column * 2, 2);
                v = raw;
            } else {
                v = line[column];
            }
            if constexpr (scale)
                v = static_cast<float>(v * s.scale);
            if constexpr (offset)
                v = static_cast<float>(static_cast<double>(v) * s.gain + s.bias);
            const float z = static_cast<float>(v / s.maxDepth);
            line[column] = z;
            counts[column] += minZ < z && z < maxZ;
        }
    }
}

template <bool fromSamples>
__attribute__((always_inline)) inline void RelativeDepthsFrom(const std::uint8_t* samples, float* depth, int width,
                                                              int height, const DepthSetup& s, float minZ,
                                                              float maxZ, std::int32_t* counts)
{
    if (s.hasScale) {
        if (s.hasOffset)
            RelativeDepthsOf<true, true, fromSamples>(samples, depth, width, height, s, minZ, maxZ, counts);
        else
            RelativeDepthsOf<true, false, fromSamples>(samples, depth, width, height, s, minZ, maxZ, counts);
    } else if (s.hasOffset) {
        RelativeDepthsOf<false, true, fromSamples>(samples, depth, width, height, s, minZ, maxZ, counts);
    } else {
        RelativeDepthsOf<false, false, fromSamples>(samples, depth, width, height, s, minZ, maxZ, counts);
    }
}

// samples: the frame's, or null where depth already holds them as floats.
VELMORA_CPU_CLONES("avx2", "default") void RelativeDepths(const std::uint8_t* samples, float* depth,
                                                                     int width, int height, const DepthSetup& s,
                                                                     float minZ, float maxZ, std::int32_t* counts)
{
    if (samples)
        RelativeDepthsFrom<true>(samples, depth, width, height, s, minZ, maxZ, counts);
    else
        RelativeDepthsFrom<false>(samples, depth, width, height, s, minZ, maxZ, counts);
}

// The grid of points that go out column by column, row by row: first[c]
// holds the index of column c's first point and is advanced past each
// point of the column found.
VELMORA_CPU_CLONES("avx2", "default") void FillGrid(const float* depth, int width, int height,
                                                               float minZ, float maxZ, std::int32_t* first,
                                                               std::int32_t* grid)
{
    for (int row = 0; row < height; ++row) {
        const float* line = depth + static_cast<std::size_t>(row) * width;
        std::int32_t* cells = grid + static_cast<std::size_t>(row) * width;
        int column = 0;
        for (; column + 4 <= width; column += 4) {
            Float4 z;
            std::memcpy(&z, line + column, sizeof(z));
            const Int4 inside = (minZ < z) & (z < maxZ);
            Int4 next;
            std::memcpy(&next, first + column, sizeof(next));
            const Int4 cell = (next & inside) | ~inside;
            std::memcpy(cells + column, &cell, sizeof(cell));
            next -= inside;
            std::memcpy(first + column, &next, sizeof(next));
        }
        for (; column < width; ++column) {
            const float z = line[column];
            const std::int32_t inside = minZ < z && z < maxZ;
            cells[column] = inside ? first[column] : -1;
            first[column] += inside;
        }
    }
}

// Four colour bytes as the record lays them out, r first.
std::uint32_t PackedColour(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
{
    const std::uint8_t bytes[4] = {r, g, b, a};
    std::uint32_t packed;
    std::memcpy(&packed, bytes, 4);
    return packed;
}

typedef float Float4u __attribute__((vector_size(16), aligned(4)));
typedef std::int32_t Int4u __attribute__((vector_size(16), aligned(4)));

// The whole record in three 16-byte stores, the last overlapping the second
// by the column: the default-made fields are all overwritten, so the
// compiler drops their zeroing, and each point costs three stores in place
// of eleven.
__attribute__((always_inline)) inline void WritePoint(RecPoint& p, float x, float y, float z, std::uint32_t rgba,
                                                      int column, int row, float depth)
{
    static_assert(offsetof(RecPoint, nx) == 12 && offsetof(RecPoint, r) == 24 && offsetof(RecPoint, column) == 28
                      && offsetof(RecPoint, mark) == 40,
                  "the stores follow the record's layout");
    auto* bytes = reinterpret_cast<unsigned char*>(&p);
    const Float4u position = {x, y, z, 0.0f};
    std::int32_t depthBits, colourBits;
    std::memcpy(&depthBits, &depth, 4);
    std::memcpy(&colourBits, &rgba, 4);
    const Int4u middle = {0, 0, colourBits, column};
    const Int4u tail = {column, row, depthBits, 0};
    std::memcpy(bytes, &position, 16);
    std::memcpy(bytes + 16, &middle, 16);
    std::memcpy(bytes + 28, &tail, 16);
}

// dst[column * dstStride + row] = src[row * width + column] for the given
// rows, four by four.
void TransposeDepths(const float* src, int width, int height, float* dst, int dstStride)
{
    const auto at = [](int a, int b, int stride) { return static_cast<std::size_t>(a) * stride + b; };
    int row = 0;
    for (; row + 4 <= height; row += 4) {
        int column = 0;
        for (; column + 4 <= width; column += 4) {
            __m128 r0 = _mm_loadu_ps(src + at(row, column, width));
            __m128 r1 = _mm_loadu_ps(src + at(row + 1, column, width));
            __m128 r2 = _mm_loadu_ps(src + at(row + 2, column, width));
            __m128 r3 = _mm_loadu_ps(src + at(row + 3, column, width));
            _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
            _mm_storeu_ps(dst + at(column, row, dstStride), r0);
            _mm_storeu_ps(dst + at(column + 1, row, dstStride), r1);
            _mm_storeu_ps(dst + at(column + 2, row, dstStride), r2);
            _mm_storeu_ps(dst + at(column + 3, row, dstStride), r3);
        }
        for (; column < width; ++column)
            for (int r = row; r < row + 4; ++r)
                dst[at(column, r, dstStride)] = src[at(r, column, width)];
    }
    for (; row < height; ++row)
        for (int column = 0; column < width; ++column)
            dst[at(column, row, dstStride)] = src[at(row, column, width)];
}

// What the column walk reads for every point.
struct ColumnWalk
{
    const DepthSetup& s;
    // The relative depths column by column.
    const float* columns;
    int width, height;
    float minZ, maxZ;
    std::vector<float> rowFactor;
    // The colour frame's bytes, null without colour.
    const std::vector<std::uint8_t>* colour;
    int cw, ch;
    float sx, rowOffset;
    double irScale;
    std::int32_t colourType;
    std::uint32_t unsampled;
};

// The colour of a point from the colour frame: the unsampled colour where
// the frame has no pixel for it.
std::uint32_t PointColour(const ColumnWalk& k, int column, int row, float x, float y, float z)
{
    const std::vector<std::uint8_t>& bytes = *k.colour;
    int cc = static_cast<int>(static_cast<float>(column) / k.width * k.cw);
    int cr = static_cast<int>(row * k.sx + k.rowOffset);
    if (k.colourType == RecFrameInfo::Rgb24) {
        if (k.s.projectColor) {
            const DeviceConfig::Point2 uv = k.s.config->ProjectPoint(x, y, z);
            if (!NearestPixel(uv.u, cc) || !NearestPixel(uv.v, cr))
                cc = cr = -1;
        }
        const std::size_t at = (static_cast<std::size_t>(cr) * k.cw + cc) * 3;
        if (cc >= 0 && cc < k.cw && cr >= 0 && cr < k.ch && at + 3 <= bytes.size())
            return PackedColour(bytes[at], bytes[at + 1], bytes[at + 2], 255);
    } else if (k.colourType == RecFrameInfo::Depth16) {
        cc += 4;
        cr += 1;
        const std::size_t at = static_cast<std::size_t>(cr) * k.cw + cc;
        if (cc >= 0 && cc < k.cw && cr >= 0 && cr < k.ch && (at + 1) * 2 <= bytes.size()) {
            const double sample = DepthSample(bytes, at);
            const auto grey = static_cast<std::uint8_t>(std::max(0.0, std::min(255.0, sample * k.irScale)));
            return PackedColour(grey, grey, grey, 255);
        }
    }
    return k.unsampled;
}

// Writes the points of one column from p on, row by row. Plain: no depth
// curve, no intrinsics and no colour, which leaves the loop nothing but the
// position and the stores.
// The plain column walk, four rows at a time: the positions of four points
// are made side by side and turned into their records' first and last
// sixteen bytes by two 4 x 4 transposes. Four rows with a point left out go
// one by one. The lines of the next column's records, from next on, are
// asked for as these are written, so that making them finds them in cache.
void WalkPlainColumn(const ColumnWalk& k, int column, RecPoint* p, const RecPoint* next)
{
    const DepthSetup& s = k.s;
    const float columnFactor = 0.5f - static_cast<float>(column) / s.width;
    const float* line = k.columns + static_cast<std::size_t>(column) * k.height;
    const float* rowFactor = k.rowFactor.data();
    const float minZ = k.minZ, maxZ = k.maxZ, th = s.th, tv = s.tv;
    const __m128 columnFactors = _mm_set1_ps(columnFactor);
    const __m128 ths = _mm_set1_ps(th), tvs = _mm_set1_ps(tv);
    const __m128 lows = _mm_set1_ps(minZ), highs = _mm_set1_ps(maxZ);
    const __m128 columns = _mm_castsi128_ps(_mm_set1_epi32(column));
    const __m128 middle = _mm_castsi128_ps(_mm_set_epi32(column, static_cast<std::int32_t>(k.unsampled), 0, 0));
    auto* bytes = reinterpret_cast<float*>(p);
    // An address, not a pointer: after the last column it runs past the
    // array, which a prefetch may ask for but a pointer may not point to.
    auto ahead = reinterpret_cast<std::uintptr_t>(next);
    int row = 0;
    for (; row + 4 <= k.height; row += 4) {
        __builtin_prefetch(reinterpret_cast<const void*>(ahead), 1);
        __builtin_prefetch(reinterpret_cast<const void*>(ahead + 64), 1);
        __builtin_prefetch(reinterpret_cast<const void*>(ahead + 128), 1);
        ahead += 4 * sizeof(RecPoint);
        const __m128 z = _mm_loadu_ps(line + row);
        const __m128 inside = _mm_and_ps(_mm_cmplt_ps(lows, z), _mm_cmplt_ps(z, highs));
        if (_mm_movemask_ps(inside) != 15) {
            for (int r = row; r < row + 4; ++r) {
                const float d = line[r];
                if (minZ < d && d < maxZ) {
                    WritePoint(*reinterpret_cast<RecPoint*>(bytes), columnFactor * d * th, rowFactor[r] * d * tv, d,
                               k.unsampled, column, r, d);
                    bytes += 11;
                }
            }
            continue;
        }
        __m128 a0 = _mm_mul_ps(_mm_mul_ps(columnFactors, z), ths);
        __m128 a1 = _mm_mul_ps(_mm_mul_ps(_mm_loadu_ps(rowFactor + row), z), tvs);
        __m128 a2 = z;
        __m128 a3 = _mm_setzero_ps();
        _MM_TRANSPOSE4_PS(a0, a1, a2, a3);
        __m128 c0 = columns;
        __m128 c1 = _mm_castsi128_ps(_mm_add_epi32(_mm_set1_epi32(row), _mm_set_epi32(3, 2, 1, 0)));
        __m128 c2 = z;
        __m128 c3 = _mm_setzero_ps();
        _MM_TRANSPOSE4_PS(c0, c1, c2, c3);
        _mm_storeu_ps(bytes, a0);
        _mm_storeu_ps(bytes + 4, middle);
        _mm_storeu_ps(bytes + 7, c0);
        _mm_storeu_ps(bytes + 11, a1);
        _mm_storeu_ps(bytes + 15, middle);
        _mm_storeu_ps(bytes + 18, c1);
        _mm_storeu_ps(bytes + 22, a2);
        _mm_storeu_ps(bytes + 26, middle);
        _mm_storeu_ps(bytes + 29, c2);
        _mm_storeu_ps(bytes + 33, a3);
        _mm_storeu_ps(bytes + 37, middle);
        _mm_storeu_ps(bytes + 40, c3);
        bytes += 44;
    }
    for (; row < k.height; ++row) {
        const float d = line[row];
        if (minZ < d && d < maxZ) {
            WritePoint(*reinterpret_cast<RecPoint*>(bytes), columnFactor * d * th, rowFactor[row] * d * tv, d,
                       k.unsampled, column, row, d);
            bytes += 11;
        }
    }
}

// Writes the points of one column from p on, row by row, with the depth
// curve, the intrinsics and the colour as the setup asks for them; the next
// column's record lines are asked for as in the plain walk.
void WalkColumn(const ColumnWalk& k, int column, RecPoint* p, const RecPoint* next)
{
    auto ahead = reinterpret_cast<std::uintptr_t>(next);
    const DepthSetup& s = k.s;
    const float columnFactor = 0.5f - static_cast<float>(column) / s.width;
    const float* line = k.columns + static_cast<std::size_t>(column) * k.height;
    const float* rowFactor = k.rowFactor.data();
    for (int row = 0; row < k.height; ++row) {
        __builtin_prefetch(reinterpret_cast<const void*>(ahead), 1);
        ahead += sizeof(RecPoint);
        float z = line[row];
        if (!(k.minZ < z && z < k.maxZ))
            continue;
        if (s.curve)
            z = static_cast<float>(z + s.depthCurve.Evaluate(z));
        float x, y, pz;
        if (s.useIntrinsics) {
            const DeviceConfig::Point3 q =
                s.config->UndistortPoint(static_cast<float>(column), static_cast<float>(row), z);
            x = q.x;
            y = q.y;
            pz = q.z;
        } else {
            x = columnFactor * z * s.th;
            y = rowFactor[row] * z * s.tv;
            pz = z;
        }
        const std::uint32_t rgba = k.colour ? PointColour(k, column, row, x, y, pz) : k.unsampled;
        WritePoint(*p++, x, y, pz, rgba, column, row, z);
    }
}

} // namespace

bool DepthFrameToPointCloud(RecPointCloud& out, const RecFrameSet& set, float minZ, float maxZ,
                            bool applyDepthCurve, bool applyDistortionMap)
{
    if (!set.depth.HasData())
        return false;
    if (set.HasPointCloud())
        return PointImageBranch(out, set, minZ, maxZ, applyDistortionMap);

    DepthSetup s;
    if (!ReadSetup(set.depth, applyDepthCurve, applyDistortionMap, s))
        return false;
    out.hfov = static_cast<float>(s.hfov);
    out.vfov = static_cast<float>(s.vfov);
    const int w = s.width, h = s.height;
    out.width = w;
    out.height = h;
    if (w <= 0 || h <= 0)
        return false;
    if (set.depth.bytes.size() < static_cast<std::size_t>(w) * h * 2) {
        out.ResetGrid();
        return false;
    }

    const RecFrameData& colour = set.color;

    // The depth-distortion map corrects the whole frame in one pass, then
    // every sample becomes its relative depth, which also counts each
    // column's points. With the counts the grid is filled row by row, and
    // the points, which go out column by column as the grid's readers expect
    // them, are only written.
    const std::size_t cells = static_cast<std::size_t>(w) * h;
    std::unique_ptr<float[]> depth(new float[cells]);
    const std::uint8_t* samples = set.depth.bytes.data();
    if (s.map) {
        SamplesToFloats(samples, cells, depth.get());
        DepthDistortionStore::CorrectFrame(*s.map, depth.get(), w, h, depth.get());
        samples = nullptr;
    }
    std::vector<std::int32_t> first(static_cast<std::size_t>(w), 0);
    RelativeDepths(samples, depth.get(), w, h, s, minZ, maxZ, first.data());
    auto index = static_cast<std::int32_t>(out.points.size());
    for (std::int32_t& column : first) {
        const std::int32_t count = column;
        column = index;
        index += count;
    }
    out.points.reserve(static_cast<std::size_t>(index));
    // The grid grows by blocks of rows that are filled while the cells just
    // made are still in cache: made whole first, every cell would be
    // fetched twice. The same rows go into a transposed copy of the depths,
    // which makes the column walk's reads sequential, where the row-major
    // frame would take a cache line per sample.
    constexpr int kGridRows = 16;
    std::unique_ptr<float[]> columns(new float[cells]);
    out.grid.clear();
    for (int row = 0; row < h; row += kGridRows) {
        const int rows = std::min(kGridRows, h - row);
        const std::size_t from = static_cast<std::size_t>(row) * w;
        out.grid.resize(from + static_cast<std::size_t>(rows) * w);
        FillGrid(depth.get() + from, w, rows, minZ, maxZ, first.data(), out.grid.data() + from);
        TransposeDepths(depth.get() + from, w, rows, columns.get() + row, h);
    }

    ColumnWalk walk{s, columns.get(), w, h, minZ, maxZ, {}, nullptr, 0, 0, 0, 0, 1, 0,
                    PackedColour(kUnsampledColour[0], kUnsampledColour[1], kUnsampledColour[2], kUnsampledColour[3])};
    walk.rowFactor.resize(static_cast<std::size_t>(h));
    for (int row = 0; row < h; ++row)
        walk.rowFactor[static_cast<std::size_t>(row)] = 0.5f - static_cast<float>(row) / s.height;
    if (colour.HasData()) {
        walk.colour = &colour.bytes;
        walk.cw = GetResolutionX(colour.info);
        walk.ch = GetResolutionY(colour.info);
        walk.sx = static_cast<float>(walk.cw) / w;
        walk.rowOffset = (walk.ch - h * walk.sx) * 0.5f;
        colour.info.GetAttribute("IR_SCALE", &walk.irScale);
        walk.colourType = colour.info.PixelType();
    }
    // Each column's records are made (zeroed) just before they are written,
    // so they are still in the first-level cache when overwritten; their
    // lines were asked for while the column before was written.
    const bool plain = !s.curve && !s.useIntrinsics && !walk.colour;
    for (int column = 0; column < w; ++column) {
        const std::size_t from = out.points.size();
        out.points.resize(static_cast<std::size_t>(first[static_cast<std::size_t>(column)]));
        RecPoint* p = out.points.data() + from;
        if (plain)
            WalkPlainColumn(walk, column, p, out.points.data() + out.points.size());
        else
            WalkColumn(walk, column, p, out.points.data() + out.points.size());
    }
    return true;
}

bool ClearSparseDepth(RecFrameSet& set, int borderWidth, float density)
{
    RecPointCloud cloud;
    if (!DepthFrameToPointCloud(cloud, set, 0.0f, 1.0f, true, true))
        return false;
    std::vector<int> sparse;
    cloud.FindSparsePoints(borderWidth, density, sparse);
    for (int index : sparse) {
        const RecPoint& p = cloud.GetPoint(index);
        const std::size_t at = (static_cast<std::size_t>(p.row) * cloud.width + p.column) * 2;
        if (at + 2 <= set.depth.bytes.size()) {
            set.depth.bytes[at] = 0;
            set.depth.bytes[at + 1] = 0;
        }
    }
    return true;
}

RecPoint DepthPixelToPoint(std::uint16_t raw, int column, int row, const RecFrameData& depthPart, float minZ,
                           float maxZ, bool applyDepthCurve, bool applyDistortionMap)
{
    RecPoint zero;
    if (!depthPart.HasData())
        return zero;
    DepthSetup s;
    if (!ReadSetup(depthPart, applyDepthCurve, applyDistortionMap, s) || s.maxDepth == s.minDepth)
        return zero;
    std::uint16_t v = raw;
    if (s.map)
        v = Wrap16(DepthDistortionStore::Correct(*s.map, column, row, v));
    if (s.hasScale)
        v = Wrap16(v * s.scale);
    if (s.hasOffset)
        v = Wrap16(v * s.gain + s.bias);
    float z = static_cast<float>((v - s.minDepth) / (s.maxDepth - s.minDepth));
    if (!(minZ < z && z < maxZ)) {
        LogTranslatedError(QStringLiteral("Depth is out of Z range"));
        return zero;
    }
    if (s.curve)
        z = static_cast<float>(z + s.depthCurve.Evaluate(z));
    RecPoint p;
    Position(s, column, row, z, p);
    p.column = column;
    p.row = row;
    p.depth = z;
    return p;
}

RecPoint PixelToPointByFov(int column, int row, float depth, float hfov, float vfov, int width, int height)
{
    RecPoint p;
    p.x = (0.5f - static_cast<float>(column) / width) * depth * 2.0f * std::tan(hfov / 2);
    p.y = (0.5f - static_cast<float>(row) / height) * depth * 2.0f * std::tan(vfov / 2);
    p.z = depth;
    p.column = column;
    p.row = row;
    p.depth = depth;
    return p;
}

void RawDepthToPointByFov(float hfov, float vfov, int width, int height, float scale, int column, int row,
                          std::uint16_t raw, float& x, float& y, float& z)
{
    const RecPoint p = PixelToPointByFov(column, row, raw * scale, hfov, vfov, width, height);
    x = p.x;
    y = p.y;
    z = p.z;
}

RecPixel PointToPixel(float x, float y, float z, float hfov, float vfov, int width, int height)
{
    RecPixel pixel;
    // A point at depth 0 has no pixel: it gets -1, outside every image.
    if (!TruncatedPixel((0.5f - x / (2.0f * std::tan(hfov / 2) * z)) * width + 0.5f, pixel.column))
        pixel.column = -1;
    if (!TruncatedPixel((0.5f - y / (2.0f * std::tan(vfov / 2) * z)) * height + 0.5f, pixel.row))
        pixel.row = -1;
    pixel.depth = z;
    return pixel;
}

RecPixel16 PointToPixelDepth16(float hfov, float vfov, int width, int height, float scale, float x, float y, float z)
{
    const RecPixel p = PointToPixel(x, y, z, hfov, vfov, width, height);
    RecPixel16 out;
    out.column = p.column;
    out.row = p.row;
    out.depth = Wrap16(static_cast<double>(z) / scale);
    return out;
}

namespace {

bool LensIntrinsics(const std::string& file, float& fx, float& cx, float& fy, float& cy)
{
    LensModel lens;
    if (!lens.Load(file.c_str()))
        return false;
    fx = lens.cameraMatrix[0];
    cx = lens.cameraMatrix[2];
    fy = lens.cameraMatrix[5];
    cy = lens.cameraMatrix[6];
    return fx != 0 && fy != 0;
}

} // namespace

RecPoint PixelToPointByIntrinsics(int column, int row, float depth, const std::string& lensModelFile)
{
    RecPoint p;
    float fx, cx, fy, cy;
    if (!LensIntrinsics(lensModelFile, fx, cx, fy, cy))
        return p;
    p.x = (column - cx) * depth / fx;
    p.y = (row - cy) * depth / fy;
    p.z = depth;
    p.column = column;
    p.row = row;
    p.depth = depth;
    return p;
}

bool DepthFrameToPointCloudByIntrinsics(RecPointCloud& out, const RecFrameSet& set, float minZ, float maxZ,
                                        const std::string& lensModelFile)
{
    const RecFrameData& depth = set.depth;
    double minDepth = 0, maxDepth = 0;
    float fx, cx, fy, cy;
    if (!depth.HasData() || !LensIntrinsics(lensModelFile, fx, cx, fy, cy)
        || !depth.info.GetAttribute("MIN_DEPTH", &minDepth) || !depth.info.GetAttribute("MAX_DEPTH", &maxDepth)
        || maxDepth == minDepth)
        return false;
    const int w = GetResolutionX(depth.info), h = GetResolutionY(depth.info);
    if (w <= 0 || h <= 0 || depth.bytes.size() < static_cast<std::size_t>(w) * h * 2)
        return false;
    out.width = w;
    out.height = h;
    out.ResetGrid();
    const RecFrameData& colour = set.color;
    const int cw = GetResolutionX(colour.info), ch = GetResolutionY(colour.info);
    const float sx = static_cast<float>(cw) / w;
    const float rowOffset = (ch - h * sx) * 0.5f;
    for (int column = 0; column < w; ++column)
        for (int row = 0; row < h; ++row) {
            const std::size_t cell = static_cast<std::size_t>(row) * w + column;
            const float z = static_cast<float>((DepthSample(depth.bytes, cell) - minDepth) / (maxDepth - minDepth));
            if (!(minZ < z && z < maxZ))
                continue;
            RecPoint p;
            p.x = (column - cx) * z / fx;
            p.y = (row - cy) * z / fy;
            p.z = z;
            SetColour(p, 255, 255, 255);
            if (colour.HasData()) {
                const int cc = static_cast<int>(static_cast<float>(column) / w * cw);
                const int cr = static_cast<int>(row * sx + rowOffset);
                const std::size_t at = (static_cast<std::size_t>(cr) * cw + cc) * 3;
                if (cc >= 0 && cc < cw && cr >= 0 && cr < ch && at + 3 <= colour.bytes.size())
                    SetColour(p, colour.bytes[at], colour.bytes[at + 1], colour.bytes[at + 2]);
            }
            p.column = column;
            p.row = row;
            p.depth = z;
            out.grid[cell] = out.GetPointCount();
            out.PushPoint(p);
        }
    return true;
}

bool ColorsClose(const RecPoint& a, const RecPoint& b, float tolerance)
{
    const float limit = tolerance * 255.0f;
    return std::abs(a.r - b.r) <= limit && std::abs(a.g - b.g) <= limit && std::abs(a.b - b.b) <= limit;
}
