#pragma once

#include "Sources/Mesh/Fusion/VolumePlacement.h"

#include <cstdint>
#include <functional>

struct CutData;

// Where a live scan's volume goes: fitted to what stands on the calibrated
// turntable, or of given edge lengths in front of the camera. Pure
// arithmetic; OrbLiveFusion builds the tracker from the result.
namespace liveplacement {

// The smallest multiple of 32 not below x.
int Ceil32(double x);

struct Inputs
{
    int voxelsPerMeter = 0;    // "VoxelsPerMeter"
    float volumeDelta = 0;     // "VolumeDelta", metres
    float truncation = 0;      // "TruncationDistance", metres
    int maxVoxels = 0;         // most voxels per side the device holds
    float fx = 0, fy = 0, cx = 0, cy = 0;
};

struct Fit
{
    volumeplacement::Layout layout;
    int voxelsPerMeter = 0; // as used, possibly lowered to fit maxVoxels
    float height = -1;      // highest depth point above the cylinder base
};

// Camera point of depth pixel (column, row) at z metres (y up), for cameras
// whose lens the pinhole model does not describe.
using Unprojector = std::function<volumeplacement::Float3(float column, float row, float z)>;

// A square-based box on the cylinder base, as wide as the cylinder plus the
// delta and as tall as the highest depth point inside the cylinder plus the
// delta, its vertical axis along the cylinder's. False when no depth point
// lies inside the cylinder (the volume would have no voxels).
bool FitToDepth(const Inputs& in, const CutData& cut, const std::uint16_t* depth, int width, int height,
                const Unprojector& unproject, Fit& out);

// sx x sy x sz metres, the camera centred on its front face's x and y and
// `depthOffset` metres before it.
Fit FitToSize(const Inputs& in, float sx, float sy, float sz, float depthOffset);

} // namespace liveplacement
