/*
 * Times four variants of mapping depth pixels to colour pixels, next to the same task done with
 * OpenCV's undistortPoints and projectPoints. Every case reads one shared frame of (u, v, depth)
 * triples and the same two sets of camera parameters, so their times can be compared directly. The
 * variants are template arguments of a single benchmark body, while the OpenCV case first converts
 * the parameters and pixels to OpenCV's types outside its timed loop.
 */
#include "Sources/Device/CoordinateMapping/ProjectionFunctions.h"

#include <benchmark/benchmark.h>
#include <opencv2/calib3d.hpp>
#include <opencv2/core.hpp>

#include <vector>

namespace {

constexpr int kW = 640;
constexpr int kH = 480;

StreamCameraParams Depth()
{
    StreamCameraParams p;
    p.width = kW;
    p.height = kH;
    p.fx = 580.0f;
    p.fy = 575.0f;
    p.cx = 318.5f;
    p.cy = 242.0f;
    p.k1 = 0.09f;
    p.k2 = -0.21f;
    p.k3 = 0.05f;
    p.p1 = 0.002f;
    p.p2 = -0.0015f;
    return p;
}

StreamCameraParams Color()
{
    StreamCameraParams p;
    p.width = 1280;
    p.height = 720;
    p.fx = 920.0f;
    p.fy = 918.0f;
    p.cx = 642.0f;
    p.cy = 355.0f;
    p.k1 = -0.04f;
    p.k2 = 0.11f;
    // Element 12 is the x translation: the OpenCV case passes elements 12 to 14 as its translation
    // vector.
    p.pose[12] = 25.0f;
    return p;
}

const std::vector<float>& Frame()
{
    static const std::vector<float> triples = [] {
        std::vector<float> t;
        t.reserve(size_t(kW) * kH * 3);
        // Rows run in the outer loop, so the triples are in row-major order. Depths stay within
        // 800 to 1199: u = 100, v = 50 gives 850 % 400 = 50, hence 850.
        for (int v = 0; v < kH; ++v)
            for (int u = 0; u < kW; ++u)
                t.insert(t.end(), {float(u), float(v), 800.0f + float((u * 7 + v * 3) % 400)});
        return t;
    }();
    return triples;
}

// A variant must have exactly this signature: input triples, pixel count, two output floats per
// pixel, then the colour parameters before the depth ones. Swapping the last two would still
// compile.
template <void (*Map)(const float*, int, float*, const StreamCameraParams&, const StreamCameraParams&)>
void BM_Variant(benchmark::State& state)
{
    const std::vector<float>& in = Frame();
    std::vector<float> out(size_t(kW) * kH * 2);
    const StreamCameraParams c = Color();
    const StreamCameraParams d = Depth();
    for (auto _ : state) {
        Map(in.data(), kW * kH, out.data(), c, d);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kW * kH);
}

void BM_OpenCvUndistortThenProject(benchmark::State& state)
{
    const std::vector<float>& in = Frame();
    const StreamCameraParams d = Depth();
    const StreamCameraParams c = Color();
    const cv::Matx33d Kd(d.fx, 0, d.cx, 0, d.fy, d.cy, 0, 0, 1);
    const cv::Matx33d Kc(c.fx, 0, c.cx, 0, c.fy, c.cy, 0, 0, 1);
    // OpenCV expects k1, k2, p1, p2, k3, so k3 goes last, after the tangential terms.
    const std::vector<double> Dd{d.k1, d.k2, d.p1, d.p2, d.k3};
    const std::vector<double> Dc{c.k1, c.k2, c.p1, c.p2, c.k3};
    std::vector<cv::Point2f> pix(size_t(kW) * kH);
    for (size_t i = 0; i < pix.size(); ++i)
        pix[i] = {in[3 * i], in[3 * i + 1]};
    std::vector<cv::Point2f> norm;
    std::vector<cv::Point3f> pts(pix.size());
    std::vector<cv::Point2f> out;
    for (auto _ : state) {
        // With no rotation or new camera matrix given, the results are normalised coordinates
        // (x/z, y/z). The iteration stops after 100 rounds or at an error of 1e-8.
        cv::undistortPoints(pix, norm, Kd, Dd, cv::noArray(), cv::noArray(),
                            cv::TermCriteria(cv::TermCriteria::COUNT | cv::TermCriteria::EPS, 100, 1e-8));
        // Multiplying by the depth gives the 3D point: a normalised x of 0.5 at depth 800 becomes
        // 400.
        for (size_t i = 0; i < pts.size(); ++i)
            pts[i] = {norm[i].x * in[3 * i + 2], norm[i].y * in[3 * i + 2], in[3 * i + 2]};
        cv::projectPoints(pts, cv::Vec3d(0, 0, 0), cv::Vec3d(c.pose[12], c.pose[13], c.pose[14]), Kc, Dc, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kW * kH);
}

} // namespace

BENCHMARK(BM_Variant<MapDepthPixelsToColor>)->Name("MapDepthPixelsToColor_A")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Variant<MapDepthPixelsToColorInverse>)->Name("MapDepthPixelsToColorInverse_B")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Variant<MapDepthPixelsToColorInverseLinear>)
    ->Name("MapDepthPixelsToColorInverseLinear_C")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Variant<MapDepthPixelsToColorLinear>)->Name("MapDepthPixelsToColorLinear_D")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCvUndistortThenProject)->Unit(benchmark::kMillisecond);
