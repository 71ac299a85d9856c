// The inpainter's state: black faces, components, textures, pages and the
// shelf packing of charts.
#include "Sources/Mesh/BlackFaces/BlackFacesInpainter.h"
#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "tests/Sources/Mesh/BlackFaces/BlackFacesTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using bftest::GridFace;

// The byte count is width x height x 4, widened to size_t before multiplying. One fill value goes
// into all four channels, alpha included, so a test can tell stored alpha from forced alpha. A
// failed ASSERT_TRUE returns from this helper only, and the calling test runs on.
void AddShot(OrbFusion& fusion, int width, int height, int32_t kind, uint8_t fill = 7)
{
    ASSERT_TRUE(fusion.AddShot(width, height, std::vector<uint8_t>(size_t(width) * size_t(height) * 4, fill), kind));
}

// Each rule gets its own face, 1 to 4, with the other causes kept out, so a missing face in the
// result points at one rule. Faces 0, 6 and 7 stay untouched and face 5 is the near miss.
TEST(InpainterState, BlackRules)
{
    OrbFusion fusion;
    OrbMesh& mesh = *fusion.GetMesh();
    mesh = bftest::Grid(1, 4); // faces 0..7, all coloured
    // Reads the mesh afresh on each call, so it sees corners already replaced by SetFace.
    auto corner = [&](int face, int k) { return mesh.Faces()[size_t(face)].corner[k]; };
    mesh.SetFaceTag(1, -1);                                                           // rule 1
    // The new record reuses the corner's position and differs in its texture coordinate index, -1.
    // The face keeps its place in the grid.
    mesh.AddVertexRecord(mesh.Vertices()[size_t(corner(2, 0))].position, 0, -1, -1); // rule 2
    // The record just added is the last one, so it has to be added before this line. Tag 0 leaves
    // the corner as the only cause. The bad corner is 0 here, 1 on face 3 and 2 on face 4, so a
    // check of one fixed corner would not pass.
    mesh.SetFace(2, OrbMesh::Face{{int32_t(mesh.Vertices().size() - 1), corner(2, 1), corner(2, 2)}, 0});
    mesh.AddTexCoord(-0.1f, 0.5f); // rule 3, u < 0
    mesh.AddVertexRecord(mesh.Vertices()[size_t(corner(3, 1))].position, 0, int32_t(mesh.TexCoords().size() - 1), -1);
    mesh.SetFace(3, OrbMesh::Face{{corner(3, 0), int32_t(mesh.Vertices().size() - 1), corner(3, 2)}, 0});
    mesh.AddTexCoord(0.5f, -0.1f); // rule 3, v < 0
    mesh.AddVertexRecord(mesh.Vertices()[size_t(corner(4, 2))].position, 0, int32_t(mesh.TexCoords().size() - 1), -1);
    mesh.SetFace(4, OrbMesh::Face{{corner(4, 0), corner(4, 1), int32_t(mesh.Vertices().size() - 1)}, 0});
    // A texture coordinate index beyond the list is not black by itself.
    mesh.AddVertexRecord(mesh.Vertices()[size_t(corner(5, 0))].position, 0, 999, -1);
    mesh.SetFace(5, OrbMesh::Face{{int32_t(mesh.Vertices().size() - 1), corner(5, 1), corner(5, 2)}, 0});

    BlackFacesInpainter inpainter(&fusion);
    EXPECT_EQ(inpainter.CollectBlackFaces(), (std::set<int>{1, 2, 3, 4}));
    // Faces 2 to 4 were rewritten with tag 0, so finding -1 here shows that collecting also marks
    // them in the mesh.
    for (int f = 0; f < 8; ++f)
        EXPECT_EQ(mesh.Faces()[size_t(f)].tag, (f >= 1 && f <= 4) ? -1 : 0) << f;
    EXPECT_TRUE(mesh.IsFaceFaceValid()) << "marking faces must not drop the topology";
}

