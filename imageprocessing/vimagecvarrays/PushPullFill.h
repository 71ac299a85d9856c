#pragma once

#include <opencv2/core/mat.hpp>

// The image library's names for the pull-push hole filling of 8-bit BGRA
// matrices (alpha 0 marks a hole; alpha is the weight and never changes).
namespace vimage {
namespace opencv {

// Fills the colour of every hole in place; an image without pixels, or of
// another type, is left alone.
void FillHolesPushPull(cv::Mat& image);
// The next coarser level of `fine`; empty for anything but a non-empty
// 8-bit four-channel matrix.
cv::Mat PullLevel(const cv::Mat& fine);
// Fills the holes of `fine` from the coarser level above it; nothing
// changes for levels that do not belong together.
void PushLevel(const cv::Mat& coarse, cv::Mat& fine);

} // namespace opencv
} // namespace vimage
