#include "tests/Sources/Device/RealSense/SceneRaycast/OutsideRaycasters.h"

#include <gtest/gtest.h>

namespace {

constexpr int kSegments = 256; // sphere sagitta 0.15 m * (1 - cos(pi / 256)) = 0.011 mm

simscene::View PathView(const simscene::Scene& scene, int64_t frame)
{
    simscene::View view;
    view.scene = &scene;
    view.frame = frame;
    view.time = simscene::FrameTime(frame);
    view.pose = simscene::BuiltInPath().PoseOfFrame(frame);
    view.lens = simscene::IntrinsicsFromFov(628, 468, 59, 46, simscene::Distortion::InverseBrownConrady,
                                            {{0.08, -0.03, 0.001, -0.001, 0.01}});
    return view;
}

simscene::RenderOptions Unclipped()
{
    simscene::RenderOptions options;
    options.minDepth = 0.0;
    options.maxDepth = 60.0;
    return options;
}

// Every rendered point lies on the tessellated surface as Open3D measures
// it: within the tessellation error plus half a millimetre of depth step
// (along the ray, at most 0.6 mm from the surface).
TEST(SceneRaycast, RenderedPointsLieOnTheSurfaceByOpen3D)
{
    const simscene::Scene scene = simscene::BuiltInScene();
    for (int64_t frame : {0, 90, 200}) {
        SCOPED_TRACE(frame);
        const simscene::View view = PathView(scene, frame);
        const std::vector<uint16_t> depth = simscene::RenderDepth(view, Unclipped());
        std::vector<float> points;
        for (int r = 0; r < view.lens.height; r += 2)
            for (int c = 0; c < view.lens.width; c += 2)
                if (const uint16_t mm = depth[size_t(r) * view.lens.width + c]) {
                    const Eigen::Vector3d p = view.pose.ToWorld(simscene::DeprojectPoint(view.lens, c, r, mm / 1000.0));
                    points.insert(points.end(), {float(p.x()), float(p.y()), float(p.z())});
                }
        ASSERT_GT(points.size(), 3u * 30000u);
        open3d::t::geometry::RaycastingScene raycaster;
        velmoratest::AddTessellated(raycaster, scene.Tessellate(view.time, kSegments));
        const int64_t n = int64_t(points.size() / 3);
        const open3d::core::Tensor distance =
            raycaster.ComputeDistance(open3d::core::Tensor(std::move(points), {n, 3}, open3d::core::Float32)).Contiguous();
        const float* d = distance.GetDataPtr<float>();
        float worst = 0.0f;
        for (int64_t i = 0; i < n; ++i)
            worst = std::max(worst, d[i]);
        EXPECT_LT(worst, 0.0007f);
    }
}

// The first hit along each of the renderer's rays, cast by Embree, gives
// the same depth; only rim pixels, where the inscribed polygon and the
// true sphere part, may differ.
TEST(SceneRaycast, FirstHitsAgreeWithEmbree)
{
    const simscene::Scene scene = simscene::BuiltInScene();
    for (int64_t frame : {0, 90, 200, 270}) {
        SCOPED_TRACE(frame);
        const simscene::View view = PathView(scene, frame);
        const std::vector<uint16_t> depth = simscene::RenderDepth(view, Unclipped());
        const velmoratest::EmbreeScene embree(scene.Tessellate(view.time, kSegments));
        const std::vector<double> reference = velmoratest::EmbreeDepth(embree, view);
        size_t disagree = 0, hits = 0;
        for (size_t i = 0; i < depth.size(); ++i) {
            hits += depth[i] != 0;
            if ((reference[i] > 0.0) != (depth[i] != 0) || std::fabs(reference[i] - depth[i]) > 0.6)
                ++disagree;
        }
        EXPECT_GT(hits, depth.size() / 2);
        EXPECT_LT(double(disagree), 0.002 * depth.size());
    }
}

} // namespace
