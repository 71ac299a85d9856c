// Writing and reading a generated mesh of about one million faces, with
// tinyobjloader reading the same OBJ file as the yardstick.
#include "Sources/Mesh/MeshFiles/ObjReader.h"
#include "Sources/Mesh/MeshFiles/ObjWriter.h"
#include "Sources/Mesh/MeshFiles/StlWriter.h"
#include "Sources/Mesh/OrbMesh/OrbMesh.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <tiny_obj_loader.h>

#include <cmath>
#include <string>

namespace {

constexpr int kGridSize = 707; // 2 x 707 x 707 = 999698 faces

// A gently waved grid with one vertex record per point, normals and
// texture coordinates, written once and shared by every benchmark.
struct Workload
{
    Workload()
    {
        folder.setAutoRemove(true);
        const int n = kGridSize;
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
                const int32_t tag = (j * 4) / n; // four materials
                mesh.AddFace(index(i, j), index(i + 1, j), index(i + 1, j + 1), tag);
                mesh.AddFace(index(i, j), index(i + 1, j + 1), index(i, j + 1), tag);
            }
        }
        mesh.ComputeVertexNormals();
        objPath = folder.filePath("grid.obj");
        vmesh::SaveObj(mesh, objPath, false, true);
    }

    QTemporaryDir folder{QDir::tempPath() + "/velmora-bench-XXXXXX"};
    OrbMesh mesh;
    QString objPath;
};

Workload& SharedWorkload()
{
    static Workload workload;
    return workload;
}

void SetFaceRate(benchmark::State& state, size_t faces)
{
    state.counters["faces"] = static_cast<double>(faces);
    state.counters["faces_per_s"] =
        benchmark::Counter(static_cast<double>(faces), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_SaveObj(benchmark::State& state)
{
    Workload& work = SharedWorkload();
    const QString path = work.folder.filePath("written.obj");
    for (auto _ : state) {
        if (!vmesh::SaveObj(work.mesh, path, false, true))
            state.SkipWithError("SaveObj failed");
    }
    SetFaceRate(state, work.mesh.Faces().size());
}

void BM_SaveStlBinary(benchmark::State& state)
{
    Workload& work = SharedWorkload();
    const QString path = work.folder.filePath("written.stl");
    for (auto _ : state) {
        if (!vmesh::SaveStlBinary(work.mesh, path))
            state.SkipWithError("SaveStlBinary failed");
    }
    SetFaceRate(state, work.mesh.Faces().size());
}

void BM_LoadObj(benchmark::State& state)
{
    Workload& work = SharedWorkload();
    const std::string path = work.objPath.toStdString();
    size_t faces = 0;
    for (auto _ : state) {
        OrbMesh mesh;
        if (!vmesh::LoadObj(mesh, path))
            state.SkipWithError("LoadObj failed");
        faces = mesh.Faces().size();
        benchmark::DoNotOptimize(mesh.Faces().data());
    }
    SetFaceRate(state, faces);
}

void BM_TinyObjLoaderLoad(benchmark::State& state)
{
    Workload& work = SharedWorkload();
    const std::string path = work.objPath.toStdString();
    const std::string base = work.folder.path().toStdString() + "/";
    size_t faces = 0;
    for (auto _ : state) {
        tinyobj::attrib_t attrib;
        std::vector<tinyobj::shape_t> shapes;
        std::vector<tinyobj::material_t> materials;
        std::string warning;
        std::string error;
        if (!tinyobj::LoadObj(&attrib, &shapes, &materials, &warning, &error, path.c_str(), base.c_str()))
            state.SkipWithError("tinyobjloader failed");
        faces = 0;
        for (const tinyobj::shape_t& shape : shapes)
            faces += shape.mesh.num_face_vertices.size();
        benchmark::DoNotOptimize(attrib.vertices.data());
    }
    SetFaceRate(state, faces);
}

void BM_Cleanup(benchmark::State& state)
{
    Workload& work = SharedWorkload();
    OrbMesh loaded;
    vmesh::LoadObj(loaded, work.objPath.toStdString());
    for (auto _ : state) {
        state.PauseTiming();
        OrbMesh mesh(loaded);
        state.ResumeTiming();
        mesh.Cleanup(OrbMesh::ProgressCallback());
        benchmark::DoNotOptimize(mesh.Faces().data());
    }
    SetFaceRate(state, loaded.Faces().size());
}

} // namespace

BENCHMARK(BM_SaveObj)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveStlBinary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadObj)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TinyObjLoaderLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cleanup)->Unit(benchmark::kMillisecond);
