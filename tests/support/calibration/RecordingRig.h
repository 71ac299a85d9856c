#pragma once

// In-memory recordings of the rig's boards, as the sensor calibrations read
// them: a RecVideo with one timeline per depth sensor, each frame set a
// 16-bit depth part and an image part (colour, 16-bit infrared or JPEG).
//
// Depth pixels become points by the fields of view alone:
//   ((0.5 - column / width) z 2 tan(hfov / 2), (0.5 - row / height) z 2 tan(vfov / 2), z)
// so the sensor's lens here has its principal point in the middle of the
// image and focal lengths matching the fields of view. That point is the
// camera point with x and y negated (FovPointFromCamera).
//
// The image part is registered to the depth part the way the procedures
// relate them: the image spans the depth image's width and is centred
// vertically, so image pixel (x, y) lies over depth pixel (s x, (y - o) s)
// with s = depth width / image width and o = (image height - depth height / s) / 2;
// an infrared image is moved by +4 columns and +1 row (depth pixels) on
// top of that, as the sensor's infrared camera sits beside its depth view.

#include "tests/support/calibration/CalibrationRig.h"
#include "tests/support/calibration/DepthRig.h"

#include "recorder/RecFrameData.h"
#include "recorder/RecVideo.h"

#include <Eigen/Core>

#include <cstdint>
#include <string>
#include <vector>

namespace calibrig {

enum class ImagePart { Color, Infrared16, Jpeg };

// A centred pinhole depth lens of the given size and fields of view (radians).
simscene::Intrinsics FovLens(int width, int height, double hfov, double vfov);
// 640 x 480, focal length 585 px on both axes.
simscene::Intrinsics DefaultFovDepthLens();
double HorizontalFov(const simscene::Intrinsics& lens);
double VerticalFov(const simscene::Intrinsics& lens);

// The point the field-of-view conversion gives for a depth pixel, in the
// units of z.
Eigen::Vector3d FovPoint(const simscene::Intrinsics& lens, double column, double row, double z);
// A depth-camera point in the conversion's frame (x and y negated); its own
// inverse.
inline Eigen::Vector3d FovPointFromCamera(const Eigen::Vector3d& p) { return Eigen::Vector3d(-p.x(), -p.y(), p.z()); }

struct RecordingSetup
{
    std::string serial = "RIG-D1";
    simscene::Intrinsics depthLens = DefaultFovDepthLens();
    ImagePart image = ImagePart::Color;
    // The image part's size; infrared images usually take the depth size.
    cv::Size imageSize{1280, 720};
    // Infrared: a sample is the grey value divided by irScale, written as
    // "IR_SCALE"; with writeIrScale false the attribute is left out.
    double irScale = 0.25;
    bool writeIrScale = true;
    int jpegQuality = 95;
    // Injected depth error z (1 + quadratic r^2), as DepthTruth.
    double depthQuadratic = 0.0;
    int maxDepth = 10000; // "MAX_DEPTH"; depth samples are millimetres
    RenderOptions render;
};

// The lens of the image part as registered to the depth lens (see above):
// a pinhole in image pixels, no distortion.
simscene::Intrinsics RegisteredImageLens(const RecordingSetup& setup);
// The same as an OpenCV camera (K, zero distortion, the image size).
CameraTruth RegisteredImageCamera(const RecordingSetup& setup);
// Image pixel to the depth pixel the procedures read: (int)(s x), (int)((y - o) s),
// and -4 columns, -1 row for infrared.
cv::Point DepthPixelOfImagePixel(const RecordingSetup& setup, cv::Point2f imagePixel);

// The board seen by the sensor at a board-to-sensor pose: the image part by
// the rig's renderer, the depth part by the stand-in camera's renderer.
// Frame infos carry the sensor's serial, "RESOLUTION_X"/"RESOLUTION_Y",
// and on the depth part "MIN_DEPTH" 0, "MAX_DEPTH", "DEPTH_HORIZONTAL_FOV",
// "DEPTH_VERTICAL_FOV" and "PROP_FOCAL_LENGTH_PX". The point-cloud part is
// empty. `rays` is MakeRayField(RegisteredImageCamera(setup)).
RecFrameSet BoardFrameSet(const RecordingSetup& setup, const RayField& rays, const BoardTexture& board,
                          const Pose& pose, uint64_t seed);

// Poses spreading the board over the registered image (see PoseTable).
std::vector<Pose> RecordingPoses(const RecordingSetup& setup, const BoardTexture& board, int count);

// A pose of the board seen by a second sensor placed by `firstToSecond`
// (a first-sensor point p is rotation * p + translation in the second).
Pose PoseInSecondSensor(const Pose& pose, const simscene::Extrinsic& firstToSecond);

// Appends a device (an Intel sensor of the setup's serial) and its timeline
// to the video: one frame set per pose, 33 ms apart, frame count set.
// `firstToThis` places this sensor relative to the video's first sensor,
// whose frame holds the poses. Returns the new device's index.
int AddBoardTimeline(RecVideo& video, const RecordingSetup& setup, const BoardTexture& board,
                     const std::vector<Pose>& poses, const simscene::Extrinsic& firstToThis = simscene::Extrinsic());

// The true depth-camera position of a board point.
Eigen::Vector3d BoardPointInCamera(const Pose& pose, const cv::Point3f& boardPoint);

} // namespace calibrig
