// Launchers of the TSDF volume, raycast, preview image and marching-cubes kernels.
#include "Sources/Mesh/FusionImp/OPENCL/IntegrationBlocks.h"
#include "Sources/Mesh/FusionImp/OPENCL/KernelArgs.h"
#include "Sources/Mesh/FusionImp/OPENCL/LaunchProfile.h"
#include "Sources/Mesh/FusionImp/OPENCL/LaunchSizing.h"
#include "Sources/Mesh/FusionImp/OPENCL/kernels_opencl.h"

#include <algorithm>
#include <array>
#include <vector>

using launchsizing::Grid2D;
using launchsizing::Range2D;

namespace {

// Every launch here that isn't sized by a block list goes through this helper. Grid2D turns the
// item counts and the wanted group size into the global and local ranges, and the result of
// KernelArgs::Run is handed back so a caller can pass a failed launch on.
bool Run2D(const KernelArgs& args, const char* program, const char* kernel, int cols, int rows, size_t groupX,
           size_t groupY)
{
    const Range2D range = Grid2D(cols, rows, groupX, groupY);
    return args.Run(program, kernel, 2, range.global, range.local);
}

// Row pitch in 4-byte elements (distance voxels, colour voxels, colour pixels).
int Pitch4(const DeviceView2D& view) { return static_cast<int>(view.step / 4); }

// Edge lengths of one voxel, one per axis, since the axes may differ in both extent and voxel
// count. An extent of 3.0 over 512 voxels gives about 0.00586. The counts must not be zero.
FusionVec3 CellSize(const FusionVec3& volumeSize, int volumeX, int volumeY, int volumeZ)
{
    return {volumeSize.x / static_cast<float>(volumeX), volumeSize.y / static_cast<float>(volumeY),
            volumeSize.z / static_cast<float>(volumeZ)};
}

// Shared body of both integrate launchers. It scales the depth image on the device, reads it back,
// picks the blocks to update on the host, then launches one work group per picked block. A null
// colorVolume selects the distance-only kernel; when it is set, colorImage must be set too,
// because both are dereferenced together. Returns false if the grid's blocks cannot be packed or
// the update launch fails, and true when there was nothing to update.
bool Integrate(int volumeX, int volumeY, int volumeZ, int maxWeight, const DeviceArray2D<std::uint16_t>& depth,
               const FusionIntr& intr, const FusionVec3& volumeSize, const FusionMat33& RcurrInv,
               const FusionVec3& tcurr, float trancDist, const DeviceView2D& volume, DeviceArray2D<float>& scaled,
               const DeviceView2D* colorVolume, const DeviceView2D* colorImage, int maxColorWeight, bool distortions,
               const DistortionCoeffs& k, std::vector<int>* launched, const BlockSummary& summary)
{
    // Blocks are named by three axis indices packed into one int, so a grid too large for that is
    // refused before scaled is resized or anything is launched.
    if (!integrationblocks::Packable(volumeX, volumeY, volumeZ))
        return false;
    const int cols = depth.Cols(), rows = depth.Rows();
    scaled.Create(rows, cols);
    // Read after Create, since the pitch belongs to the allocation that Create leaves behind.
    const int scaledPitch = static_cast<int>(scaled.ElementStep());
    KernelArgs scale;
    scale << depth.Buffer() << static_cast<int>(depth.ElementStep()) << cols << rows << scaled.Buffer() << scaledPitch
          << intr.fx << intr.fy << intr.cx << intr.cy;
    // Arguments are bound in the order they are streamed, so the coefficients go last and only for
    // the kernel variant that declares them.
    if (distortions)
        scale.Coeffs(k);
    Run2D(scale, "tsdf_volume", distortions ? "scaleDepth_distortions" : "scaleDepth", cols, rows, 32, 8);

    // Only the blocks this frame can change are launched; the rest of the
    // volume would come out of the update unchanged.
    const FusionVec3 cell = CellSize(volumeSize, volumeX, volumeY, volumeZ);
    // Host copy of the scaled depth. The frame below keeps a bare pointer into it, so it has to
    // outlive the ActiveBlocks call.
    std::vector<float> rays;
    scaled.Download(rays);
    integrationblocks::Frame frame;
    frame.volumeX = volumeX, frame.volumeY = volumeY, frame.volumeZ = volumeZ;
    frame.cell[0] = cell.x, frame.cell[1] = cell.y, frame.cell[2] = cell.z;
    // The matrix is stored with four floats per row, so row 2, column 1 is element 9, and elements
    // 3, 7 and 11 are padding that is skipped.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            frame.rotation[r][c] = RcurrInv.m[r * 4 + c];
    frame.camera[0] = tcurr.x, frame.camera[1] = tcurr.y, frame.camera[2] = tcurr.z;
    frame.fx = intr.fx, frame.fy = intr.fy, frame.cx = intr.cx, frame.cy = intr.cy;
    frame.cols = cols, frame.rows = rows;
    frame.truncation = trancDist;
    frame.depth = rays.data();
    // The host copy is read as tightly packed rows, hence cols here and not scaledPitch, which
    // describes the device buffer.
    frame.depthPitch = size_t(cols);
    std::vector<int> active;
    // Without colour, a block of free space that this frame only writes +1
    // into takes its update from the summary (see kFreeOnly): most of a
    // frame's blocks lie between the camera and the surface. A colour update
    // changes such voxels all the same, so it gets no flags.
    std::vector<unsigned char> freeOnly;
    // The flags rely on the summary to carry the skipped update, so without a summary buffer every
    // active block has to be updated voxel by voxel.
    const bool markFree = !colorVolume && summary.buffer;
    // The distance update also reads each block's depth bounds, which spare
    // the projection of rows that the frame leaves alone or fills with +1.
    std::vector<integrationblocks::DepthBounds> bounds;
    {
        // The braces end the timed scope right after the block selection. An empty download skips
        // the selection, leaves active empty and so ends in the early return below.
        const launchprofile::Scope timed("host: active blocks");
        if (!rays.empty())
            active = integrationblocks::ActiveBlocks(frame, markFree ? &freeOnly : nullptr,
                                                     colorVolume ? nullptr : &bounds);
    }
    // A frame that reaches no block is a success, not a failure. Returning here also avoids
    // creating an empty buffer and launching an empty range.
    if (active.empty())
        return true;
    // Appended, not assigned, so a caller can gather the blocks of several frames in one list. The
    // copy is taken before the free flags are merged in, so the caller receives plain packed
    // indices.
    if (launched)
        launched->insert(launched->end(), active.begin(), active.end());
    // Entry i of freeOnly belongs to active[i]. A flag of 1 sets bit kFreeFlagShift above the
    // packed axes, and the kernel receives index and flag in one int. The work is done in unsigned
    // so that a high bit can be set without signed overflow. With no flags gathered, the loop does
    // nothing.
    for (size_t i = 0; i < freeOnly.size(); ++i)
        active[i] = int(unsigned(active[i]) | unsigned(freeOnly[i]) << kFreeFlagShift);
    DeviceArray<int> blocks(active.size());
    blocks.Upload(active.data(), active.size());

    KernelArgs integrate;
    integrate << volumeX << volumeY << volumeZ << maxWeight << scaled.Buffer() << scaledPitch << cols << rows
              << volume.buffer << Pitch4(volume) << trancDist << RcurrInv << tcurr << intr.fx << intr.fy << intr.cx
              << intr.cy << cell;
    // The colour arguments sit between the common ones and the block list, so this must stay ahead
    // of the block arguments that follow.
    if (colorVolume)
        integrate << colorVolume->buffer << Pitch4(*colorVolume) << colorImage->buffer << Pitch4(*colorImage)
                  << maxColorWeight;
    integrate << blocks.Buffer() << summary.buffer << summary.blocksX << summary.blocksY;
    DeviceArray<integrationblocks::DepthBounds> blockBounds;
    // Only the distance kernel takes the bounds. For a colour update ActiveBlocks was given no
    // vector to fill, so there is nothing to upload.
    if (!colorVolume) {
        blockBounds.Upload(bounds.data(), bounds.size());
        integrate << blockBounds.Buffer();
    }
    const size_t edge = integrationblocks::kBlockEdge;
    // One group is edge x edge items, and the groups are stacked along the second dimension in
    // list order. Five active blocks give a global size of edge x 5 edge, which is five groups.
    const size_t global[2] = {edge, edge * active.size()}, local[2] = {edge, edge};
    return integrate.Run("tsdf_volume", colorVolume ? "integrateVolumeWithColor" : "tsdf23", 2, global, local);
}

// Shared body of both raycast launchers. It condenses the block summary into super-blocks if there
// is one, binds a common argument list, adds the colour and distortion arguments as needed, and
// picks the kernel that matches. Returns false if either launch fails. As in Integrate,
// colorVolume and colorImage are set together or both null.
bool Raycast(const FusionIntr& intr, const FusionMat33& Rcurr, const FusionVec3& tcurr, float trancDist,
             const FusionVec3& volumeSize, int volumeX, int volumeY, int volumeZ, const DeviceView2D& volume,
             DeviceArray2D<float>& vmap, DeviceArray2D<float>& nmap, const DeviceView2D* colorVolume,
             const DeviceView2D* colorImage, bool distortions, const DistortionCoeffs& k, const BlockSummary& summary)
{
    // The vertex map has three rows for each image row, so a map of 1440 rows stands for an image
    // of 480.
    const int cols = vmap.Cols(), rows = vmap.Rows() / 3;
    // The super-blocks of this summary, for passing whole runs of blocks
    // with no voxel below zero at once; a few hundred entries, so each
    // raycast builds its own.
    DeviceArray<int> supers;
    // Without a summary these stay 0 and supers stays empty, yet they are still bound, so the
    // kernels see the same argument list either way.
    int supersX = 0, supersY = 0;
    if (summary.buffer) {
        constexpr int kSuperEdge = 64;
        const int edge = integrationblocks::kBlockEdge;
        // Rounded up, so a partly filled block at the far side still counts. The super-block
        // counts below work the same way: 512 voxels give 8 and 520 give (520 + 63) / 64 = 9.
        const int blocksZ = (volumeZ + edge - 1) / edge;
        supersX = (volumeX + kSuperEdge - 1) / kSuperEdge;
        supersY = (volumeY + kSuperEdge - 1) / kSuperEdge;
        const int supersZ = (volumeZ + kSuperEdge - 1) / kSuperEdge;
        supers.Create(static_cast<size_t>(supersX) * supersY * supersZ);
        KernelArgs summarise;
        summarise << summary.buffer << summary.blocksX << summary.blocksY << blocksZ << supers.Buffer() << supersX
                  << supersY << supersZ;
        // The z layers are folded into the second dimension, so a 512 x 512 x 512 volume runs 8 x
        // 64 items, one for each of its 512 super-blocks. The raycast skips space on the strength
        // of these entries, so it must not run if they could not be filled.
        if (!Run2D(summarise, "raycast", "summariseSuperBlocks", supersX, supersY * supersZ, 8, 8))
            return false;
    }
    KernelArgs args;
    args << volume.buffer << Pitch4(volume) << volumeSize << volumeX << volumeY << volumeZ
         << CellSize(volumeSize, volumeX, volumeY, volumeZ) << static_cast<int>(vmap.ElementStep()) << cols << rows
         << vmap.Buffer() << nmap.Buffer() << 0.8f * trancDist << intr.fx << intr.fy << intr.cx << intr.cy << Rcurr
         << tcurr << summary.buffer << summary.blocksX << summary.blocksY << supers.Buffer() << supersX << supersY;
    // Colour comes before the distortion coefficients, because the kernel that takes both expects
    // them in that order.
    if (colorVolume)
        args << colorVolume->buffer << Pitch4(*colorVolume) << colorImage->buffer << Pitch4(*colorImage);
    if (distortions)
        args.Coeffs(k);
    // The choice here must mirror the two conditions above, since each variant's argument list is
    // the common one plus exactly what was appended for it.
    const char* kernel = colorVolume ? (distortions ? "raycastWithColorKernel_distortions" : "raycastWithColorKernel")
                                     : (distortions ? "raycastKernel_distortions" : "raycastKernel");
    // Rays cost from nothing (empty space) to whole marches and surface
    // reads, so the CPU device's threads balance better over many small
    // groups, and a square tile's rays share more of the voxels they read.
    // With a summary, eight neighbouring rays of a row march together in
    // one item's vector lanes (the same tile of 8 x 8 rays a group).
    if (!colorVolume && !distortions && summary.buffer) {
        // Each item covers eight columns, rounded up: 640 columns give 80 items and 642 give 81,
        // the last with lanes past the image edge, which is why the true cols is among the
        // arguments. A group of 1 x 8 items is the 8 x 8 tile of rays.
        constexpr int kLanes = 8;
        return Run2D(args, "raycast", "raycastRowsKernel", (cols + kLanes - 1) / kLanes, rows, 1, 8);
    }
    return Run2D(args, "raycast", kernel, cols, rows, 8, 8);
}

// Shared body of the three preview launchers. A null pointer means the argument is not bound at
// all and later ones move up, so the pointers given must fit the named kernel: none for the plain
// one, camPos and distances for the second, and levels as well for the third.
void GenerateImage(const char* kernel, const DeviceArray2D<float>& vmap, const DeviceArray2D<float>& nmap,
                   const FusionVec3& lightPos, const FusionVec3* camPos, const std::array<float, 4>* distances,
                   const std::array<float, 4>* levels, const DeviceView2D& view)
{
    KernelArgs args;
    args << static_cast<int>(vmap.ElementStep()) << view.cols << view.rows << vmap.Buffer() << nmap.Buffer()
         << view.cols << view.buffer << lightPos;
    if (camPos)
        args << *camPos;
    if (distances)
        args << *distances;
    if (levels)
        args << *levels;
    Run2D(args, "imagegen", kernel, view.cols, view.rows, 32, 8);
}

} // namespace

