// One 640 x 480 depth frame turned into points: the recorder's conversion
// (grid, colour and point records included) beside OpenCV's depthTo3d on the
// same samples and the pinhole matrix of the same fields of view, timed in
// turn on one thread each (thread CPU time). depthTo3d alone makes twelve
// bytes a pixel where the cloud holds a 44-byte record a point and its grid,
// so OpenCV's side is timed twice: bare, and with its points put into the
// same cloud (the same records in the same order and the same grid), which
// is the time at equal output. Both ratios (ours / OpenCV) are printed
// beside the times, with the largest difference between the two clouds.

#include "recorder/PointConversion.h"
#include "recorder/RecFrameData.h"

#include "bench/recorder/ThreadSeconds.h"

#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/rgbd.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr double kHfov = 1.0;
constexpr double kVfov = 0.8;

// A tilted wall with a bump, 0.1 m to 0.82 m, in tenths of millimetres.
std::vector<std::uint16_t> Samples()
{
    std::vector<std::uint16_t> samples(kWidth * kHeight);
    for (int row = 0; row < kHeight; ++row)
        for (int column = 0; column < kWidth; ++column) {
            const double dx = column - 320.0, dy = row - 240.0;
            const double bump = 3000.0 * std::exp(-(dx * dx + dy * dy) / 8000.0);
            samples[row * kWidth + column] = static_cast<std::uint16_t>(4000 + column * 5 + row * 2 - bump);
        }
    return samples;
}

RecFrameSet FrameSet()
{
    const std::vector<std::uint16_t> samples = Samples();
    RecFrameInfo info;
    info.Init("BENCH", kWidth, kHeight, RecFrameInfo::Depth16, RecFrameInfo::DepthStream);
    info.SetAttribute("DEPTH_HORIZONTAL_FOV", kHfov);
    info.SetAttribute("DEPTH_VERTICAL_FOV", kVfov);
    info.SetAttribute("MIN_DEPTH", 0);
    info.SetAttribute("MAX_DEPTH", 10000);
    RecFrameSet set;
    set.depth.Assign(samples.data(), static_cast<int>(samples.size() * 2), info);
    return set;
}

// depthTo3d's points as the recorder's cloud holds them: column by column,
// x and y against the pixel axes, the unsampled colour, depths strictly
// inside (minZ, maxZ) and the grid from pixel to point. Each column's
// records are made just before they are written, as ours are; a column's
// points share their cache lines with the next few columns' (a block of
// columns filled row by row measured slower).
void CloudOfDepthTo3d(const cv::Mat& points, float minZ, float maxZ, RecPointCloud& cloud)
{
    cloud.Init();
    cloud.width = points.cols;
    cloud.height = points.rows;
    cloud.ResetGrid();
    std::vector<int> counts(static_cast<std::size_t>(points.cols), 0);
    for (int row = 0; row < points.rows; ++row) {
        const cv::Vec3f* line = points.ptr<cv::Vec3f>(row);
        for (int column = 0; column < points.cols; ++column)
            counts[static_cast<std::size_t>(column)] += minZ < line[column][2] && line[column][2] < maxZ;
    }
    for (int column = 0; column < points.cols; ++column) {
        std::size_t at = cloud.points.size();
        cloud.points.resize(at + static_cast<std::size_t>(counts[static_cast<std::size_t>(column)]));
        RecPoint* p = cloud.points.data() + at;
        for (int row = 0; row < points.rows; ++row) {
            const cv::Vec3f& q = points.ptr<cv::Vec3f>(row)[column];
            if (!(minZ < q[2] && q[2] < maxZ))
                continue;
            p->x = -q[0];
            p->y = -q[1];
            p->z = q[2];
            p->a = 255;
            p->column = column;
            p->row = row;
            p->depth = q[2];
            ++p;
            cloud.grid[static_cast<std::size_t>(row) * points.cols + column] = static_cast<std::int32_t>(at++);
        }
    }
}

// The largest coordinate difference between two clouds of the same points;
// infinite when they differ in their points or grids.
double LargestDifference(const RecPointCloud& a, const RecPointCloud& b)
{
    if (a.GetPointCount() != b.GetPointCount() || a.grid != b.grid)
        return INFINITY;
    double largest = 0;
    for (int i = 0; i < a.GetPointCount(); ++i) {
        const RecPoint& p = a.GetPoint(i);
        const RecPoint& q = b.GetPoint(i);
        if (p.column != q.column || p.row != q.row || p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a)
            return INFINITY;
        largest = std::max({largest, double(std::fabs(p.x - q.x)), double(std::fabs(p.y - q.y)),
                            double(std::fabs(p.z - q.z)), double(std::fabs(p.depth - q.depth))});
    }
    return largest;
}

void PointsAgainstDepthTo3d(benchmark::State& state)
{
    const RecFrameSet set = FrameSet();
    RecPointCloud cloud;
    // The first call makes the process's device registry; not timed.
    DepthFrameToPointCloud(cloud, set, 0.0f, 1.0f, false, false);

    std::vector<std::uint16_t> samples = Samples();
    // depthTo3d scales 16-bit depth by 1/1000; tenths of millimetres are
    // first brought to millimetres so both produce metres.
    cv::Mat depth(kHeight, kWidth, CV_16UC1, samples.data());
    cv::Mat millimetres;
    depth.convertTo(millimetres, CV_16UC1, 0.1);
    const double fx = kWidth / (2.0 * std::tan(kHfov / 2));
    const double fy = kHeight / (2.0 * std::tan(kVfov / 2));
    const cv::Mat k = (cv::Mat_<double>(3, 3) << fx, 0, kWidth / 2.0, 0, fy, kHeight / 2.0, 0, 0, 1);
    cv::Mat points;
    RecPointCloud theirCloud;

    cv::setNumThreads(1);
    double ours = 0, theirs = 0, theirCloudTime = 0;
    for (auto _ : state) {
        double start = ThreadSeconds();
        cloud.Init();
        DepthFrameToPointCloud(cloud, set, 0.0f, 1.0f, false, false);
        benchmark::DoNotOptimize(cloud.points.data());
        ours += ThreadSeconds() - start;
        start = ThreadSeconds();
        cv::rgbd::depthTo3d(millimetres, k, points);
        benchmark::DoNotOptimize(points.data);
        theirs += ThreadSeconds() - start;
        start = ThreadSeconds();
        cv::rgbd::depthTo3d(millimetres, k, points);
        CloudOfDepthTo3d(points, 0.0f, 1.0f, theirCloud);
        benchmark::DoNotOptimize(theirCloud.points.data());
        theirCloudTime += ThreadSeconds() - start;
    }
    const double iterations = double(state.iterations());
    state.counters["points"] = cloud.GetPointCount();
    state.counters["ours_ms"] = 1e3 * ours / iterations;
    state.counters["opencv_ms"] = 1e3 * theirs / iterations;
    state.counters["opencv_cloud_ms"] = 1e3 * theirCloudTime / iterations;
    // Ours against depthTo3d's bare points, and against the same cloud.
    state.counters["bare_ratio"] = theirs > 0 ? ours / theirs : 0.0;
    state.counters["time_ratio"] = theirCloudTime > 0 ? ours / theirCloudTime : 0.0;
    state.counters["largest_difference"] = LargestDifference(cloud, theirCloud);
}
BENCHMARK(PointsAgainstDepthTo3d)->Unit(benchmark::kMillisecond);

} // namespace