// A face's level is its number of coloured neighbours across its three edges. The components
// differ in size, 8, 2 and 1 faces, which makes their order certain.
TEST(InpainterState, ComponentsLargestFirstWithTheirLevels)
{
    OrbFusion fusion;
    OrbMesh& mesh = *fusion.GetMesh();
    mesh = bftest::Grid(7, 7);
    // A: a 2 x 2 block of squares; B: one square in the mesh's corner (its
    // border edges count nothing); C: one lone triangle.
    bftest::Blacken(mesh, bftest::GridSquares(7, 7, [](int x, int y) { return x >= 2 && x <= 3 && y >= 2 && y <= 3; }));
    bftest::Blacken(mesh, bftest::GridSquares(7, 7, [](int x, int y) { return x == 0 && y == 0; }));
    bftest::Blacken(mesh, {GridFace(7, 5, 5, 0)});
    BlackFacesInpainter inpainter(&fusion);
    inpainter.FindComponents();
    const auto& components = inpainter.Components();
    ASSERT_EQ(components.size(), 3u);
    struct Levels
    {
        int l0, l1, l2, l3;
    };
    // In A, the lower triangle of (3, 2) has coloured faces below and to the right, so level 2;
    // the upper one of (2, 3) mirrors it. The triangles of (2, 2) and (3, 3) have one each. B's
    // triangles each lose an edge to the mesh border and keep one coloured neighbour.
    const Levels expected[] = {{2, 4, 2, 0}, {0, 2, 0, 0}, {0, 0, 0, 1}};
    for (size_t i = 0; i < 3; ++i) {
        const BlackFaceComponent& c = components[i];
        EXPECT_EQ(c.FaceCount(0), expected[i].l0) << i;
        EXPECT_EQ(c.FaceCount(1), expected[i].l1) << i;
        EXPECT_EQ(c.FaceCount(2), expected[i].l2) << i;
        EXPECT_EQ(c.FaceCount(3), expected[i].l3) << i;
    }
    // Level -1 counts the whole component, 2 + 4 + 2 = 8, while a level past 3 counts 0.
    EXPECT_EQ(components[0].FaceCount(-1), 8);
    EXPECT_EQ(components[0].FaceCount(4), 0);
    EXPECT_EQ(components[2].Level(3), (std::set<int>{GridFace(7, 5, 5, 0)}));
    // The upper triangle of A's (3, 2) square has no coloured neighbour.
    EXPECT_EQ(components[0].Level(0).count(GridFace(7, 3, 2, 1)), 1u);

    // Works on a copy, so the inpainter's own components stay as found.
    BlackFaceComponent c = components[2];
    c.Promote(GridFace(7, 5, 5, 0), -1); // from level 3 it only leaves
    EXPECT_EQ(c.FaceCount(-1), 0);
    c = components[1];
    // This face stands at level 1, so promotion takes it to level 2.
    c.Promote(GridFace(7, 0, 0, 0), 1);
    EXPECT_EQ(c.FaceCount(2), 1);
    c.Promote(12345, -1); // not there: left alone
    c.EraseFace(GridFace(7, 0, 0, 1));
    // Two faces less the erased one: the unknown 12345 was not added either.
    EXPECT_EQ(c.FaceCount(-1), 1);
}

// The first shot gives no texture and no page size, so a lone shot leaves no page. Later shots of
// kind 1 or 3 set the size; kinds 2 and 4 are passed over.
TEST(InpainterState, PageSizeFollowsTheLastCameraShotOrPage)
{
    struct Case
    {
        const char* name;
        std::vector<std::array<int, 3>> shots; // width, height, kind
        int pageColumns;                       // 0: no page
        int pageRows;
    };
    const Case cases[] = {
        {"camera then grey", {{64, 64, 0}, {40, 30, 1}, {64, 64, 2}}, 40, 30},
        {"camera then logo", {{64, 64, 0}, {40, 30, 1}, {160, 64, 4}}, 40, 30},
        {"an earlier page", {{64, 64, 0}, {40, 30, 1}, {50, 20, 3}}, 50, 20},
        {"one shot", {{64, 64, 0}}, 0, 0},
        {"only synthetic", {{64, 64, 0}, {64, 64, 2}}, 0, 0},
    };
    for (const Case& c : cases) {
        OrbFusion fusion;
        *fusion.GetMesh() = bftest::Grid(1, 1);
        for (const auto& shot : c.shots)
            AddShot(fusion, shot[0], shot[1], shot[2]);
        BlackFacesInpainter inpainter(&fusion);
        inpainter.LoadTextures();
        EXPECT_EQ(inpainter.Textures().size(), c.shots.size() - 1) << c.name;
        for (const cv::Mat& texture : inpainter.Textures()) {
            EXPECT_EQ(texture.type(), CV_8UC4) << c.name;
            // The shots store 7 in alpha too, so 255 shows that the textures are loaded opaque.
            EXPECT_EQ(texture.at<cv::Vec4b>(0, 0), cv::Vec4b(7, 7, 7, 255)) << c.name;
        }
        std::vector<BlackFacesInpainter::ChartPoint> chart{{0, 0}, {5, 5}};
        BlackFacesInpainter::ChartPoint size;
        // Without a page there is nowhere to place a chart and no size for a further page, so both
        // calls report false.
        if (c.pageColumns == 0) {
            EXPECT_TRUE(inpainter.Pages().empty()) << c.name;
            EXPECT_FALSE(inpainter.PlaceChart(chart, size)) << c.name;
            EXPECT_FALSE(inpainter.AddTexturePage()) << c.name;
            continue;
        }
        ASSERT_EQ(inpainter.Pages().size(), 1u) << c.name;
        EXPECT_EQ(inpainter.Pages()[0].cols, c.pageColumns) << c.name;
        EXPECT_EQ(inpainter.Pages()[0].rows, c.pageRows) << c.name;
        // countNonZero takes a single channel, so the four are laid out side by side first.
        EXPECT_EQ(cv::countNonZero(inpainter.Pages()[0].reshape(1)), 0) << c.name;
    }
}

