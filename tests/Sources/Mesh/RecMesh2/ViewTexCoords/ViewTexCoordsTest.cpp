// A synthetic pinhole camera looks down +z at triangles placed in front of
// it; what each face gets follows from where its corners project.
#include "Sources/Mesh/RecMesh2/ViewTexCoords/RecMesh2ViewTexCoords.h"
#include "tests/Sources/Device/CoordinateMapping/PinholeIntelDevice.h"

#include <gtest/gtest.h>

#include <vector>

using vmesh::Float3;

namespace {

constexpr int kWidth = 100;
constexpr int kHeight = 80;

ColourView MakeView(float cx = 50.0f)
{
    ColourView view;
    view.width = kWidth;
    view.height = kHeight;
    view.fx = 100.0f;
    view.fy = 100.0f;
    view.cx = cx;
    view.cy = 40.0f;
    return view;
}

// Corners A, A + (0, d, 0), A + (d, 0, 0) face the camera (their
// counter-clockwise normal points to -z); swapping the last two turns away.
void AddFacingTriangle(RecMesh2& mesh, const Float3& a, float d, bool towardsCamera, int32_t tag = 5)
{
    const int32_t first = mesh.PointCount();
    mesh.AddPoint(a);
    mesh.AddPoint(Float3{a.x, a.y + d, a.z});
    mesh.AddPoint(Float3{a.x + d, a.y, a.z});
    if (towardsCamera)
        mesh.AddFace(first, -1, -1, first + 1, -1, -1, first + 2, -1, -1, tag);
    else
        mesh.AddFace(first, -1, -1, first + 2, -1, -1, first + 1, -1, -1, tag);
}

struct Outcome
{
    int32_t tag;
    int32_t texCoords[3];
};

Outcome FaceOutcome(const RecMesh2& mesh, int32_t f)
{
    const RecMesh2::Face& face = mesh.GetFace(f);
    return {face.tag, {face.corners[0].texCoord, face.corners[1].texCoord, face.corners[2].texCoord}};
}

} // namespace

TEST(RecMesh2ViewTexCoords, VisibleReversedAndOutsideFaces)
{
    RecMesh2 mesh;
    AddFacingTriangle(mesh, Float3{0, 0, 1}, 0.1f, true);    // visible
    AddFacingTriangle(mesh, Float3{0, 0, 1}, 0.1f, false);   // turned away
    AddFacingTriangle(mesh, Float3{0.45f, 0, 1}, 0.1f, true); // corner C at u < 0
    velmoratest::PinholeIntelDevice device(100.0f, 100.0f, 50.0f, 40.0f);
    ASSERT_TRUE(RecMesh2::GenerateTexCoords(&device, mesh, MakeView()));

    ASSERT_EQ(mesh.TexCoordCount(), 4);
    EXPECT_EQ(mesh.GetTexCoord(0).u, -1.0f);
    EXPECT_EQ(mesh.GetTexCoord(0).v, -1.0f);
    const Outcome visible = FaceOutcome(mesh, 0);
    EXPECT_EQ(visible.tag, 0);
    EXPECT_EQ(visible.texCoords[0], 1);
    EXPECT_EQ(visible.texCoords[2], 3);
    // A = (0, 0, 1) is the image centre; B one tenth lower; C mirrored left.
    EXPECT_FLOAT_EQ(mesh.GetTexCoord(1).u, 0.5f);
    EXPECT_FLOAT_EQ(mesh.GetTexCoord(1).v, 0.5f);
    EXPECT_FLOAT_EQ(mesh.GetTexCoord(2).v, 1.0f - 50.0f / 80.0f);
    EXPECT_FLOAT_EQ(mesh.GetTexCoord(3).u, 0.4f);
    for (int32_t f : {1, 2}) {
        const Outcome other = FaceOutcome(mesh, f);
        EXPECT_EQ(other.tag, -1) << f;
        for (int32_t t : other.texCoords)
            EXPECT_EQ(t, 0) << f;
    }
    // Texture coordinate 0 lists every corner that uses it.
    EXPECT_EQ(mesh.GetTexCoord(0).corners.Count(), 6);
}

TEST(RecMesh2ViewTexCoords, TheRightBorderCountsAsInside)
{
    // The device puts corner A exactly on the right border (u = 1); the
    // depth image, drawn with the view's own intrinsics, still holds it.
    RecMesh2 mesh;
    AddFacingTriangle(mesh, Float3{-0.5f, 0, 1}, 0.1f, true);
    velmoratest::PinholeIntelDevice device(100.0f, 100.0f, 50.0f, 40.0f);
    ASSERT_TRUE(RecMesh2::GenerateTexCoords(&device, mesh, MakeView(49.0f)));
    EXPECT_EQ(mesh.GetFace(0).tag, 0);
    EXPECT_FLOAT_EQ(mesh.GetTexCoord(1).u, 1.0f);

    // A little further right and the face is outside.
    RecMesh2 beyond;
    AddFacingTriangle(beyond, Float3{-0.505f, 0, 1}, 0.1f, true);
    RecMesh2::GenerateTexCoords(&device, beyond, MakeView(49.0f));
    EXPECT_EQ(beyond.GetFace(0).tag, -1);
}

TEST(RecMesh2ViewTexCoords, FacesBehindAnotherSurfaceAreHidden)
{
    const struct {
        float depth;
        int32_t tag;
    } cases[] = {
        {1.0002f, -1},  // 0.002 behind the front face in the depth task's units
        {1.00005f, 0},  // within 0.001: still visible
        {0.9f, 0},      // in front
    };
    velmoratest::PinholeIntelDevice device(100.0f, 100.0f, 50.0f, 40.0f);
    for (const auto& c : cases) {
        RecMesh2 mesh;
        AddFacingTriangle(mesh, Float3{-0.3f, -0.3f, 1}, 0.65f, true);
        AddFacingTriangle(mesh, Float3{-0.1f, -0.1f, c.depth}, 0.1f, true);
        ASSERT_TRUE(RecMesh2::GenerateTexCoords(&device, mesh, MakeView()));
        EXPECT_EQ(mesh.GetFace(0).tag, 0) << c.depth; // its own corners are not covered
        EXPECT_EQ(mesh.GetFace(1).tag, c.tag) << c.depth;
    }
}

TEST(RecMesh2ViewTexCoords, WithoutFacesOnlyTheUnusedCoordinateIsAdded)
{
    RecMesh2 mesh;
    mesh.AddPoint(Float3{0, 0, 1});
    velmoratest::PinholeIntelDevice device(100.0f, 100.0f, 50.0f, 40.0f);
    ASSERT_TRUE(RecMesh2::GenerateTexCoords(&device, mesh, MakeView()));
    EXPECT_EQ(mesh.TexCoordCount(), 1);
    EXPECT_EQ(mesh.GetTexCoord(0).u, -1.0f);
}
