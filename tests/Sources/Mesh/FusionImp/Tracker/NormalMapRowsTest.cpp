// The normal map the tracker computes, eight pixels a work item, against the
// per-pixel kernel on the simulated camera's noisy vertex maps: the same
// bytes. Each pyramid level's width is covered, and a width that is no
// multiple of eight, whose last item lies partly outside the map. A lane
// that summed a vertex outside its window, counted a hole, or took a border
// pixel's window for a full one would move or lose a normal.
#include "Sources/Mesh/FusionImp/OPENCL/KernelArgs.h"
#include "Sources/Mesh/FusionImp/OPENCL/LaunchSizing.h"
#include "Sources/Mesh/FusionImp/OPENCL/kernels_opencl.h"
#include "tests/Sources/Mesh/FusionImp/Tracker/TrackerTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

constexpr double kR200NoiseMm = 1.5;

using NormalMapRows = trackertest::FusionLayer;

std::vector<float> PerPixelNormals(const DeviceArray2D<float>& vmap)
{
    const int cols = vmap.Cols(), rows = vmap.Rows() / 3;
    DeviceArray2D<float> nmap(vmap.Rows(), cols);
    KernelArgs args;
    args << static_cast<int>(vmap.ElementStep()) << rows << cols << vmap.Buffer() << nmap.Buffer();
    const launchsizing::Range2D range = launchsizing::Grid2D(cols, rows, 32, 8);
    EXPECT_TRUE(args.Run("maps", "computeNmapKernelEigen", 2, range.global, range.local));
    std::vector<float> host;
    nmap.Download(host);
    return host;
}

// Pixels whose x planes differ in their bytes, or, where there is a normal,
// whose y or z planes do.
int DifferentNormals(const std::vector<float>& a, const std::vector<float>& b, size_t plane)
{
    int different = 0;
    for (size_t p = 0; p < plane; ++p) {
        bool same = std::memcmp(&a[p], &b[p], sizeof(float)) == 0;
        for (size_t k = 1; k < 3 && same && !std::isnan(a[p]); ++k)
            same = std::memcmp(&a[p + k * plane], &b[p + k * plane], sizeof(float)) == 0;
        different += !same;
    }
    return different;
}

} // namespace

TEST_F(NormalMapRows, EqualThePerPixelKernelsToTheByte)
{
    const simscene::Scene scene = fusionscene::Scene();
    struct Case
    {
        int lensWidth, cols;
    };
    for (const Case c : {Case{640, 640}, Case{320, 320}, Case{160, 160}, Case{640, 637}})
        for (double yaw : {0.0, 40.0, 130.0}) {
            const simscene::Intrinsics lens = fusionscene::Lens(c.lensWidth);
            const FusionIntr intr{float(lens.fx), float(lens.fy), float(lens.ppx), float(lens.ppy)};
            // As in the tracker, the map's buffer held the view before, so a
            // hole's y and z planes keep that view's values.
            DeviceArray2D<float> vmap, nmap;
            for (double at : {yaw + 25.0, yaw}) {
                const std::vector<std::uint16_t> frame =
                    fusionscene::Depth(scene, fusionscene::LookingAtCentre(at, 0.7), lens.width, kR200NoiseMm, 3);
                DeviceArray2D<std::uint16_t> depth(lens.height, c.cols);
                depth.Upload(frame.data(), size_t(lens.width) * sizeof(std::uint16_t), lens.height, c.cols);
                ASSERT_TRUE(LaunchComputeVmap(intr, depth, vmap, false, DistortionCoeffs{}));
            }
            LaunchComputeNmap(vmap, nmap);
            std::vector<float> rows;
            nmap.Download(rows);
            const std::vector<float> perPixel = PerPixelNormals(vmap);
            const size_t plane = size_t(c.cols) * size_t(lens.height);
            ASSERT_EQ(rows.size(), 3 * plane);
            ASSERT_EQ(perPixel.size(), 3 * plane);
            EXPECT_EQ(DifferentNormals(rows, perPixel, plane), 0) << c.cols << " yaw " << yaw;
            int normals = 0, holes = 0;
            for (size_t p = 0; p < plane; ++p) {
                normals += !std::isnan(perPixel[p]);
                holes += std::isnan(perPixel[p]);
            }
            EXPECT_GT(normals, int(plane / 8)) << "the camera must see the scene";
            EXPECT_GT(holes, 0) << "the map must have holes";
        }
}
