#include "Sources/Mesh/Fusion/OrbDepthOccluding.h"
#include "tests/Sources/Mesh/Fusion/DepthTriangles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

using vmesh::Float3;

TEST(OrbDepthOccluding, FlagsPointsAgainstTheNearestSurface)
{
    OrbDepthOccluding task;
    task.AllocateTarget(11, 11);
    // Two squares' worth of triangles over the whole image at depths 5 and 3.
    const Float3 triangles[] = {{-1, -1, 5}, {1, -1, 5}, {1, 1, 5}, {-1, -1, 3}, {1, 1, 3}, {-1, 1, 3}};
    task.SetInput(triangles, 2);
    task.Render();
    const Float3 points[] = {
        {0.6f, -0.6f, 5.0f},     // only the depth-5 triangle: on it
        {0.6f, -0.6f, 5.0015f},  // behind it by more than 0.001
        {-0.6f, 0.6f, 3.0005f},  // on the nearer one within the tolerance
        {-0.6f, 0.6f, 4.0f},     // behind the nearer one
        {1.2f, 0.0f, 1.0f},      // outside
        {-1.0f, -1.0f, 1.0f},    // corner pixel: on both
    };
    uint8_t flags[6] = {};
    task.ProjectToBuffer(points, 6, flags);
    const uint8_t expected[6] = {0, 1, 0, 1, 2, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(flags[i], expected[i]) << i;

    OrbDepthOccluding empty;
    empty.AllocateTarget(4, 4);
    empty.Render();
    const Float3 centre{0, 0, 1};
    uint8_t flag = 0;
    empty.ProjectToBuffer(&centre, 1, &flag);
    EXPECT_EQ(flag, 4);
    empty.Release();
    empty.ProjectToBuffer(&centre, 1, &flag);
    EXPECT_EQ(flag, 2);
}

TEST(OrbDepthOccluding, ImageEdgesAndTrianglesOutsideTheImage)
{
    OrbDepthOccluding task;
    task.AllocateTarget(8, 6);
    // One triangle with all corners outside [-1, 1] that still crosses the
    // whole image, and one small triangle over the last column of the first
    // row with one corner inside.
    const Float3 triangles[] = {{-3, -3, 1}, {3, -3, 1}, {0, 5, 1}, {1, -1, 2}, {1.5f, -1, 2}, {1, -0.5f, 2}};
    task.SetInput(triangles, 2);
    task.Render();
    EXPECT_EQ(task.DepthAt(7, 0), 2.0f); // x = 1: last column; y = -1: first row
    EXPECT_EQ(task.DepthAt(0, 0), 0.0f);
    EXPECT_EQ(task.DepthAt(3, 3), 0.0f); // the crossing triangle was not drawn
    const Float3 points[] = {{1, -1, 2.001f}, {1, -1, 2.0011f}, {0, 0, 1}};
    uint8_t codes[3] = {};
    task.Classify(points, 3, codes);
    EXPECT_EQ(codes[0], 0);
    EXPECT_EQ(codes[1], 1);
    EXPECT_EQ(codes[2], 4);
}

namespace {

// The drawing rule one pixel at a time: the pixel centre's barycentric
// weights, each at least -1e-9, and the weighted depth; nearest kept. The
// centres sit at the point test's pixel positions, or where a GL viewport
// puts them (column x at 2(x + 0.5)/width - 1).
std::vector<float> ReferenceDepth(const std::vector<Float3>& corners, int width, int height, bool glCentres)
{
    std::vector<float> depth(size_t(width) * size_t(height), 0.0f);
    const auto pixel = [glCentres](float at, int size) {
        return glCentres ? size * (at + 1.0f) / 2.0f - 0.5f : (size - 1) * (at + 1.0f) / 2.0f;
    };
    for (size_t t = 0; t + 2 < corners.size(); t += 3) {
        Float3 p[3];
        for (int k = 0; k < 3; ++k)
            p[k] = {pixel(corners[t + k].x, width), pixel(corners[t + k].y, height), corners[t + k].z};
        const double area = double(p[1].x - p[0].x) * (p[2].y - p[0].y) - double(p[1].y - p[0].y) * (p[2].x - p[0].x);
        if (std::abs(area) < 1e-12)
            continue;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const double w0 = (double(p[1].x - x) * (p[2].y - y) - double(p[1].y - y) * (p[2].x - x)) / area;
                const double w1 = (double(p[2].x - x) * (p[0].y - y) - double(p[2].y - y) * (p[0].x - x)) / area;
                const double w2 = 1.0 - w0 - w1;
                if (w0 < -1e-9 || w1 < -1e-9 || w2 < -1e-9)
                    continue;
                const float d = float(w0 * p[0].z + w1 * p[1].z + w2 * p[2].z);
                float& stored = depth[size_t(y) * size_t(width) + size_t(x)];
                if (stored == 0.0f || d < stored)
                    stored = d;
            }
    }
    return depth;
}

} // namespace

