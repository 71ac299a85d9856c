#pragma once

#include <opencv2/core/mat.hpp>

#include <cstdint>
#include <vector>

namespace revidovuz {

// The frame that closes the first turn of a turntable video: among the
// frames past the first quarter of the list, the one most like the first
// (least mean absolute difference). The turn is frames 0 .. result - 1.
// Frames are small grey images of one size; fewer than two give the count.
int32_t FindTurnEnd(const std::vector<cv::Mat>& frames);

// N frame numbers spread evenly over first .. first + span - 1, the first
// one first: first + i * span / N (integer division).
std::vector<int32_t> SpreadFrames(int32_t first, int32_t span, int32_t n);

// How many of the total frames each of n pieces gets: total / n each, the
// last the remainder.
std::vector<int32_t> ShareFrames(int32_t total, size_t pieces);

// The small grey frame turned by quarter turns counter-clockwise, as the
// operator sees the video.
cv::Mat TurnQuarters(const cv::Mat& frame, int quarters);

} // namespace revidovuz
