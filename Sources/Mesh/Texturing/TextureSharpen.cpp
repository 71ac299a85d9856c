#include "Sources/Mesh/Texturing/TextureSharpen.h"

#include "Sources/Mesh/Texturing/SixteenLanes.h"

#include <opencv2/core/utility.hpp>

#include <immintrin.h>

#include <cstdint>
#include <vector>

namespace texturesharpen {

namespace {

constexpr int kReach = 2; // rows and pixels either side of the centre
constexpr int kChannels = 3;
constexpr int kPad = kReach * kChannels; // floats either side of a widened row
constexpr int kCachedRows = 8; // widened rows kept, more than the 5 a row reads

// The source's rows widened to floats with their reflected pixels either
// side, each widened once: a row is read by the five rows around it.
class WidenedRows
{
public:
    WidenedRows(const cv::Mat& source, const cv::Size& whole, const cv::Point& offset)
        : m_source(source), m_whole(whole), m_offset(offset), m_length(source.cols * kChannels + 2 * kPad),
          m_floats(static_cast<size_t>(m_length) * kCachedRows)
    {
        for (int& tag : m_tags)
            tag = -1;
    }
    // Row `wholeRow` of the image the source lies in, reflected into it.
    __attribute__((target("avx512f,avx512bw"))) const float* Row(int wholeRow)
    {
        const int row = cv::borderInterpolate(wholeRow, m_whole.height, cv::BORDER_REFLECT_101);
        const int slot = row % kCachedRows;
        float* floats = &m_floats[static_cast<size_t>(slot) * static_cast<size_t>(m_length)];
        if (m_tags[slot] != row) {
            m_tags[slot] = row;
            const uint8_t* bytes = m_source.data + static_cast<ptrdiff_t>(row - m_offset.y) * static_cast<ptrdiff_t>(m_source.step[0]);
            const int count = m_source.cols * kChannels;
            for (int e = 0; e < count; e += 16)
                _mm512_storeu_ps(floats + kPad + e, _mm512_cvtepi32_ps(_mm512_cvtepu8_epi32(
                                                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + e)))));
            for (int pixel = -kReach; pixel < 0; ++pixel) {
                const int left = cv::borderInterpolate(pixel, m_source.cols, cv::BORDER_REFLECT_101);
                const int right = cv::borderInterpolate(m_source.cols - 1 - pixel, m_source.cols, cv::BORDER_REFLECT_101);
                for (int c = 0; c < kChannels; ++c) {
                    floats[kPad + pixel * kChannels + c] = bytes[left * kChannels + c];
                    floats[kPad + (m_source.cols - 1 - pixel) * kChannels + c] = bytes[right * kChannels + c];
                }
            }
        }
        return floats + kPad;
    }

private:
    const cv::Mat& m_source;
    cv::Size m_whole;
    cv::Point m_offset;
    int m_length;
    std::vector<float> m_floats;
    int m_tags[kCachedRows];
};

// Sixteen sums of the 25 taps, rounded and saturated to bytes.
__attribute__((target("avx512f,avx512bw"), always_inline)) inline __m128i ToBytes(__m512 sum)
{
    return _mm512_cvtusepi32_epi8(_mm512_max_epi32(_mm512_cvtps_epi32(sum), _mm512_setzero_si512()));
}

__attribute__((target("avx512f,avx512bw"))) void SharpenRows(const cv::Mat& source, cv::Mat& destination,
                                                            const float (&kernel)[25])
{
    cv::Size whole;
    cv::Point offset;
    source.locateROI(whole, offset);
    WidenedRows widened(source, whole, offset);
    const int count = source.cols * kChannels;
    for (int y = 0; y < source.rows; ++y) {
        const float* rows[5];
        for (int r = 0; r < 5; ++r)
            rows[r] = widened.Row(offset.y + y + r - kReach);
        uint8_t* out = destination.ptr<uint8_t>(y);
        int e = 0;
        // Four runs of sixteen at once: each sum is a chain of 25 fused
        // steps, and four chains keep the vector units busy.
        for (; e + 64 <= count; e += 64) {
            __m512 s0 = _mm512_setzero_ps(), s1 = s0, s2 = s0, s3 = s0;
#pragma GCC unroll 25
            for (int t = 0; t < 25; ++t) {
                const float* p = rows[t / 5] + e + (t % 5 - kReach) * kChannels;
                const __m512 f = _mm512_set1_ps(kernel[t]);
                s0 = _mm512_fmadd_ps(_mm512_loadu_ps(p), f, s0);
                s1 = _mm512_fmadd_ps(_mm512_loadu_ps(p + 16), f, s1);
                s2 = _mm512_fmadd_ps(_mm512_loadu_ps(p + 32), f, s2);
                s3 = _mm512_fmadd_ps(_mm512_loadu_ps(p + 48), f, s3);
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + e), ToBytes(s0));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + e + 16), ToBytes(s1));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + e + 32), ToBytes(s2));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + e + 48), ToBytes(s3));
        }
        for (; e < count; e += 16) {
            __m512 sum = _mm512_setzero_ps();
#pragma GCC unroll 25
            for (int t = 0; t < 25; ++t)
                sum = _mm512_fmadd_ps(_mm512_loadu_ps(rows[t / 5] + e + (t % 5 - kReach) * kChannels),
                                      _mm512_set1_ps(kernel[t]), sum);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + e), ToBytes(sum));
        }
    }
}

} // namespace

bool SharpenSixteen(const cv::Mat& source, cv::Mat& destination, const float (&kernel)[25])
{
    if (!texturelanes::HasSixteenLanes() || source.type() != CV_8UC3 || source.empty() || source.cols % 16 != 0)
        return false;
    for (float tap : kernel)
        if (tap == 0.0f)
            return false;
    cv::Size whole;
    cv::Point offset;
    source.locateROI(whole, offset);
    if (offset.x != 0 || whole.width != source.cols)
        return false;
    // Rows are widened before the rows they feed are written, but a
    // destination over the source's own bytes gets its own room.
    const uint8_t* sourceEnd = source.dataend;
    const bool overlaps = !destination.empty() && destination.datastart < sourceEnd && source.datastart < destination.dataend;
    if (overlaps) {
        cv::Mat result(source.rows, source.cols, CV_8UC3);
        SharpenRows(source, result, kernel);
        destination = result;
        return true;
    }
    destination.create(source.rows, source.cols, CV_8UC3);
    SharpenRows(source, destination, kernel);
    return true;
}

} // namespace texturesharpen