// The range spans x and y only, and volumeZ is passed as an argument, so one work item answers for
// a whole column of voxels along z.
bool LaunchInitVolume(int volumeX, int volumeY, int volumeZ, const DeviceView2D& volume)
{
    KernelArgs args;
    args << volume.buffer << Pitch4(volume) << volumeX << volumeY << volumeZ;
    return Run2D(args, "tsdf_volume", "initializeVolume", volumeX, volumeY, 16, 16);
}

bool LaunchInitColorVolume(int volumeX, int volumeY, int volumeZ, const DeviceView2D& colorVolume)
{
    KernelArgs args;
    args << colorVolume.buffer << Pitch4(colorVolume) << volumeX << volumeY << volumeZ;
    return Run2D(args, "tsdf_volume", "initializeColorVolume", volumeX, volumeY, 16, 16);
}

// Distance-only update. The null colour views steer Integrate to the tsdf23 kernel and let it use
// free-space flags and depth bounds. The colour weight of 0 is never bound.
bool LaunchIntegrate(int volumeX, int volumeY, int volumeZ, int maxWeight, const DeviceArray2D<std::uint16_t>& depth,
                     const FusionIntr& intr, const FusionVec3& volumeSize, const FusionMat33& RcurrInv,
                     const FusionVec3& tcurr, float trancDist, const DeviceView2D& volume,
                     DeviceArray2D<float>& scaled, bool distortions, const DistortionCoeffs& k,
                     std::vector<int>* launched, const BlockSummary& summary)
{
    return Integrate(volumeX, volumeY, volumeZ, maxWeight, depth, intr, volumeSize, RcurrInv, tcurr, trancDist,
                     volume, scaled, nullptr, nullptr, 0, distortions, k, launched, summary);
}

