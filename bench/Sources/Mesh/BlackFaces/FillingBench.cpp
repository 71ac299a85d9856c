// The whole black-face filling (five chart passes and the face-by-face
// filler) on a textured sphere with many small black regions, the shape of
// a booth scan: a large mesh whose holes in the texture are scattered and
// few faces wide, so the cost that grows with the mesh per region shows.
// The digest counter hashes the filled mesh and its pages: it must not
// move when the filling only gets faster. Compare a build before a change
// with one after it, run in turn on the same machine.
#include "Sources/Mesh/BlackFaces/BlackFacesInpainter.h"
#include "Sources/Mesh/Fusion/OrbFusion.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr int kShotSize = 512;

// A UV sphere with its planar (x, y) texture coordinates, every face on
// shot 0.
OrbMesh TexturedSphere(int stacks, int slices)
{
    OrbMesh mesh;
    auto add = [&mesh](float theta, float phi) {
        const vmesh::Float3 p{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
        mesh.AddVertex(p, p, vmesh::Float2{0.02f + 0.48f * (p.x + 1.0f), 0.02f + 0.48f * (p.y + 1.0f)}, -1);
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
    for (int i = 1; i + 1 < stacks; ++i)
        for (int j = 0; j < slices; ++j) {
            mesh.AddFace(ring(i, j), ring(i, j + 1), ring(i + 1, j + 1), 0);
            mesh.AddFace(ring(i, j), ring(i + 1, j + 1), ring(i + 1, j), 0);
        }
    for (int j = 0; j < slices; ++j)
        mesh.AddFace(south, ring(stacks - 1, j), ring(stacks - 1, j + 1), 0);
    return mesh;
}

// Regions of about a dozen faces around corners spread by a fixed
// sequence, away from the poles; each black face loses its tag.
void BlackenRegions(OrbMesh& mesh, int stacks, int slices, int regions)
{
    uint32_t seed = 12345u;
    auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int r = 0; r < regions; ++r) {
        const int i = 4 + int(next() % uint32_t(stacks - 9));
        const int j = int(next() % uint32_t(slices));
        for (int di = 0; di < 2; ++di)
            for (int dj = 0; dj < 3; ++dj) {
                const size_t square = size_t(i + di - 1) * size_t(slices) + size_t((j + dj) % slices);
                const size_t first = size_t(slices) + 2 * square;
                mesh.SetFaceTag(first, -1);
                mesh.SetFaceTag(first + 1, -1);
            }
    }
}

void AddGradientShots(OrbFusion& fusion)
{
    fusion.AddShot(64, 64, std::vector<uint8_t>(64 * 64 * 4, 0), 0);
    std::vector<uint8_t> pixels(size_t(kShotSize) * kShotSize * 4);
    for (int y = 0; y < kShotSize; ++y)
        for (int x = 0; x < kShotSize; ++x) {
            uint8_t* p = &pixels[(size_t(y) * kShotSize + size_t(x)) * 4];
            p[0] = uint8_t(x * 255 / kShotSize);
            p[1] = uint8_t(y * 255 / kShotSize);
            p[2] = 90;
            p[3] = 255;
        }
    fusion.AddShot(kShotSize, kShotSize, pixels, 1);
}

uint64_t Mix(uint64_t hash, const void* data, size_t bytes)
{
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < bytes; ++i)
        hash = (hash ^ p[i]) * 1099511628211ull;
    return hash;
}

// FNV-1a over faces, records, positions, coordinates and every shot's
// pixels, cut to 52 bits so that the counter's double holds it exactly.
double Digest(OrbFusion& fusion)
{
    const OrbMesh& mesh = *fusion.GetMesh();
    uint64_t hash = 1469598103934665603ull;
    hash = Mix(hash, mesh.Faces().data(), mesh.Faces().size() * sizeof(OrbMesh::Face));
    hash = Mix(hash, mesh.Vertices().data(), mesh.Vertices().size() * sizeof(OrbMesh::Vertex));
    hash = Mix(hash, mesh.Positions().data(), mesh.Positions().size() * sizeof(vmesh::Float3));
    hash = Mix(hash, mesh.TexCoords().data(), mesh.TexCoords().size() * sizeof(vmesh::Float2));
    for (int shot = 0; shot < fusion.GetShotCount(); ++shot) {
        const vmesh::ShotImage* image = fusion.GetShot(shot);
        if (image != nullptr && image->pixels != nullptr)
            hash = Mix(hash, image->pixels, size_t(fusion.GetShotByteCount(shot)));
    }
    return double(hash & ((uint64_t(1) << 52) - 1));
}

// Args: stacks, slices, black regions.
void BM_FillBlackFaces(benchmark::State& state)
{
    const int stacks = int(state.range(0)), slices = int(state.range(1));
    OrbMesh sphere = TexturedSphere(stacks, slices);
    BlackenRegions(sphere, stacks, slices, int(state.range(2)));
    double digest = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        OrbFusion fusion;
        *fusion.GetMesh() = sphere;
        AddGradientShots(fusion);
        state.ResumeTiming();
        BlackFacesInpainter::FillBlackFaces(&fusion);
        state.PauseTiming();
        digest = Digest(fusion);
        state.ResumeTiming();
    }
    state.counters["faces"] = double(sphere.Faces().size());
    state.counters["digest"] = digest;
}

// The whole-mesh face-face rebuild every pass ends with, on the same
// sphere. Args: stacks, slices.
void BM_FaceFaceTopology(benchmark::State& state)
{
    const OrbMesh sphere = TexturedSphere(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        state.PauseTiming();
        OrbMesh mesh = sphere;
        state.ResumeTiming();
        mesh.UpdateFaceFaceTopology();
        benchmark::DoNotOptimize(mesh.FaceFace().data());
    }
    state.counters["faces"] = double(sphere.Faces().size());
}

} // namespace

BENCHMARK(BM_FaceFaceTopology)->Args({200, 400})->Args({400, 800})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillBlackFaces)->Args({100, 200, 40})->Args({200, 400, 120})->Unit(benchmark::kMillisecond);
