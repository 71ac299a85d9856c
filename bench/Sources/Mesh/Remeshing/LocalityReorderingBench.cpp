// Face reordering for vertex-cache locality next to meshoptimizer's FIFO
// optimiser on the same index buffers: a generated icosphere of about 1.3
// million faces (faces shuffled first) and the meshes of Debian's CGAL demo
// data. Each run reports the average cache miss ratio (ACMR) at 12 entries,
// as meshoptimizer's analyser counts it.
#include "Sources/Mesh/Remeshing/LocalityReordering.h"
#include "tests/Sources/Mesh/Remeshing/MeshFixtures.h"

#include <benchmark/benchmark.h>
#include <meshoptimizer.h>
#include <tiny_obj_loader.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// The FIFO optimiser and the analyser must get the same size, or the reported ratio would describe
// another cache than the one optimised for. Our ordering is not given a size.
constexpr unsigned kCacheSize = 12;
const char* const kCgalArchive = "/usr/share/doc/libcgal-dev/data.tar.gz";
// These names are pasted into a single-quoted shell command and into benchmark names, so they must
// not contain a quote.
const char* const kCgalMeshes[] = {"armadillo", "bunny00", "camel", "ChineseDragon-10kv", "bull", "blobby"};

// Three indices make a face, and each index must be below vertexCount. An empty index list means
// that the mesh could not be loaded.
struct IndexBuffer {
    std::vector<unsigned> indices;
    std::size_t vertexCount = 0;
};

IndexBuffer ShuffledIcosphere()
{
    const remeshing_test::TriangleSoup soup = remeshing_test::Icosphere(8);
    std::vector<std::array<int, 3>> faces = soup.faces;
    // Shuffling removes the locality the generator leaves behind, so the input ratio starts out
    // poor. The fixed seed keeps the order repeatable.
    std::shuffle(faces.begin(), faces.end(), std::mt19937(7));
    IndexBuffer buffer;
    buffer.vertexCount = soup.vertices.size();
    for (const auto& f : faces)
        buffer.indices.insert(buffer.indices.end(), f.begin(), f.end());
    return buffer;
}

// The CGAL meshes come as OFF files in an archive: unpacked once and turned
// into OBJ by assimp, then read by tinyobjloader (triangulated).
IndexBuffer CgalMesh(const std::string& name)
{
    // One folder serves all the meshes and is removed when the program ends.
    static QTemporaryDir folder;
    IndexBuffer buffer;
    if (!folder.isValid())
        return buffer;
    const std::string dir = folder.path().toStdString();
    const std::string off = dir + "/data/meshes/" + name + ".off";
    const std::string obj = dir + "/" + name + ".obj";
    // The conversion starts only if the unpacking succeeded, and the redirection silences assimp
    // alone, so messages from tar still appear.
    const std::string unpack = "tar xzf '" + std::string(kCgalArchive) + "' -C '" + dir + "' 'data/meshes/" + name
                               + ".off' && assimp export '" + off + "' '" + obj + "' >/dev/null 2>&1";
    if (std::system(unpack.c_str()) != 0)
        return buffer;
    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
    std::string warning, error;
    if (!tinyobj::LoadObj(&attrib, &shapes, &materials, &warning, &error, obj.c_str()))
        return buffer;
    buffer.vertexCount = attrib.vertices.size() / 3;
    // Shapes are joined into one buffer. Only the position index is taken, so corners that differ
    // in normal or texture coordinate still count as one vertex.
    for (const auto& shape : shapes)
        for (const auto& index : shape.mesh.indices)
            buffer.indices.push_back(static_cast<unsigned>(index.vertex_index));
    return buffer;
}

const IndexBuffer& Load(const std::string& name)
{
    static std::map<std::string, IndexBuffer> cache;
    auto it = cache.find(name);
    // The lookup comes before emplace because emplace's arguments are evaluated first, which would
    // load the mesh again on each call. Failed loads are kept as empty buffers.
    if (it == cache.end())
        it = cache.emplace(name, name == "icosphere" ? ShuffledIcosphere() : CgalMesh(name)).first;
    return it->second;
}

double Acmr(const std::vector<unsigned>& indices, std::size_t vertexCount)
{
    // The two zeros switch off warp and primitive group limits, leaving a plain FIFO cache. The
    // ratio is vertices transformed per face: 3 means no reuse at all, and large closed meshes can
    // come near 0.5.
    const auto stats = meshopt_analyzeVertexCache(indices.data(), indices.size(), vertexCount, kCacheSize, 0, 0);
    return stats.acmr;
}

void ReportCounts(benchmark::State& state, const IndexBuffer& mesh, const std::vector<unsigned>& result)
{
    state.counters["faces"] = double(mesh.indices.size() / 3);
    state.counters["acmr_input"] = Acmr(mesh.indices, mesh.vertexCount);
    state.counters["acmr"] = Acmr(result, mesh.vertexCount);
}

void LocalityOrder(benchmark::State& state, const std::string& name)
{
    const IndexBuffer& mesh = Load(name);
    if (mesh.indices.empty()) {
        state.SkipWithError("mesh not available");
        return;
    }
    // LocalityFaceOrder takes signed indices, so the copy is made once, before timing.
    const std::vector<int> indices(mesh.indices.begin(), mesh.indices.end());
    std::vector<int> order;
    for (auto _ : state) {
        order = fuhrmann_remeshing_property::LocalityFaceOrder(indices, int(mesh.vertexCount));
        benchmark::DoNotOptimize(order.data());
    }
    // Turns the face order into an index buffer after the timed loop. An order starting 2, 0
    // copies the input's entries 6, 7, 8 and then 0, 1, 2, so corners keep their order within a
    // face.
    std::vector<unsigned> reordered;
    reordered.reserve(mesh.indices.size());
    for (int f : order)
        for (int k = 0; k < 3; ++k)
            reordered.push_back(mesh.indices[3 * std::size_t(f) + k]);
    ReportCounts(state, mesh, reordered);
}

void MeshoptFifo(benchmark::State& state, const std::string& name)
{
    const IndexBuffer& mesh = Load(name);
    if (mesh.indices.empty()) {
        state.SkipWithError("mesh not available");
        return;
    }
    // The optimiser writes to a separate buffer, so each pass starts from the same unoptimised
    // input.
    std::vector<unsigned> result(mesh.indices.size());
    for (auto _ : state) {
        meshopt_optimizeVertexCacheFifo(result.data(), mesh.indices.data(), mesh.indices.size(), mesh.vertexCount,
                                        kCacheSize);
        benchmark::DoNotOptimize(result.data());
    }
    ReportCounts(state, mesh, result);
}

// Registration runs while the program's statics are set up, before main, since the names are put
// together at run time. No mesh is loaded yet; that happens when a benchmark first asks for it.
const bool kRegistered = [] {
    std::vector<std::string> names = {"icosphere"};
    names.insert(names.end(), std::begin(kCgalMeshes), std::end(kCgalMeshes));
    for (const std::string& name : names) {
        benchmark::RegisterBenchmark(("LocalityOrder/" + name).c_str(), LocalityOrder, name)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("MeshoptFifo/" + name).c_str(), MeshoptFifo, name)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
