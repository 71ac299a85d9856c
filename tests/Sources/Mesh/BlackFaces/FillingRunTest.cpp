// The whole filling (five chart passes and the face-by-face filler) on
// meshes textured with planar coordinates from one gradient shot: every
// black face ends coloured, and the colours drawn for the black regions
// stay close to the gradient they interrupt.
#include "Sources/Mesh/BlackFaces/BlackFacesInpainter.h"
#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "tests/Sources/Mesh/CgalDemoData.h"
#include "tests/Sources/Mesh/MeshOperations/CgalMeshLoader.h"

#include <gtest/gtest.h>

#include <CGAL/boost/graph/IO/polygon_mesh_io.h>

#include <algorithm>
#include <map>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kShotSize = 512;

// Blue rises with the column, green with the row, red is fixed.
cv::Vec3d Gradient(double column, double row)
{
    return {column * 255.0 / kShotSize, row * 255.0 / kShotSize, 90.0};
}

void AddGradientShot(OrbFusion& fusion)
{
    ASSERT_TRUE(fusion.AddShot(64, 64, std::vector<uint8_t>(64 * 64 * 4, 0), 0));
    std::vector<uint8_t> pixels(size_t(kShotSize) * kShotSize * 4);
    for (int y = 0; y < kShotSize; ++y) {
        for (int x = 0; x < kShotSize; ++x) {
            const cv::Vec3d c = Gradient(x + 0.5, y + 0.5);
            uint8_t* p = &pixels[(size_t(y) * kShotSize + size_t(x)) * 4];
            p[0] = uint8_t(c[0]);
            p[1] = uint8_t(c[1]);
            p[2] = uint8_t(c[2]);
            p[3] = 255;
        }
    }
    ASSERT_TRUE(fusion.AddShot(kShotSize, kShotSize, pixels, 1));
}

// Planar coordinates: x and y of the bounding box onto u and v.
void SetPlanarCoordinates(OrbMesh& mesh)
{
    mesh.UpdateBoundingBox();
    const OrbMesh::Box box = mesh.BoundingBox();
    for (size_t i = 0; i < mesh.Positions().size() && i < mesh.TexCoords().size(); ++i) {
        const vmesh::Float3& p = mesh.Positions()[i];
        mesh.SetTexCoord(i, 0.02f + 0.96f * (p.x - box.min.x) / (box.max.x - box.min.x),
                         0.02f + 0.96f * (p.y - box.min.y) / (box.max.y - box.min.y));
    }
}

vmesh::Float3 Centroid(const OrbMesh& mesh, size_t face)
{
    vmesh::Float3 c{0.0f, 0.0f, 0.0f};
    for (int k = 0; k < 3; ++k)
        c = c + mesh.Positions()[size_t(mesh.Vertices()[size_t(mesh.Faces()[face].corner[k])].position)];
    return c * (1.0f / 3.0f);
}

struct Outcome
{
    int black = 0;
    int refilled = 0;
    std::map<int, int> byTag;
    double psnr = 0.0;
};

