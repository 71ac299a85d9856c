#pragma once

class DevicesConfigCache;

// The calibration of one serial parsed from the device configuration: the
// colour camera (k1, k2, p1, p2, k3, fx, fy, cx, cy), the depth camera
// (the same with an "i" prefix) and the depth-to-colour transform (Rodrigues
// vector r0-r2, translation t0-t2). Each group is complete or not used.
struct DeviceConfig
{
    bool valid = false;
    bool hasTransform = false;
    bool hasDepthIntrinsics = false;
    double r0 = 0, r1 = 0, r2 = 0, t0 = 0, t1 = 0, t2 = 0;
    double k1 = 0, k2 = 0, p1 = 0, p2 = 0, k3 = 0, fx = 0, fy = 0, cx = 0, cy = 0;
    double ik1 = 0, ik2 = 0, ip1 = 0, ip2 = 0, ik3 = 0, ifx = 0, ify = 0, icx = 0, icy = 0;
    // Column-major 4x4: the rotation's columns (each followed by 0), then
    // (t0, t1, t2, 1). Identity until a transform is parsed.
    float transform[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    struct Point3
    {
        float x, y, z;
    };
    struct Point2
    {
        float u, v;
    };

    // Fills the record from the cache's values of the serial, group by
    // group; a group stops at its first missing key (keys read before it
    // keep their values). Always succeeds; the flags tell what was found.
    void Parse(const char* serial);
    void Parse(const DevicesConfigCache& cache, const char* serial);

    // The depth-camera point of a depth pixel: the depth distortion removed
    // iteratively (at most 100 steps), then (-depth*x, -depth*y, depth).
    Point3 UndistortPoint(float u, float v, float depth) const;
    // The colour-image position of a depth-camera point (transform, then
    // the colour lens model). No test of Z or of the image bounds.
    Point2 ProjectPoint(float x, float y, float z) const;
    // The depth-image position of a depth-camera point.
    Point2 ProjectPointToDepth(float x, float y, float z) const;
    const float* GetTransform() const { return transform; }
};