// Updates distance and colour in one kernel. Each active block is processed in full, without the
// free-space flags or depth bounds of the distance-only path. Blocks launched are appended to
// launched if it is not null.
bool LaunchIntegrateWithColor(int volumeX, int volumeY, int volumeZ, int maxWeight,
                              const DeviceArray2D<std::uint16_t>& depth, const FusionIntr& intr,
                              const FusionVec3& volumeSize, const FusionMat33& RcurrInv, const FusionVec3& tcurr,
                              float trancDist, const DeviceView2D& volume, DeviceArray2D<float>& scaled,
                              const DeviceView2D& colorVolume, const DeviceView2D& colorImage, int maxColorWeight,
                              bool distortions, const DistortionCoeffs& k, std::vector<int>* launched,
                              const BlockSummary& summary)
{
    return Integrate(volumeX, volumeY, volumeZ, maxWeight, depth, intr, volumeSize, RcurrInv, tcurr, trancDist,
                     volume, scaled, &colorVolume, &colorImage, maxColorWeight, distortions, k, launched, summary);
}

// Distance-only raycast. This is the path that can use the kernel marching eight rays per item,
// provided there is a summary and no distortion.
bool LaunchRaycast(const FusionIntr& intr, const FusionMat33& Rcurr, const FusionVec3& tcurr, float trancDist,
                   const FusionVec3& volumeSize, int volumeX, int volumeY, int volumeZ, const DeviceView2D& volume,
                   DeviceArray2D<float>& vmap, DeviceArray2D<float>& nmap, bool distortions,
                   const DistortionCoeffs& k, const BlockSummary& summary)
{
    return Raycast(intr, Rcurr, tcurr, trancDist, volumeSize, volumeX, volumeY, volumeZ, volume, vmap, nmap, nullptr,
                   nullptr, distortions, k, summary);
}

