#pragma once

#include <opencv2/core/mat.hpp>

// Fills, in place, the colour of every empty pixel of an 8-bit
// four-channel image (channel 3 the weight, 0 = empty) from its filled
// surroundings through a pull-push pyramid; the weights are not changed.
// An image with no empty pixel is unchanged, one with no filled pixel
// becomes all zero colour. An image without pixels is left alone. False,
// with the image untouched, for any other pixel type.
bool FillHolesPullPush(cv::Mat& image);
