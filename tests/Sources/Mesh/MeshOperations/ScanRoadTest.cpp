// The repair road end to end: oriented points of a sphere on a generated
// floor, Poisson, the floor-plane cut, alignment, the box pedestal, the
// texture atlas and the textured OBJ, read back by assimp and CGAL.
#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "Sources/Mesh/MeshFiles/TexturedObjWriter.h"
#include "Sources/Mesh/MeshOperations/OrbMeshOperations.h"
#include "Sources/Mesh/OrbMesh/Plane.h"
#include "Sources/Mesh/Poisson/PoissonReconstruction.h"
#include "Sources/Mesh/TextureAtlas/TextureAtlas.h"
#include "Sources/Utils/IntelParameters/FusionPreset.h"
#include "tests/Sources/Mesh/CgalDemoData.h"
#include "tests/Sources/Mesh/MeshOperations/PedestalFixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using vmesh::Float3;

TEST(ScanRoadTest, SphereOnAFloorBecomesAClosedTexturedPrint)
{
    const std::string file = cgaldemo::Unpack("data/points_3/sphere_20k_normal.xyz");
    std::vector<float> values;
    if (file.empty() || !cgaldemo::ReadXyzWithNormals(file, values))
        GTEST_SKIP() << "CGAL demo data not installed (libcgal-demo)";
    std::vector<vpoisson::OrientedPoint> points;
    // Starts inside out, so the first point replaces both bounds.
    Float3 low{1e9f, 1e9f, 1e9f}, high{-1e9f, -1e9f, -1e9f};
    // Six floats make one point, position then normal; the bound drops an incomplete last record.
    for (size_t i = 0; i + 5 < values.size(); i += 6) {
        const Float3 p{values[i], values[i + 1], values[i + 2]};
        for (int a = 0; a < 3; ++a) {
            low[a] = std::min(low[a], p[a]);
            high[a] = std::max(high[a], p[a]);
        }
        points.push_back({p, {values[i + 3], values[i + 4], values[i + 5]}});
    }
    ASSERT_GT(points.size(), 10000u);
    // Mesh frame, y down: the floor crosses the sphere at 80 % of its radius
    // below the centre, its normals up (-y), reaching a radius beyond it.
    const float r = (high.x - low.x) / 2;
    const Float3 centre = (low + high) * 0.5f;
    const float floorY = centre.y + 0.8f * r;
    // 121 samples a side run from -2r to 2r about the centre, a spacing of r / 30.
    const int steps = 120;
    for (int i = 0; i <= steps; ++i) {
        for (int j = 0; j <= steps; ++j) {
            const float x = centre.x + 2 * r * (2.0f * float(i) / steps - 1.0f);
            const float z = centre.z + 2 * r * (2.0f * float(j) / steps - 1.0f);
            const float dx = x - centre.x, dz = z - centre.z;
            // At 0.8 r below the centre the sphere's cross-section has radius sqrt(1 - 0.64) r =
            // 0.6 r, and 0.6 squared is 0.36.
            if (dx * dx + dz * dz < 0.36f * r * r)
                continue; // under the sphere, where the floor meets it
            points.push_back({{x, floorY, z}, {0.0f, -1.0f, 0.0f}});
        }
    }

    OrbFusion fusion;
    auto preset = std::make_shared<Preset>();
    preset->AutoDetectAndCutPlane = true;
    fusion.SetPreset(preset);
    // The atlas further down takes its textures from this fusion, which has no captured shots,
    // just the one added here.
    fusion.AddBlackShot();
    // Reconstruction, cut, pedestal, atlas and writer all use this one mesh, so each step sees
    // what the step before left.
    OrbMesh* mesh = fusion.GetMesh();
    vpoisson::ReconstructPoissonMesh(points, *mesh, 7, 6, 1.0f);
    ASSERT_GT(mesh->LiveFaceCount(), 1000u);

    OrbMeshOperations& ops = fusion.GetMeshOps();
    ops.SetMesh(mesh);
    // The two lengths scale with r, so they suit whatever unit the point file uses. The cut has to
    // come before the pedestal, which closes the opening it leaves.
    ASSERT_TRUE(ops.CutByFloorPlane(300, 2000, 0.5f * r, 0.02f * r, 100, fusion.FloorPlane()));
    ops.AlignMesh();
    // The result is a number with 0 expected, unlike the booleans of the calls around it.
    ASSERT_EQ(ops.AddPedestal(true, false), 0);

    TextureAtlas atlas(*mesh, FusionShotTextures(fusion));
    std::vector<TextureBitmap> pages;
    ASSERT_TRUE(atlas.BuildForMesh(*mesh, pages, 1024, true, 5));
    ASSERT_FALSE(pages.empty());
    std::vector<vmesh::ShotImage> images;
    for (const TextureBitmap& page : pages)
        images.push_back({page.pixels, page.width, page.height});

    // Removed with its contents when the test ends, so both readers must finish within this scope.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString obj = folder.filePath(QStringLiteral("print.obj"));
    ASSERT_TRUE(vmesh::SaveObjWithShots(*mesh, obj, images));
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("print.mtl"))));
    EXPECT_FALSE(QDir(folder.path()).entryList({QStringLiteral("*.jpg")}).isEmpty());

    QProcess assimp;
    assimp.start(QStringLiteral("assimp"), {QStringLiteral("info"), obj});
    // Also false when assimp cannot be started, so a machine without the tool fails here instead
    // of skipping.
    ASSERT_TRUE(assimp.waitForFinished(120000));
    const QByteArray info = assimp.readAllStandardOutput();
    EXPECT_EQ(assimp.exitCode(), 0) << info.constData();
    EXPECT_TRUE(info.contains("Materials:")) << info.constData();

    pedestaltest::SurfaceMesh surface;
    // CGAL refuses faces that do not form a manifold, so such a defect already stops the test
    // here.
    ASSERT_TRUE(CGAL::IO::read_polygon_mesh(obj.toStdString(), surface));
    // Bounding a volume and facing outward have a meaning only for a closed surface, hence this
    // check first.
    EXPECT_TRUE(CGAL::is_closed(surface));
    EXPECT_TRUE(CGAL::Polygon_mesh_processing::does_bound_a_volume(surface));
    // Would fail if the mesh were mirrored on its way to the file without its corner order being
    // reversed.
    EXPECT_TRUE(CGAL::Polygon_mesh_processing::is_outward_oriented(surface));
}

} // namespace