// Raycast that also fills colorImage from colorVolume. It runs one ray per item, whether or not a
// summary is given.
bool LaunchRaycastWithColor(const FusionIntr& intr, const FusionMat33& Rcurr, const FusionVec3& tcurr,
                            float trancDist, const FusionVec3& volumeSize, int volumeX, int volumeY, int volumeZ,
                            const DeviceView2D& volume, DeviceArray2D<float>& vmap, DeviceArray2D<float>& nmap,
                            const DeviceView2D& colorVolume, const DeviceView2D& colorImage, bool distortions,
                            const DistortionCoeffs& k, const BlockSummary& summary)
{
    return Raycast(intr, Rcurr, tcurr, trancDist, volumeSize, volumeX, volumeY, volumeZ, volume, vmap, nmap,
                   &colorVolume, &colorImage, distortions, k, summary);
}

void LaunchGenerateImage(const DeviceArray2D<float>& vmap, const DeviceArray2D<float>& nmap,
                         const FusionVec3& lightPos, const DeviceView2D& view)
{
    GenerateImage("generateImage", vmap, nmap, lightPos, nullptr, nullptr, nullptr, view);
}

void LaunchGenerateImageColoringDist(const DeviceArray2D<float>& vmap, const DeviceArray2D<float>& nmap,
                                     const FusionVec3& lightPos, const FusionVec3& camPos,
                                     const std::array<float, 4>& distances, const DeviceView2D& view)
{
    GenerateImage("generateImageWithColoringDist", vmap, nmap, lightPos, &camPos, &distances, nullptr, view);
}

