#pragma once

#include <opencv2/core.hpp>

#include <cstdint>
#include <vector>

class RecCoordinateMapper;
struct StreamCameraParams;

// One combined sensor frame as the corner lifting reads it: 16-bit depth in
// millimetres (0 = none) and the two pixel maps, a float pair per pixel as
// fractions of the other image's size, -1 where there is none. Not owned.
struct SensorFrameView
{
    int colorWidth = 0;
    int colorHeight = 0;
    int depthWidth = 0;
    int depthHeight = 0;
    const uint16_t* depth = nullptr;
    const float* colorToDepth = nullptr;
    const float* depthToColor = nullptr;
};

// Lifts corners of the sensor's colour image onto the board plane that the
// depth image measures inside the corners' bounding box, in the depth
// camera's space: through colour-camera rays in metres (colourRays), else
// through depth-camera rays in millimetres. 0 with one point per corner, or
// 3 (logged) for a corner outside the colour image, a corner without a ray,
// no plane, or a count other than `expected`; `lifted` is then empty. The
// frame's buffers must match its sizes.
unsigned LiftCornersOntoBoard(RecCoordinateMapper& mapper, const StreamCameraParams& colour,
                              const StreamCameraParams& depth, const SensorFrameView& frame,
                              const std::vector<cv::Point2f>& corners, bool colourRays, int64_t expected,
                              std::vector<cv::Point3f>& lifted);
