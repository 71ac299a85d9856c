#include "Sources/Mesh/Texturing/TextureBilateral.h"

#include "Sources/Mesh/Texturing/SixteenLanes.h"

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <immintrin.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace texturebilateral {

namespace {

// A colour difference is |db| + |dg| + |dr|, at most 3 x 255.
constexpr int kColourTableSize = 3 * 256;

struct Window
{
    int radius = 0;
    std::vector<int> rows, columns; // each tap's offset from the centre
    std::vector<float> spaceWeight;
    std::vector<float> colourWeight;
};

// The taps in OpenCV's order (rows, then columns, inside the radius) and
// its weights, each computed in double and rounded to float as it does:
// the sums depend on the order the taps are added in.
Window MakeWindow(int diameter, double sigmaColour, double sigmaSpace)
{
    Window window;
    if (sigmaColour <= 0)
        sigmaColour = 1;
    if (sigmaSpace <= 0)
        sigmaSpace = 1;
    const double colourCoefficient = -0.5 / (sigmaColour * sigmaColour);
    const double spaceCoefficient = -0.5 / (sigmaSpace * sigmaSpace);
    window.radius = std::max(diameter / 2, 1);
    window.colourWeight.resize(kColourTableSize);
    for (int i = 0; i < kColourTableSize; ++i)
        window.colourWeight[static_cast<size_t>(i)] = static_cast<float>(std::exp(i * i * colourCoefficient));
    for (int i = -window.radius; i <= window.radius; ++i)
        for (int j = -window.radius; j <= window.radius; ++j) {
            const double r = std::sqrt(static_cast<double>(i) * i + static_cast<double>(j) * j);
            if (r > window.radius)
                continue;
            window.rows.push_back(i);
            window.columns.push_back(j);
            window.spaceWeight.push_back(static_cast<float>(std::exp(r * r * spaceCoefficient)));
        }
    return window;
}

// The row length OpenCV's vector loop takes in one step (bytes of one
// channel per register): a row that is a whole number of them never
// reaches its scalar tail, whose sums are added in another order.
int OpenCvRowBlock()
{
    if (!cv::checkHardwareSupport(CV_CPU_AVX2) || !cv::checkHardwareSupport(CV_CPU_FMA3))
        return 0;
    return cv::checkHardwareSupport(CV_CPU_AVX512_SKX) ? 64 : 32;
}

// Each tap's offset in a plane whose rows are `step` bytes apart.
std::vector<ptrdiff_t> TapOffsets(const Window& window, ptrdiff_t step)
{
    std::vector<ptrdiff_t> offsets(window.spaceWeight.size());
    for (size_t k = 0; k < offsets.size(); ++k)
        offsets[k] = window.rows[k] * step + window.columns[k];
    return offsets;
}

// Eight bytes widened to eight 32-bit lanes.
__attribute__((target("avx2,fma"), always_inline)) inline __m256i LoadEight(const uint8_t* bytes)
{
    return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes)));
}

