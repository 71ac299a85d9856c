// The collision search of large charts (an 818 x 818 cell grid, the size two
// page-filling charts give): the atlas's convolution (FFTW's real
// transforms), next to OpenCV's DFT and FFTW's complex plans on the same
// grids and to testing every pair of cells; and whole combining runs of 36 full-HD
// shots on 4096- and 8192-pixel pages.
#include "Sources/Mesh/OrbMesh/OrbMesh.h"
#include "Sources/Mesh/TextureAtlas/AtlasConvolution.h"
#include "Sources/Mesh/TextureAtlas/TextureAtlas.h"

#include <benchmark/benchmark.h>

#include <fftw3.h>
#include <opencv2/core.hpp>

#include <random>
#include <vector>

namespace {

constexpr int kGrid = 818;

// Two occupancy grids whose cells fill the upper-left 409 x 409 quarter
// about half full, as two large charts would.
struct Grids
{
    Grids()
        : f(kGrid, kGrid)
        , g(kGrid, kGrid)
    {
        std::mt19937 random(818);
        std::bernoulli_distribution half(0.5);
        for (int r = 0; r < kGrid / 2; ++r)
            for (int c = 0; c < kGrid / 2; ++c) {
                f.At(r, c) = half(random) ? 1.0f : 0.0f;
                g.At(r, c) = half(random) ? 1.0f : 0.0f;
                if (f.At(r, c) > 0)
                    a.insert({r, c});
                if (g.At(r, c) > 0 && r < 40 && c < 40)
                    b.insert({r, c});
            }
    }
    OccupancyGrid f, g;
    AtlasCellSet a, b; // a large chart and a small one, for the pair count
};

const Grids& SharedGrids()
{
    static const Grids grids;
    return grids;
}

void BM_ConvolveGrids(benchmark::State& state)
{
    const Grids& grids = SharedGrids();
    for (auto _ : state)
        benchmark::DoNotOptimize(ConvolveGrids(grids.f, grids.g).values.data());
}
BENCHMARK(BM_ConvolveGrids)->Unit(benchmark::kMillisecond);

// The peer: the same unnormalised convolution through OpenCV's complex DFT.
void BM_ConvolveGridsOpenCv(benchmark::State& state)
{
    const Grids& grids = SharedGrids();
    const auto toComplex = [](const OccupancyGrid& grid) {
        cv::Mat real(grid.rows, grid.cols, CV_32F, const_cast<float*>(grid.values.data()));
        cv::Mat planes[] = {real, cv::Mat::zeros(grid.rows, grid.cols, CV_32F)};
        cv::Mat complex;
        cv::merge(planes, 2, complex);
        return complex;
    };
    std::vector<float> result(grids.f.values.size());
    for (auto _ : state) {
        cv::Mat a = toComplex(grids.f);
        cv::Mat b = toComplex(grids.g);
        cv::dft(a, a, cv::DFT_COMPLEX_OUTPUT);
        cv::dft(b, b, cv::DFT_COMPLEX_OUTPUT);
        cv::Mat product;
        cv::mulSpectrums(a, b, product, 0);
        cv::dft(product, product, cv::DFT_INVERSE | cv::DFT_COMPLEX_OUTPUT);
        for (int r = 0; r < grids.f.rows; ++r) {
            const cv::Vec2f* row = product.ptr<cv::Vec2f>(r);
            for (int c = 0; c < grids.f.cols; ++c)
                result[size_t(r) * size_t(grids.f.cols) + size_t(c)] = row[c][0];
        }
        benchmark::DoNotOptimize(result.data());
    }
}
BENCHMARK(BM_ConvolveGridsOpenCv)->Unit(benchmark::kMillisecond);

// The same unnormalised convolution with FFTW plans made per call (as the
// atlas would, one convolution per large chart).
void BM_ConvolveGridsFftw(benchmark::State& state)
{
    const Grids& grids = SharedGrids();
    const size_t n = size_t(kGrid) * kGrid;
    fftwf_complex* x = fftwf_alloc_complex(n);
    fftwf_complex* y = fftwf_alloc_complex(n);
    std::vector<float> result(n);
    for (auto _ : state) {
        fftwf_plan forwardX = fftwf_plan_dft_2d(kGrid, kGrid, x, x, FFTW_FORWARD, FFTW_ESTIMATE);
        fftwf_plan forwardY = fftwf_plan_dft_2d(kGrid, kGrid, y, y, FFTW_FORWARD, FFTW_ESTIMATE);
        fftwf_plan backward = fftwf_plan_dft_2d(kGrid, kGrid, x, x, FFTW_BACKWARD, FFTW_ESTIMATE);
        for (size_t i = 0; i < n; ++i) {
            x[i][0] = grids.f.values[i];
            x[i][1] = 0;
            y[i][0] = grids.g.values[i];
            y[i][1] = 0;
        }
        fftwf_execute(forwardX);
        fftwf_execute(forwardY);
        for (size_t i = 0; i < n; ++i) {
            const float re = x[i][0] * y[i][0] - x[i][1] * y[i][1];
            const float im = x[i][0] * y[i][1] + x[i][1] * y[i][0];
            x[i][0] = re;
            x[i][1] = im;
        }
        fftwf_execute(backward);
        for (size_t i = 0; i < n; ++i)
            result[i] = x[i][0];
        benchmark::DoNotOptimize(result.data());
        fftwf_destroy_plan(forwardX);
        fftwf_destroy_plan(forwardY);
        fftwf_destroy_plan(backward);
    }
    fftwf_free(x);
    fftwf_free(y);
}
BENCHMARK(BM_ConvolveGridsFftw)->Unit(benchmark::kMillisecond);

// Collision offsets of a half-full 409 x 409 chart and a 40 x 40 one: by
// the transform, and by adding every pair of cells.
void BM_CollisionOffsetsByTransform(benchmark::State& state)
{
    const Grids& grids = SharedGrids();
    for (auto _ : state)
        benchmark::DoNotOptimize(CollisionOffsets(grids.a, grids.b).size());
    state.counters["pairs"] = double(grids.a.size()) * double(grids.b.size());
}
BENCHMARK(BM_CollisionOffsetsByTransform)->Unit(benchmark::kMillisecond);

void BM_CollisionOffsetsByPairs(benchmark::State& state)
{
    const Grids& grids = SharedGrids();
    for (auto _ : state) {
        AtlasCellSet offsets;
        for (const AtlasCell& p : grids.a)
            for (const AtlasCell& q : grids.b)
                offsets.insert({p.first - q.first, p.second - q.second});
        benchmark::DoNotOptimize(offsets.size());
    }
}
BENCHMARK(BM_CollisionOffsetsByPairs)->Unit(benchmark::kMillisecond)->Iterations(1);

// 36 shots of 1920 x 1080, each seen by one side region of a subdivided
// box (a 600 x 450 pixel window), as texturing labels a scan.
struct Scan
{
    Scan()
    {
        std::mt19937 random(36);
        std::uniform_int_distribution<int> byte(0, 255);
        std::uniform_int_distribution<int> left(0, 1920 - 601);
        std::uniform_int_distribution<int> top(0, 1080 - 451);
        pixels.emplace_back(64, 0);
        textures.push_back({4, 4, 2, pixels.back().data(), 64, nullptr});
        constexpr int kQuads = 24;
        for (int k = 0; k < 36; ++k) {
            pixels.emplace_back(size_t(1920) * 1080 * 4);
            for (uint8_t& b : pixels.back())
                b = uint8_t(byte(random));
            textures.push_back({1920, 1080, 1, pixels.back().data(), int64_t(pixels.back().size()), nullptr});
            const float x0 = float(left(random));
            const float y0 = float(top(random));
            for (int i = 0; i < kQuads; ++i)
                for (int j = 0; j < kQuads; ++j) {
                    const auto corner = [&](int di, int dj) {
                        const float a = float(i + di) / kQuads;
                        const float b = float(j + dj) / kQuads;
                        mesh.AddVertex({float(k) + a, b, 0.0f}, {0, 0, 1},
                                       {(x0 + 600 * a) / 1920.0f, 1.0f - (y0 + 450 * b) / 1080.0f}, -1);
                        return int32_t(mesh.Vertices().size()) - 1;
                    };
                    const int32_t v0 = corner(0, 0), v1 = corner(1, 0), v2 = corner(1, 1), v3 = corner(0, 1);
                    mesh.AddFace(v0, v1, v2, k);
                    mesh.AddFace(v0, v2, v3, k);
                }
        }
    }
    std::vector<std::vector<uint8_t>> pixels;
    std::vector<TextureBitmap> textures;
    OrbMesh mesh;
};

void BM_CombineFullHdShots(benchmark::State& state)
{
    static const Scan scan;
    size_t pages = 0;
    for (auto _ : state) {
        TextureAtlas atlas(scan.mesh, scan.textures);
        const auto layout = atlas.Combine(int32_t(state.range(0)), true, 5);
        pages = layout->pages.size();
        benchmark::DoNotOptimize(layout->pages.data());
    }
    state.counters["pages"] = double(pages);
}
BENCHMARK(BM_CombineFullHdShots)->Arg(4096)->Arg(8192)->Unit(benchmark::kMillisecond);

} // namespace
