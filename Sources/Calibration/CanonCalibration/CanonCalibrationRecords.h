#pragma once

#include <array>
#include <string>

// A Canon camera's intrinsics, in the order the calibration file keeps them
// (neither OpenCV's camera-matrix nor its distortion order). A new record
// has an empty serial and nine zeros.
struct CanonIntrinsicsRecord
{
    std::string Serial;
    double cx = 0.0, cy = 0.0; // principal point, pixels
    double fx = 0.0, fy = 0.0; // focal lengths, pixels
    double k1 = 0.0, k2 = 0.0, k3 = 0.0; // radial distortion
    double p1 = 0.0, p2 = 0.0; // tangential distortion
};

// Where a Canon camera (the target) sits relative to a depth sensor (the
// base): 16 values stored column by column (row r, column c at m[4c + r]).
// A new record has two empty serials and sixteen zeros.
struct CanonExtrinsicsRecord
{
    std::string BaseSerial;
    std::string TargetSerial;
    std::array<double, 16> m{};
};
