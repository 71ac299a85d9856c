#pragma once

#include <opencv2/core.hpp>

// The shots' bilateral smoothing, byte for byte what cv::bilateralFilter
// gives for 8-bit three-channel images with BORDER_DEFAULT.
//
// OpenCV's vector path keeps four row-wide sums in memory and reloads and
// stores them for every one of the window's taps; here each run of 8
// pixels (16 where the processor has 512-bit vectors) keeps its sums in
// registers over the whole window and reads the channels from planes. With
// 512-bit vectors and the shots' sigma the colour weights come from
// registers instead of a gather. Each pixel
// still takes the same operations in the same order (the weight from the
// same tables, one product, the sum of weights, a fused multiply-add per
// channel, the reciprocal and nearest-even rounding), so the bytes equal
// OpenCV's vector path. Where OpenCV would take another path (no AVX2 and
// FMA, a row not a whole number of its vector blocks, its scalar tail), or
// the image is not 8-bit BGR, cv::bilateralFilter itself runs.
namespace texturebilateral {

void BilateralFilter(const cv::Mat& colour, cv::Mat& smoothed, int diameter, double sigmaColour,
                     double sigmaSpace);

} // namespace texturebilateral
