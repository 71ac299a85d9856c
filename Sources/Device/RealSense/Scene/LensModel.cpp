/*
 * Maps between pixels and camera rays for a pinhole camera with optional polynomial distortion.
 * Project and Deproject are inverses: for each distortion model one of them applies the polynomial
 * directly and the other inverts it by iteration. The polynomial works on normalised coordinates,
 * before focal length and principal point come in, so it does not depend on the image size.
 */
#include "Sources/Device/RealSense/Scene/LensModel.h"

#include <cmath>

namespace simscene {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

Intrinsics IntrinsicsFromFov(int width, int height, double hfovDeg, double vfovDeg, Distortion model,
                             const std::array<double, 5>& coeffs)
{
    Intrinsics in;
    in.width = width;
    in.height = height;
    // Dividing by 360 halves the angle and converts it to radians. A width of 640 at 90 degrees
    // gives 320 / tan(45 degrees) = 320, with the principal point at 319.5.
    in.fx = 0.5 * width / std::tan(hfovDeg * kPi / 360.0);
    in.fy = 0.5 * height / std::tan(vfovDeg * kPi / 360.0);
    in.ppx = 0.5 * (width - 1);
    in.ppy = 0.5 * (height - 1);
    in.model = model;
    in.coeffs = coeffs;
    return in;
}

Intrinsics Rescaled(const Intrinsics& in, int width, int height)
{
    Intrinsics out = in;
    if (in.width <= 0 || in.height <= 0)
        return out;
    const double sx = double(width) / in.width;
    const double sy = double(height) / in.height;
    out.width = width;
    out.height = height;
    out.fx = in.fx * sx;
    out.fy = in.fy * sy;
    // Pixel centres lie on whole numbers, so the image starts at -0.5; the half-pixel shift scales
    // from that edge. Halving 640 columns takes 319.5 to 320 * 0.5 - 0.5 = 159.5.
    out.ppx = (in.ppx + 0.5) * sx - 0.5;
    out.ppy = (in.ppy + 0.5) * sy - 0.5;
    return out;
}

Eigen::Vector2d ApplyPolynomial(const std::array<double, 5>& c, const Eigen::Vector2d& xy)
{
    const double x = xy.x();
    const double y = xy.y();
    const double r2 = x * x + y * y;
    const double f = 1.0 + c[0] * r2 + c[1] * r2 * r2 + c[4] * r2 * r2 * r2;
    return Eigen::Vector2d(x * f + 2.0 * c[2] * x * y + c[3] * (r2 + 2.0 * x * x),
                           y * f + 2.0 * c[3] * x * y + c[2] * (r2 + 2.0 * y * y));
}

Eigen::Vector2d InvertPolynomial(const std::array<double, 5>& c, const Eigen::Vector2d& xy)
{
    // Fixed-point iteration: converges for the mild distortion of these
    // lenses; it stops once a step no longer moves the point measurably.
    Eigen::Vector2d guess = xy;
    // The cap bounds the work; if it is reached, the last guess is returned without any sign of
    // it.
    for (int i = 0; i < 30; ++i) {
        const Eigen::Vector2d step = xy - ApplyPolynomial(c, guess);
        guess += step;
        if (step.squaredNorm() < 1e-26)
            break;
    }
    return guess;
}

Eigen::Vector2d Deproject(const Intrinsics& in, double u, double v)
{
    const Eigen::Vector2d ideal((u - in.ppx) / in.fx, (v - in.ppy) / in.fy);
    switch (in.model) {
    case Distortion::None: return ideal;
    case Distortion::InverseBrownConrady: return ApplyPolynomial(in.coeffs, ideal);
    case Distortion::BrownConrady: return InvertPolynomial(in.coeffs, ideal);
    }
    return ideal;
}

Eigen::Vector3d DeprojectPoint(const Intrinsics& in, double u, double v, double z)
{
    const Eigen::Vector2d xy = Deproject(in, u, v);
    return Eigen::Vector3d(xy.x() * z, xy.y() * z, z);
}

bool Project(const Intrinsics& in, const Eigen::Vector3d& point, Eigen::Vector2d& pixel)
{
    // Rejected before the division by z, leaving pixel untouched. A true result may still lie
    // outside the image, since width and height are not checked.
    if (point.z() <= 0.0)
        return false;
    Eigen::Vector2d xy(point.x() / point.z(), point.y() / point.z());
    switch (in.model) {
    case Distortion::None: break;
    case Distortion::BrownConrady: xy = ApplyPolynomial(in.coeffs, xy); break;
    case Distortion::InverseBrownConrady: xy = InvertPolynomial(in.coeffs, xy); break;
    }
    pixel = Eigen::Vector2d(xy.x() * in.fx + in.ppx, xy.y() * in.fy + in.ppy);
    return true;
}

} // namespace simscene