// Rows [begin, end) of the result from the padded planes. Every operation
// on a pixel is the one OpenCV's vector path does, in its order; the
// compiler must not fuse the weight's product into its sum (the source is
// built without floating-point contraction).
__attribute__((target("avx2,fma"))) void FilterRows(const Window& window, const cv::Mat (&planes)[3],
                                                     cv::Mat& smoothed, int begin, int end)
{
    const int width = smoothed.cols;
    const int taps = static_cast<int>(window.spaceWeight.size());
    const std::vector<ptrdiff_t> offsets = TapOffsets(window, static_cast<ptrdiff_t>(planes[0].step[0]));
    const float* colourWeight = window.colourWeight.data();
    const __m256 one = _mm256_set1_ps(1.0f);
    alignas(32) int32_t out[3][8];
    for (int y = begin; y < end; ++y) {
        const uint8_t* centre[3];
        for (int c = 0; c < 3; ++c)
            centre[c] = planes[c].ptr<uint8_t>(y + window.radius) + window.radius;
        uint8_t* destination = smoothed.ptr<uint8_t>(y);
        for (int x = 0; x < width; x += 8) {
            const __m256i cb = LoadEight(centre[0] + x), cg = LoadEight(centre[1] + x), cr = LoadEight(centre[2] + x);
            __m256 weightSum = _mm256_setzero_ps();
            __m256 sumB = _mm256_setzero_ps(), sumG = _mm256_setzero_ps(), sumR = _mm256_setzero_ps();
            for (int k = 0; k < taps; ++k) {
                const ptrdiff_t offset = offsets[static_cast<size_t>(k)];
                const __m256i b = LoadEight(centre[0] + x + offset), g = LoadEight(centre[1] + x + offset),
                              r = LoadEight(centre[2] + x + offset);
                const __m256i difference = _mm256_add_epi32(
                    _mm256_add_epi32(_mm256_abs_epi32(_mm256_sub_epi32(b, cb)), _mm256_abs_epi32(_mm256_sub_epi32(g, cg))),
                    _mm256_abs_epi32(_mm256_sub_epi32(r, cr)));
                const __m256 w = _mm256_mul_ps(_mm256_set1_ps(window.spaceWeight[static_cast<size_t>(k)]),
                                               _mm256_i32gather_ps(colourWeight, difference, 4));
                weightSum = _mm256_add_ps(w, weightSum);
                sumB = _mm256_fmadd_ps(_mm256_cvtepi32_ps(b), w, sumB);
                sumG = _mm256_fmadd_ps(_mm256_cvtepi32_ps(g), w, sumG);
                sumR = _mm256_fmadd_ps(_mm256_cvtepi32_ps(r), w, sumR);
            }
            const __m256 inverse = _mm256_div_ps(one, weightSum);
            // Nearest-even rounding, the control register's default, as
            // OpenCV's v_round; a weighted mean of bytes stays in 0 .. 255.
            _mm256_store_si256(reinterpret_cast<__m256i*>(out[0]), _mm256_cvtps_epi32(_mm256_mul_ps(inverse, sumB)));
            _mm256_store_si256(reinterpret_cast<__m256i*>(out[1]), _mm256_cvtps_epi32(_mm256_mul_ps(inverse, sumG)));
            _mm256_store_si256(reinterpret_cast<__m256i*>(out[2]), _mm256_cvtps_epi32(_mm256_mul_ps(inverse, sumR)));
            uint8_t* pixel = destination + static_cast<ptrdiff_t>(x) * 3;
            for (int l = 0; l < 8; ++l)
                for (int c = 0; c < 3; ++c)
                    pixel[l * 3 + c] = static_cast<uint8_t>(std::min(std::max(out[c][l], 0), 255));
        }
    }
}

// Sixteen bytes widened to sixteen 32-bit lanes.
__attribute__((target("avx512f,avx512bw"), always_inline)) inline __m512i LoadSixteen(const uint8_t* bytes)
{
    return _mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)));
}

// The colour table's first 256 weights in sixteen registers. With the
// shots' sigma every later weight is 0: they underflow from a difference
// of 217 on.
struct ColourTableInRegisters
{
    __m512 t0, t1, t2, t3, t4, t5, t6, t7, t8, t9, t10, t11, t12, t13, t14, t15;
};

__attribute__((target("avx512f,avx512bw"), always_inline)) inline ColourTableInRegisters LoadColourTable(
    const float* weights)
{
    return {_mm512_loadu_ps(weights),       _mm512_loadu_ps(weights + 16),  _mm512_loadu_ps(weights + 32),
            _mm512_loadu_ps(weights + 48),  _mm512_loadu_ps(weights + 64),  _mm512_loadu_ps(weights + 80),
            _mm512_loadu_ps(weights + 96),  _mm512_loadu_ps(weights + 112), _mm512_loadu_ps(weights + 128),
            _mm512_loadu_ps(weights + 144), _mm512_loadu_ps(weights + 160), _mm512_loadu_ps(weights + 176),
            _mm512_loadu_ps(weights + 192), _mm512_loadu_ps(weights + 208), _mm512_loadu_ps(weights + 224),
            _mm512_loadu_ps(weights + 240)};
}

