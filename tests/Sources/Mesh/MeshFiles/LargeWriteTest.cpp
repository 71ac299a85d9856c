// Writers on meshes spanning many formatting blocks, with material runs,
// deleted faces and faces lacking attributes across the block edges: the
// bytes are those the one-thread writers produced (their SHA-256 recorded
// from them), so cutting the work up changes nothing in the files.
#include "Sources/Mesh/MeshFiles/ObjWriter.h"
#include "Sources/Mesh/MeshFiles/StlWriter.h"
#include "Sources/Mesh/OrbMesh/OrbMesh.h"
#include "tests/Sources/Mesh/MeshFiles/FileTestSupport.h"
#include "tests/Sources/Mesh/MeshTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

#include <cmath>
#include <string>

namespace {

std::string Sha256Of(const std::string& path)
{
    const std::string bytes = meshtest::ReadFile(path);
    return QCryptographicHash::hash(QByteArray(bytes.data(), int(bytes.size())), QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

// A waved 230 x 230 grid (105800 faces) whose tags come in unsorted runs,
// with every 97th face deleted and one corner in 1000 without a texture
// coordinate or normal.
OrbMesh MakeLargeMesh()
{
    OrbMesh mesh = meshtest::MakeGrid(230, true);
    for (size_t p = 0; p < mesh.Positions().size(); ++p) {
        const OrbMesh::Float3 at = mesh.Positions()[p];
        mesh.SetPosition(p, {at.x * 0.013f, at.y * -0.0071f, std::sin(at.x * 0.3f) * std::cos(at.y * 0.2f) * 1e-3f});
        mesh.SetNormal(p, {std::sin(at.x * 0.1f), 0.5f, std::cos(at.y * 0.1f)});
    }
    for (size_t f = 0; f < mesh.Faces().size(); ++f) {
        mesh.SetFaceTag(f, static_cast<int32_t>((f / 5003) % 7) - 1);
        if (f % 97 == 0)
            mesh.MarkFaceDeleted(f);
    }
    for (size_t v = 0; v < mesh.Vertices().size(); v += 1000)
        mesh.SetVertexTexCoord(v, -1);
    return mesh;
}

} // namespace

TEST(LargeWrite, ObjMtlAndStlBytesAreUnchanged)
{
    const OrbMesh mesh = MakeLargeMesh();
    velmoratest::TempDir dir;
    const std::string obj = dir.File("large.obj");
    ASSERT_TRUE(vmesh::SaveObj(mesh, QString::fromStdString(obj), false, true));
    const std::string flipped = dir.File("flipped.obj");
    ASSERT_TRUE(vmesh::SaveObj(mesh, QString::fromStdString(flipped), true, false));
    const std::string stl = dir.File("large.stl");
    ASSERT_TRUE(vmesh::SaveStlBinary(mesh, QString::fromStdString(stl)));

    EXPECT_EQ(Sha256Of(obj), "748074328dc9a0644490d4175f21972c2c75a4e2c57c7235c6a1b51a0c5225f8");
    EXPECT_EQ(Sha256Of(dir.File("large.mtl")), "e1b94b363595f3302f03f8c556d5296e06bc6c8daac8ae37b7211358b35a53c8");
    EXPECT_EQ(Sha256Of(flipped), "ec745d0cd1137ad9ec3d52361fa2686bf456bfcba3621cc2598c032ac0398d75");
    EXPECT_EQ(Sha256Of(stl), "033ed425c0bf61f94dfe5df856d3bd32002b2e1aa35cee2073c6b33d0ca14e6c");
}
