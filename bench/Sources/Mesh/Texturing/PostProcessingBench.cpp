// The shot denoise filter per 1920 x 1080 shot, and one seam band's solve
// (about 86 000 pixels: a wavy seam down a 1280 x 960 view, band radius
// 45 as the shipped presets have it) by the simplicial LDLT with AMD
// ordering that blending uses, beside CHOLMOD on the same triplets.
#include "Sources/Mesh/Texturing/SeamBand.h"
#include "Sources/Mesh/Texturing/TextureDenoise.h"

#include <benchmark/benchmark.h>

#include <Eigen/SparseCholesky>
#include <Eigen/SparseCore>

#ifdef VELMORA_HAVE_CHOLMOD
#include <cholmod.h>
#endif

#include <cmath>
#include <random>
#include <vector>

namespace {

std::vector<uint8_t> Noise(int w, int h, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<uint8_t> pixels(size_t(w) * h * 4);
    // Bytes run in groups of four per pixel: index 3 of each group is an opaque 255, the others
    // fall in 100 to 159. A fixed seed gives the same picture on every run.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = i % 4 == 3 ? 255 : uint8_t(100 + random() % 60);
    return pixels;
}

void DenoiseFullHdShot(benchmark::State& state)
{
    const int w = 1920, h = 1080;
    // Made before the loop, so generating the noise is not timed.
    std::vector<uint8_t> pixels = Noise(w, h, 3);
    for (auto _ : state) {
        TextureDenoise::FilterShot({pixels.data(), w, h, TextureDenoise::kCameraShotKind});
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(DenoiseFullHdShot)->Unit(benchmark::kMillisecond);

// The assembled system of one pair, made once.
const SeamBand::System& BandSystem()
{
    // The lambda runs once, on the first call. Both solver benchmarks call this function ahead of
    // their timed loops, so assembly stays out of the figures and both solve the same system.
    static const SeamBand::System system = [] {
        const int w = 1280, h = 960;
        std::vector<uint8_t> target = Noise(w, h, 5);
        std::vector<uint8_t> mask(target.size(), 0), edgeTexture(target.size(), 0), edgeMask(target.size(), 0);
        for (int y = 0; y < h; ++y) {
            // The seam swings less than 40 pixels around column 640. At y = 0 it is 640; at y = 79
            // the sine is just under 1, the product 39.99 is cut to 39 and the seam is 679. Adding
            // 45 gives at most 724, well inside the 1280 columns.
            const int seam = 640 + int(40.0 * std::sin(y / 50.0));
            for (int x = 0; x <= std::min(w - 1, seam + 45); ++x)
                mask[size_t(y * w + x) * 4] = 255;
            // Each row marks one seam pixel. Its colour 180 lies outside the noise's 100 to 159,
            // so the seam differs from the target in every row.
            const size_t p = size_t(y * w + seam) * 4;
            edgeMask[p] = 255;
            edgeTexture[p] = edgeTexture[p + 1] = edgeTexture[p + 2] = 180;
        }
        SeamBand band(w, h, 45);
        SeamBand::System out;
        band.Assemble(target.data(), {mask.data(), edgeTexture.data(), edgeMask.data()}, out);
        return out;
    }();
    return system;
}

std::vector<double> SolveWithEigen(const SeamBand::System& system)
{
    std::vector<Eigen::Triplet<double>> triplets;
    triplets.reserve(system.triplets.size());
    // The copy into Eigen's triplet type happens in the timed function, just as filling the
    // CHOLMOD triplets does on the other side.
    for (const SeamBand::Triplet& t : system.triplets)
        triplets.emplace_back(t.row, t.column, t.value);
    Eigen::SparseMatrix<double> matrix(system.size, system.size);
    // Triplets with the same row and column are added together, as CHOLMOD's conversion also does.
    // Dropping this summing on one side would make the two matrices differ.
    matrix.setFromTriplets(triplets.begin(), triplets.end());
    // The constructor factorises the matrix, once for all right-hand sides. Eigen::Lower makes it
    // read only entries on or below the diagonal.
    Eigen::SimplicialLDLT<Eigen::SparseMatrix<double>, Eigen::Lower, Eigen::AMDOrdering<int>> solver(matrix);
    std::vector<double> out;
    for (const std::vector<double>& rhs : system.rhs) {
        const Eigen::VectorXd x = solver.solve(Eigen::Map<const Eigen::VectorXd>(rhs.data(), system.size));
        // Solutions are laid end to end: entry i of channel c sits at c * size + i, the layout
        // that SolveWithCholmod returns too.
        out.insert(out.end(), x.data(), x.data() + x.size());
    }
    return out;
}

void BandSolveEigen(benchmark::State& state)
{
    const SeamBand::System& system = BandSystem();
    for (auto _ : state)
        benchmark::DoNotOptimize(SolveWithEigen(system));
    state.counters["variables"] = system.size;
}
BENCHMARK(BandSolveEigen)->Unit(benchmark::kMillisecond);

#ifdef VELMORA_HAVE_CHOLMOD
std::vector<double> SolveWithCholmod(const SeamBand::System& system, cholmod_common& common)
{
    // The triplet arrays have a fixed capacity, so the entries to keep are counted first, with the
    // same test that the filling loop uses.
    size_t lower = 0;
    for (const SeamBand::Triplet& t : system.triplets)
        lower += t.row >= t.column;
    // The -1 declares a symmetric matrix of which the lower triangle is stored, hence the row >=
    // column filter.
    cholmod_triplet* triplets = cholmod_allocate_triplet(size_t(system.size), size_t(system.size), lower, -1,
                                                         CHOLMOD_REAL, &common);
    auto* rows = static_cast<int*>(triplets->i);
    auto* columns = static_cast<int*>(triplets->j);
    auto* values = static_cast<double*>(triplets->x);
    size_t k = 0;
    for (const SeamBand::Triplet& t : system.triplets)
        if (t.row >= t.column) {
            rows[k] = t.row;
            columns[k] = t.column;
            values[k] = t.value;
            ++k;
        }
    // Allocation leaves nnz at zero; without this line the conversion would see an empty matrix.
    triplets->nnz = k;
    cholmod_sparse* matrix = cholmod_triplet_to_sparse(triplets, k, &common); // sums duplicates
    cholmod_factor* factor = cholmod_analyze(matrix, &common);
    cholmod_factorize(matrix, factor, &common);
    // Dense matrices are column-major. With a leading dimension equal to the size, channel c
    // starts at c * size, and one solve call handles all three.
    cholmod_dense* rhs = cholmod_allocate_dense(size_t(system.size), 3, size_t(system.size), CHOLMOD_REAL, &common);
    for (int c = 0; c < 3; ++c)
        std::copy(system.rhs[c].begin(), system.rhs[c].end(), static_cast<double*>(rhs->x) + size_t(c) * system.size);
    cholmod_dense* x = cholmod_solve(CHOLMOD_A, factor, rhs, &common);
    std::vector<double> out(static_cast<double*>(x->x), static_cast<double*>(x->x) + size_t(3) * system.size);
    cholmod_free_dense(&x, &common);
    cholmod_free_dense(&rhs, &common);
    cholmod_free_factor(&factor, &common);
    cholmod_free_sparse(&matrix, &common);
    cholmod_free_triplet(&triplets, &common);
    return out;
}

void BandSolveCholmod(benchmark::State& state)
{
    const SeamBand::System& system = BandSystem();
    cholmod_common common;
    cholmod_start(&common);
    std::vector<double> x;
    for (auto _ : state)
        benchmark::DoNotOptimize(x = SolveWithCholmod(system, common));
    // The reference solve runs after the timed loop, so the accuracy check costs no measured time.
    const std::vector<double> reference = SolveWithEigen(system);
    double largest = 0.0;
    for (size_t i = 0; i < x.size() && i < reference.size(); ++i)
        largest = std::max(largest, std::fabs(x[i] - reference[i]));
    state.counters["variables"] = system.size;
    state.counters["max_diff_to_eigen"] = largest;
    // Read before cholmod_finish, while the common object still holds the state of the last call.
    state.counters["cholmod_status"] = common.status;
    cholmod_finish(&common);
}
BENCHMARK(BandSolveCholmod)->Unit(benchmark::kMillisecond);
#endif

} // namespace