// The weights of sixteen differences, the table's own floats: each
// two-register permute picks one 32-entry run's weights, bits 5 to 7 of
// the difference pick the run, and a difference from 256 on weighs 0. On
// the processors measured a 16-lane gather took three times the rest of a
// tap's work; these take about as long as that work.
__attribute__((target("avx512f,avx512bw"), always_inline)) inline __m512 LookUpColourWeights(
    const ColourTableInRegisters& t, __m512i difference)
{
    const __mmask16 bit5 = _mm512_test_epi32_mask(difference, _mm512_set1_epi32(32));
    const __mmask16 bit6 = _mm512_test_epi32_mask(difference, _mm512_set1_epi32(64));
    const __mmask16 bit7 = _mm512_test_epi32_mask(difference, _mm512_set1_epi32(128));
    const __mmask16 inside = _mm512_cmplt_epu32_mask(difference, _mm512_set1_epi32(256));
    const __m512 run0 = _mm512_permutex2var_ps(t.t0, difference, t.t1);
    const __m512 run1 = _mm512_permutex2var_ps(t.t2, difference, t.t3);
    const __m512 run2 = _mm512_permutex2var_ps(t.t4, difference, t.t5);
    const __m512 run3 = _mm512_permutex2var_ps(t.t6, difference, t.t7);
    const __m512 run4 = _mm512_permutex2var_ps(t.t8, difference, t.t9);
    const __m512 run5 = _mm512_permutex2var_ps(t.t10, difference, t.t11);
    const __m512 run6 = _mm512_permutex2var_ps(t.t12, difference, t.t13);
    const __m512 run7 = _mm512_permutex2var_ps(t.t14, difference, t.t15);
    const __m512 low = _mm512_mask_mov_ps(_mm512_mask_mov_ps(run0, bit5, run1), bit6, _mm512_mask_mov_ps(run2, bit5, run3));
    const __m512 high = _mm512_mask_mov_ps(_mm512_mask_mov_ps(run4, bit5, run5), bit6, _mm512_mask_mov_ps(run6, bit5, run7));
    return _mm512_maskz_mov_ps(inside, _mm512_mask_mov_ps(low, bit7, high));
}