// Small triangles (their boxes drawn whole, four pixels at a time, up to the
// right image edge) and large ones (drawn by runs) against the rule pixel by
// pixel, on an image whose width is no multiple of four, with the pixel
// centres of the point test and of the GPU render.
TEST(OrbDepthOccluding, DrawsWhatThePixelRuleDraws)
{
    for (const bool glCentres : {false, true}) {
        SCOPED_TRACE(glCentres ? "GL viewport" : "point test");
        const int width = 83, height = 61;
        // A quarter large, the rest a few pixels across; some past the edges.
        std::vector<Float3> corners = fusiontest::DepthTriangles(210, 400, 4, 0.9f, 0.12f, 1.1f);
        // A triangle flush with the right edge and the last row.
        corners.insert(corners.end(), {{0.9f, 0.9f, 0.5f}, {1.0f, 0.9f, 0.5f}, {1.0f, 1.0f, 0.5f}});
        OrbDepthOccluding task;
        if (glCentres)
            task.AllocateImage(width, height, DepthPixelCentres::kGlViewport);
        else
            task.AllocateTarget(width, height);
        ASSERT_FALSE(task.UsesGpu());
        task.SetInput(corners.data(), int(corners.size() / 3));
        task.Render();
        std::vector<Float3> drawn;
        for (size_t t = 0; t + 2 < corners.size(); t += 3) {
            const auto in = [](const Float3& p) { return p.x >= -1 && p.x <= 1 && p.y >= -1 && p.y <= 1; };
            if (in(corners[t]) || in(corners[t + 1]) || in(corners[t + 2]))
                drawn.insert(drawn.end(), corners.begin() + long(t), corners.begin() + long(t) + 3);
        }
        const std::vector<float> expected = ReferenceDepth(drawn, width, height, glCentres);
        int covered = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const float want = expected[size_t(y) * size_t(width) + size_t(x)];
                covered += want > 0.0f;
                ASSERT_EQ(task.DepthAt(x, y) == 0.0f, want == 0.0f) << x << ", " << y;
                EXPECT_NEAR(task.DepthAt(x, y), want, 1e-5f) << x << ", " << y;
            }
        EXPECT_GT(covered, width * height / 2);
        EXPECT_EQ(task.DepthAt(width - 1, height - 1), 0.5f);
    }
}

// A target drawn again starts from an empty image: what an earlier, larger
// drawing left beyond the new one's reach is gone, and the image equals
// that of a fresh target. Points that are not numbers lie outside.
TEST(OrbDepthOccluding, RedrawingATargetEqualsAFreshOne)
{
    const int width = 83, height = 61;
    const std::vector<Float3> wide = fusiontest::DepthTriangles(7, 300, 3, 0.8f, 0.1f, 1.0f);
    // A few small triangles in one corner only.
    const std::vector<Float3> corner = {{-0.9f, -0.9f, 2.0f}, {-0.6f, -0.9f, 2.0f}, {-0.9f, -0.6f, 2.0f},
                                        {-0.8f, -0.8f, 1.0f}, {-0.7f, -0.8f, 3.0f}, {-0.8f, -0.7f, 1.5f}};
    const auto image = [&](const OrbDepthOccluding& task) {
        std::vector<float> depth;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                depth.push_back(task.DepthAt(x, y));
        return depth;
    };
    const auto fresh = [&](const std::vector<Float3>& corners) {
        OrbDepthOccluding task;
        task.AllocateTarget(width, height);
        task.SetInput(corners.data(), int(corners.size() / 3));
        task.Render();
        return image(task);
    };
    OrbDepthOccluding reused;
    reused.AllocateTarget(width, height);
    for (const std::vector<Float3>* corners : std::vector<const std::vector<Float3>*>{&wide, &corner, &wide, &corner}) {
        reused.SetInput(corners->data(), int(corners->size() / 3));
        reused.Render();
        EXPECT_EQ(image(reused), fresh(*corners));
    }

    const float nan = std::nanf("");
    const Float3 points[] = {{nan, 0.0f, 1.0f}, {0.0f, nan, 1.0f}, {-0.85f, -0.85f, nan}, {-0.85f, -0.85f, 1.9f}};
    uint8_t flags[4] = {};
    reused.ProjectToBuffer(points, 4, flags);
    EXPECT_EQ(flags[0], DepthOccluding::kOutsideImage);
    EXPECT_EQ(flags[1], DepthOccluding::kOutsideImage);
    EXPECT_EQ(flags[2], DepthOccluding::kVisible); // no depth to be behind by
    EXPECT_EQ(flags[3], DepthOccluding::kVisible);
}
