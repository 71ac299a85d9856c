#pragma once

#include <opencv2/core/mat.hpp>

#include <vector>

// Which way the content of a photo series moves from one photo to the next:
// true when the summed leftward horizontal optical flow exceeds the summed
// rightward flow over the pairs (0,1), (2,3), ... Photos are BGR (or BGRA,
// grey) 8-bit matrices in shooting order; they are scaled to a width of 640
// and turned grey first and are not changed. False for fewer than two
// photos. Progress goes to the log hub with the label "Processing".
bool DetectSequenceDirection(const std::vector<cv::Mat>& photos);
