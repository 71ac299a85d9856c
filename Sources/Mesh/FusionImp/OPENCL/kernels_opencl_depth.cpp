// Launchers of the depth preprocessing, map and ICP kernels.
#include "Sources/Mesh/FusionImp/OPENCL/KernelArgs.h"
#include "Sources/Mesh/FusionImp/OPENCL/LaunchSizing.h"
#include "Sources/Mesh/FusionImp/OPENCL/kernels_opencl.h"

using launchsizing::Grid2D;
using launchsizing::Range2D;

namespace {

// Grid2D rounds the range up to whole groups, so items may lie beyond the image: 80 x 60 launches
// 96 x 64. That is why the launchers pass the true sizes as arguments as well.
bool Run2D(const KernelArgs& args, const char* program, const char* kernel, int cols, int rows, size_t groupX = 32,
           size_t groupY = 8)
{
    const Range2D range = Grid2D(cols, rows, groupX, groupY);
    return args.Run(program, kernel, 2, range.global, range.local);
}

// Kernels get the row pitch in elements, not in bytes.
int Pitch(const DeviceArray2D<float>& map) { return static_cast<int>(map.ElementStep()); }
int Pitch(const DeviceArray2D<std::uint16_t>& depth) { return static_cast<int>(depth.ElementStep()); }

cl_float4 Float4(float a, float b, float c, float d)
{
    cl_float4 v;
    v.s[0] = a, v.s[1] = b, v.s[2] = c, v.s[3] = d;
    return v;
}

// Body of both cylinder cuts; they differ in the kernel names alone. The depth image is the sole
// buffer passed, so the result is found in it.
bool LaunchCut(const char* kernel, const char* distortedKernel, DeviceArray2D<std::uint16_t>& depth,
               const FusionIntr& intr, const FusionVec3& base, const FusionVec3& dir,
               const std::array<float, 4>& cutParams, bool distortions, const DistortionCoeffs& k)
{
    KernelArgs args;
    // Arguments are positional: this order has to match the kernel's parameter list. The focal
    // lengths go in as reciprocals.
    args << depth.Buffer() << Pitch(depth) << depth.Cols() << depth.Rows() << base << dir
         << Float4(intr.cx, intr.cy, 1.f / intr.fx, 1.f / intr.fy)
         << Float4(cutParams[0], cutParams[1], cutParams[2], cutParams[3]);
    if (distortions)
        args.Coeffs(k);
    // The kernel is chosen by the same flag that appended the coefficients; the two must stay in
    // step, or the argument count no longer fits.
    return Run2D(args, "cut", distortions ? distortedKernel : kernel, depth.Cols(), depth.Rows());
}

// A map stacks its three components as planes, one below the other, so it has three times the
// image's rows. A 640 x 480 map has 1440 rows: 1440 / 3 = 480, halved to 240, and the result gets
// 720 rows of 320. Odd sizes round down.
void LaunchResize(const char* kernel, const DeviceArray2D<float>& src, DeviceArray2D<float>& dst)
{
    const int srcRows = src.Rows() / 3, srcCols = src.Cols();
    const int dstRows = srcRows / 2, dstCols = srcCols / 2;
    // Has to precede the argument list, which reads the handle and pitch of dst.
    dst.Create(3 * dstRows, dstCols);
    KernelArgs args;
    args << Pitch(dst) << dstRows << dstCols << Pitch(src) << srcRows << srcCols << src.Buffer() << dst.Buffer();
    Run2D(args, "maps", kernel, dstCols, dstRows);
}

} // namespace

void LaunchPyrDown(const DeviceArray2D<std::uint16_t>& src, DeviceArray2D<std::uint16_t>& dst)
{
    // Half the size per axis, rounded down; created first because the arguments below read its
    // handle, pitch and size.
    dst.Create(src.Rows() / 2, src.Cols() / 2);
    KernelArgs args;
    args << src.Buffer() << Pitch(src) << src.Cols() << src.Rows() << dst.Buffer() << Pitch(dst) << dst.Cols()
         << dst.Rows() << 30.f;
    Run2D(args, "bilateral_pyrdown", "pyrDownKernel", dst.Cols(), dst.Rows());
}

