// Reconstructions by the packaged solver, judged by CGAL.
#include "Sources/Mesh/Poisson/PoissonReconstruction.h"

#include "Sources/Mesh/OrbMesh/OrbMesh.h"

#include <gtest/gtest.h>

#include "tests/Sources/Mesh/CgalDemoData.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/orient_polygon_soup.h>
#include <CGAL/Polygon_mesh_processing/polygon_soup_to_polygon_mesh.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/Surface_mesh.h>

#include <array>
#include <cmath>
#include <thread>

using namespace vpoisson;
namespace PMP = CGAL::Polygon_mesh_processing;

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using SurfaceMesh = CGAL::Surface_mesh<Kernel::Point_3>;

// Six floats make one point, position first and then normal; the integer division leaves out an
// incomplete group at the end.
std::vector<OrientedPoint> ToOrientedPoints(const std::vector<float>& values)
{
    std::vector<OrientedPoint> points(values.size() / 6);
    for (size_t i = 0; i < points.size(); ++i) {
        const float* v = values.data() + 6 * i;
        points[i] = {{v[0], v[1], v[2]}, {v[3], v[4], v[5]}};
    }
    return points;
}

// Closed, manifold (every edge between two consistently oriented faces, no
// pinched vertex) and free of self-intersections.
void ExpectWatertight(const OrbMesh& mesh)
{
    // An empty or tiny mesh could pass the checks below without showing anything. A failed ASSERT
    // returns from this helper alone, and the calling test goes on.
    ASSERT_GT(mesh.Faces().size(), 100u);
    std::vector<Kernel::Point_3> points;
    // Face corners index vertices, and vertices index positions. Listing the points in vertex
    // order lets the corners be used unchanged as soup indices; two vertices sharing a position
    // would remain separate points.
    for (const OrbMesh::Vertex& v : mesh.Vertices()) {
        const vmesh::Float3& p = mesh.Positions()[size_t(v.position)];
        points.emplace_back(p.x, p.y, p.z);
    }
    std::vector<std::array<size_t, 3>> faces;
    for (const OrbMesh::Face& f : mesh.Faces())
        faces.push_back({size_t(f.corner[0]), size_t(f.corner[1]), size_t(f.corner[2])});
    // The conversion below requires a soup that forms a polygon mesh, so this is tested first and
    // ends the helper on failure.
    ASSERT_TRUE(PMP::is_polygon_soup_a_polygon_mesh(faces)) << "not an oriented 2-manifold";
    SurfaceMesh surface;
    PMP::polygon_soup_to_polygon_mesh(points, faces, surface);
    // Counted for the failure message alone: the number shows whether a single hole or much of the
    // surface is open.
    size_t borders = 0;
    for (auto h : surface.halfedges())
        borders += surface.is_border(h) ? 1 : 0;
    EXPECT_TRUE(CGAL::is_closed(surface)) << borders << " border half-edges of " << surface.number_of_halfedges();
    EXPECT_TRUE(CGAL::is_valid_polygon_mesh(surface));
    EXPECT_FALSE(PMP::does_self_intersect(surface));
}

// Returns an empty list both when the file cannot be unpacked and when it cannot be read, which
// the caller takes as a reason to skip.
std::vector<OrientedPoint> DemoPoints(const char* member)
{
    const std::string path = cgaldemo::Unpack(member);
    std::vector<float> values;
    if (path.empty() || !cgaldemo::ReadXyzWithNormals(path, values))
        return {};
    return ToOrientedPoints(values);
}

// Fibonacci points on a sphere of radius r with outward normals.
std::vector<OrientedPoint> ExactSphere(size_t count, float r)
{
    std::vector<OrientedPoint> points(count);
    // The golden angle in radians; turning by it from point to point keeps neighbouring rings from
    // lining up.
    const double golden = M_PI * (3.0 - std::sqrt(5.0));
    for (size_t i = 0; i < count; ++i) {
        // The half step keeps the points off the poles and evenly spaced in height: four points
        // get y = 0.75, 0.25, -0.25 and -0.75.
        const double y = 1.0 - 2.0 * (double(i) + 0.5) / double(count);
        const double ring = std::sqrt(1.0 - y * y);
        const double phi = golden * double(i);
        const vmesh::Float3 n{float(ring * std::cos(phi)), float(y), float(ring * std::sin(phi))};
        points[i] = {n * r, n};
    }
    return points;
}

} // namespace

