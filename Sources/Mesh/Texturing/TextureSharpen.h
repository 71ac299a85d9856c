#pragma once

#include <opencv2/core.hpp>

// The shots' 5 x 5 sharpening on processors with 512-bit vectors, byte for
// byte what cv::filter2D gives for 8-bit three-channel images with
// BORDER_DEFAULT.
//
// OpenCV's 8-bit filter takes the kernel's non-zero taps row by row, the
// first one's product fused with a zero, each later one's fused into the
// sum, then rounds to the nearest even and saturates; so does this, on
// sixteen bytes of a row a vector, each source row widened to floats once
// instead of once a tap. Like OpenCV it reads the rows of the image a ROI
// lies in as the neighbours of its own, and reflects only at that image's
// edges.
namespace texturesharpen {

// destination := source filtered by the 25 taps, row by row. False, and
// nothing written, where this would not give OpenCV's bytes for sure: no
// 512-bit vectors, another type, a kernel with a zero tap, or a row that is
// not a whole number of 16 pixels or not a whole row of its image.
bool SharpenSixteen(const cv::Mat& source, cv::Mat& destination, const float (&kernel)[25]);

} // namespace texturesharpen
