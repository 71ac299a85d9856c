// A whole mode-1 view labelling (TextureMapper::LabelViews, its data and
// smoothness costs sampling the shots) of 36 views on a flat grid of
// 199 712 faces. The views tile the grid 6 x 6, each seeing its tile and
// half a tile around it, so most faces have two to four candidate views;
// each view's shot shows the same pattern at its own gain, so the labelling
// has seams worth moving. Reports the energies before and after.
#include "Sources/Mesh/Fusion/TextureMapper.h"

#include "tests/Sources/Mesh/Fusion/MeshFixtures.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

// Builds a mesh, shots and per-view visibility records by hand, then times a single LabelViews
// call on them. The Scene constructor does all the preparation, in the order mesh, shots, mapper
// tables, starting face tags, and the benchmark creates and destroys it with the timer paused. The
// energies arrive separately: a log listener parses them into two globals under a lock, and they
// become counters after the loop.
constexpr int kSide = 317; // positions per grid side: 2 * 316 * 316 faces
constexpr int kTiles = 6;  // views per grid side
constexpr int kShotWidth = 160, kShotHeight = 120;

std::mutex g_energyLock;
long long g_before = 0, g_after = 0;

// Parses what follows the prefix, 7 characters for "Before " and 6 for "After ", so "Before 1200"
// stores 1200. toLongLong yields 0 unless the whole remainder is a number. A later match
// overwrites an earlier one, and other log lines change nothing.
void ListenForEnergies(const QString& text, bool)
{
    std::lock_guard<std::mutex> hold(g_energyLock);
    if (text.startsWith(QStringLiteral("Before ")))
        g_before = text.mid(7).toLongLong();
    else if (text.startsWith(QStringLiteral("After ")))
        g_after = text.mid(6).toLongLong();
}

struct Scene
{
    fusiontest::SoupFusion fusion;
    std::shared_ptr<Preset> preset = fusiontest::PlainPreset();
    // Built from the two members above and declared after them, so it is destroyed first.
    std::unique_ptr<TextureMapper> mapper;

    explicit Scene(int cycles)
    {
        preset->TextureMesh = 1;
        preset->EnableEnergyOptimization = 1;
        preset->DataWeight = 2000.0f;
        preset->SmoothSteps = 4;
        preset->OptimizationSteps = cycles;
        fusion.SetPreset(preset);
        OrbMesh& mesh = *fusion.GetMesh();
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                mesh.AddPosition({float(x) / (kSide - 1), float(y) / (kSide - 1), 1.0f});
                mesh.AddVertexRecord(y * kSide + x, -1, -1, -1);
            }
        for (int y = 0; y + 1 < kSide; ++y)
            for (int x = 0; x + 1 < kSide; ++x) {
                const int i = y * kSide + x;
                // The two triangles of a cell share the diagonal from i + 1 to i + kSide and run
                // along it in opposite directions, which keeps the winding consistent over the
                // grid.
                mesh.AddFace(i, i + 1, i + kSide, -1);
                mesh.AddFace(i + 1, i + kSide + 1, i + kSide, -1);
            }
        mesh.UpdateFaceFaceTopology();

        const int views = kTiles * kTiles;
        for (int v = 0; v < views; ++v) {
            // 7 and 36 share no factor, so v * 7 % 36 gives each view its own step between 0.8 and
            // 1.2. Horizontal neighbours rarely come close: view 0 gets 0.8, view 1 gets 0.88 and
            // view 5 gets 1.2.
            const float gain = 0.8f + 0.4f * float((v * 7) % views) / float(views - 1);
            std::vector<uint8_t> bgra(size_t(kShotWidth) * kShotHeight * 4, 255);
            for (int y = 0; y < kShotHeight; ++y)
                for (int x = 0; x < kShotWidth; ++x) {
                    uint8_t* p = &bgra[size_t(y * kShotWidth + x) * 4];
                    const float pattern = 127.0f + 100.0f * std::sin(x * 0.21f) * std::cos(y * 0.17f);
                    // The clamp matters at high gain: the pattern peaks near 227, and 227 * 1.2 is
                    // about 272, beyond a byte. The fourth byte keeps the 255 of the fill.
                    p[0] = p[1] = p[2] = uint8_t(std::clamp(pattern * gain, 0.0f, 255.0f));
                }
            FusionShot shot = FusionShot::Default();
            shot.SetSize(kShotWidth, kShotHeight);
            shot.SetData(std::move(bgra));
            fusion.FirstShots().push_back(std::move(shot));
        }
        fusion.ClearShots();
        fusion.AddBlackShot();
        fusion.DecodeCapturedShots();