TEST(PoissonLibraryTest, DemoPointSetsBecomeWatertightSurfaces)
{
    for (const char* member : {"data/points_3/sphere_20k_normal.xyz", "data/points_3/kitten.xyz"}) {
        // A missing data set skips the whole test, including a member not yet reached.
        const std::vector<OrientedPoint> points = DemoPoints(member);
        if (points.empty())
            GTEST_SKIP() << "CGAL demo data not installed (libcgal-demo)";
        OrbMesh mesh;
        ReconstructPoissonMesh(points, mesh, 8, 8, 1.0f);
        SCOPED_TRACE(member);
        ExpectWatertight(mesh);
    }
}

TEST(PoissonLibraryTest, ExactSphereIsRecoveredWithinTolerance)
{
    const float radius = 2.0f;
    OrbMesh mesh;
    ReconstructPoissonMesh(ExactSphere(200000, radius), mesh, 8, 8, 1.0f);
    // Also keeps the mean below from dividing by zero.
    ASSERT_GT(mesh.Vertices().size(), 1000u);
    double sum = 0.0, worst = 0.0;
    for (const OrbMesh::Vertex& v : mesh.Vertices()) {
        // The sphere is centred on the origin, so the error of a vertex is its distance from there
        // less the radius.
        const double error = std::abs(double(vmesh::Length(mesh.Positions()[size_t(v.position)])) - radius);
        sum += error;
        worst = std::max(worst, error);
    }
    // With radius 2 the mean error must stay below 0.01 and the worst below 2.5 * 2 / 256, about
    // 0.0195. The mean catches a surface that is shifted or shrunk as a whole, the worst a single
    // stray vertex.
    EXPECT_LT(sum / double(mesh.Vertices().size()), 0.005 * radius);
    EXPECT_LT(worst, 2.5 * radius / 256.0);
}

TEST(PoissonLibraryTest, ConcurrentRunsGiveTheSequentialResults)
{
    const std::vector<OrientedPoint> sphere = ExactSphere(20000, 1.0f);
    std::vector<OrientedPoint> box;
    // Stretches the sphere to twice its length in x, giving an ellipsoid. Normals transform by the
    // inverse scale, hence the factor 0.5; they are no longer of unit length.
    for (const OrientedPoint& p : ExactSphere(20000, 1.0f))
        box.push_back({{p.position.x * 2.0f, p.position.y, p.position.z}, {p.normal.x * 0.5f, p.normal.y, p.normal.z}});

    OrbMesh sequential[2];
    ReconstructPoissonMesh(sphere, sequential[0], 7, 7, 1.0f);
    ReconstructPoissonMesh(box, sequential[1], 7, 7, 1.0f);

    OrbMesh concurrent[2];
    // The two inputs differ, so state shared between the runs would mix two surfaces and show up
    // in the results. Each thread writes its own mesh, and both are joined before the meshes are
    // read.
    std::thread first([&] { ReconstructPoissonMesh(sphere, concurrent[0], 7, 7, 1.0f); });
    std::thread second([&] { ReconstructPoissonMesh(box, concurrent[1], 7, 7, 1.0f); });
    first.join();
    second.join();

    for (int i = 0; i < 2; ++i) {
        ASSERT_GT(sequential[i].Faces().size(), 0u);
        // Positions are compared exactly: a run has to give the same bits whatever else is
        // running, not merely a similar surface.
        EXPECT_EQ(concurrent[i].Positions(), sequential[i].Positions());
        ASSERT_EQ(concurrent[i].Faces().size(), sequential[i].Faces().size());
        for (size_t f = 0; f < sequential[i].Faces().size(); ++f) {
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(concurrent[i].Faces()[f].corner[c], sequential[i].Faces()[f].corner[c]);
        }
    }
}
