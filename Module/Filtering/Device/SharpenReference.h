#pragma once

#include <opencv2/core.hpp>

namespace vexafilter {

// The pixels of rect (clipped to the image) of an 8-bit image after the
// sharpening step; neighbours outside the image repeat the edge pixel.
// Everything outside rect stays. The kernel's CPU twin.
void SharpenReference(cv::Mat& image, const cv::Rect& rect, float amount);

// The pixel rectangle a floating crop rectangle covers, clipped to the image.
cv::Rect PixelRectOf(double x, double y, double width, double height, int cols, int rows);

} // namespace vexafilter
