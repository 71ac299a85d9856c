/*
 * Compares small frames to find where a turn closes, and does the arithmetic for spreading and
 * sharing out frame numbers and for quarter turns.
 */
#include "video/processing/import/TurnSearch.h"

#include <opencv2/core.hpp>

#include <limits>

namespace revidovuz {

int32_t FindTurnEnd(const std::vector<cv::Mat>& frames)
{
    const int32_t count = int32_t(frames.size());
    if (count < 2)
        return count;
    int32_t best = count;
    double bestDifference = std::numeric_limits<double>::max();
    // Frames right after the first are nearly the same picture, so the search begins later: at 26
    // for 100 frames.
    for (int32_t j = count / 4 + 1; j < count; ++j) {
        if (frames[j].size() != frames[0].size() || frames[j].type() != frames[0].type())
            continue;
        const double difference = cv::norm(frames[0], frames[j], cv::NORM_L1);
        // Strictly less keeps the earliest of equally close frames; with no comparable frame the
        // result stays at count.
        if (difference < bestDifference) {
            bestDifference = difference;
            best = j;
        }
    }
    return best;
}

std::vector<int32_t> SpreadFrames(int32_t first, int32_t span, int32_t n)
{
    std::vector<int32_t> indices;
    if (n <= 0 || span <= 0)
        return indices;
    indices.reserve(size_t(n));
    // First 10, span 10 and n 4 give 10, 12, 15 and 17; the product is taken in 64 bits so that it
    // cannot overflow.
    for (int32_t i = 0; i < n; ++i)
        indices.push_back(first + int32_t((int64_t(i) * span) / n));
    return indices;
}

std::vector<int32_t> ShareFrames(int32_t total, size_t pieces)
{
    std::vector<int32_t> shares;
    if (pieces == 0)
        return shares;
    const int32_t each = total / int32_t(pieces);
    shares.assign(pieces, each);
    shares.back() = total - each * int32_t(pieces - 1);
    return shares;
}

cv::Mat TurnQuarters(const cv::Mat& frame, int quarters)
{
    cv::Mat turned;
    // Brings negative turns into 0..3 as well: -1 becomes 3, one quarter clockwise.
    switch (((quarters % 4) + 4) % 4) {
    case 1:
        cv::rotate(frame, turned, cv::ROTATE_90_COUNTERCLOCKWISE);
        return turned;
    case 2:
        cv::rotate(frame, turned, cv::ROTATE_180);
        return turned;
    case 3:
        cv::rotate(frame, turned, cv::ROTATE_90_CLOCKWISE);
        return turned;
    default:
        return frame;
    }
}

} // namespace revidovuz