void LaunchGenerateImageColoringDistAndLevels(const DeviceArray2D<float>& vmap, const DeviceArray2D<float>& nmap,
                                              const FusionVec3& lightPos, const FusionVec3& camPos,
                                              const std::array<float, 4>& distances,
                                              const std::array<float, 4>& levels, const DeviceView2D& view)
{
    GenerateImage("generateImageWithColoringDistAndLevels", vmap, nmap, lightPos, &camPos, &distances, &levels, view);
}

// Scans the entire grid for voxels the surface passes through, filling indices and counts in
// parallel, and returns the number the kernel reports. LaunchGetOccupiedVoxelsInBlocks does the
// same job over selected blocks only.
int LaunchGetOccupiedVoxels(const DeviceView2D& volume, DeviceArray<int>& indices, DeviceArray<int>& counts,
                            int volumeX, int volumeY, int volumeZ, const DeviceArray<int>& vertexCountTable)
{
    // The kernel's global count, finished-group count and output count; all start at 0.
    const std::array<int, 64> zeros{};
    DeviceArray<int> counters[3];
    for (DeviceArray<int>& counter : counters)
        counter.Upload(zeros.data(), zeros.size());

    KernelArgs args;
    // The size of indices goes along as the capacity of the output lists.
    args << volume.buffer << Pitch4(volume) << volumeX << volumeY << volumeZ << indices.Buffer() << counts.Buffer()
         << static_cast<int>(indices.Size()) << vertexCountTable.Buffer() << counters[0].Buffer()
         << counters[1].Buffer() << counters[2].Buffer();
    Run2D(args, "marchingcubes", "getOccupiedVoxelsKernel", volumeX, volumeY, 32, 8);

    std::array<int, 64> result{};
    // Download writes the counter's full length into result, so it is done only when the sizes
    // agree. Otherwise result keeps its zeros and the function returns 0.
    if (counters[2].Size() == result.size())
        counters[2].Download(result.data());
    return result[0];
}

