#pragma once

#include "imageprocessing/vimage/IImageArray.h"

#include <opencv2/core/mat.hpp>

#include <memory>
#include <string>
#include <vector>

// Turntable videos made in code: a textured cylinder seen from the side,
// drawn with OpenCV. Its front surface moves right as the angle grows.
namespace turntable_fixture {

constexpr int Width = 640;
constexpr int Height = 360;

// The cylinder turned by the angle (degrees), BGR.
cv::Mat CylinderFrame(double degrees);
// stillBefore frames at angle 0, turning frames each degreesPerFrame on,
// stillAfter frames at the last angle.
std::vector<cv::Mat> TurnFrames(int stillBefore, int turning, int stillAfter, double degreesPerFrame);
// Each frame mirrored left to right.
std::vector<cv::Mat> Mirrored(const std::vector<cv::Mat>& frames);

// The H.264 MP4 of a named clip in the build tree, encoded once by ffmpeg:
// "turn.mp4" (45 still, 1.2 turns at 2.4 degrees per frame, 45 still),
// "turn_mirror.mp4" (its mirror), "still.mp4" (90 frames, no motion).
std::string ClipPath(const std::string& name);
// Every frame of a video as OpenCV decodes it (BGR).
std::vector<cv::Mat> DecodeFrames(const std::string& path);
// 640-wide grey copies, as the video processing works on them.
std::vector<cv::Mat> WorkingGrey(const std::vector<cv::Mat>& frames);
// The matrices as an image array of CvImages.
std::shared_ptr<vimage::IImageArray> ToArray(const std::vector<cv::Mat>& frames);

// A random texture seen through a 640 x 360 window that moves by (dx, dy)
// pixels per frame, so its content moves by (-dx, -dy); BGR.
std::vector<cv::Mat> SlidingTexture(int count, int dx, int dy);

} // namespace turntable_fixture
