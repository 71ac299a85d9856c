/*
 * Builds the benchmark meshes on demand and keeps each for the life of the process, so repeated
 * requests for a workload share one mesh and one pair of files. A request goes through Files to
 * Build, which fills the mesh from a formula or from the subdivided scan and then writes it as OBJ
 * and STL into one shared temporary folder. When the scan can't be read the mesh stays empty and
 * nothing is written, so callers must check for faces before they use the paths.
 */
#include "bench/Sources/Mesh/MeshFiles/MeshFileWorkloads.h"

#include "Sources/Mesh/MeshFiles/ObjWriter.h"
#include "Sources/Mesh/MeshFiles/StlWriter.h"
#include "tests/Sources/Mesh/CgalDemoData.h"

#include <QDir>
#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace meshbench {

namespace {

// Created on first use and shared by all workloads; QTemporaryDir deletes the folder when the
// static is destroyed at normal exit.
QTemporaryDir& Folder()
{
    static QTemporaryDir folder(QDir::tempPath() + "/velmora-meshfiles-bench-XXXXXX");
    return folder;
}

// A gently waved grid, one vertex record per point, four materials.
void BuildGrid(OrbMesh& mesh, int n)
{
    // Both loops include n, since n cells a side need n + 1 points.
    for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i) {
            const float x = float(i) / n;
            const float y = float(j) / n;
            const float z = 0.05f * std::sin(12.0f * x) * std::cos(9.0f * y);
            mesh.AddVertex({x, y, z}, {0, 0, 1}, {x, y}, -1);
        }
    }
    const auto index = [n](int i, int j) { return j * (n + 1) + i; };
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            // Integer division cuts the rows into four bands, tags 0 to 3: with n = 707, row 176
            // gives 704 / 707 = 0 and row 177 gives 708 / 707 = 1.
            const int32_t tag = (j * 4) / n;
            // Both triangles share the cell's diagonal and run counter-clockwise seen from +z.
            mesh.AddFace(index(i, j), index(i + 1, j), index(i + 1, j + 1), tag);
            mesh.AddFace(index(i, j), index(i + 1, j + 1), index(i, j + 1), tag);
        }
    }
    mesh.ComputeVertexNormals();
}

struct Triangles
{
    std::vector<OrbMesh::Float3> points;
    std::vector<std::array<int32_t, 3>> faces;
};

bool ReadOffTriangles(const std::string& path, Triangles& out)
{
    std::ifstream in(path);
    std::string magic;
    size_t vertices = 0;
    size_t faces = 0;
    size_t edges = 0;
    // The edge count is read only to move past it to the first vertex.
    if (!(in >> magic >> vertices >> faces >> edges) || magic != "OFF")
        return false;
    out.points.resize(vertices);
    for (OrbMesh::Float3& p : out.points)
        in >> p.x >> p.y >> p.z;
    for (size_t f = 0; f < faces; ++f) {
        int corners = 0;
        std::array<int32_t, 3> face{};
        in >> corners >> face[0] >> face[1] >> face[2];
        // Only triangles are accepted. A stream that failed earlier leaves corners at 0 and also
        // ends here.
        if (corners != 3)
            return false;
        out.faces.push_back(face);
    }
    // Catches a last face whose indices broke off after its corner count.
    return bool(in);
}

// Each triangle into four through its edge midpoints (shared between the
// two triangles of an edge).
void Subdivide(Triangles& mesh)
{
    std::map<std::pair<int32_t, int32_t>, int32_t> midpoints;
    const auto midpoint = [&](int32_t a, int32_t b) {
        // Neighbouring faces may name an edge in opposite directions; ordering the ends makes (5,
        // 2) and (2, 5) the same key, so the midpoint is added once.
        const std::pair<int32_t, int32_t> key(std::min(a, b), std::max(a, b));
        const auto found = midpoints.find(key);
        if (found != midpoints.end())
            return found->second;
        // Computed into a local before push_back, which may reallocate the points being read.
        const OrbMesh::Float3 p = (mesh.points[a] + mesh.points[b]) * 0.5f;
        mesh.points.push_back(p);
        const auto index = static_cast<int32_t>(mesh.points.size() - 1);
        midpoints.emplace(key, index);
        return index;
    };
    std::vector<std::array<int32_t, 3>> faces;
    faces.reserve(mesh.faces.size() * 4);
    for (const std::array<int32_t, 3>& f : mesh.faces) {
        const int32_t ab = midpoint(f[0], f[1]);
        const int32_t bc = midpoint(f[1], f[2]);
        const int32_t ca = midpoint(f[2], f[0]);
        // Three corner triangles and the middle one, all wound like the parent. Midpoints are
        // appended after the existing points, so the old indices f[0] to f[2] stay valid.
        faces.push_back({f[0], ab, ca});
        faces.push_back({ab, f[1], bc});
        faces.push_back({ca, bc, f[2]});
        faces.push_back({ab, bc, ca});
    }
    mesh.faces = std::move(faces);
}