// Works on the image in place. The limits come in metres but are passed as 16-bit millimetres, so
// 1.5 becomes 1500.
void LaunchTruncateDepth(DeviceArray2D<std::uint16_t>& depth, float minZ, float maxZ)
{
    KernelArgs args;
    args << depth.Buffer() << Pitch(depth) << depth.Cols() << depth.Rows()
         << launchsizing::DepthLimitMillimetres(minZ) << launchsizing::DepthLimitMillimetres(maxZ);
    Run2D(args, "bilateral_pyrdown", "truncateDepthKernel", depth.Cols(), depth.Rows());
}

bool LaunchComputeVmap(const FusionIntr& intr, const DeviceArray2D<std::uint16_t>& depth, DeviceArray2D<float>& vmap,
                       bool distortions, const DistortionCoeffs& k)
{
    // Three planes of the image's height, one per component.
    vmap.Create(3 * depth.Rows(), depth.Cols());
    KernelArgs args;
    args << depth.Buffer() << Pitch(depth) << depth.Cols() << depth.Rows() << Pitch(vmap) << vmap.Buffer()
         << 1.f / intr.fx << 1.f / intr.fy << intr.cx << intr.cy;
    // The coefficients follow the common arguments, and just for the variant that declares them.
    if (distortions)
        args.Coeffs(k);
    return Run2D(args, "maps", distortions ? "computeVmapKernel_distortions" : "computeVmapKernel", depth.Cols(),
                 depth.Rows());
}

void LaunchComputeNmap(const DeviceArray2D<float>& vmap, DeviceArray2D<float>& nmap)
{
    // Same shape as the vertex map. One pitch is passed for both maps, which holds when both have
    // packed rows, as Create makes them.
    nmap.Create(vmap.Rows(), vmap.Cols());
    const int rows = vmap.Rows() / 3;
    KernelArgs args;
    args << Pitch(vmap) << rows << vmap.Cols() << vmap.Buffer() << nmap.Buffer();
    // Eight pixels of a row per work item, so the CPU device sums their
    // windows in vectors.
    constexpr int kLanes = 8;
    // The column count is rounded up to whole lanes: 640 columns make 80 items per row, 100 make
    // 13, which the group size of 8 then raises to 16.
    Run2D(args, "maps", "computeNmapRowsKernel", (vmap.Cols() + kLanes - 1) / kLanes, rows, 8, 8);
}

void LaunchTransformMaps(const DeviceArray2D<float>& vmapSrc, const DeviceArray2D<float>& nmapSrc, const FusionMat33& R,
                         const FusionVec3& t, DeviceArray2D<float>& vmapDst, DeviceArray2D<float>& nmapDst)
{
    // Destinations that already have this size are kept, so repeated calls do not reallocate.
    vmapDst.Create(vmapSrc.Rows(), vmapSrc.Cols());
    nmapDst.Create(nmapSrc.Rows(), nmapSrc.Cols());
    // The range covers one plane; an item stands for a pixel and not for a single component.
    const int rows = vmapSrc.Rows() / 3;
    KernelArgs args;
    args << Pitch(vmapSrc) << rows << vmapSrc.Cols() << vmapSrc.Buffer() << nmapSrc.Buffer() << R << t
         << vmapDst.Buffer() << nmapDst.Buffer();
    Run2D(args, "maps", "transformMapsKernel", vmapSrc.Cols(), rows);
}

void LaunchResizeVmap(const DeviceArray2D<float>& src, DeviceArray2D<float>& dst)
{
    LaunchResize("resizeMapKernel", src, dst);
}

void LaunchResizeNmap(const DeviceArray2D<float>& src, DeviceArray2D<float>& dst)
{
    LaunchResize("resizeMapKernelNormalized", src, dst);
}

bool LaunchCutByCylinder(DeviceArray2D<std::uint16_t>& depth, const FusionIntr& intr, const FusionVec3& base,
                         const FusionVec3& dir, const std::array<float, 4>& cutParams, bool distortions,
                         const DistortionCoeffs& k)
{
    return LaunchCut("cutByCylinder", "cutByCylinder_distortions", depth, intr, base, dir, cutParams, distortions, k);
}

