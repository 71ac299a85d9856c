#include "Sources/Mesh/Texturing/TextureBilateral.h"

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
    const ptrdiff_t step = static_cast<ptrdiff_t>(planes[0].step[0]);
    std::vector<ptrdiff_t> offsets(static_cast<size_t>(taps));
    for (int k = 0; k < taps; ++k)
        offsets[static_cast<size_t>(k)] = window.rows[static_cast<size_t>(k)] * step + window.columns[static_cast<size_t>(k)];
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
    cv::parallel_for_(cv::Range(0, colour.rows), [&](const cv::Range& rows) {
        FilterRows(window, planes, result, rows.start, rows.end);
    });
    smoothed = result;
}

} // namespace texturebilateral