        mapper = std::make_unique<TextureMapper>(fusion, preset);
        const size_t positions = mesh.Positions().size(), faces = mesh.Faces().size();
        // Both tables are indexed by view first, then by position or face, and must have their
        // full size before the loops below write into them.
        mapper->VertexProjections().assign(size_t(views), std::vector<VertexProjection>(positions));
        mapper->FaceViews().assign(size_t(views), std::vector<FaceView>(faces));
        const float tile = 1.0f / kTiles;
        std::vector<float> best(faces, -100.0f);
        // View 7 is column 1, row 1: its window starts at 0.5 / 6 = 0.083 on both axes and ends at
        // 0.417, around a tile from 0.167 to 0.333. Windows of border views reach past the grid.
        for (int v = 0; v < views; ++v) {
            // The window the view sees: its tile and half a tile around it.
            const float x0 = (v % kTiles - 0.5f) * tile, y0 = (v / kTiles - 0.5f) * tile, extent = 2.0f * tile;
            std::vector<VertexProjection>& records = mapper->VertexProjections()[size_t(v)];
            for (size_t p = 0; p < positions; ++p) {
                const vmesh::Float3& q = mesh.Positions()[p];
                const float u = (q.x - x0) / extent, w = (q.y - y0) / extent;
                VertexProjection& r = records[p];
                r.inImage = u >= 0.0f && u <= 1.0f && w >= 0.0f && w <= 1.0f;
                r.uv = r.inImage ? vmesh::Float2{u, w} : vmesh::Float2{-1.0f, -1.0f};
                std::fill(std::begin(r.shiftedUV), std::end(r.shiftedUV), r.uv);
            }
            for (size_t f = 0; f < faces; ++f) {
                const OrbMesh::Face& face = mesh.Faces()[f];
                bool inside = true;
                float centre = 0.0f;
                for (int k = 0; k < 3; ++k) {
                    const VertexProjection& r = records[size_t(face.corner[k])];
                    inside = inside && r.inImage;
                    // The largest offset of a corner from the window's centre along either axis.
                    // For a face wholly inside it is at most 0.5, so quality lies between 0.5 and
                    // 1.
                    centre = std::max(centre, std::max(std::fabs(r.uv.u - 0.5f), std::fabs(r.uv.v - 0.5f)));
                }
                if (!inside)
                    continue;
                FaceView& view = mapper->FaceViews()[size_t(v)][f];
                view.visible = true;
                view.quality = 1.0f - centre; // most frontal at the window's centre
                // Starts the labelling from the view with the highest quality. The initial -100
                // lets the first view that sees the face win, and on a tie the later view takes
                // it.
                if (view.quality >= best[f]) {
                    best[f] = view.quality;
                    mesh.SetFaceTag(f, v);
                }
            }
        }
    }
};

void LabelViews36(benchmark::State& state)
{
    // A static initialiser runs once per process, so the listener is not added again when the
    // function is entered for the next argument.
    static const bool listening = [] {
        LogHub::AddLogListener(&ListenForEnergies);
        return true;
    }();
    (void)listening;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>(int(state.range(0)));
        state.ResumeTiming();
        scene->mapper->LabelViews();
        state.PauseTiming();
        scene.reset();
        // The loop stops the timer itself when it ends, so the timer has to be running again here.
        state.ResumeTiming();
    }
    std::lock_guard<std::mutex> hold(g_energyLock);
    state.counters["energy_before"] = double(g_before);
    state.counters["energy_after"] = double(g_after);
}

} // namespace

// The argument is the number of optimization cycles, handed to the preset as OptimizationSteps.
BENCHMARK(LabelViews36)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(1);
