// Face-by-face filling of the black faces the chart passes leave.
#include "Sources/Mesh/BlackFaces/BlackFacesFiller.h"
#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "tests/Sources/Mesh/BlackFaces/BlackFacesTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

using Filler = BlackFacesFiller;

void AddUniformShots(OrbFusion& fusion, int side, uint8_t b, uint8_t g, uint8_t r)
{
    ASSERT_TRUE(fusion.AddShot(16, 16, std::vector<uint8_t>(16 * 16 * 4, 0), 0));
    std::vector<uint8_t> pixels(size_t(side) * size_t(side) * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = b;
        pixels[i + 1] = g;
        pixels[i + 2] = r;
        pixels[i + 3] = 255;
    }
    ASSERT_TRUE(fusion.AddShot(side, side, pixels, 1));
}

int CountTag(const OrbMesh& mesh, int tag)
{
    int n = 0;
    for (const auto& face : mesh.Faces())
        n += face.tag == tag ? 1 : 0;
    return n;
}

TEST(Filler, DistanceTable)
{
    const std::vector<float> table = vblack::BuildDistanceTable();
    ASSERT_EQ(table.size(), 117649u);
    // (0, 0, 0) to (1, 2, 3): 1 + 2 + 3 - 3.
    EXPECT_FLOAT_EQ(table[size_t(1 * 49 + 2 * 7 + 3)], 3.0f);
    EXPECT_FLOAT_EQ(table[0], 0.0f);
    const auto c = vblack::LatticeCoordinates(3, 2);
    EXPECT_EQ(c[0] + c[1] + c[2], 11);
}

TEST(Filler, OrderEdgesRotations)
{
    const cv::Mat image(2, 2, CV_8UC4);
    struct Case
    {
        std::array<bool, 3> coloured;
        int rotation;
        int count;
        int firstColoured; // original index now at the front
    };
    const Case cases[] = {
        {{true, true, true}, 0, 3, 0},   {{false, true, true}, 1, 2, 1}, {{true, false, true}, 2, 2, 2},
        {{true, true, false}, 0, 2, 0},  {{true, false, false}, 0, 1, 0}, {{false, true, false}, 1, 1, 1},
        {{false, false, true}, 2, 1, 2}, {{false, false, false}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        std::array<Filler::EdgeRecord, 3> records;
        for (int i = 0; i < 3; ++i) {
            records[size_t(i)].row0 = i;
            records[size_t(i)].image = c.coloured[size_t(i)] ? &image : nullptr;
        }
        int rotation = -1, count = -1;
        Filler::OrderEdges(records, rotation, count);
        EXPECT_EQ(rotation, c.rotation);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(records[0].row0, c.firstColoured);
        for (int i = 0; i < count; ++i)
            EXPECT_NE(records[size_t(i)].image, nullptr);
    }
}

// One black face with three coloured neighbours: its cell is sampled on all
// three edges and the interior takes their colour.
TEST(Filler, ThreeColouredEdgesFillTheCell)
{
    OrbFusion fusion;
    *fusion.GetMesh() = bftest::Grid(3, 3);
    const int face = bftest::GridFace(3, 1, 1, 0);
    bftest::Blacken(*fusion.GetMesh(), {face});
    AddUniformShots(fusion, 60, 10, 20, 30);
    Filler filler(&fusion);
    ASSERT_EQ(filler.Components().size(), 1u);
    EXPECT_EQ(filler.Components()[0].Level(3).count(face), 1u);
    filler.Run();

    const OrbMesh& mesh = *fusion.GetMesh();
    EXPECT_EQ(mesh.Faces()[size_t(face)].tag, 1); // texture 0, then page 1
    const cv::Mat& page = filler.Pages().at(0);
    // Interior texels: the weighted mean, truncated, may lose one step.
    auto near = [](const cv::Vec4b& texel) {
        return std::abs(texel[0] - 10) <= 1 && std::abs(texel[1] - 20) <= 1 && std::abs(texel[2] - 30) <= 1 &&
               texel[3] == 255;
    };
    for (int r = 1; r <= 5; ++r)
        EXPECT_TRUE(near(page.at<cv::Vec4b>(r, 1))) << r;
    // Edge samples are copied as they are.
    EXPECT_EQ(page.at<cv::Vec4b>(6, 3), cv::Vec4b(10, 20, 30, 255));
    for (int k = 0; k < 3; ++k) {
        const auto& v = mesh.Vertices()[size_t(mesh.Faces()[size_t(face)].corner[k])];
        const auto& tc = mesh.TexCoords()[size_t(v.texCoord)];
        const cv::Vec4b texel = page.at<cv::Vec4b>(int((1.0f - tc.v) * 60), int(tc.u * 60));
        EXPECT_TRUE(near(texel)) << k;
    }
    EXPECT_EQ(filler.CellColumn(), 14);
}

// A block surrounded by colour is filled from the rim inward; a mesh that is
// black everywhere has no coloured neighbour and stays black.
TEST(Filler, RegionsAreFilledRingByRingAndLevelZeroStaysBlack)
{
    OrbFusion fusion;
    *fusion.GetMesh() = bftest::Grid(10, 10);
    bftest::Blacken(*fusion.GetMesh(), bftest::GridSquares(10, 10, [](int x, int y) {
                        return x >= 3 && x < 7 && y >= 3 && y < 7;
                    }));
    AddUniformShots(fusion, 100, 40, 80, 120);
    Filler filler(&fusion);
    filler.Run();
    EXPECT_EQ(CountTag(*fusion.GetMesh(), -1), 0);
    EXPECT_EQ(CountTag(*fusion.GetMesh(), 1), 32);
    // 32 cells on a 100-texel page: 7 a row of cells, so 4 rows begun.
    EXPECT_EQ(filler.CellRow(), 4 * 14);

    OrbFusion allBlack;
    *allBlack.GetMesh() = bftest::Grid(3, 3);
    bftest::Blacken(*allBlack.GetMesh(), bftest::GridSquares(3, 3, [](int, int) { return true; }));
    AddUniformShots(allBlack, 60, 1, 2, 3);
    Filler blackFiller(&allBlack);
    blackFiller.Run();
    EXPECT_EQ(CountTag(*allBlack.GetMesh(), -1), 18);
    EXPECT_EQ(blackFiller.CellColumn(), 0);
}

// Cells step by 14 texels; a full page opens a new one of the same size,
// and the faces filled after that name the new page.
TEST(Filler, FullPageOpensAnother)
{
    OrbFusion fusion;
    *fusion.GetMesh() = bftest::Grid(8, 8);
    bftest::Blacken(*fusion.GetMesh(), bftest::GridSquares(8, 8, [](int x, int y) {
                        return x >= 2 && x < 6 && y >= 2 && y < 6;
                    }));
    AddUniformShots(fusion, 30, 5, 6, 7);
    const int shotsBefore = fusion.GetShotCount();
    Filler filler(&fusion);
    filler.RunAndPublish();
    // A 30 x 30 page holds 2 x 2 cells (row 28 + 7 > 30 opens a page).
    EXPECT_EQ(filler.Pages().size(), 8u);
    EXPECT_EQ(CountTag(*fusion.GetMesh(), -1), 0);
    EXPECT_EQ(CountTag(*fusion.GetMesh(), 1 + 7), 4);
    EXPECT_EQ(fusion.GetShotCount(), shotsBefore + 8);
    for (const cv::Mat& page : filler.Pages())
        EXPECT_EQ(page.size(), cv::Size(30, 30));
}

} // namespace