namespace {

// Marks (bit 1 a negative, bit 2 a non-negative observed distance) of every
// block of the grid, z-major.
bool MarkAllBlocks(const DeviceView2D& volume, int volumeX, int volumeY, int volumeZ, std::vector<int>& packed,
                   std::vector<int>& marks)
{
    const int edge = integrationblocks::kBlockEdge;
    // Block counts rounded up, so voxels in a partial block at the far sides are covered too.
    const int bx = (volumeX + edge - 1) / edge, by = (volumeY + edge - 1) / edge, bz = (volumeZ + edge - 1) / edge;
    marks.assign(size_t(bx) * size_t(by) * size_t(bz), 0);
    DeviceArray<int> deviceMarks(marks.size());
    // Zeros are uploaded first, so that a block the kernel leaves unmarked reads back as 0.
    deviceMarks.Upload(marks.data(), marks.size());
    KernelArgs mark;
    mark << volume.buffer << Pitch4(volume) << volumeX << volumeY << volumeZ << bx << by << deviceMarks.Buffer();
    // Whole blocks are launched even where the volume ends inside one, with y and z folded into
    // the second dimension to make by x bz rows of groups.
    const size_t global[2] = {size_t(edge) * size_t(bx), size_t(edge) * size_t(by) * size_t(bz)};
    const size_t local[2] = {size_t(edge), size_t(edge)};
    if (!mark.Run("marchingcubes", "markSurfaceBlocksKernel", 2, global, local))
        return false;
    deviceMarks.Download(marks.data());
    const launchprofile::Scope timed("host: surface block list");
    packed.clear();
    packed.reserve(marks.size());
    // The loops run x fastest and z slowest to match the order of marks, so packed[n] and marks[n]
    // describe the same block. With bx = 4 and by = 3, block (1, 2, 1) is entry 1 + 4 * (2 + 3 *
    // 1) = 21.
    for (int k = 0; k < bz; ++k)
        for (int j = 0; j < by; ++j)
            for (int i = 0; i < bx; ++i)
                packed.push_back(i | j << integrationblocks::kAxisBits | k << 2 * integrationblocks::kAxisBits);
    return true;
}

// The same marks over the listed blocks only, in the list's order.
bool MarkListedBlocks(const DeviceView2D& volume, int volumeX, int volumeY, int volumeZ,
                      const std::vector<int>& packed, std::vector<int>& marks)
{
    marks.assign(packed.size(), 0);
    // An empty list is a valid request with no marks, and a range of zero groups is not launched
    // for it.
    if (packed.empty())
        return true;
    const size_t edge = integrationblocks::kBlockEdge;
    DeviceArray<int> deviceBlocks(packed.size()), deviceMarks(marks.size());
    deviceBlocks.Upload(packed.data(), packed.size());
    deviceMarks.Upload(marks.data(), marks.size());
    KernelArgs mark;
    mark << volume.buffer << Pitch4(volume) << volumeX << volumeY << volumeZ << deviceBlocks.Buffer()
         << deviceMarks.Buffer();
    // One group per listed block, stacked in list order, so marks[n] belongs to packed[n] just as
    // in the whole-grid pass.
    const size_t global[2] = {edge, edge * packed.size()}, local[2] = {edge, edge};
    if (!mark.Run("marchingcubes", "markListedBlocksKernel", 2, global, local))
        return false;
    deviceMarks.Download(marks.data());
    return true;
}

} // namespace

