#pragma once

#include "screens/developer/RecordingAccess.h"

#include <opencv2/core.hpp>

#include <cstdint>
#include <vector>

// The arithmetic of colouring recorded depth points from a photo and from
// the recording's colour stream: OpenCV's five-coefficient lens model,
// the points of a depth frame and their pixels in a camera.

// k1, k2, p1, p2, k3 of OpenCV's radial and tangential model.
struct LensDistortion
{
    float k1 = 0.0f;
    float k2 = 0.0f;
    float p1 = 0.0f;
    float p2 = 0.0f;
    float k3 = 0.0f;
};

struct PinholeLens
{
    float fx = 0.0f;
    float fy = 0.0f;
    float cx = 0.0f;
    float cy = 0.0f;
};

// The distorted position of normalised coordinates (x, y).
cv::Point2f DistortNormalised(float x, float y, const LensDistortion& lens);

// Every depth pixel with z > 0 (rows outer, columns inner) as two points:
// `corrected` through the pixel's centre and the depth lens's distortion,
// `plain` straight through the pinhole. Depth in millimetres, points in
// metres.
void DepthFramePoints(const std::uint16_t* depth, int width, int height, const PinholeLens& lens,
                      const LensDistortion& distortion, std::vector<ObjPoint>& corrected,
                      std::vector<ObjPoint>& plain);

// p' = R (p - t), R row by row.
ObjPoint OffsetThenRotate(const ObjPoint& p, const float rotation[9], const float translation[3]);
// A column-major 4 x 4 pose: p' = R p + t.
ObjPoint ApplyPose(const ObjPoint& p, const float pose[16]);

// Each point's colour in a BGR image through the lens (distorted when
// `distortion` is given). A pixel counts as inside when 0 <= u < width - 1
// and 0 <= v < height - 1; points behind the camera are outside.
std::vector<PointColour> ColourFromImage(const std::vector<ObjPoint>& points, const PinholeLens& lens,
                                         const LensDistortion* distortion, const cv::Mat& bgr);
