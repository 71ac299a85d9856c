// The texturing run's post-processing: texture filling and seam blending.
#include "Sources/Mesh/Fusion/TextureMapper.h"

#include "Sources/Mesh/BlackFaces/BlackFacesInpainter.h"
#include "Sources/Mesh/Fusion/FusionMeshMath.h"
#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "Sources/Mesh/Fusion/SeamBlendQueue.h"
#include "Sources/Mesh/Texturing/OrbPoissonBlendingRenderTask.h"
#include "Sources/Mesh/Texturing/SeamBand.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Tasks/WorkerLanes/WorkerLanes.h"
#include "Sources/Utils/Tasks/WorkerPool/WorkerPool.h"

#include <QString>

#include <algorithm>
#include <memory>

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

// The texture coordinates (u, v) of every corner of the target's faces
// that border a face of another label: the corners of all of its seams.
void SeamCornersOf(const OrbMesh& mesh, int target, std::vector<float>& corners)
{
    corners.clear();
    const std::vector<int32_t>& adjacency = mesh.FaceFace();
    const size_t faces = std::min(mesh.Faces().size(), adjacency.size() / 6);
    for (size_t f = 0; f < faces; ++f) {
        if (mesh.Faces()[f].tag != target)
            continue;
        bool border = false;
        for (int e = 0; e < 3 && !border; ++e) {
            const int32_t across = adjacency[f * 6 + static_cast<size_t>(e)];
            border = across >= 0 && static_cast<size_t>(across) < mesh.Faces().size()
                  && mesh.Faces()[static_cast<size_t>(across)].tag != target;
        }
        if (!border)
            continue;
        for (int c = 0; c < 3; ++c) {
            const Float2 uv = CornerTexCoord(mesh, f, c);
            corners.insert(corners.end(), {uv.u, uv.v});
        }
    }
}

} // namespace

void TextureMapper::FillTextures()
{
    BlackFacesInpainter::FillBlackFaces(&m_fusion, kFillingProgress);
}