// Lists occupied voxels in two passes: first mark which blocks hold both signs of distance, then
// search only those. A non-null reached limits the first pass to its blocks, while null marks the
// whole grid. Returns the number of entries usable in indices and counts, 0 when no block holds a
// surface, and -1 when the grid cannot be packed or a launch fails, so a caller can tell failure
// from an empty result.
int LaunchGetOccupiedVoxelsInBlocks(const DeviceView2D& volume, DeviceArray<int>& indices, DeviceArray<int>& counts,
                                    int volumeX, int volumeY, int volumeZ, const DeviceArray<int>& vertexCountTable,
                                    const std::vector<int>* reached)
{
    if (!integrationblocks::Packable(volumeX, volumeY, volumeZ))
        return -1;
    std::vector<int> packed, marks;
    if (reached) {
        // z-major, as the whole-grid pass lists them.
        packed = *reached;
        // Sorts the local copy, leaving the caller's list as it was. The key compares z, then y,
        // then x: block (9, 3, 0) has key {0, 3, 9} and comes before block (5, 0, 1) with key {1,
        // 0, 5}.
        std::sort(packed.begin(), packed.end(), [](int a, int b) {
            const auto key = [](int p) {
                // Keeps one axis's bits, so neighbouring fields do not leak into the comparison.
                const int m = (1 << integrationblocks::kAxisBits) - 1;
                return std::array<int, 3>{(p >> 2 * integrationblocks::kAxisBits) & m,
                                          (p >> integrationblocks::kAxisBits) & m, p & m};
            };
            return key(a) < key(b);
        });
        // A list gathered over several frames can name a block repeatedly. Sorting has put equal
        // entries side by side, and unless they were dropped the block's voxels would be listed
        // once per entry, giving duplicate triangles.
        packed.erase(std::unique(packed.begin(), packed.end()), packed.end());
        if (!MarkListedBlocks(volume, volumeX, volumeY, volumeZ, packed, marks))
            return -1;
    } else if (!MarkAllBlocks(volume, volumeX, volumeY, volumeZ, packed, marks)) {
        return -1;
    }
    std::vector<int> surface;
    // A mark of 3 has both bits set, so distances of both signs were observed in the block. Marks
    // of 0, 1 or 2 show no change of sign, and such blocks are left out of the second pass.
    for (size_t i = 0; i < packed.size(); ++i)
        if (marks[i] == 3)
            surface.push_back(packed[i]);
    // No surface is a valid result, and it must not reach the launch below with an empty block
    // list.
    if (surface.empty())
        return 0;
    const size_t edge = integrationblocks::kBlockEdge;
    DeviceArray<int> blocks(surface.size());
    blocks.Upload(surface.data(), surface.size());
    const int zero = 0;
    // A single count shared by all groups. It has to be uploaded as 0 before the launch, as the
    // kernel's result is read back from it.
    DeviceArray<int> counter(1);
    counter.Upload(&zero, 1);
    KernelArgs list;
    list << volume.buffer << Pitch4(volume) << volumeX << volumeY << volumeZ << blocks.Buffer() << indices.Buffer()
         << counts.Buffer() << static_cast<int>(indices.Size()) << vertexCountTable.Buffer() << counter.Buffer();
    const size_t listGlobal[2] = {edge, edge * surface.size()}, local[2] = {edge, edge};
    if (!list.Run("marchingcubes", "getOccupiedVoxelsInBlocksKernel", 2, listGlobal, local))
        return -1;
    int found = 0;
    counter.Download(&found);
    // The count is limited to the capacity of the lists: if 1200 voxels are found with room for
    // 1000, the caller is told 1000 and never reads past the end.
    return std::min(found, static_cast<int>(indices.Size()));
}

// Turns vertex counts per voxel into the position of each voxel's first vertex, and returns the
// total number of vertices. Counts {3, 6, 0, 3} give offsets {0, 3, 9, 9} and a total of 12. Every
// entry of counts is summed, so the array must be sized to the voxels found and not to a larger
// capacity.
int ComputeVertexOffsets(const DeviceArray<int>& counts, DeviceArray<int>& offsets)
{
    std::vector<int> host(counts.Size()), prefix;
    // With no voxels the total is 0 and offsets is left untouched.
    if (host.empty())
        return 0;
    counts.Download(host.data());
    long long total = 0;
    {
        const launchprofile::Scope timed("host: vertex offsets");
        total = launchsizing::ExclusivePrefixSum(host, prefix);
    }
    // offsets holds exactly as many entries as counts.
    prefix.resize(offsets.Size());
    offsets.Upload(prefix.data(), prefix.size());
    return static_cast<int>(total);
}

// Last step of marching cubes: writes the triangles of each occupied voxel at the position
// ComputeVertexOffsets gave it, so voxels can be processed in parallel without sharing output
// slots. Entry n of occupied and of offsets must describe the same voxel.
void LaunchGenerateTriangles(const DeviceView2D& volume, const DeviceArray<int>& occupied,
                             const DeviceArray<int>& offsets, const FusionVec3& volumeSize, DeviceArray<cl_float4>& output,
                             int volumeX, int volumeY, int volumeZ, const DeviceArray<int>& triangleTable,
                             const DeviceArray<int>& vertexCountTable)
{
    // The array's size is taken as the number of voxels, so occupied must hold exactly the entries
    // found, with no spare room at the end.
    const int voxelCount = static_cast<int>(occupied.Size());
    KernelArgs args;
    // The table of vertex counts must be the one used when the voxels were listed, or the offsets
    // would not match the vertices written here. The size of output is passed as its capacity.
    args << volume.buffer << Pitch4(volume) << volumeX << volumeY << volumeZ << occupied.Buffer() << offsets.Buffer()
         << voxelCount << CellSize(volumeSize, volumeX, volumeY, volumeZ) << vertexCountTable.Buffer()
         << triangleTable.Buffer() << output.Buffer() << static_cast<int>(output.Size());
    const Range2D range = launchsizing::TriangleGrid(occupied.Size());
    args.Run("marchingcubes", "generateTriangles", 2, range.global, range.local);
}
