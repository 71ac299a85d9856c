// The conformal chart pass on a textured grid: black faces are re-textured
// from a new page whose texels continue the colours around them.
#include "Sources/Mesh/BlackFaces/BlackFacesInpainter.h"
#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "Sources/Mesh/MeshPatch/MeshPatchOrbMeshAdapter.h"
#include "Sources/Mesh/MeshPatch/RoundMeshPatch.h"
#include "tests/Sources/Mesh/BlackFaces/BlackFacesTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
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

Result RunPass(OrbFusion& fusion, BlackFacesInpainter& inpainter, bool conformal = true)
{
    inpainter.CollectBlackFaces();
    inpainter.FindComponents();
    inpainter.LoadTextures();
    inpainter.Run(conformal);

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
    for (bool conformal : {true, false}) {
        SCOPED_TRACE(conformal ? "conformal" : "disc");
        OrbFusion fusion;
        *fusion.GetMesh() = bftest::Grid(kGrid, kGrid);
        bftest::Blacken(*fusion.GetMesh(), bftest::GridSquares(kGrid, kGrid, [](int x, int y) {
                            return x >= 4 && x < 8 && y >= 3 && y < 7;
                        }));
        AddGradientShots(fusion);
        const int shotsBefore = fusion.GetShotCount();
        BlackFacesInpainter inpainter(&fusion);
        const Result r = RunPass(fusion, inpainter, conformal);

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
}

// Black faces along the mesh border touch the patch border: they keep -1
// for the next pass while the interior ones are re-textured.
TEST(ChartPass, BorderBlackFacesStayBlack)
{
    for (bool conformal : {true, false}) {
        SCOPED_TRACE(conformal ? "conformal" : "disc");
        OrbFusion fusion;
        *fusion.GetMesh() = bftest::Grid(kGrid, kGrid);
        bftest::Blacken(*fusion.GetMesh(), bftest::GridSquares(kGrid, kGrid, [](int x, int y) {
                            return x < 4 && y >= 3 && y < 7;
                        }));
        AddGradientShots(fusion);
        BlackFacesInpainter inpainter(&fusion);
        const Result r = RunPass(fusion, inpainter, conformal);
        EXPECT_GT(r.black, 0);
        EXPECT_GT(r.onPage, 0);
        EXPECT_EQ(r.black + r.onPage, 32);
    }
}

// Without black faces the (disc) pass still publishes its filled first page.
TEST(ChartPass, NoComponentsStillPublishesThePage)
{
    OrbFusion fusion;
    *fusion.GetMesh() = bftest::Grid(2, 2);
    AddGradientShots(fusion);
    const int shotsBefore = fusion.GetShotCount();
    BlackFacesInpainter inpainter(&fusion);
    const Result r = RunPass(fusion, inpainter, false);
    EXPECT_EQ(r.black, 0);
    EXPECT_EQ(r.onPage, 0);
    EXPECT_EQ(fusion.GetShotCount(), shotsBefore + 1);
    EXPECT_TRUE(fusion.GetMesh()->IsFaceFaceValid());
}

// Each page goes to the fusion whole, whatever the first page's size.
TEST(ChartPass, PagesArePublishedAtTheirOwnSizes)
{
    OrbFusion fusion;
    const int shotsBefore = fusion.GetShotCount();
    BlackFacesInpainter inpainter(&fusion);
    const cv::Size sizes[] = {{8, 8}, {32, 16}};
    for (const cv::Size& size : sizes) {
        cv::Mat page(size, CV_8UC4);
        for (int y = 0; y < page.rows; ++y)
            for (int x = 0; x < page.cols; ++x)
                page.at<cv::Vec4b>(y, x) = cv::Vec4b(uchar(x * 7), uchar(y * 13), uchar(x + y), 255);
        inpainter.Pages().push_back(page);
    }
    inpainter.PublishPages();
    ASSERT_EQ(fusion.GetShotCount(), shotsBefore + 2);
    for (int p = 0; p < 2; ++p) {
        SCOPED_TRACE(p);
        int64_t width = 0, height = 0;
        const uint8_t* pixels = fusion.GetShotPixels(shotsBefore + p, width, height);
        ASSERT_NE(pixels, nullptr);
        const cv::Mat& page = inpainter.Pages()[size_t(p)];
        ASSERT_EQ(width, page.cols);
        ASSERT_EQ(height, page.rows);
        EXPECT_EQ(fusion.GetShotKind(shotsBefore + p), BlackFacesInpainter::kPageShotKind);
        EXPECT_EQ(std::memcmp(pixels, page.data, page.total() * page.elemSize()), 0);
    }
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

// The disc chart's scale credits black border edges with the mean texel
// length of the coloured ones: on a 4 x 4 grid over a 120-texel texture
// every edge is 30 texels long, so the border measures 480 texels whatever
// part of it is black, spread over the chords of 16 equal arcs of the
// unit circle.
TEST(ChartPass, DiscScaleCountsBlackBorderEdgesAtTheMeanLength)
{
    const double chords = 16.0 * 2.0 * std::sin(M_PI / 16.0);
    struct Case
    {
        const char* name;
        int blackColumns; // squares x < blackColumns are black
        float texels;     // NaN: no scale
    };
    for (const Case& c : {Case{"all coloured", 0, 480.0f}, Case{"one side black", 1, 480.0f},
                          Case{"all black", 4, std::nanf("")}}) {
        SCOPED_TRACE(c.name);
        OrbFusion fusion;
        *fusion.GetMesh() = bftest::Grid(4, 4);
        bftest::Blacken(*fusion.GetMesh(), bftest::GridSquares(4, 4, [&](int x, int) { return x < c.blackColumns; }));
        AddGradientShots(fusion);
        BlackFacesInpainter inpainter(&fusion);
        inpainter.LoadTextures();
        OrbMesh patch;
        patch.CopyFrom(*fusion.GetMesh());
        BlackFacesInpainter::MergeDuplicatesAndUpdate(patch);
        const MeshPatchOrbMeshAdapter adapter(&patch);
        RoundMeshPatch disc(&adapter);
        disc.BuildFromAllFaces();
        ASSERT_EQ(disc.GetStatus(), RoundMeshPatch::Ok);
        ASSERT_TRUE(disc.Parametrize());
        float scale = 0.0f;
        ASSERT_TRUE(inpainter.DiscScale(patch, disc, *BlackFacesInpainter::BorderFaces(patch).begin(), scale));
        if (std::isnan(c.texels))
            EXPECT_TRUE(std::isnan(scale));
        else
            EXPECT_NEAR(scale * chords, c.texels, 0.05);
    }
}

// A region without a coloured border edge gets no disc scale and stays
// black; the pass still publishes its page.
TEST(ChartPass, DiscPassLeavesAnAllBlackMeshBlack)
{
    OrbFusion fusion;
    *fusion.GetMesh() = bftest::Grid(4, 4);
    bftest::Blacken(*fusion.GetMesh(), bftest::GridSquares(4, 4, [](int, int) { return true; }));
    AddGradientShots(fusion);
    const int shotsBefore = fusion.GetShotCount();
    BlackFacesInpainter inpainter(&fusion);
    const Result r = RunPass(fusion, inpainter, false);
    EXPECT_EQ(r.black, 32);
    EXPECT_EQ(fusion.GetShotCount(), shotsBefore + 1);
}

// The whole filling: chart passes and the filler leave no face black, a
// region along the mesh border and one inside alike, and every pass
// publishes its pages.
TEST(ChartPass, FillingLeavesNoBlackFace)
{
    OrbFusion fusion;
    *fusion.GetMesh() = bftest::Grid(kGrid, kGrid);
    bftest::Blacken(*fusion.GetMesh(), bftest::GridSquares(kGrid, kGrid, [](int x, int y) {
                        return (x >= 4 && x < 8 && y >= 5 && y < 9) || (x < 3 && y < 2);
                    }));
    AddGradientShots(fusion);
    const int shotsBefore = fusion.GetShotCount();
    BlackFacesInpainter::FillBlackFaces(&fusion);
    const OrbMesh& mesh = *fusion.GetMesh();
    int black = 0;
    for (size_t f = 0; f < mesh.Faces().size(); ++f)
        black += mesh.IsFaceDeleted(f) || mesh.Faces()[f].tag != -1 ? 0 : 1;
    EXPECT_EQ(black, 0);
    EXPECT_GE(fusion.GetShotCount(), shotsBefore + 5);
}

} // namespace

// Re-texturing a component must leave the host's face-face and
// position-face tables as a fresh build would give them, or the next
// component grows its patch over stale neighbours. A live face on a deleted
// record is the one state in which a current table and a fresh build
// differ: there the tables must go stale so that the build runs.
TEST(ChartPass, RetexturingKeepsOnlyHostTablesAFreshBuildWouldGive)
{
    struct Case
    {
        const char* name;
        bool deleteRecordOfColouredFace;
        bool tablesStayCurrent;
    };
    const Case cases[] = {{"clean host", false, true}, {"coloured face on a deleted record", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrbFusion fusion;
        *fusion.GetMesh() = bftest::Grid(kGrid, kGrid);
        OrbMesh& host = *fusion.GetMesh();
        const std::set<int> black =
            bftest::GridSquares(kGrid, kGrid, [](int x, int y) { return x >= 4 && x < 6 && y >= 4 && y < 6; });
        bftest::Blacken(host, black);
        AddGradientShots(fusion);
        BlackFacesInpainter inpainter(&fusion);
        if (c.deleteRecordOfColouredFace)
            host.MarkVertexDeleted(0); // corner (0, 0): faces of the first square only
        inpainter.CollectBlackFaces();
        inpainter.FindComponents();
        inpainter.LoadTextures();
        ASSERT_EQ(inpainter.Components().size(), 1u);
        ASSERT_TRUE(host.IsFaceFaceValid());
        ASSERT_TRUE(host.IsPositionFaceValid());

        BlackFacesInpainter::FaceSet patchFaces;
        std::vector<int> faceMap;
        const OrbMesh patch = inpainter.BuildPatch(
            BlackFacesInpainter::ComponentFaces(inpainter.Components()[0], -1), patchFaces, faceMap);
        std::vector<BlackFacesInpainter::PixelPoint> chart;
        for (const vmesh::Float3& p : patch.Positions())
            chart.push_back({int(p.x * 10.0f), int(p.y * 10.0f)});
        const OrbMesh before = host;
        inpainter.TransferDiscChart(patch, chart, host, faceMap);

        const int32_t page = int32_t(inpainter.Textures().size() + inpainter.Pages().size()) - 1;
        for (int f : black) {
            const OrbMesh::Face& face = host.Faces()[size_t(f)];
            EXPECT_EQ(face.tag, page) << f;
            for (int k = 0; k < 3; ++k) {
                EXPECT_NE(face.corner[k], before.Faces()[size_t(f)].corner[k]) << f;
                EXPECT_EQ(host.Vertices()[size_t(face.corner[k])].position,
                          before.Vertices()[size_t(before.Faces()[size_t(f)].corner[k])].position)
                    << f;
            }
        }
        EXPECT_EQ(host.IsFaceFaceValid(), c.tablesStayCurrent);
        EXPECT_EQ(host.IsPositionFaceValid(), c.tablesStayCurrent);
        if (!c.tablesStayCurrent)
            continue;
        OrbMesh fresh;
        fresh.CopyFrom(host);
        fresh.SetFace(0, fresh.Faces()[0]); // drops every table
        fresh.UpdateFaceFaceTopology();
        fresh.UpdatePositionFaceAdjacency();
        EXPECT_EQ(host.FaceFace(), fresh.FaceFace());
        for (size_t p = 0; p < host.Positions().size(); ++p) {
            EXPECT_EQ(host.PositionFaces(p).faces, fresh.PositionFaces(p).faces) << p;
            EXPECT_EQ(host.PositionFaces(p).corners, fresh.PositionFaces(p).corners) << p;
        }
    }
}
