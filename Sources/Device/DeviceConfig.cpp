/*
 * Reads the calibration of a serial out of the text cache into a record, and maps points between
 * the depth image, the depth camera and the colour image. Parse comes first: UndistortPoint and
 * ProjectPointToDepth work from the depth group it fills, ProjectPoint from the transform and the
 * colour group. The mapping methods do not look at the flags, so the caller tests them beforehand.
 */
#include "Sources/Device/DeviceConfig.h"

#include "Sources/Device/DevicesConfig.h"

#include <opencv2/calib3d.hpp>
#include <opencv2/core.hpp>

#include <cmath>

namespace {

// Ties a key's text to the member it fills, so one loop serves all three groups.
struct Key
{
    const char* name;
    double DeviceConfig::*field;
};

// Nothing but count bounds the loop, so it must not exceed the length of keys.
bool ReadGroup(const DevicesConfigCache& cache, const char* serial, DeviceConfig& record, const Key* keys, int count)
{
    for (int i = 0; i < count; ++i) {
        if (!cache.GetDouble(serial, keys[i].name, &(record.*keys[i].field)))
            return false;
    }
    return true;
}

const Key kColourKeys[] = {{"k1", &DeviceConfig::k1}, {"k2", &DeviceConfig::k2}, {"p1", &DeviceConfig::p1},
                           {"p2", &DeviceConfig::p2}, {"k3", &DeviceConfig::k3}, {"fx", &DeviceConfig::fx},
                           {"fy", &DeviceConfig::fy}, {"cx", &DeviceConfig::cx}, {"cy", &DeviceConfig::cy}};
const Key kDepthKeys[] = {{"ik1", &DeviceConfig::ik1}, {"ik2", &DeviceConfig::ik2}, {"ip1", &DeviceConfig::ip1},
                          {"ip2", &DeviceConfig::ip2}, {"ik3", &DeviceConfig::ik3}, {"ifx", &DeviceConfig::ifx},
                          {"ify", &DeviceConfig::ify}, {"icx", &DeviceConfig::icx}, {"icy", &DeviceConfig::icy}};
const Key kTransformKeys[] = {{"r0", &DeviceConfig::r0}, {"r1", &DeviceConfig::r1}, {"r2", &DeviceConfig::r2},
                              {"t0", &DeviceConfig::t0}, {"t1", &DeviceConfig::t1}, {"t2", &DeviceConfig::t2}};

// The lens model applied to a normalised point.
DeviceConfig::Point2 Distort(double a, double b, double k1, double k2, double k3, double p1, double p2, double fx,
                             double fy, double cx, double cy)
{
    // With only k1 = 0.1 set, fx = 500 and cx = 320, the point (0.1, 0) has r2 = 0.01 and radial =
    // 1.001, so u = 500 * 0.1001 + 320 = 370.05 instead of 370.
    const double r2 = a * a + b * b;
    const double radial = 1.0 + k1 * r2 + k2 * r2 * r2 + k3 * r2 * r2 * r2;
    const double u = fx * (a * radial + 2.0 * p1 * a * b + p2 * (r2 + 2.0 * a * a)) + cx;
    const double v = fy * (b * radial + p1 * (r2 + 2.0 * b * b) + 2.0 * p2 * a * b) + cy;
    return {static_cast<float>(u), static_cast<float>(v)};
}

} // namespace

void DeviceConfig::Parse(const char* serial)
{
    Parse(DevicesConfigCache::Instance(), serial);
}

void DeviceConfig::Parse(const DevicesConfigCache& cache, const char* serial)
{
    // The flags are only raised here, not lowered: a record parsed for a second serial would keep
    // those of the first, so start from a fresh one.
    if (ReadGroup(cache, serial, *this, kColourKeys, 9))
        valid = true;
    if (ReadGroup(cache, serial, *this, kDepthKeys, 9)) {
        valid = true;
        hasDepthIntrinsics = true;
    }
    if (ReadGroup(cache, serial, *this, kTransformKeys, 6)) {
        valid = true;
        hasTransform = true;
        cv::Mat rotation;
        // The vector's direction is the axis and its length the angle in radians: (0, 0, pi/2)
        // turns x onto y, so the first column stored is (0, 1, 0).
        cv::Rodrigues(cv::Vec3d(r0, r1, r2), rotation);
        for (int column = 0; column < 3; ++column) {
            for (int row = 0; row < 3; ++row)
                transform[column * 4 + row] = static_cast<float>(rotation.at<double>(row, column));
            transform[column * 4 + 3] = 0.0f;
        }
        transform[12] = static_cast<float>(t0);
        transform[13] = static_cast<float>(t1);
        transform[14] = static_cast<float>(t2);
        transform[15] = 1.0f;
    }
}

DeviceConfig::Point3 DeviceConfig::UndistortPoint(float u, float v, float depth) const
{
    // For u = 420, icx = 320 and ifx = 500, x0 is 0.2. With ifx or ify still 0 the division gives
    // no finite number, so the depth group must have been parsed.
    const float x0 = static_cast<float>((u - icx) / ifx);
    const float y0 = static_cast<float>((v - icy) / ify);
    float x = x0;
    float y = y0;
    // The lens model has no closed inverse, so each pass takes the distortion at the current guess
    // off the measured point. Both new coordinates come from the same old pair, hence nx and ny.
    for (int iteration = 0; iteration < 100; ++iteration) {
        const double r2 = static_cast<double>(x) * x + static_cast<double>(y) * y;
        const double radial = 1.0 + ik1 * r2 + ik2 * r2 * r2 + ik3 * r2 * r2 * r2;
        const float nx = static_cast<float>((x0 - (ip2 * (r2 + 2.0 * x * x) + 2.0 * ip1 * x * y)) / radial);
        const float ny = static_cast<float>((y0 - (ip1 * (r2 + 2.0 * y * y) + 2.0 * ip2 * x * y)) / radial);
        // Floats near 0.2 lie about 1.5e-8 apart, so there the test passes only once the guess
        // repeats exactly; the pass limit ends a guess that flips between neighbours.
        const float step = std::sqrt((nx - x) * (nx - x) + (ny - y) * (ny - y));
        x = nx;
        y = ny;
        if (step < 1e-8f)
            break;
    }
    return {-depth * x, -depth * y, depth};
}

DeviceConfig::Point2 DeviceConfig::ProjectPoint(float x, float y, float z) const
{
    const float* m = transform;
    const double X = m[0] * x + m[4] * y + m[8] * z + m[12];
    const double Y = m[1] * x + m[5] * y + m[9] * z + m[13];
    const double Z = m[2] * x + m[6] * y + m[10] * z + m[14];
    return Distort(X / Z, Y / Z, k1, k2, k3, p1, p2, fx, fy, cx, cy);
}

DeviceConfig::Point2 DeviceConfig::ProjectPointToDepth(float x, float y, float z) const
{
    return Distort(static_cast<double>(x) / z, static_cast<double>(y) / z, ik1, ik2, ik3, ip1, ip2, ifx, ify, icx,
                   icy);
}