// Runs the filling and compares, for every face that was black, the texel
// under its texture-space centroid with the gradient at its planar place.
// Cleanup renumbers faces; the formerly black ones are those on a page.
Outcome FillAndMeasure(OrbFusion& fusion, const std::set<int>& blackFaces)
{
    OrbMesh& mesh = *fusion.GetMesh();
    SetPlanarCoordinates(mesh);
    const OrbMesh::Box box = mesh.BoundingBox();
    for (int f : blackFaces)
        mesh.SetFaceTag(size_t(f), -1);

    BlackFacesInpainter::FillBlackFaces(&fusion);

    Outcome out;
    double squared = 0.0;
    size_t samples = 0;
    for (size_t f = 0; f < mesh.Faces().size(); ++f) {
        const OrbMesh::Face& face = mesh.Faces()[f];
        if (mesh.IsFaceDeleted(f) || face.tag == 0)
            continue;
        if (face.tag < 0) {
            ++out.black;
            continue;
        }
        ++out.refilled;
        ++out.byTag[face.tag];
        const vmesh::ShotImage* shot = fusion.GetShot(face.tag + 1);
        if (shot == nullptr || shot->pixels == nullptr)
            continue;
        const vmesh::Float3 c = Centroid(mesh, f);
        const double planarU = 0.02 + 0.96 * (c.x - box.min.x) / (box.max.x - box.min.x);
        const double planarV = 0.02 + 0.96 * (c.y - box.min.y) / (box.max.y - box.min.y);
        const cv::Vec3d want = Gradient(planarU * kShotSize, (1.0 - planarV) * kShotSize);
        double u = 0.0, v = 0.0;
        for (int k = 0; k < 3; ++k) {
            const auto& tc = mesh.TexCoords()[size_t(mesh.Vertices()[size_t(face.corner[k])].texCoord)];
            u += tc.u / 3.0;
            v += tc.v / 3.0;
        }
        const int column = std::clamp(int(u * double(shot->width)), 0, int(shot->width) - 1);
        const int row = std::clamp(int((1.0 - v) * double(shot->height)), 0, int(shot->height) - 1);
        const uint8_t* p = shot->pixels + (size_t(row) * size_t(shot->width) + size_t(column)) * 4;
        for (int ch = 0; ch < 3; ++ch) {
            const double d = double(p[ch]) - want[ch];
            squared += d * d;
        }
        samples += 3;
    }
    const double mse = samples > 0 ? squared / double(samples) : 0.0;
    out.psnr = mse > 0.0 ? 10.0 * std::log10(255.0 * 255.0 / mse) : 99.0;
    return out;
}

