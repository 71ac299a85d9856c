// Border walks: the order of notifications on small meshes.
#include "Sources/Mesh/BlackFaces/FacePos.h"
#include "tests/Sources/Mesh/BlackFaces/BlackFacesTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace vblack;

// Writes B<face><edge> for each border edge, F<face> and E<face>.
class Trace : public BorderCircumventionVisitor
{
public:
    Trace(const FacePos* position, std::string* out) : m_position(position), m_out(out) {}
    void OnBorderEdge() override
    {
        *m_out += "B" + std::to_string(m_position->FaceIndex()) + std::to_string(m_position->Edge()) + " ";
    }
    void OnFace() override { *m_out += "F" + std::to_string(m_position->FaceIndex()) + " "; }
    void OnFaceEntered() override { *m_out += "E" + std::to_string(m_position->FaceIndex()) + " "; }

private:
    const FacePos* m_position;
    std::string* m_out;
};

int Corner(const OrbMesh& mesh, int face, int corner)
{
    return mesh.Faces()[static_cast<size_t>(face)].corner[corner];
}

TEST(FacePos, WalkOrders)
{
    OrbMesh triangle;
    triangle.AddVertex({0, 0, 0}, {}, {}, -1);
    triangle.AddVertex({1, 0, 0}, {}, {}, -1);
    triangle.AddVertex({0, 1, 0}, {}, {}, -1);
    triangle.AddFace(0, 1, 2, 0);
    // Square: face 0 = (0, 1, 3) with border edges 0 and 1, face 1 =
    // (0, 3, 2) with border edges 1 and 2; the diagonal is edge 2 of face 0
    // and edge 0 of face 1.
    const OrbMesh square = bftest::Grid(1, 1);
    struct Case
    {
        const char* name;
        const OrbMesh* mesh;
        int face;
        int edge;
        int corner;
        std::string trace;
        int endEdge;
        int endCorner;
    };
    const Case cases[] = {
        {"lone triangle", &triangle, 0, 1, 2, "B01 B02 B00 F0 ", 1, 1},
        {"square from face 0", &square, 0, 0, 0, "B00 B01 F0 E1 B11 B12 F1 E0 ", 0, 0},
        {"square from face 1, edge 1", &square, 1, 1, 1, "B11 B12 F1 E0 B00 B01 F0 E1 ", 1, 1},
        // Edges 1 and 2 of face 1 are borders: starting on edge 2 steps back
        // to edge 1 first.
        {"edges k and k + 2", &square, 1, 2, 2, "B11 B12 F1 E0 B00 B01 F0 E1 ", 1, 1},
    };
    for (const Case& c : cases) {
        OrbMesh mesh = *c.mesh;
        FacePos position(mesh, c.face, Corner(mesh, c.face, c.corner), c.edge);
        std::string trace;
        EXPECT_TRUE(position.CircumventBorder(Trace(&position, &trace))) << c.name;
        EXPECT_EQ(trace, c.trace) << c.name;
        EXPECT_EQ(position.FaceIndex(), c.face) << c.name;
        EXPECT_EQ(position.Edge(), c.endEdge) << c.name;
        EXPECT_EQ(position.Corner(), c.endCorner) << c.name;
    }
}

TEST(FacePos, InteriorStartLogsAndNotifiesNothing)
{
    bftest::ErrorLog log;
    OrbMesh square = bftest::Grid(1, 1);
    FacePos position(square, 0, Corner(square, 0, 2), 2);
    std::string trace;
    EXPECT_FALSE(position.CircumventBorder(Trace(&position, &trace)));
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(log.Count("Error. Cannot circumvent border from non-border face."), 1);
    EXPECT_EQ(position.FaceIndex(), 0);
    EXPECT_EQ(position.Edge(), 2);
    EXPECT_EQ(position.Corner(), 2);
}

TEST(FacePos, MovesKeepTheirInvariants)
{
    OrbMesh square = bftest::Grid(1, 1);
    FacePos position(square, 0, Corner(square, 0, 2), 2); // the diagonal, at vertex 3
    const int vertex = position.VertexIndex();
    position.FlipF();
    EXPECT_EQ(position.FaceIndex(), 1);
    EXPECT_EQ(position.Edge(), 0);
    EXPECT_EQ(position.VertexIndex(), vertex); // same vertex record: the grid shares them
    position.FlipV();
    EXPECT_EQ(position.VertexIndex(), 0);
    position.FlipE();
    EXPECT_EQ(position.Edge(), 2);
    EXPECT_TRUE(position.IsBorder());
    position.FlipF(); // across a border: nothing changes
    EXPECT_EQ(position.FaceIndex(), 1);
}

} // namespace
