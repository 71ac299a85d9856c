#pragma once

#include <opencv2/core/mat.hpp>

#include <string>

// Clips of the simulated Canon camera's cylinder, with its angle band, on a
// turntable turning 1.2 times at 1.5 degrees a frame (240 frames a turn),
// encoded by the ffmpeg command-line tool into one folder of the build tree
// and made on first use:
// "turn.mp4"   H.264, the table turning as the camera records it (clockwise),
// "mirror.mp4" the same turning the other way,
// "alpha.mkv"  FFV1 yuva444p: "turn.mp4" with everything but the cylinder and
//              the band transparent.
namespace turnclips {

constexpr int kWidth = 480;
constexpr int kHeight = 272;
constexpr double kDegreesPerFrame = 1.5;
constexpr int kFrames = 288;

std::string Path(const std::string& name);
// Frame k of a clip as drawn: BGR, or BGRA for the alpha clip.
cv::Mat Frame(const std::string& name, int k);
// The angle the band of a BGR picture of kWidth x kHeight carries; false
// when it does not read.
bool BandAngle(const cv::Mat& bgr, double& degrees);
// The picture region of a widget's grab (everything but the white margins
// the fitting leaves), scaled to kWidth x kHeight; empty when none.
cv::Mat PictureOf(const cv::Mat& grabBgr);
// b - a folded into (-180, 180].
double AngleStep(double a, double b);

} // namespace turnclips
