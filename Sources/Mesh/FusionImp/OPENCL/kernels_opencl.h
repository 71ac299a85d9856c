#pragma once

// Host launchers of the fusion kernels: each turns containers and plain
// values into the kernel's own argument list, sizes its outputs, picks the
// distortion variant and launches on the process-wide CLUtils. A failed
// launch has already been logged by RunKernel; launchers with a result pass
// its false on.
#include "Sources/Mesh/FusionImp/OPENCL/containers_opencl.h"

#include <array>
#include <cstdint>
#include <vector>

struct FusionIntr
{
    float fx = 0, fy = 0, cx = 0, cy = 0;
};

// A rotation as a 3 x 4 row-major block (the fourth column is not read).
struct FusionMat33
{
    float m[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
};

struct FusionVec3
{
    float x = 0, y = 0, z = 0;
};

// k0..k4 in the order of the depth kernels: radial r^2, r^4, tangential two,
// radial r^6.
using DistortionCoeffs = std::array<float, 5>;

// Per voxel: a 2 x int16 distance element; per colour voxel and image pixel: 4 bytes.
using VolumeElement = std::int32_t;
using ColorElement = std::uint32_t;

// ---- depth preprocessing and maps ----
void LaunchPyrDown(const DeviceArray2D<std::uint16_t>& src, DeviceArray2D<std::uint16_t>& dst);
void LaunchTruncateDepth(DeviceArray2D<std::uint16_t>& depth, float minZ, float maxZ);
bool LaunchComputeVmap(const FusionIntr& intr, const DeviceArray2D<std::uint16_t>& depth, DeviceArray2D<float>& vmap,
                       bool distortions, const DistortionCoeffs& k);
void LaunchComputeNmap(const DeviceArray2D<float>& vmap, DeviceArray2D<float>& nmap);
void LaunchTransformMaps(const DeviceArray2D<float>& vmapSrc, const DeviceArray2D<float>& nmapSrc, const FusionMat33& R,
                         const FusionVec3& t, DeviceArray2D<float>& vmapDst, DeviceArray2D<float>& nmapDst);
void LaunchResizeVmap(const DeviceArray2D<float>& src, DeviceArray2D<float>& dst);
void LaunchResizeNmap(const DeviceArray2D<float>& src, DeviceArray2D<float>& dst);
// cutParams = (axis length^2, radius^2, near, far).
bool LaunchCutByCylinder(DeviceArray2D<std::uint16_t>& depth, const FusionIntr& intr, const FusionVec3& base,
                         const FusionVec3& dir, const std::array<float, 4>& cutParams, bool distortions,
                         const DistortionCoeffs& k);
bool LaunchCutByCylinderWithoutPlane(DeviceArray2D<std::uint16_t>& depth, const FusionIntr& intr,
                                     const FusionVec3& base, const FusionVec3& dir,
                                     const std::array<float, 4>& cutParams, bool distortions,
                                     const DistortionCoeffs& k);

// ---- ICP ----
// One Gauss-Newton step: fills A (6 x 6 row-major) and b from the reduced
// sums. gbuf grows to 27 rows of the group count when it is smaller; k1, k2,
// k3 radial, p1, p2 tangential.
void LaunchEstimateCombined(const FusionMat33& Rcurr, const FusionVec3& tcurr, const DeviceArray2D<float>& vmapCurr,
                            const DeviceArray2D<float>& nmapCurr, const FusionMat33& RprevInv,
                            const FusionVec3& tprev, const FusionIntr& intr, const DeviceArray2D<float>& vmapGPrev,
                            const DeviceArray2D<float>& nmapGPrev, float distThres, float angleThres,
                            DeviceArray2D<float>& gbuf, DeviceArray<float>& sums, std::array<double, 36>& A,
                            std::array<double, 6>& b, bool distortions, float k1, float k2, float k3, float p1,
                            float p2);

// ---- TSDF volume ----
// A summary of the distance volume by 16^3 block (z-major, one int each):
// the packed tsdf all voxels of the block share, or kBlockMixed (or
// kBlockNoNegative, see there); kBlockFree plus w when all of them hold +1
// at weight w. Integration keeps it up to
// date for the blocks it changes and leaves free blocks at full weight that
// a frame only writes +1 into; the raycast's march reads uniform blocks from
// it and passes the blocks with no voxel below zero. No buffer: no summary is kept or read.
struct BlockSummary
{
    cl_mem buffer = nullptr;
    int blocksX = 0, blocksY = 0;
};
constexpr int kBlockMixed = 0x40000000;
// A mixed block none of whose voxels is below zero (no surface inside):
// the raycast passes it as it passes a uniform one.
constexpr int kBlockNoNegative = 0x50000000;
constexpr int kBlockFree = 0x20000000;
// Where a launched block's free-space flags (integrationblocks::kFreeOnly,
// kFreeEveryVoxel) sit above its packed coordinates.
constexpr int kFreeFlagShift = 30;

bool LaunchInitVolume(int volumeX, int volumeY, int volumeZ, const DeviceView2D& volume);
bool LaunchInitColorVolume(int volumeX, int volumeY, int volumeZ, const DeviceView2D& colorVolume);
// Rcurr_inv takes world offsets into the camera frame; tcurr is the camera position.
bool LaunchIntegrate(int volumeX, int volumeY, int volumeZ, int maxWeight, const DeviceArray2D<std::uint16_t>& depth,
                     const FusionIntr& intr, const FusionVec3& volumeSize, const FusionMat33& RcurrInv,
                     const FusionVec3& tcurr, float trancDist, const DeviceView2D& volume,
                     DeviceArray2D<float>& scaled, bool distortions, const DistortionCoeffs& k,
                     std::vector<int>* launched = nullptr, const BlockSummary& summary = BlockSummary());
bool LaunchIntegrateWithColor(int volumeX, int volumeY, int volumeZ, int maxWeight,
                              const DeviceArray2D<std::uint16_t>& depth, const FusionIntr& intr,
                              const FusionVec3& volumeSize, const FusionMat33& RcurrInv, const FusionVec3& tcurr,
                              float trancDist, const DeviceView2D& volume, DeviceArray2D<float>& scaled,
                              const DeviceView2D& colorVolume, const DeviceView2D& colorImage, int maxColorWeight,
                              bool distortions, const DistortionCoeffs& k, std::vector<int>* launched = nullptr,
                              const BlockSummary& summary = BlockSummary());
// launched (when given) gets the packed blocks the frame was applied to
// appended: every block whose voxels the update may have changed.

// ---- raycast and preview images ----
// vmap and nmap must already hold 3 * rows rows (and colorImage rows x cols).
bool LaunchRaycast(const FusionIntr& intr, const FusionMat33& Rcurr, const FusionVec3& tcurr, float trancDist,
                   const FusionVec3& volumeSize, int volumeX, int volumeY, int volumeZ, const DeviceView2D& volume,
                   DeviceArray2D<float>& vmap, DeviceArray2D<float>& nmap, bool distortions,
                   const DistortionCoeffs& k, const BlockSummary& summary = BlockSummary());
bool LaunchRaycastWithColor(const FusionIntr& intr, const FusionMat33& Rcurr, const FusionVec3& tcurr,
                            float trancDist, const FusionVec3& volumeSize, int volumeX, int volumeY, int volumeZ,
                            const DeviceView2D& volume, DeviceArray2D<float>& vmap, DeviceArray2D<float>& nmap,
                            const DeviceView2D& colorVolume, const DeviceView2D& colorImage, bool distortions,
                            const DistortionCoeffs& k, const BlockSummary& summary = BlockSummary());
// The image view must be tightly packed (step = cols * 4).
void LaunchGenerateImage(const DeviceArray2D<float>& vmap, const DeviceArray2D<float>& nmap,
                         const FusionVec3& lightPos, const DeviceView2D& view);
// distances = (nearStart, nearEnd, farStart, farEnd) in metres.
void LaunchGenerateImageColoringDist(const DeviceArray2D<float>& vmap, const DeviceArray2D<float>& nmap,
                                     const FusionVec3& lightPos, const FusionVec3& camPos,
                                     const std::array<float, 4>& distances, const DeviceView2D& view);
// levels = (l0, l1, l2, band); a negative band tints nothing.
void LaunchGenerateImageColoringDistAndLevels(const DeviceArray2D<float>& vmap, const DeviceArray2D<float>& nmap,
                                              const FusionVec3& lightPos, const FusionVec3& camPos,
                                              const std::array<float, 4>& distances,
                                              const std::array<float, 4>& levels, const DeviceView2D& view);

// ---- marching cubes ----
// Fills indices and counts (capacity: the size of indices) and returns the
// number of occupied voxels written, at most that capacity.
// The same list over only the 16^3 blocks whose corners hold both signs of
// observed distance (in no fixed order); -1 when a launch fails.
// With reached, only those packed blocks are searched: the blocks any
// integration since the volume was cleared was applied to (a block never
// reached holds no observed voxel, so no cube of it has a surface).
int LaunchGetOccupiedVoxelsInBlocks(const DeviceView2D& volume, DeviceArray<int>& indices, DeviceArray<int>& counts,
                                    int volumeX, int volumeY, int volumeZ, const DeviceArray<int>& vertexCountTable,
                                    const std::vector<int>* reached = nullptr);
int LaunchGetOccupiedVoxels(const DeviceView2D& volume, DeviceArray<int>& indices, DeviceArray<int>& counts,
                            int volumeX, int volumeY, int volumeZ, const DeviceArray<int>& vertexCountTable);
// Exclusive prefix sum of counts into offsets; returns the vertex total.
int ComputeVertexOffsets(const DeviceArray<int>& counts, DeviceArray<int>& offsets);
// Writes whole triangles as (x, y, z, 1) points; none at or past the size of output.
void LaunchGenerateTriangles(const DeviceView2D& volume, const DeviceArray<int>& occupied,
                             const DeviceArray<int>& offsets, const FusionVec3& volumeSize, DeviceArray<cl_float4>& output,
                             int volumeX, int volumeY, int volumeZ, const DeviceArray<int>& triangleTable,
                             const DeviceArray<int>& vertexCountTable);
