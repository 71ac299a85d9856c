// Conformal charts of patches: pins, border diameter, the linear system and
// the flattening of planar and bent patches.
#include "Sources/Mesh/BlackFaces/BlackFacesInpainter.h"
#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "tests/Sources/Mesh/BlackFaces/BlackFacesTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <vector>

namespace {

using Inpainter = BlackFacesInpainter;
using Loops = std::vector<std::vector<int64_t>>;

// A fusion whose texture 0 is 60 x 60 texels, so a unit grid edge of a 6 x 6
// grid (coordinates x / 6) is 10 texels long.
struct TexturedGrid
{
    OrbFusion fusion;
    Inpainter* inpainter = nullptr;
    std::unique_ptr<Inpainter> owner;

    explicit TexturedGrid(int size = 6)
    {
        *fusion.GetMesh() = bftest::Grid(size, size);
        const int w = 10 * size;
        EXPECT_TRUE(fusion.AddShot(64, 64, std::vector<uint8_t>(64 * 64 * 4, 9), 0));
        EXPECT_TRUE(fusion.AddShot(w, w, std::vector<uint8_t>(size_t(w) * size_t(w) * 4, 9), 1));
        owner.reset(new Inpainter(&fusion));
        inpainter = owner.get();
        inpainter->LoadTextures();
    }
};

Loops LoopsOf(OrbMesh& mesh)
{
    mesh.UpdateTopology();
    Loops loops;
    EXPECT_TRUE(Inpainter::BorderLoopsAsPositions(mesh, Inpainter::BorderFaces(mesh), loops));
    return loops;
}

// Largest distance between the chart and the best of the two similarities
// (direct or mirrored) that the pins define.
double SimilarityError(const OrbMesh& mesh, const std::vector<Inpainter::ChartPoint>& chart, int a, int b)
{
    using C = std::complex<double>;
    const auto& p = mesh.Positions();
    auto pos = [&](int i) { return C(p[size_t(i)].x, p[size_t(i)].y); };
    auto uv = [&](int i) { return C(chart[size_t(i)].u, chart[size_t(i)].v); };
    double best = 1e30;
    for (bool mirror : {false, true}) {
        auto src = [&](int i) { return mirror ? std::conj(pos(i)) : pos(i); };
        const C scale = (uv(b) - uv(a)) / (src(b) - src(a));
        double worst = 0.0;
        for (size_t i = 0; i < p.size(); ++i)
            worst = std::max(worst, std::abs(uv(a) + scale * (src(int(i)) - src(a)) - uv(int(i))));
        best = std::min(best, worst);
    }
    return best;
}

TEST(ConformalChart, PlanarGridIsKeptUpToSimilarityWithPinsAtZeroAndDiameter)
{
    TexturedGrid s;
    OrbMesh& mesh = *s.fusion.GetMesh();
    const Loops loops = LoopsOf(mesh);
    ASSERT_EQ(loops.size(), 1u);
    ASSERT_EQ(loops[0].size(), 24u);

    int32_t a = -1, b = -1;
    const float diameter = s.inpainter->ChoosePins(mesh, loops[0], a, b);
    EXPECT_NEAR(diameter, 240.0 / M_PI, 1e-3);
    EXPECT_EQ(a, loops[0][0]);
    ASSERT_GE(b, 0);
    EXPECT_NE(a, b);
    // b is a loop position at the largest distance from a: the opposite
    // grid corner.
    const auto& p = mesh.Positions();
    EXPECT_NEAR(std::hypot(p[size_t(a)].x - p[size_t(b)].x, p[size_t(a)].y - p[size_t(b)].y), 6.0 * std::sqrt(2.0),
                1e-5);

    const std::vector<Inpainter::ChartPoint> chart = s.inpainter->ParametrizeConformal(mesh, loops);
    ASSERT_EQ(chart.size(), p.size());
    EXPECT_NEAR(chart[size_t(a)].u, 0.0, 1e-4);
    EXPECT_NEAR(chart[size_t(a)].v, 0.0, 1e-4);
    EXPECT_NEAR(chart[size_t(b)].u, diameter, 1e-3);
    EXPECT_NEAR(chart[size_t(b)].v, 0.0, 1e-3);
    EXPECT_LT(SimilarityError(mesh, chart, a, b), 1e-3 * diameter);
}

// Black border edges are credited at the mean length of the coloured ones;
// a border with no coloured edge gives no chart.
TEST(ConformalChart, BlackBorderEdgesAndAllBlackBorder)
{
    TexturedGrid s;
    OrbMesh& mesh = *s.fusion.GetMesh();
    bftest::Blacken(mesh, bftest::GridSquares(6, 6, [](int x, int y) { return y == 0 && x < 3; }));
    Loops loops = LoopsOf(mesh);
    int32_t a = -1, b = -1;
    EXPECT_NEAR(s.inpainter->ChoosePins(mesh, loops[0], a, b), 240.0 / M_PI, 1e-3);

    bftest::Blacken(mesh, bftest::GridSquares(6, 6, [](int x, int y) { return x == 0 || y == 0 || x == 5 || y == 5; }));
    loops = LoopsOf(mesh);
    EXPECT_TRUE(std::isnan(s.inpainter->ChoosePins(mesh, loops[0], a, b)));
    EXPECT_TRUE(s.inpainter->ParametrizeConformal(mesh, loops).empty());
}

TEST(ConformalChart, PinnedRowsBecomeIdentityRowsInPlace)
{
    const std::vector<Inpainter::Triplet> in = {{0, 0, 4}, {0, 3, 2}, {1, 1, 5}, {2, 0, 7}, {4, 4, 3}, {4, 1, 6}};
    // n = 2, pins 0 and 1 (rows 0, 2, 1, 3 pinned).
    const std::vector<Inpainter::Triplet> out = Inpainter::ApplyPins(in, 0, 1, 2);
    ASSERT_EQ(out.size(), in.size());
    const float expected[] = {1, 0, 1, 0, 3, 6};
    for (size_t k = 0; k < in.size(); ++k) {
        EXPECT_EQ(out[k].row, in[k].row);
        EXPECT_EQ(out[k].column, in[k].column);
        EXPECT_FLOAT_EQ(out[k].value, expected[k]) << k;
    }
}

// A grid with a hole: the pins lie on the longer outer loop, both loops add
// boundary terms, and the planar patch still flattens to a similarity.
TEST(ConformalChart, SeveralLoopsPinOnTheLongest)
{
    TexturedGrid s;
    OrbMesh grid = *s.fusion.GetMesh();
    OrbMesh holed;
    for (size_t v = 0; v < grid.Vertices().size(); ++v)
        holed.AddVertex(grid.Positions()[size_t(grid.Vertices()[v].position)], {0, 0, 1},
                        grid.TexCoords()[size_t(grid.Vertices()[v].texCoord)], -1);
    for (size_t f = 0; f < grid.Faces().size(); ++f) {
        if (f == size_t(bftest::GridFace(6, 2, 2, 0)) || f == size_t(bftest::GridFace(6, 2, 2, 1)))
            continue;
        const auto& face = grid.Faces()[f];
        holed.AddFace(face.corner[0], face.corner[1], face.corner[2], 0);
    }
    *s.fusion.GetMesh() = holed;
    OrbMesh& mesh = *s.fusion.GetMesh();
    const Loops loops = LoopsOf(mesh);
    ASSERT_EQ(loops.size(), 2u);
    ASSERT_EQ(loops[0].size(), 24u);
    ASSERT_EQ(loops[1].size(), 4u);

    std::vector<Inpainter::Triplet> terms;
    Inpainter::AddBoundaryTerms(mesh, loops, terms);
    EXPECT_EQ(terms.size(), 4u * 28u);

    int32_t a = -1, b = -1;
    const float diameter = s.inpainter->ChoosePins(mesh, loops[0], a, b);
    const std::vector<Inpainter::ChartPoint> chart = s.inpainter->ParametrizeConformal(mesh, loops);
    ASSERT_EQ(chart.size(), mesh.Positions().size());
    EXPECT_LT(SimilarityError(mesh, chart, a, b), 1e-3 * diameter);
}

// Cotangent weights of a right isosceles pair: the diagonal's opposite
// angles are right (weight 0), the legs' are 45 degrees (weight -1 from
// one face); every row sums to zero.
TEST(ConformalChart, CotangentWeights)
{
    OrbMesh square = bftest::Grid(1, 1);
    square.UpdateTopology();
    const std::vector<Inpainter::Triplet> t = Inpainter::BuildCotangentLaplacian(square);
    std::vector<float> rowSum(8, 0.0f);
    for (const auto& e : t) {
        ASSERT_TRUE(std::isfinite(e.value));
        rowSum[size_t(e.row)] += e.value;
        if (e.row == e.column || e.row >= 4) {
            continue;
        }
        if ((e.row == 0 || e.row == 3) && (e.column == 3 || e.column == 0)) {
            EXPECT_NEAR(e.value, 0.0f, 1e-6);
        } else {
            EXPECT_NEAR(e.value, -1.0f, 1e-5);
        }
    }
    for (float sum : rowSum)
        EXPECT_NEAR(sum, 0.0f, 1e-5);
}

} // namespace
