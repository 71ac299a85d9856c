// The texturing run's post-processing: texture filling and seam blending.
#include "Sources/Mesh/Fusion/TextureMapper.h"

#include "Sources/Mesh/BlackFaces/BlackFacesInpainter.h"
#include "Sources/Mesh/Fusion/FusionMeshMath.h"
#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "Sources/Mesh/Texturing/OrbPoissonBlendingRenderTask.h"
#include "Sources/Mesh/Texturing/SeamBand.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <QString>

#include <algorithm>
#include <memory>
#include <thread>

using vmesh::Float2;
using vmesh::Float3;

namespace {

constexpr float kFillingProgress = 0.55f;

Float2 CornerTexCoord(const OrbMesh& mesh, size_t face, int corner)
{
    const int32_t v = mesh.Faces()[face].corner[corner];
    if (v < 0 || static_cast<size_t>(v) >= mesh.Vertices().size())
        return {0.0f, 0.0f};
    const int32_t t = mesh.Vertices()[static_cast<size_t>(v)].texCoord;
    if (t < 0 || static_cast<size_t>(t) >= mesh.TexCoords().size())
        return {0.0f, 0.0f};
    return mesh.TexCoords()[static_cast<size_t>(t)];
}

bool SamePoint(const Float3& a, const Float3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// One pair's band solve on a thread of its own, with the renders it reads
// and a band of its own.
struct PendingBlend
{
    int target = -1;
    SeamBand::Window window;
    uint64_t order = 0; // when it started, to free the oldest slot first
    std::shared_ptr<const std::vector<uint8_t>> mask; // shared by the target's pairs
    std::vector<uint8_t> edgeTexture, edgeMask;
    std::unique_ptr<SeamBand> band;
    std::thread worker;

    bool Busy() const { return worker.joinable(); }
    void Start(int view, uint8_t* pixels)
    {
        target = view;
        worker = std::thread([this, pixels] {
            band->Blend(pixels, {mask->data(), edgeTexture.data(), edgeMask.data(), &window});
        });
    }
    void Finish()
    {
        if (worker.joinable())
            worker.join();
        target = -1;
        mask.reset();
    }
    ~PendingBlend() { Finish(); }
};

// Up to a few pair solves at once. A pair waits for the earlier pairs of
// its target whose windows meet its own (each blends over the one before
// it); a view's pixels are uploaded as a neighbour only after every blend
// writing that view has ended. Pairs that touch disjoint pixels give the
// same bytes in any order, so the result is the one-by-one result.
class BlendQueue
{
public:
    BlendQueue(int width, int height, int radius)
    {
        const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
        for (size_t k = 0; k < std::min<size_t>(kMostAtOnce, hardware); ++k) {
            m_slots.push_back(std::make_unique<PendingBlend>());
            m_slots.back()->band = std::make_unique<SeamBand>(width, height, radius);
        }
    }
    ~BlendQueue() { FinishAll(); }

    SeamBand::Window WindowOf(const std::vector<uint8_t>& edgeMask) const
    {
        return m_slots.front()->band->WindowOf(edgeMask.data());
    }
    // Ends every blend that writes the view.
    void FinishView(int view)
    {
        for (const auto& slot : m_slots)
            if (slot->Busy() && slot->target == view)
                slot->Finish();
    }
    // A free slot for a pair of view over the window, once nothing it
    // must follow still runs.
    PendingBlend& FreeSlot(int view, const SeamBand::Window& window)
    {
        for (const auto& slot : m_slots)
            if (slot->Busy() && slot->target == view && slot->window.Meets(window))
                slot->Finish();
        PendingBlend* oldest = nullptr;
        for (const auto& slot : m_slots) {
            if (!slot->Busy()) {
                slot->Finish();
                return *slot;
            }
            if (!oldest || slot->order < oldest->order)
                oldest = slot.get();
        }
        oldest->Finish();
        return *oldest;
    }
    void Start(PendingBlend& slot, int view, const SeamBand::Window& window, uint8_t* pixels)
    {
        slot.window = window;
        slot.order = ++m_started;
        slot.Start(view, pixels);
    }
    void FinishAll()
    {
        for (const auto& slot : m_slots)
            slot->Finish();
    }

private:
    static constexpr size_t kMostAtOnce = 4;
    std::vector<std::unique_ptr<PendingBlend>> m_slots;
    uint64_t m_started = 0;
};

} // namespace

void TextureMapper::FillTextures()
{
    BlackFacesInpainter::FillBlackFaces(&m_fusion, kFillingProgress);
}

void TextureMapper::CollectSeamGeometry(int target, int neighbour, std::vector<float>& triangles,
                                        std::vector<float>& edges) const
{
    triangles.clear();
    edges.clear();
    const OrbMesh& mesh = *m_fusion.GetMesh();
    const std::vector<int32_t>& adjacency = mesh.FaceFace();
    const size_t faces = std::min(mesh.Faces().size(), adjacency.size() / 6);
    for (size_t f = 0; f < faces; ++f) {
        if (mesh.Faces()[f].tag != target)
            continue;
        for (int c = 0; c < 3; ++c) {
            const Float2 uv = CornerTexCoord(mesh, f, c);
            triangles.insert(triangles.end(), {uv.u, uv.v, 0.5f, 1.0f});
        }
        for (int e = 0; e < 3; ++e) {
            const int32_t across = adjacency[f * 6 + static_cast<size_t>(e)];
            if (across < 0 || static_cast<size_t>(across) >= mesh.Faces().size()
                || mesh.Faces()[static_cast<size_t>(across)].tag != neighbour)
                continue;
            // The shared positions, as corners of both faces.
            int ours[2], theirs[2];
            int shared = 0;
            for (int c = 0; c < 3 && shared < 2; ++c) {
                const int32_t p = fusionmath::CornerPositionIndex(mesh, f, c);
                if (p < 0)
                    continue;
                for (int d = 0; d < 3; ++d) {
                    const int32_t q = fusionmath::CornerPositionIndex(mesh, static_cast<size_t>(across), d);
                    if (q >= 0 && SamePoint(mesh.Positions()[static_cast<size_t>(p)], mesh.Positions()[static_cast<size_t>(q)])) {
                        ours[shared] = c;
                        theirs[shared] = d;
                        ++shared;
                        break;
                    }
                }
            }
            if (shared < 2)
                continue;
            for (int k = 0; k < 2; ++k) {
                const Float2 uv = CornerTexCoord(mesh, f, ours[k]);
                const Float2 other = CornerTexCoord(mesh, static_cast<size_t>(across), theirs[k]);
                edges.insert(edges.end(), {uv.u, uv.v, 0.5f, 1.0f, other.u, 1.0f - other.v});
            }
        }
    }
}

void TextureMapper::BlendSeams()
{
    OrbMesh* mesh = m_fusion.GetMesh();
    if (!mesh || !mesh->IsFaceFaceValid() || mesh->TexCoords().empty())
        return;
    const vmesh::ShotImage* first = m_fusion.GetShot(1);
    if (!first || first->width <= 0 || first->height <= 0)
        return;
    const int width = static_cast<int>(first->width), height = static_cast<int>(first->height);
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    OrbPoissonBlendingRenderTask task(m_renderOnRenderThread);
    task.PrepareShaders();
    task.CreateTarget(width, height);
    const int views = m_fusion.GetShotCount() - 1; // filled pages count as views
    auto sized = [&](int view) {
        int64_t w = 0, h = 0;
        const uint8_t* pixels = m_fusion.GetShotPixels(view + 1, w, h);
        return pixels != nullptr && w == width && h == height && m_fusion.GetShotByteCount(view + 1) == int64_t(bytes);
    };
    std::vector<float> triangles, edges; // alive until the next SetInput
    // The CPU solves of earlier pairs run while the GPU renders the next.
    BlendQueue queue(width, height, m_edgeRadius);
    std::shared_ptr<std::vector<uint8_t>> mask;
    int maskOf = -1; // the target whose faces mask holds
    std::vector<uint8_t> edgeTexture, edgeMask;
    for (int t = views - 1; t >= 1; --t) {
        Progress(static_cast<float>(views - 1 - t) / static_cast<float>(views - 1), "Blending");
        if (!sized(t)) {
            LogHub::Log(QStringLiteral("Seam blending: view %1 differs in size from the first view; not blended.").arg(t),
                        false);
            continue;
        }
        for (int n = views - 2; n >= 0; --n) {
            if (n == t)
                continue;
            CollectSeamGeometry(t, n, triangles, edges);
            if (triangles.empty() || edges.empty())
                continue;
            if (!sized(n)) {
                LogHub::Log(QStringLiteral("Seam blending: view %1 differs in size from the first view; "
                                           "not used as a neighbour.")
                                .arg(n),
                            false);
                continue;
            }
            int64_t w = 0, h = 0;
            uint8_t* targetPixels = m_fusion.GetShotPixels(t + 1, w, h);
            const uint8_t* source = m_fusion.GetShotPixels(n + 1, w, h);
            // The neighbour's colours are uploaded now: a blend still
            // writing that view ends first.
            queue.FinishView(n);
            // A view's texture stays uploaded from pair to pair until a
            // blend writes the view.
            task.SetInput(triangles.data(), static_cast<int>(triangles.size() / 4), edges.data(),
                          static_cast<int>(edges.size() / 6), source, width, height, n);
            // The mask is the target's faces alone: one render per target.
            const bool newMask = maskOf != t;
            task.RenderPasses(newMask);
            if (newMask) {
                // The last target's pairs keep reading their own mask.
                mask = std::make_shared<std::vector<uint8_t>>();
                task.TakeRenders(*mask, edgeTexture, edgeMask);
                maskOf = mask->size() == bytes ? t : -1;
            } else {
                task.TakeEdgeRenders(edgeTexture, edgeMask);
            }
            if (!mask || mask->size() != bytes || edgeTexture.size() != bytes || edgeMask.size() != bytes)
                continue;
            const SeamBand::Window window = queue.WindowOf(edgeMask);
            PendingBlend& slot = queue.FreeSlot(t, window);
            slot.mask = mask;
            // The slot's old buffers go back to the task for its next passes.
            slot.edgeTexture.swap(edgeTexture);
            slot.edgeMask.swap(edgeMask);
            task.ForgetSource(t);
            queue.Start(slot, t, window, targetPixels);
        }
    }
    queue.FinishAll();
    task.ReleaseTarget();
}
