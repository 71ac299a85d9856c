#pragma once

// Levels of the pull-push image pyramid used to fill empty pixels.
// Images are 8-bit four-channel matrices: channels 0-2 hold the colour,
// channel 3 the pixel's weight (0 = empty).

#include <opencv2/core/mat.hpp>

// Makes `coarse` a new image of ceil(rows/2) x ceil(cols/2) pixels. Each
// pixel is the weight-weighted mean colour (truncated) of the up to four
// finer pixels below it, with weight 255; it is all zero where those
// pixels have no weight. False, with `coarse` untouched, unless `finer`
// is a non-empty 8-bit four-channel image.
bool PullPyramidLevel(cv::Mat& coarse, const cv::Mat& finer);

// Fills, in place, the colour of every empty pixel of `finer` from the
// coarse level above it: a bilinear mix of the parent (weight 144), its
// nearer row and column neighbours (48 each) and their diagonal (16), the
// neighbours outside `coarse` left out. Filled pixels and all weights stay
// as they are. False, with nothing changed, unless both are 8-bit
// four-channel and `coarse` has the size that PullPyramidLevel gives.
bool PushPyramidLevel(const cv::Mat& coarse, cv::Mat& finer);
