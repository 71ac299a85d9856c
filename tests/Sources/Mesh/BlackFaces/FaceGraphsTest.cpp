// Breadth-first searches over the construction and filling graphs and the
// face copy into a patch.
#include "Sources/Mesh/BlackFaces/FaceGraphs.h"
#include "tests/Sources/Mesh/BlackFaces/BlackFacesTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using namespace vblack;

class Recorder : public FaceVisitor
{
public:
    explicit Recorder(std::vector<int>* order) : m_order(order) {}
    void ExamineVertex(int face) override { m_order->push_back(face); }

private:
    std::vector<int>* m_order;
};

std::set<int> Faces(const std::vector<int>& order)
{
    return std::set<int>(order.begin(), order.end());
}

TEST(FaceGraphs, ConstructionSearchCollectsRegionAndOneRing)
{
    OrbMesh mesh = bftest::Grid(5, 5);
    mesh.UpdateTopology();
    const std::set<int> region = bftest::GridSquares(5, 5, [](int x, int y) { return x == 2 && y == 2; });
    // Every square touching the centre square at an edge or a corner.
    // Every face sharing a position with the centre square: the 3 x 3 block
    // less the two corner triangles that miss its corners.
    std::set<int> ringAndRegion =
        bftest::GridSquares(5, 5, [](int x, int y) { return x >= 1 && x <= 3 && y >= 1 && y <= 3; });
    ringAndRegion.erase(bftest::GridFace(5, 3, 1, 0));
    ringAndRegion.erase(bftest::GridFace(5, 1, 3, 1));
    struct Case
    {
        int start;
        std::set<int> expected;
    };
    const int outside = bftest::GridFace(5, 0, 0, 0);
    const int inside = bftest::GridFace(5, 2, 2, 1);
    for (const Case& c : {Case{outside, {outside}}, Case{inside, ringAndRegion}}) {
        std::vector<int> order;
        BreadthFirstSearch(c.start, ConstructionGraph(mesh, region), Recorder(&order));
        EXPECT_EQ(order.front(), c.start);
        EXPECT_EQ(order.size(), Faces(order).size()) << "a face examined twice";
        EXPECT_EQ(Faces(order), c.expected) << "start " << c.start;
    }
}

TEST(FaceGraphs, FillingSearchNeverEntersExcludedFaces)
{
    OrbMesh mesh = bftest::Grid(4, 4);
    mesh.UpdateTopology();
    // A wall along column 2 cuts the grid in two halves.
    const std::set<int> wall = bftest::GridSquares(4, 4, [](int x, int) { return x == 2; });
    const std::set<int> left = bftest::GridSquares(4, 4, [](int x, int) { return x < 2; });
    std::vector<int> order;
    BreadthFirstSearch(bftest::GridFace(4, 0, 0, 0), FillingGraph(mesh, wall), Recorder(&order));
    EXPECT_EQ(Faces(order), left);
    EXPECT_EQ(order.size(), left.size());

    // Starting on an excluded face examines it, and only what it reaches.
    order.clear();
    const int lone = bftest::GridFace(4, 3, 3, 0);
    std::set<int> allButLone;
    for (int f = 0; f < 32; ++f)
        if (f != lone)
            allButLone.insert(f);
    BreadthFirstSearch(lone, FillingGraph(mesh, allButLone), Recorder(&order));
    EXPECT_EQ(order, std::vector<int>{lone});
}

TEST(FaceGraphs, CopyFaceToPatch)
{
    OrbMesh source = bftest::Grid(1, 1);
    source.SetFaceTag(1, -1); // face 1 has no colour
    OrbMesh patch;
    std::set<int> copied;
    std::vector<int> map;

    CopyFaceToPatch(1, source, patch, copied, map);
    EXPECT_EQ(patch.Positions().size(), 3u);
    EXPECT_EQ(patch.Normals().size(), 3u);
    EXPECT_TRUE(patch.TexCoords().empty());
    for (const OrbMesh::Vertex& v : patch.Vertices())
        EXPECT_EQ(v.texCoord, -1);
    EXPECT_EQ(patch.Faces()[0].tag, -1);

    CopyFaceToPatch(0, source, patch, copied, map);
    ASSERT_EQ(patch.TexCoords().size(), 3u);
    const int32_t sourceTc = source.Vertices()[static_cast<size_t>(source.Faces()[0].corner[2])].texCoord;
    EXPECT_EQ(patch.TexCoords()[2], source.TexCoords()[static_cast<size_t>(sourceTc)]);
    EXPECT_EQ(patch.Faces()[1].tag, 0);

    // The same face again, as a second search would: two copies, one entry
    // in the set.
    CopyFaceToPatch(0, source, patch, copied, map);
    EXPECT_EQ(patch.Faces().size(), 3u);
    EXPECT_EQ(copied, (std::set<int>{0, 1}));
    EXPECT_EQ(map, (std::vector<int>{1, 0, 0}));
    EXPECT_FALSE(patch.IsFaceFaceValid());
    EXPECT_FALSE(patch.IsPositionFaceValid());

    // A corner without a usable texture coordinate copies as (0, 0).
    OrbMesh broken = bftest::Grid(1, 1);
    broken.AddVertexRecord(0, 0, 99, -1);
    broken.AddFace(0, 1, static_cast<int32_t>(broken.Vertices().size() - 1), 0);
    CopyFaceToPatch(2, broken, patch, copied, map);
    EXPECT_EQ(patch.TexCoords().back(), (vmesh::Float2{0.0f, 0.0f}));
}

} // namespace