TEST(InpainterState, ShelfPacking)
{
    OrbFusion fusion;
    *fusion.GetMesh() = bftest::Grid(1, 1);
    AddShot(fusion, 64, 64, 0);
    AddShot(fusion, 100, 50, 1);
    BlackFacesInpainter inpainter(&fusion);
    inpainter.LoadTextures();
    using Point = BlackFacesInpainter::ChartPoint;
    auto rectangle = [](float x, float y, float w, float h) {
        return std::vector<Point>{{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    };
    struct Step
    {
        float w, h;
        float x, y; // expected place
        size_t pages;
    };
    // The steps share one inpainter and depend on their order. After the first two, the next free
    // u is 30 + 30 + 10 = 70; 70 + 40 passes 100, so a shelf opens at 15 + 10 = 25. Later 80 + 60
    // passes 100 again, and a shelf at 25 + 20 + 10 = 55 lies below the 50 rows, hence the second
    // page.
    const Step steps[] = {
        {20, 15, 0, 0, 1},  // first shelf
        {30, 10, 30, 0, 1}, // beside it
        {40, 10, 0, 25, 1}, // too wide: a new shelf below the tallest + 10
        {20, 20, 50, 25, 1},
        {60, 10, 0, 0, 2}, // no room below: a new page of the same size
    };
    for (const Step& s : steps) {
        // Charts start away from the origin, so the expected places hold only if the chart's own
        // minimum is taken off.
        std::vector<Point> chart = rectangle(5, 7, s.w, s.h);
        Point size;
        ASSERT_TRUE(inpainter.PlaceChart(chart, size));
        EXPECT_FLOAT_EQ(chart[0].u, s.x) << s.w << "x" << s.h;
        EXPECT_FLOAT_EQ(chart[0].v, s.y) << s.w << "x" << s.h;
        EXPECT_FLOAT_EQ(size.u, s.w);
        EXPECT_FLOAT_EQ(size.v, s.h);
        EXPECT_EQ(inpainter.Pages().size(), s.pages);
    }
    EXPECT_EQ(inpainter.Pages()[1].size(), inpainter.Pages()[0].size());

    // Wider than the page: shrunk to the page less 10 texels.
    std::vector<Point> wide = rectangle(-3, 0, 300, 20);
    Point size;
    ASSERT_TRUE(inpainter.PlaceChart(wide, size));
    // Both sides shrink by the same factor: 90 / 300 = 0.3, and 20 x 0.3 = 6.
    EXPECT_FLOAT_EQ(size.u, 90.0f);
    EXPECT_FLOAT_EQ(size.v, 6.0f);
    for (const Point& p : wide) {
        EXPECT_LE(p.u, 90.0f);
        EXPECT_LE(p.v, 50.0f);
    }

    // The edge of a face in texels of its texture (texture 0: 100 x 50).
    OrbMesh& mesh = *fusion.GetMesh();
    // The tag is the index of the face's texture. Texture 0 comes from the second shot, as the
    // first gives none.
    mesh.SetFaceTag(0, 0);
    // Face 0 runs (0,0) -> (1,0) -> (1,1) in texture coordinates.
    EXPECT_FLOAT_EQ(inpainter.EdgeTexelLength(mesh, 0, 0, 1), 100.0f);
    // This edge runs along v, so it is scaled by the 50 rows, where the one before ran along u and
    // took the 100 columns.
    EXPECT_FLOAT_EQ(inpainter.EdgeTexelLength(mesh, 0, 1, 2), 50.0f);
}

} // namespace
