#pragma once

#include <opencv2/core/mat.hpp>

#include <utility>

// Splitting, joining and flattening the alpha channel of 8-bit B, G, R, A
// matrices. Inputs they do not accept give empty matrices.
namespace vimage {
namespace opencv {

// (B, G, R colour, alpha) of a non-empty four-channel matrix.
std::pair<cv::Mat, cv::Mat> SplitColorAlpha(const cv::Mat& bgra);
// The colour planes followed by the alpha planes; both non-empty with the
// same rows and columns.
cv::Mat MergeColorAlpha(const cv::Mat& colour, const cv::Mat& alpha);
// Channel 3 of a non-empty four-channel matrix.
cv::Mat ExtractAlpha(const cv::Mat& bgra);
// The colour composited over white, three channels: with t = 1 - a / 255,
// c' = c + trunc((255 - c) t) in single precision.
cv::Mat FlattenOnWhite(const cv::Mat& bgra);

} // namespace opencv
} // namespace vimage