// FilterRows sixteen pixels at a time, for processors with 512-bit vectors
// and a table that fits ColourTableInRegisters. Each pixel takes the same
// operations in the same order with the same weights, so the bytes are
// FilterRows' own. Rows are whole numbers of OpenCV's blocks (32 or 64
// bytes), so of sixteen pixels too.
__attribute__((target("avx512f,avx512bw"))) void FilterRowsSixteen(const Window& window, const cv::Mat (&planes)[3],
                                                                  cv::Mat& smoothed, int begin, int end)
{
    const int width = smoothed.cols;
    const int taps = static_cast<int>(window.spaceWeight.size());
    const std::vector<ptrdiff_t> offsets = TapOffsets(window, static_cast<ptrdiff_t>(planes[0].step[0]));
    const float* colourWeight = window.colourWeight.data();
    const ColourTableInRegisters table = LoadColourTable(colourWeight);
    const __m512 one = _mm512_set1_ps(1.0f);
    alignas(64) uint8_t out[3][16];
    for (int y = begin; y < end; ++y) {
        const uint8_t* centre[3];
        for (int c = 0; c < 3; ++c)
            centre[c] = planes[c].ptr<uint8_t>(y + window.radius) + window.radius;
        uint8_t* destination = smoothed.ptr<uint8_t>(y);
        for (int x = 0; x < width; x += 16) {
            const __m512i cb = LoadSixteen(centre[0] + x), cg = LoadSixteen(centre[1] + x), cr = LoadSixteen(centre[2] + x);
            __m512 weightSum = _mm512_setzero_ps();
            __m512 sumB = _mm512_setzero_ps(), sumG = _mm512_setzero_ps(), sumR = _mm512_setzero_ps();
            for (int k = 0; k < taps; ++k) {
                const ptrdiff_t offset = offsets[static_cast<size_t>(k)];
                const __m512i b = LoadSixteen(centre[0] + x + offset), g = LoadSixteen(centre[1] + x + offset),
                              r = LoadSixteen(centre[2] + x + offset);
                const __m512i difference = _mm512_add_epi32(
                    _mm512_add_epi32(_mm512_abs_epi32(_mm512_sub_epi32(b, cb)), _mm512_abs_epi32(_mm512_sub_epi32(g, cg))),
                    _mm512_abs_epi32(_mm512_sub_epi32(r, cr)));
                // In smooth parts of a shot every difference is below 32,
                // so one run's permute holds all sixteen weights.
                const __m512 colour = _mm512_test_epi32_mask(difference, _mm512_set1_epi32(~31)) == 0
                                          ? _mm512_permutex2var_ps(table.t0, difference, table.t1)
                                          : LookUpColourWeights(table, difference);
                const __m512 w = _mm512_mul_ps(_mm512_set1_ps(window.spaceWeight[static_cast<size_t>(k)]), colour);
                weightSum = _mm512_add_ps(w, weightSum);
                sumB = _mm512_fmadd_ps(_mm512_cvtepi32_ps(b), w, sumB);
                sumG = _mm512_fmadd_ps(_mm512_cvtepi32_ps(g), w, sumG);
                sumR = _mm512_fmadd_ps(_mm512_cvtepi32_ps(r), w, sumR);
            }
            const __m512 inverse = _mm512_div_ps(one, weightSum);
            // Nearest-even rounding as above; the unsigned narrowing
            // saturates where the clamp would.
            const __m512i zero = _mm512_setzero_si512();
            _mm_store_si128(reinterpret_cast<__m128i*>(out[0]),
                            _mm512_cvtusepi32_epi8(_mm512_max_epi32(_mm512_cvtps_epi32(_mm512_mul_ps(inverse, sumB)), zero)));
            _mm_store_si128(reinterpret_cast<__m128i*>(out[1]),
                            _mm512_cvtusepi32_epi8(_mm512_max_epi32(_mm512_cvtps_epi32(_mm512_mul_ps(inverse, sumG)), zero)));
            _mm_store_si128(reinterpret_cast<__m128i*>(out[2]),
                            _mm512_cvtusepi32_epi8(_mm512_max_epi32(_mm512_cvtps_epi32(_mm512_mul_ps(inverse, sumR)), zero)));
            uint8_t* pixel = destination + static_cast<ptrdiff_t>(x) * 3;
            for (int l = 0; l < 16; ++l)
                for (int c = 0; c < 3; ++c)
                    pixel[l * 3 + c] = out[c][l];
        }
    }
}

} // namespace

void BilateralFilter(const cv::Mat& colour, cv::Mat& smoothed, int diameter, double sigmaColour, double sigmaSpace)
{
    if (colour.empty()) { // OpenCV would throw: nothing to smooth
        smoothed.release();
        return;
    }
    const int block = OpenCvRowBlock();
    if (colour.type() != CV_8UC3 || diameter <= 0 || block == 0 || colour.cols % block != 0) {
        cv::bilateralFilter(colour, smoothed, diameter, sigmaColour, sigmaSpace, cv::BORDER_DEFAULT);
        return;
    }
    const Window window = MakeWindow(diameter, sigmaColour, sigmaSpace);
    cv::Mat padded;
    cv::copyMakeBorder(colour, padded, window.radius, window.radius, window.radius, window.radius, cv::BORDER_DEFAULT);
    // One plane a channel: a tap's 8 pixels are one 8-byte load each. The
    // last load of a row ends on the padding's last byte.
    cv::Mat planes[3];
    cv::split(padded, planes);
    cv::Mat result(colour.rows, colour.cols, CV_8UC3);
    const bool sixteen = texturelanes::HasSixteenLanes();
    const bool tableFits = window.colourWeight[256] == 0.0f; // the weights only fall with the difference
    cv::parallel_for_(cv::Range(0, colour.rows), [&](const cv::Range& rows) {
        if (sixteen && tableFits)
            FilterRowsSixteen(window, planes, result, rows.start, rows.end);
        else
            FilterRows(window, planes, result, rows.start, rows.end);
    });
    smoothed = result;
}

} // namespace texturebilateral