// A UV sphere of stacks x slices quads (triangle fans at the poles):
// 2 x slices x (stacks - 1) faces.
OrbMesh UvSphere(int stacks, int slices)
{
    OrbMesh mesh;
    auto add = [&mesh](float theta, float phi) {
        const vmesh::Float3 p{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
        mesh.AddVertex(p, p, vmesh::Float2{0.0f, 0.0f}, -1);
    };
    add(0.0f, 0.0f);
    for (int i = 1; i < stacks; ++i)
        for (int j = 0; j < slices; ++j)
            add(float(M_PI) * float(i) / float(stacks), 2.0f * float(M_PI) * float(j) / float(slices));
    add(float(M_PI), 0.0f);
    const int south = 1 + (stacks - 1) * slices;
    auto ring = [slices](int i, int j) { return 1 + (i - 1) * slices + (j % slices); };
    for (int j = 0; j < slices; ++j)
        mesh.AddFace(0, ring(1, j + 1), ring(1, j), 0);
    for (int i = 1; i + 1 < stacks; ++i) {
        for (int j = 0; j < slices; ++j) {
            mesh.AddFace(ring(i, j), ring(i, j + 1), ring(i + 1, j + 1), 0);
            mesh.AddFace(ring(i, j), ring(i + 1, j + 1), ring(i + 1, j), 0);
        }
    }
    for (int j = 0; j < slices; ++j)
        mesh.AddFace(south, ring(stacks - 1, j), ring(stacks - 1, j + 1), 0);
    return mesh;
}

std::set<int> FacesWhere(const OrbMesh& mesh, const std::function<bool(const vmesh::Float3&)>& pick)
{
    std::set<int> faces;
    for (size_t f = 0; f < mesh.Faces().size(); ++f)
        if (pick(Centroid(mesh, f)))
            faces.insert(int(f));
    return faces;
}

float Angle(const vmesh::Float3& p, const vmesh::Float3& axis)
{
    const float c = (p.x * axis.x + p.y * axis.y + p.z * axis.z) / vmesh::Length(p) / vmesh::Length(axis);
    return std::acos(std::clamp(c, -1.0f, 1.0f));
}

TEST(FillingRun, UvSphereWithCapsIslandAndPinch)
{
    constexpr int kStacks = 100, kSlices = 100;
    OrbFusion fusion;
    *fusion.GetMesh() = UvSphere(kStacks, kSlices);
    ASSERT_EQ(fusion.GetMesh()->Faces().size(), size_t(2 * kSlices * (kStacks - 1)));
    AddGradientShot(fusion);
    const OrbMesh& mesh = *fusion.GetMesh();
    const float degree = float(M_PI) / 180.0f;
    // Caps of three sizes, one of them around a coloured island.
    std::set<int> black = FacesWhere(mesh, [&](const vmesh::Float3& p) {
        return Angle(p, {0.0f, 0.0f, 1.0f}) < 6.0f * degree || Angle(p, {1.0f, 0.3f, 0.0f}) < 14.0f * degree ||
               (Angle(p, {-0.6f, -0.5f, -0.6f}) < 26.0f * degree && Angle(p, {-0.6f, -0.5f, -0.6f}) > 9.0f * degree);
    });
    // A pinch: two blocks of quads that meet at one corner only.
    auto quad = [&](int i, int j) {
        const int first = kSlices + 2 * ((i - 1) * kSlices + j);
        black.insert(first);
        black.insert(first + 1);
    };
    for (int i = 60; i < 66; ++i)
        for (int j = 20; j < 26; ++j) {
            quad(i, j);
            quad(i + 6, j + 6);
        }

    const size_t faces = fusion.GetMesh()->Faces().size();
    const Outcome out = FillAndMeasure(fusion, black);
    EXPECT_EQ(out.black, 0);
    EXPECT_EQ(fusion.GetMesh()->Faces().size(), faces);
    EXPECT_EQ(out.refilled, int(black.size()));
    // The first (disc) pass reaches every region from its coloured ring.
    EXPECT_GT(out.byTag.count(1) ? out.byTag.at(1) : 0, out.refilled / 2);
    // 35.9 dB when recorded.
    EXPECT_GE(out.psnr, 35.0) << out.psnr;
}

TEST(FillingRun, ElephantWithBlackBalls)
{
    const std::string path = cgaldemo::Unpack("data/meshes/elephant.off");
    if (path.empty())
        GTEST_SKIP() << "CGAL demo data not installed (libcgal-demo)";
    cgalmesh::SurfaceMesh surface;
    ASSERT_TRUE(CGAL::IO::read_polygon_mesh(path, surface));
    OrbFusion fusion;
    *fusion.GetMesh() = cgalmesh::ToOrbMesh(surface);
    for (size_t f = 0; f < fusion.GetMesh()->Faces().size(); ++f)
        fusion.GetMesh()->SetFaceTag(f, 0);
    AddGradientShot(fusion);
    OrbMesh& mesh = *fusion.GetMesh();
    mesh.UpdateBoundingBox();
    const OrbMesh::Box box = mesh.BoundingBox();
    const float radius = 0.12f * vmesh::Length(box.max - box.min);
    const vmesh::Float3 a = mesh.Positions()[mesh.Positions().size() / 3];
    const vmesh::Float3 b = mesh.Positions()[mesh.Positions().size() * 2 / 3];
    // Two black balls, a coloured island inside the first.
    const std::set<int> black = FacesWhere(mesh, [&](const vmesh::Float3& p) {
        const float da = vmesh::Length(p - a), db = vmesh::Length(p - b);
        return (da < radius && da > 0.4f * radius) || db < 0.6f * radius;
    });
    ASSERT_GT(black.size(), 50u);

    const size_t faces = fusion.GetMesh()->Faces().size();
    const Outcome out = FillAndMeasure(fusion, black);
    EXPECT_EQ(out.black, 0);
    EXPECT_EQ(fusion.GetMesh()->Faces().size(), faces);
    EXPECT_EQ(out.refilled, int(black.size()));
    // The first (disc) pass reaches every region from its coloured ring.
    EXPECT_GT(out.byTag.count(1) ? out.byTag.at(1) : 0, out.refilled / 2);
    // 30.8 dB when recorded.
    EXPECT_GE(out.psnr, 30.0) << out.psnr;
}

} // namespace