void BuildScan(OrbMesh& mesh, bool textured)
{
    Triangles scan;
    const std::string path = cgaldemo::Unpack("data/meshes/armadillo.off");
    if (path.empty() || !ReadOffTriangles(path, scan))
        return;
    // Each round multiplies the faces by four, so three give 64 times the scan's count.
    for (int round = 0; round < 3; ++round)
        Subdivide(scan);
    OrbMesh::Float3 low = scan.points.front();
    OrbMesh::Float3 high = low;
    for (const OrbMesh::Float3& p : scan.points) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    const OrbMesh::Float3 middle = (low + high) * 0.5f;
    for (size_t p = 0; p < scan.points.size(); ++p) {
        const OrbMesh::Float3& point = scan.points[p];
        mesh.AddPosition(point);
        // One normal per position keeps the arrays in step, so record p can use index p for both.
        mesh.AddNormal({0, 0, 1});
        int32_t texCoord = -1;
        if (textured) {
            // Around the upright (y) axis, and up it.
            const float around = std::atan2(point.z - middle.z, point.x - middle.x);
            // Maps the angle from -pi..pi to 0..1: straight along +x gives 0.5, along +z 0.75. The
            // clamp below absorbs rounding past either end.
            const float u = 0.5f + around / 6.2831853f;
            // A scan without height would divide by zero, so it gets the middle value.
            const float v = high.y > low.y ? (point.y - low.y) / (high.y - low.y) : 0.5f;
            mesh.AddTexCoord(std::clamp(u, 0.0f, 1.0f), v);
            texCoord = int32_t(p);
        }
        mesh.AddVertexRecord(int32_t(p), int32_t(p), texCoord, -1);
    }
    for (const std::array<int32_t, 3>& f : scan.faces)
        mesh.AddFace(f[0], f[1], f[2], -1);
    mesh.ComputeVertexNormals();
}

std::unique_ptr<MeshFiles> Build(int workload)
{
    auto files = std::make_unique<MeshFiles>();
    switch (workload) {
    case Grid1M:
        files->name = "grid-1M";
        BuildGrid(files->mesh, 707); // 2 x 707 x 707 = 999698 faces
        break;
    case Grid5M:
        files->name = "grid-5M";
        BuildGrid(files->mesh, 1581); // 4999122 faces
        break;
    case TexturedScan:
        files->name = "textured-scan";
        BuildScan(files->mesh, true);
        break;
    // ArmadilloScan lands here, as does any value outside the enum.
    default:
        files->name = "armadillo-scan";
        BuildScan(files->mesh, false);
        break;
    }
    QTemporaryDir& folder = Folder();
    files->folder = folder.path().toStdString() + "/";
    const QString base = folder.filePath(files->name);
    files->objPath = (base + ".obj").toStdString();
    files->stlPath = (base + ".stl").toStdString();
    // The paths are set even for an empty mesh, but no files are written for it.
    if (!files->mesh.Faces().empty()) {
        vmesh::SaveObj(files->mesh, base + ".obj", false, true);
        vmesh::SaveStlBinary(files->mesh, base + ".stl");
    }
    return files;
}

} // namespace

MeshFiles& Files(int workload)
{
    static std::map<int, std::unique_ptr<MeshFiles>> built;
    // The lookup inserts a null pointer for a new workload, which marks it as not yet built. The
    // mesh sits behind the pointer, so references handed out earlier stay valid as others are
    // added.
    std::unique_ptr<MeshFiles>& files = built[workload];
    if (!files)
        files = Build(workload);
    return *files;
}

size_t MeshBytes(const OrbMesh& mesh)
{
    // Counts elements in use, not reserved capacity. The last term adds one bit per vertex record
    // and face: 1000 records and 2000 faces add 375 bytes.
    return mesh.Positions().size() * sizeof(OrbMesh::Float3) + mesh.Normals().size() * sizeof(OrbMesh::Float3) +
           mesh.TexCoords().size() * sizeof(OrbMesh::Float2) + mesh.Vertices().size() * sizeof(OrbMesh::Vertex) +
           mesh.Faces().size() * sizeof(OrbMesh::Face) + (mesh.Vertices().size() + mesh.Faces().size()) / 8;
}

} // namespace meshbench
