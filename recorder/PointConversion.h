#pragma once

#include "recorder/RecPointCloud.h"

#include <cstdint>
#include <string>

class RecFrameData;
class RecFrameSet;

// Depth pixels become points by the fields of view: for column c and row r of
// a w x h grid, x = (0.5 - c / w) z 2 tan(hfov / 2) and
// y = (0.5 - r / h) z 2 tan(vfov / 2); x and y grow against the pixel axes.

// A point whose colour could not be sampled.
constexpr std::uint8_t kUnsampledColour[4] = {0, 0, 0, 255};

// Appends the points of the set's depth (or point image) to out, which the
// caller has Init-ed. False without depth or without the attributes needed;
// out may then be partly set up. Depths are kept strictly inside
// (minZ, maxZ) after the frame's "MAX_DEPTH" division.
bool DepthFrameToPointCloud(RecPointCloud& out, const RecFrameSet& frameSet, float minZ, float maxZ,
                            bool applyDepthCurve, bool applyDistortionMap);

// Sets to 0 the depth samples of the set's sparse points: those whose
// window of the border width holds less than the density's share of pixels
// of their own depth (RecPointCloud::FindSparsePoints), on the cloud of the
// relative depth range 0 to 1 with both corrections. False without a cloud.
bool ClearSparseDepth(RecFrameSet& frameSet, int borderWidth, float density);

// One pixel of the same conversion with 16-bit corrections and
// z = (v - MIN_DEPTH) / (MAX_DEPTH - MIN_DEPTH). The zero point, with a
// user-visible error when z leaves (minZ, maxZ), for anything it cannot do.
RecPoint DepthPixelToPoint(std::uint16_t raw, int column, int row, const RecFrameData& depthPart, float minZ,
                           float maxZ, bool applyDepthCurve, bool applyDistortionMap);

RecPoint PixelToPointByFov(int column, int row, float depth, float hfov, float vfov, int width, int height);
void RawDepthToPointByFov(float hfov, float vfov, int width, int height, float scale, int column, int row,
                          std::uint16_t raw, float& x, float& y, float& z);

struct RecPixel
{
    int column = 0;
    int row = 0;
    float depth = 0;
};
RecPixel PointToPixel(float x, float y, float z, float hfov, float vfov, int width, int height);
struct RecPixel16
{
    int column = 0;
    int row = 0;
    std::uint16_t depth = 0;
};
RecPixel16 PointToPixelDepth16(float hfov, float vfov, int width, int height, float scale, float x, float y, float z);

// The depth conversion by the intrinsics of a lens model file: positions
// from fx, cx, fy, cy, z = (raw - MIN_DEPTH) / (MAX_DEPTH - MIN_DEPTH),
// colour read unprojected (white without colour). False without depth,
// without a readable lens file or without the depth range.
bool DepthFrameToPointCloudByIntrinsics(RecPointCloud& out, const RecFrameSet& frameSet, float minZ, float maxZ,
                                        const std::string& lensModelFile);
// x = (column - cx) depth / fx, y = (row - cy) depth / fy; the zero point
// when the lens file cannot be read.
RecPoint PixelToPointByIntrinsics(int column, int row, float depth, const std::string& lensModelFile);

bool ColorsClose(const RecPoint& a, const RecPoint& b, float tolerance);
