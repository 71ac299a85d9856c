#pragma once

#include <Eigen/Core>

#include <array>

namespace simscene {

// How a camera bends its rays. The coefficients are k1, k2, p1, p2, k3.
//  BrownConrady: projection distorts the ideal point (colour cameras);
//                deprojection has to invert it iteratively.
//  InverseBrownConrady: deprojection applies the polynomial to the pixel's
//                ideal coordinates (depth cameras); projection inverts it.
enum class Distortion { None, BrownConrady, InverseBrownConrady };

// A pinhole camera with lens distortion. Pixel (c, r) has its centre at the
// image coordinates u = c, v = r.
struct Intrinsics
{
    int width = 0;
    int height = 0;
    double fx = 0.0;
    double fy = 0.0;
    double ppx = 0.0;
    double ppy = 0.0;
    Distortion model = Distortion::None;
    std::array<double, 5> coeffs{{0.0, 0.0, 0.0, 0.0, 0.0}};

    bool IsValid() const { return width > 0 && height > 0 && fx > 0.0 && fy > 0.0; }
};

// Intrinsics of a w x h image with the given fields of view (degrees) and the
// principal point in the middle.
Intrinsics IntrinsicsFromFov(int width, int height, double hfovDeg, double vfovDeg,
                             Distortion model = Distortion::None,
                             const std::array<double, 5>& coeffs = {{0.0, 0.0, 0.0, 0.0, 0.0}});

// The same camera at another image size (focal lengths and principal point
// scaled).
Intrinsics Rescaled(const Intrinsics& in, int width, int height);

// Applies the polynomial to ideal normalised coordinates.
Eigen::Vector2d ApplyPolynomial(const std::array<double, 5>& coeffs, const Eigen::Vector2d& xy);
// Finds the coordinates the polynomial maps onto xy (fixed-point iteration).
Eigen::Vector2d InvertPolynomial(const std::array<double, 5>& coeffs, const Eigen::Vector2d& xy);

// The ray through image point (u, v) as normalised coordinates at z = 1: a
// camera point at depth z is (x * z, y * z, z).
Eigen::Vector2d Deproject(const Intrinsics& in, double u, double v);
// The camera point at depth z (metres, along the optical axis) of (u, v).
Eigen::Vector3d DeprojectPoint(const Intrinsics& in, double u, double v, double z);
// The image point of a camera point; false behind the camera.
bool Project(const Intrinsics& in, const Eigen::Vector3d& point, Eigen::Vector2d& pixel);

} // namespace simscene
