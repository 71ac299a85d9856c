// The clean-up's result and the topology build's verdict, judged by CGAL's
// own test for a soup that forms an oriented 2-manifold polygon mesh.
#include "Sources/Mesh/Remeshing/RemeshingInputMesh.h"
#include "tests/Sources/Mesh/Remeshing/InputMeshSupport.h"
#include "tests/Sources/Mesh/Remeshing/NonManifoldFixtures.h"

#include <CGAL/Polygon_mesh_processing/polygon_soup_to_polygon_mesh.h>

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace fuhrmann_remeshing_property;
using namespace remeshing_test;

namespace {

bool CgalSaysPolygonMesh(const RemeshingInputMesh& mesh)
{
    std::vector<std::array<std::size_t, 3>> polygons;
    for (const auto& f : mesh.Faces)
        polygons.push_back({std::size_t(f.vertex[0]), std::size_t(f.vertex[1]), std::size_t(f.vertex[2])});
    return CGAL::Polygon_mesh_processing::is_polygon_soup_a_polygon_mesh(polygons);
}

TEST(CleanedMeshAgainstCgalTest, EveryCleanedFixtureIsAPolygonMeshForBothJudges)
{
    for (const auto& c : NonManifoldCases()) {
        SCOPED_TRACE(c.name);
        RemeshingInputMesh mesh = ToInputMesh(c.soup);
        // Before cleaning both judges give the same verdict ...
        RemeshingInputMesh probe = mesh;
        EXPECT_EQ(probe.BuildTopology(true), CgalSaysPolygonMesh(mesh));
        // ... and afterwards both accept.
        mesh.Clean(nullptr);
        EXPECT_TRUE(CgalSaysPolygonMesh(mesh));
        EXPECT_TRUE(mesh.BuildTopology(true));
    }
}

} // namespace