bool LaunchCutByCylinderWithoutPlane(DeviceArray2D<std::uint16_t>& depth, const FusionIntr& intr,
                                     const FusionVec3& base, const FusionVec3& dir,
                                     const std::array<float, 4>& cutParams, bool distortions,
                                     const DistortionCoeffs& k)
{
    return LaunchCut("cutByCylinderWithoutPlane", "cutByCylinderWithoutPlane_distortions", depth, intr, base, dir,
                     cutParams, distortions, k);
}

// Sizes the two work buffers, launches the kernel once, reads the sums back and expands them into
// A and b. Nothing is returned on failure: A and b are then built from zeros, so a caller has to
// be ready for a singular system.
void LaunchEstimateCombined(const FusionMat33& Rcurr, const FusionVec3& tcurr, const DeviceArray2D<float>& vmapCurr,
                            const DeviceArray2D<float>& nmapCurr, const FusionMat33& RprevInv,
                            const FusionVec3& tprev, const FusionIntr& intr, const DeviceArray2D<float>& vmapGPrev,
                            const DeviceArray2D<float>& nmapGPrev, float distThres, float angleThres,
                            DeviceArray2D<float>& gbuf, DeviceArray<float>& sums, std::array<double, 36>& A,
                            std::array<double, 6>& b, bool distortions, float k1, float k2, float k3, float p1,
                            float p2)
{
    const int cols = vmapCurr.Cols(), rows = vmapCurr.Rows() / 3;
    // A 640 x 480 level has 20 x 60 = 1200 tiles.
    const int groups = launchsizing::IcpGroupCount(cols, rows);
    // The 27 sums and, after them, the kernel's count of finished tiles,
    // which must start at zero; the kernel leaves it so.
    constexpr size_t kSlots = launchsizing::kIcpSums + 1;
    // True on the first call, when the array is still empty; the upload then both allocates and
    // clears it. Later calls reuse the buffer and rely on the count being back at zero.
    if (sums.Size() != kSlots) {
        const std::array<float, kSlots> zeros{};
        sums.Upload(zeros.data(), zeros.size());
    }
    // A larger buffer from an earlier, finer level is kept.
    if (gbuf.Rows() != launchsizing::kIcpSums || gbuf.Cols() < groups)
        gbuf.Create(launchsizing::kIcpSums, groups);

    KernelArgs combined;
    // gbuf and sums must have their final size by now, since creating them anew would leave an old
    // handle in the list.
    combined << Pitch(vmapCurr) << cols << rows << nmapCurr.Buffer() << nmapGPrev.Buffer() << vmapCurr.Buffer()
             << vmapGPrev.Buffer() << Rcurr << tcurr << RprevInv << tprev << distThres << angleThres << intr.fx
             << intr.fy << intr.cx << intr.cy << gbuf.Buffer() << Pitch(gbuf) << gbuf.Cols();
    // These go between the width of gbuf and the sums buffer, so sums is the last argument in both
    // variants.
    if (distortions)
        combined << k1 << k2 << k3 << p1 << p2;
    combined << sums.Buffer();
    // One item per 32 x 8 tile: the item sums its tile as a 32 x 8 group
    // would, and the last tile to finish sums the tiles.
    const Range2D tiles = launchsizing::IcpTileGrid(cols, rows);
    // Serves twice: as the zeros that reset the device buffer, and as the result when the launch
    // or the size test fails.
    std::array<float, kSlots> host{};
    if (!combined.Run("estimate", distortions ? "combinedKernel_distortions" : "combinedKernel", 2, tiles.global,
                      tiles.local)) {
        // A launch that stopped part way may have left the count raised.
        sums.Upload(host.data(), host.size());
    } else if (sums.Size() == host.size()) {
        // Download writes the whole device buffer, so the size test before it keeps the write
        // inside the host array.
        sums.Download(host.data());
    }
    // Uses the first 27 values: 21 for the upper triangle of A and 6 for b. The count in the last
    // slot is not part of the system.
    launchsizing::ExpandIcpSums(host.data(), A, b);
}
