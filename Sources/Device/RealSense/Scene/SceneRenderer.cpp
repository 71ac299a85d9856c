/*
 * Ray-casts a simulated scene into depth, colour and infrared images. Each renderer returns an
 * empty vector for an unusable view, computes the primitives' turns once for the view's time, and
 * hands its rows to ForEachRow, where CastPixel sends one ray through each pixel. The workers only
 * read the scene and the turns, and each writes its own pixels, so no locks are needed. Depth
 * noise depends on the seed, frame and pixel instead of a running generator, which keeps the image
 * independent of thread order.
 */
#include "Sources/Device/RealSense/Scene/SceneRenderer.h"

#include "Sources/Utils/Threads/AllowedCores.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <thread>

namespace simscene {

namespace {

uint64_t SplitMix(uint64_t x)
{
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

// Adding one moves the range from [0, 1) to (0, 1]: SeededGaussian takes the logarithm of this
// value, and a zero would make it infinite.
double Uniform(uint64_t bits)
{
    // 53 random bits in (0, 1].
    return (double((bits >> 11) + 1)) / 9007199254740992.0;
}

int ThreadCount(const RenderOptions& options, int rows)
{
    int n = options.threads;
    if (n <= 0) {
        n = vexathread::AllowedCores();
        n = std::min(std::max(n, 1), 8);
    }
    // Never more threads than rows, so no band is empty: 16 requested threads for 4 rows give 4.
    // An explicit request is not held to the limit of 8.
    return std::max(1, std::min(n, rows));
}

// Runs rowFn over every row, in bands on worker threads. Each row writes
// only its own pixels, so the result does not depend on the scheduling.
void ForEachRow(int rows, const RenderOptions& options, const std::function<void(int)>& rowFn)
{
    const int n = ThreadCount(options, rows);
    if (n == 1) {
        for (int r = 0; r < rows; ++r)
            rowFn(r);
        return;
    }
    std::vector<std::thread> workers;
    workers.reserve(n);
    for (int w = 0; w < n; ++w) {
        // Integer division makes the bands meet without gaps: 10 rows on 4 workers give 0-2, 2-5,
        // 5-7 and 7-10, each end exclusive.
        const int begin = rows * w / n;
        const int end = rows * (w + 1) / n;
        workers.emplace_back([begin, end, &rowFn] {
            for (int r = begin; r < end; ++r)
                rowFn(r);
        });
    }
    for (std::thread& t : workers)
        t.join();
}

bool CastPixel(const View& view, const std::vector<Eigen::Matrix3d>& turns, int column, int row, Hit& hit, double& z,
               bool wantColor)
{
    const Eigen::Vector2d xy = Deproject(view.lens, column, row);
    // With z set to 1, the ray's length is also the ratio of distance to depth. For xy = (0.75, 0)
    // the length is 1.25, so a hit 2.5 m along the ray has depth 2.0 m.
    const Eigen::Vector3d camRay(xy.x(), xy.y(), 1.0);
    const double length = camRay.norm();
    const Eigen::Vector3d dir = view.pose.rotation * (camRay / length);
    if (!view.scene->CastTurned(turns, view.pose.position, dir, hit, wantColor))
        return false;
    // Distance along the unit ray -> depth along the optical axis.
    z = hit.distance / length;
    return true;
}

uint8_t ToByte(double v)
{
    return static_cast<uint8_t>(std::lround(std::min(1.0, std::max(0.0, v)) * 255.0));
}

bool Usable(const View& view)
{
    return view.scene && view.lens.IsValid();
}

} // namespace

// Box-Muller transform: two uniform numbers from neighbouring keys give one normal number.
double SeededGaussian(uint64_t seed, int64_t frame, uint64_t pixel)
{
    const uint64_t key = SplitMix(SplitMix(seed ^ 0x5EEDULL) ^ uint64_t(frame)) ^ (pixel * 0xD1B54A32D192ED03ULL);
    const double u1 = Uniform(SplitMix(key));
    const double u2 = Uniform(SplitMix(key + 1));
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
}

std::vector<uint16_t> RenderDepth(const View& view, const RenderOptions& options)
{
    if (!Usable(view))
        return {};
    const int w = view.lens.width;
    std::vector<uint16_t> depth(size_t(w) * view.lens.height, 0);
    const std::vector<Eigen::Matrix3d> turns = view.scene->TurnsAt(view.time);
    ForEachRow(view.lens.height, options, [&](int r) {
        for (int c = 0; c < w; ++c) {
            Hit hit;
            double z = 0.0;
            if (!CastPixel(view, turns, c, r, hit, z, false))
                continue;
            // The limits apply to the exact depth; noise added afterwards may carry a value
            // slightly past them.
            if (z < options.minDepth || z > options.maxDepth)
                continue;
            double mm = z * 1000.0;
            const uint64_t pixel = uint64_t(r) * w + c;
            if (options.noiseSigmaMm > 0.0)
                mm += options.noiseSigmaMm * SeededGaussian(options.seed, view.frame, pixel);
            const long value = std::lround(mm);
            // The lower bound is 1 because 0 means no depth, so strong noise cannot erase a pixel
            // that was hit.
            depth[pixel] = static_cast<uint16_t>(std::max(1L, std::min(65535L, value)));
        }
    });
    return depth;
}

std::vector<uint8_t> RenderColor(const View& view, const RenderOptions& options)
{
    if (!Usable(view))
        return {};
    const int w = view.lens.width;
    std::vector<uint8_t> bgra(size_t(w) * view.lens.height * 4, 0);
    const std::vector<Eigen::Matrix3d> turns = view.scene->TurnsAt(view.time);
    ForEachRow(view.lens.height, options, [&](int r) {
        uint8_t* out = bgra.data() + size_t(r) * w * 4;
        for (int c = 0; c < w; ++c, out += 4) {
            Hit hit;
            double z = 0.0;
            // Set before the cast, so that a ray meeting nothing still leaves an opaque black
            // pixel.
            out[3] = 255;
            if (!CastPixel(view, turns, c, r, hit, z, true))
                continue;
            out[0] = ToByte(hit.color.z());
            out[1] = ToByte(hit.color.y());
            out[2] = ToByte(hit.color.x());
        }
    });
    return bgra;
}

std::vector<uint8_t> RenderInfrared(const View& view, const RenderOptions& options)
{
    if (!Usable(view))
        return {};
    const int w = view.lens.width;
    std::vector<uint8_t> ir(size_t(w) * view.lens.height, 0);
    const std::vector<Eigen::Matrix3d> turns = view.scene->TurnsAt(view.time);
    ForEachRow(view.lens.height, options, [&](int r) {
        for (int c = 0; c < w; ++c) {
            Hit hit;
            double z = 0.0;
            if (!CastPixel(view, turns, c, r, hit, z, true))
                continue;
            const Eigen::Vector3d toCamera = (view.pose.position - hit.point).normalized();
            const double lambert = std::max(0.0, hit.normal.dot(toCamera));
            const double luminance = 0.299 * hit.color.x() + 0.587 * hit.color.y() + 0.114 * hit.color.z();
            // At 2 m the factor is 1 / (1 + 0.5 * 4) = 1/3, so a surface of luminance 0.6 facing
            // the camera becomes 0.2, stored as 51.
            const double falloff = 1.0 / (1.0 + 0.5 * hit.distance * hit.distance);
            ir[size_t(r) * w + c] = ToByte(luminance * lambert * falloff);
        }
    });
    return ir;
}

} // namespace simscene