void TextureMapper::CollectSeamGeometry(int target, std::vector<float>& triangles,
                                        std::vector<std::vector<float>>& edgesByNeighbour) const
{
    triangles.clear();
    for (std::vector<float>& edges : edgesByNeighbour)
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
            if (across < 0 || static_cast<size_t>(across) >= mesh.Faces().size())
                continue;
            const int neighbour = mesh.Faces()[static_cast<size_t>(across)].tag;
            if (neighbour < 0 || neighbour == target || static_cast<size_t>(neighbour) >= edgesByNeighbour.size())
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
            std::vector<float>& edges = edgesByNeighbour[static_cast<size_t>(neighbour)];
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
    const int passes = SeamBlendQueue::TexelCoding::PassesFor(width, height);
    if (passes == 0) {
        LogHub::Log(QStringLiteral("Seam blending: views of %1 x %2 are too large to blend.").arg(width).arg(height), false);
        return;
    }
    OrbPoissonBlendingRenderTask task(m_renderOnRenderThread);
    task.PrepareShaders();
    task.CreateTarget(width, height);
    const int views = m_fusion.GetShotCount() - 1; // filled pages count as views
    auto sized = [&](int view) {
        int64_t w = 0, h = 0;
        const uint8_t* pixels = m_fusion.GetShotPixels(view + 1, w, h);
        return pixels != nullptr && w == width && h == height && m_fusion.GetShotByteCount(view + 1) == int64_t(bytes);
    };
    // The edge pass draws a source whose every pixel holds its own
    // coordinates: the render then names the neighbour's texel under each
    // seam pixel, whatever the neighbour's bytes are when the pair is
    // blended, and no view's pixels are uploaded.
    std::vector<std::vector<uint8_t>> coordinates;
    for (int pass = 0; pass < passes; ++pass)
        coordinates.push_back(SeamBlendQueue::TexelCoding::Source(width, height, passes, pass));
    SeamBlendQueue queue(width, height, m_edgeRadius, passes);
    std::shared_ptr<const std::vector<uint8_t>> mask;
    int maskOf = -1; // the target whose faces mask holds
    // A pair's blend looks only inside its window, which lies inside the
    // bounds of its seam segments grown by the band: only those pixels are
    // read back, and the target's mask only inside the bounds of all of its
    // seams. Should a render ever reach past them, every later pair reads
    // whole frames.
    SeamBand::Window whole;
    whole.bottom = height;
    whole.right = width;
    bool wholeFrames = false;
    const SeamBand band(width, height, m_edgeRadius);
    // Every target's seams, read from the mesh, which blending leaves
    // alone: gathered on the pool before the renders, where one scan of
    // the faces per target stood between one target's renders and the next.
    struct TargetSeams
    {
        std::vector<float> triangles; // alive until the next SetInput
        std::vector<std::vector<float>> edgesByNeighbour;
        SeamBand::Window maskReach;
    };
    std::vector<TargetSeams> seamsOf(static_cast<size_t>(std::max(0, views)));
    vexathread::MeshWorkers().ParallelFor(seamsOf.size(), 1, [&](size_t begin, size_t end) {
        std::vector<float> corners;
        for (size_t t = std::max<size_t>(begin, 1); t < end; ++t) {
            TargetSeams& seams = seamsOf[t];
            SeamCornersOf(*mesh, static_cast<int>(t), corners);
            seams.maskReach = band.WindowOfSegments(corners.data(), corners.size() / 2, 2);
            seams.edgesByNeighbour.resize(seamsOf.size());
            CollectSeamGeometry(static_cast<int>(t), seams.triangles, seams.edgesByNeighbour);
        }
    });
    // The edge passes of one pair, one per coordinate source; the mask with
    // the first when asked.
    const auto renderPair = [&](int t, const std::vector<float>& triangles, const std::vector<float>& edges, bool newMask,
                                const SeamBand::Window& maskWindow,
                                const SeamBand::Window& edgeWindow, SeamBlendQueue::Pair& pair) {
        const OrbTexturingBaseTask::ReadRegion maskRegion = OrbPoissonBlendingRenderTask::RegionOf(maskWindow);
        const OrbTexturingBaseTask::ReadRegion edgeRegion = OrbPoissonBlendingRenderTask::RegionOf(edgeWindow);
        for (int pass = 0; pass < passes; ++pass) {
            task.SetInput(triangles.data(), static_cast<int>(triangles.size() / 4), edges.data(),
                          static_cast<int>(edges.size() / 6), coordinates[static_cast<size_t>(pass)].data(), width,
                          height, pass);
            const bool withMask = newMask && pass == 0;
            task.RenderSeamPasses(withMask, &maskRegion, &edgeRegion);
            std::vector<uint8_t>& texels = pass == 0 ? pair.texels : pair.highTexels;
            texels = pass == 0 ? queue.TakeFreeBuffer() : std::vector<uint8_t>();
            if (withMask) {
                // The last target's pairs keep reading their own mask. The
                // task renders the next mask into a finished one's room:
                // its bytes outside the next region stay stale, and no pair
                // reads there (its window lies inside the region).
                std::vector<uint8_t> rendered = queue.TakeFreeMask();
                task.TakeMaskAndEdgeTexture(rendered, texels);
                mask = queue.ShareMask(std::move(rendered));
                maskOf = mask->size() == bytes ? t : -1;
            } else {
                task.TakeEdgeTexture(texels);
            }
            if (texels.size() != bytes)
                return false;
        }
        pair.mask = mask;
        return mask && mask->size() == bytes;
    };
    // The GL renders run on this thread, the plans and solves on every lane.
    constexpr size_t kMostRendersAhead = 16;
    // A target's pairs: the window a pair's render is read in, and the
    // pixels its edges may light.
    struct PairToRender
    {
        int neighbour = -1;
        SeamBand::Window reach, lines;
    };
    std::vector<float> batchEdges; // alive until the next SetInput
    const auto newPair = [&](int t, int n) {
        int64_t w = 0, h = 0;
        SeamBlendQueue::Pair pair;
        pair.target = t;
        pair.neighbour = n;
        pair.targetPixels = m_fusion.GetShotPixels(t + 1, w, h);
        pair.neighbourPixels = m_fusion.GetShotPixels(n + 1, w, h);
        return pair;
    };
    // A pair rendered alone; on whole frames once a render reached past
    // the windows.
    const auto renderAlone = [&](int t, const TargetSeams& seams, const PairToRender& todo,
                                 SeamBlendQueue::Pair& pair) {
        const std::vector<float>& edges = seams.edgesByNeighbour[static_cast<size_t>(todo.neighbour)];
        const SeamBand::Window edgeReach = wholeFrames ? whole : todo.reach;
        if (!renderPair(t, seams.triangles, edges, maskOf != t, wholeFrames ? whole : seams.maskReach, edgeReach, pair))
            return false;
        pair.window = band.WindowOf(OrbPoissonBlendingRenderTask::EdgeMaskOf(pair.texels), edgeReach);
        if (!wholeFrames && !(SeamBand::Holds(edgeReach, pair.window) && SeamBand::Holds(seams.maskReach, pair.window))) {
            wholeFrames = true;
            if (!renderPair(t, seams.triangles, edges, true, whole, whole, pair))
                return false;
            pair.window = band.WindowOf(OrbPoissonBlendingRenderTask::EdgeMaskOf(pair.texels), whole);
        }
        return true;
    };
    // Pairs of one target whose edges keep out of each other's windows,
    // rendered together: one render read in each window gives every pair
    // the pixels of its own render there, where each pair cost a render and
    // its round trip (the renders set the pace of the blending).
    const auto renderTogether = [&](int t, const TargetSeams& seams, const std::vector<PairToRender>& todo,
                                    const std::vector<size_t>& batch, std::vector<SeamBlendQueue::Pair>& pairs,
                                    std::vector<char>& rendered) {
        batchEdges.clear();
        SeamBand::Window reach = todo[batch.front()].reach;
        std::vector<OrbTexturingBaseTask::ReadRegion> regions;
        std::vector<std::vector<uint8_t>*> buffers;
        for (size_t k : batch) {
            const std::vector<float>& edges = seams.edgesByNeighbour[static_cast<size_t>(todo[k].neighbour)];
            batchEdges.insert(batchEdges.end(), edges.begin(), edges.end());
            const SeamBand::Window& window = todo[k].reach;
            reach.top = std::min(reach.top, window.top);
            reach.left = std::min(reach.left, window.left);
            reach.bottom = std::max(reach.bottom, window.bottom);
            reach.right = std::max(reach.right, window.right);
            regions.push_back(OrbPoissonBlendingRenderTask::RegionOf(window));
            pairs[k].texels = queue.TakeFreeBuffer();
            buffers.push_back(&pairs[k].texels);
        }
        const bool newMask = maskOf != t;
        const OrbTexturingBaseTask::ReadRegion maskRegion = OrbPoissonBlendingRenderTask::RegionOf(seams.maskReach);
        task.SetInput(seams.triangles.data(), static_cast<int>(seams.triangles.size() / 4), batchEdges.data(),
                      static_cast<int>(batchEdges.size() / 6), coordinates.front().data(), width, height, 0);
        task.RenderSeamPassesFor(newMask, &maskRegion, OrbPoissonBlendingRenderTask::RegionOf(reach), regions, buffers);
        if (newMask) {
            std::vector<uint8_t> rendered = queue.TakeFreeMask();
            task.TakeMask(rendered);
            mask = queue.ShareMask(std::move(rendered));
            maskOf = mask->size() == bytes ? t : -1;
        }
        for (size_t k : batch) {
            SeamBlendQueue::Pair& pair = pairs[k];
            pair.mask = mask;
            if (pair.texels.size() != bytes || !mask || mask->size() != bytes)
                continue;
            pair.window = band.WindowOf(OrbPoissonBlendingRenderTask::EdgeMaskOf(pair.texels), todo[k].reach);
            if (SeamBand::Holds(todo[k].reach, pair.window) && SeamBand::Holds(seams.maskReach, pair.window))
                rendered[k] = 1;
            else
                rendered[k] = renderAlone(t, seams, todo[k], pair) ? 1 : 0; // goes on whole frames
        }
    };
    const auto renderAll = [&] {
        for (int t = views - 1; t >= 1; --t) {
            Progress(static_cast<float>(views - 1 - t) / static_cast<float>(views - 1), "Blending");
            if (!sized(t)) {
                LogHub::Log(QStringLiteral("Seam blending: view %1 differs in size from the first view; not blended.").arg(t),
                            false);
                continue;
            }
            const TargetSeams& seams = seamsOf[static_cast<size_t>(t)];
            std::vector<PairToRender> todo;
            for (int n = views - 2; n >= 0; --n) {
                if (n == t)
                    continue;
                const std::vector<float>& edges = seams.edgesByNeighbour[static_cast<size_t>(n)];
                if (seams.triangles.empty() || edges.empty())
                    continue;
                if (!sized(n)) {
                    LogHub::Log(QStringLiteral("Seam blending: view %1 differs in size from the first view; "
                                               "not used as a neighbour.")
                                    .arg(n),
                                false);
                    continue;
                }
                todo.push_back({n, band.WindowOfSegments(edges.data(), edges.size() / 6, 6),
                                band.ReachOfSegments(edges.data(), edges.size() / 6, 6)});
            }
            std::vector<SeamBlendQueue::Pair> pairs;
            for (const PairToRender& pair : todo)
                pairs.push_back(newPair(t, pair.neighbour));
            std::vector<char> taken(todo.size(), 0), rendered(todo.size(), 0);
            size_t added = 0;
            for (size_t first = 0; first < todo.size(); ++first) {
                if (taken[first])
                    continue;
                while (queue.Backlog() >= kMostRendersAhead && queue.WorkOnce()) {
                }
                std::vector<size_t> batch = {first};
                for (size_t k = first + 1; passes == 1 && !wholeFrames && k < todo.size(); ++k) {
                    bool apart = !taken[k];
                    for (size_t b : batch)
                        apart = apart && !todo[k].lines.Meets(todo[b].reach) && !todo[b].lines.Meets(todo[k].reach);
                    if (apart)
                        batch.push_back(k);
                }
                if (batch.size() == 1)
                    rendered[first] = renderAlone(t, seams, todo[first], pairs[first]) ? 1 : 0;
                else
                    renderTogether(t, seams, todo, batch, pairs, rendered);
                for (size_t k : batch)
                    taken[k] = 1;
                // The queue takes the pairs in their order.
                for (; added < todo.size() && taken[added]; ++added)
                    if (rendered[added])
                        queue.Add(std::move(pairs[added]));
            }
        }
        queue.EndOfPairs();
    };
    // Each render waits in its read-back for the GL driver's own threads
    // (a software GL rasterises on a thread per core). With a lane on every
    // core those threads queued behind the plans, and a read-back that
    // takes 0.1 ms took 1 to 5 ms more than a third of the time: one lane
    // fewer leaves them a core, and the plans still keep up with the
    // renders. On two cores a lane is half the plans' pace, and both stay.
    const int threads = vexathread::MeshWorkers().ThreadsFor();
    const int lanes = threads > 2 ? threads - 1 : threads;
    vexathread::RunLanes(
        vexathread::MeshWorkers(),
        [&](bool callerLane) {
            if (callerLane)
                renderAll();
            queue.WorkToTheEnd();
        },
        lanes);
    task.ReleaseTarget();
}
