#pragma once

#include <opencv2/core.hpp>

#include <vector>

// "CDTransformationTest": the desk chessboard in the live depth camera's
// current colour frame, its corners joined by lines in the OpenCV window
// "desk". Without a registered depth device, or without a colour frame, one
// log line and no window.
void ShowDeskCornersOfLiveDevice();

// A copy of the image with a line from every corner to the next (rounded to
// whole pixels, blue, 8 pixels thick); fewer than two corners draw nothing.
cv::Mat DrawCornerPath(const cv::Mat& image, const std::vector<cv::Point2f>& corners);
