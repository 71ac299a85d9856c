// The conformal chart pass on a textured grid: black faces are re-textured
// from a new page whose texels continue the colours around them.
#include "Sources/Mesh/BlackFaces/BlackFacesInpainter.h"
#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "tests/Sources/Mesh/BlackFaces/BlackFacesTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kGrid = 12;
constexpr int kTexels = 120;

// Texture 0 is a gradient: red rises with the column, green with the row.
void AddGradientShots(OrbFusion& fusion)
{
    ASSERT_TRUE(fusion.AddShot(64, 64, std::vector<uint8_t>(64 * 64 * 4, 0), 0));
    std::vector<uint8_t> pixels(size_t(kTexels) * kTexels * 4);
    for (int y = 0; y < kTexels; ++y) {
        for (int x = 0; x < kTexels; ++x) {
            uint8_t* p = &pixels[(size_t(y) * kTexels + size_t(x)) * 4];
            p[0] = uint8_t(2 * x);
            p[1] = uint8_t(2 * y);
            p[2] = 50;
            p[3] = 255;
        }
    }
    ASSERT_TRUE(fusion.AddShot(kTexels, kTexels, pixels, 1));
}

struct Result
{
    int black = 0;
    int onPage = 0;
    double worstColourError = 0.0;
};

Result RunConformalPass(OrbFusion& fusion, BlackFacesInpainter& inpainter)
{
    inpainter.CollectBlackFaces();
    inpainter.FindComponents();
    inpainter.LoadTextures();
    inpainter.Run(true);

    Result r;
    const OrbMesh& mesh = *fusion.GetMesh();
    const cv::Mat& page = inpainter.Pages().at(0);
    for (size_t f = 0; f < mesh.Faces().size(); ++f) {
        const OrbMesh::Face& face = mesh.Faces()[f];
        if (face.tag == -1)
            ++r.black;
        if (face.tag != 1)
            continue;
        ++r.onPage;
        for (int k = 0; k < 3; ++k) {
            const OrbMesh::Vertex& v = mesh.Vertices()[size_t(face.corner[k])];
            const auto& tc = mesh.TexCoords()[size_t(v.texCoord)];
            const auto& pos = mesh.Positions()[size_t(v.position)];
            const int column = std::min(page.cols - 1, int(tc.u * page.cols));
            const int row = std::min(page.rows - 1, int((1.0f - tc.v) * page.rows));
            const cv::Vec4b texel = page.at<cv::Vec4b>(row, column);
            // The gradient's colour at the corner's place on the grid.
            const double red = 2.0 * (pos.x * kTexels / kGrid);
            const double green = 2.0 * ((1.0 - pos.y / kGrid) * kTexels);
            r.worstColourError =
                std::max({r.worstColourError, std::abs(texel[0] - red), std::abs(texel[1] - green),
                          std::abs(texel[2] - 50.0)});
        }
    }
    return r;
}

TEST(ChartPass, InteriorBlackFacesGetThePageAndItsColours)
{
    OrbFusion fusion;
    *fusion.GetMesh() = bftest::Grid(kGrid, kGrid);
    bftest::Blacken(*fusion.GetMesh(), bftest::GridSquares(kGrid, kGrid, [](int x, int y) {
                        return x >= 4 && x < 8 && y >= 3 && y < 7;
                    }));
    AddGradientShots(fusion);
    const int shotsBefore = fusion.GetShotCount();
    BlackFacesInpainter inpainter(&fusion);
    const Result r = RunConformalPass(fusion, inpainter);

    EXPECT_EQ(r.black, 0);
    EXPECT_EQ(r.onPage, 32);
    // The page continues the gradient; nearest texels and the pull-push
    // blur allow a few steps of difference.
    EXPECT_LT(r.worstColourError, 24.0);
    ASSERT_EQ(fusion.GetShotCount(), shotsBefore + 1);
    const vmesh::ShotImage* published = fusion.GetShot(shotsBefore);
    ASSERT_NE(published, nullptr);
    EXPECT_EQ(published->width, inpainter.Pages()[0].cols);
    EXPECT_EQ(published->height, inpainter.Pages()[0].rows);
}

// Black faces along the mesh border touch the patch border: they keep -1
// for the next pass while the interior ones are re-textured.
TEST(ChartPass, BorderBlackFacesStayBlack)
{
    OrbFusion fusion;
    *fusion.GetMesh() = bftest::Grid(kGrid, kGrid);
    bftest::Blacken(*fusion.GetMesh(), bftest::GridSquares(kGrid, kGrid, [](int x, int y) {
                        return x < 4 && y >= 3 && y < 7;
                    }));
    AddGradientShots(fusion);
    BlackFacesInpainter inpainter(&fusion);
    const Result r = RunConformalPass(fusion, inpainter);
    EXPECT_GT(r.black, 0);
    EXPECT_GT(r.onPage, 0);
    EXPECT_EQ(r.black + r.onPage, 32);
}

// Without black faces the pass still publishes its (filled) first page.
TEST(ChartPass, NoComponentsStillPublishesThePage)
{
    OrbFusion fusion;
    *fusion.GetMesh() = bftest::Grid(2, 2);
    AddGradientShots(fusion);
    const int shotsBefore = fusion.GetShotCount();
    BlackFacesInpainter inpainter(&fusion);
    const Result r = RunConformalPass(fusion, inpainter);
    EXPECT_EQ(r.black, 0);
    EXPECT_EQ(r.onPage, 0);
    EXPECT_EQ(fusion.GetShotCount(), shotsBefore + 1);
    EXPECT_TRUE(fusion.GetMesh()->IsFaceFaceValid());
}

// Chart triangles that overlap are neither copied nor re-textured.
TEST(ChartPass, OverlappingChartTrianglesAreRemoved)
{
    OrbMesh patch = bftest::Grid(1, 2);
    // Fold the right square onto the left one in the chart.
    std::vector<BlackFacesInpainter::ChartPoint> chart;
    for (const auto& p : patch.Positions())
        chart.push_back({p.x > 1.5f ? 0.5f : p.x, p.y});
    OrbFusion fusion;
    BlackFacesInpainter inpainter(&fusion);
    inpainter.RemoveOverlappingFaces(patch, chart);
    int deleted = 0;
    for (size_t f = 0; f < patch.Faces().size(); ++f)
        deleted += patch.IsFaceDeleted(f) ? 1 : 0;
    EXPECT_GE(deleted, 2);
    EXPECT_LE(deleted, 4);

    OrbMesh flat = bftest::Grid(1, 2);
    std::vector<BlackFacesInpainter::ChartPoint> flatChart;
    for (const auto& p : flat.Positions())
        flatChart.push_back({p.x, p.y});
    inpainter.RemoveOverlappingFaces(flat, flatChart);
    for (size_t f = 0; f < flat.Faces().size(); ++f)
        EXPECT_FALSE(flat.IsFaceDeleted(f));
}

} // namespace
