// The texturing run's post-processing: texture filling and seam blending.
#include "Sources/Mesh/Fusion/TextureMapper.h"

#include "Sources/Mesh/BlackFaces/BlackFacesInpainter.h"
#include "Sources/Mesh/Fusion/FusionMeshMath.h"
#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "Sources/Mesh/Texturing/OrbPoissonBlendingRenderTask.h"
#include "Sources/Mesh/Texturing/SeamBand.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Threads/AllowedCores.h"

#include <QString>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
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

// The band solves of the seam blending, on a few threads of their own,
// while the caller renders the next pairs. A pair runs once no earlier pair
// of its target whose window meets its own is still waiting or running
// (each blends over the one before it); pairs that touch disjoint pixels
// give the same bytes in any order, so the result is the one-by-one
// result. The caller ends every blend writing a view (FinishView) before
// it uploads that view as a neighbour.
class BlendScheduler
{
public:
    BlendScheduler(int width, int height, int radius)
    {
        const unsigned hardware = static_cast<unsigned>(vexathread::AllowedCores());
        const size_t threads = std::min<size_t>(kThreads, hardware);
        for (size_t k = 0; k < threads; ++k)
            m_bands.push_back(std::make_unique<SeamBand>(width, height, radius));
        for (size_t k = 0; k < threads; ++k)
            m_workers.emplace_back([this, k] { Work(*m_bands[k]); });
    }
    ~BlendScheduler()
    {
        FinishAll();
        {
            const std::lock_guard<std::mutex> hold(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        for (std::thread& worker : m_workers)
            worker.join();
    }
    BlendScheduler(const BlendScheduler&) = delete;
    BlendScheduler& operator=(const BlendScheduler&) = delete;

    SeamBand::Window WindowOf(const uint8_t* edgeMask, const SeamBand::Window& within) const
    {
        return m_bands.front()->WindowOf(edgeMask, within);
    }
    SeamBand::Window WindowOfSegments(const std::vector<float>& vertices, size_t stride) const
    {
        return m_bands.front()->WindowOfSegments(vertices.data(), vertices.size() / stride, stride);
    }
    // Hands a finished pair's render buffers back for the next renders, so
    // that a frame is not allocated anew per pair (empty when none is free).
    void TakeFreeBuffer(std::vector<uint8_t>& buffer)
    {
        const std::lock_guard<std::mutex> hold(m_mutex);
        buffer.clear();
        if (!m_free.empty()) {
            buffer.swap(m_free.back());
            m_free.pop_back();
        }
    }
    // Queues a pair (its edge texture's alpha marks the edge mask); waits
    // while too many pairs hold their renders.
    void Submit(int target, const SeamBand::Window& window, std::shared_ptr<const std::vector<uint8_t>> mask,
                std::vector<uint8_t>&& edgeTexture, uint8_t* pixels)
    {
        auto job = std::make_unique<Job>();
        job->target = target;
        job->window = window;
        job->mask = std::move(mask);
        job->edgeTexture = std::move(edgeTexture);
        job->pixels = pixels;
        std::unique_lock<std::mutex> hold(m_mutex);
        m_changed.wait(hold, [this] { return m_jobs.size() < kMostQueued; });
        m_jobs.push_back(std::move(job));
        hold.unlock();
        m_changed.notify_all();
    }
    // Ends every blend that writes the view.
    void FinishView(int view)
    {
        std::unique_lock<std::mutex> hold(m_mutex);
        m_changed.wait(hold, [this, view] {
            return std::none_of(m_jobs.begin(), m_jobs.end(), [view](const auto& job) { return job->target == view; });
        });
    }
    void FinishAll()
    {
        std::unique_lock<std::mutex> hold(m_mutex);
        m_changed.wait(hold, [this] { return m_jobs.empty(); });
    }

private:
    struct Job
    {
        int target = -1;
        SeamBand::Window window;
        std::shared_ptr<const std::vector<uint8_t>> mask; // shared by the target's pairs
        std::vector<uint8_t> edgeTexture;
        uint8_t* pixels = nullptr;
        bool running = false;
    };

    // The first queued pair that follows no unfinished earlier pair of its
    // target over a meeting window; null when none may run yet.
    Job* NextRunnable()
    {
        for (size_t j = 0; j < m_jobs.size(); ++j) {
            Job& job = *m_jobs[j];
            if (job.running)
                continue;
            bool free = true;
            for (size_t k = 0; k < j && free; ++k)
                free = !(m_jobs[k]->target == job.target && m_jobs[k]->window.Meets(job.window));
            if (free)
                return &job;
        }
        return nullptr;
    }
    void Work(SeamBand& band)
    {
        std::unique_lock<std::mutex> hold(m_mutex);
        for (;;) {
            Job* job = nullptr;
            m_changed.wait(hold, [this, &job] { return m_stop || (job = NextRunnable()) != nullptr; });
            if (!job)
                return; // stopping with nothing to run
            job->running = true;
            hold.unlock();
            band.Blend(job->pixels, {job->mask->data(), job->edgeTexture.data(),
                                     OrbPoissonBlendingRenderTask::EdgeMaskOf(job->edgeTexture), &job->window});
            hold.lock();
            const auto done = std::find_if(m_jobs.begin(), m_jobs.end(), [job](const auto& j) { return j.get() == job; });
            if (m_free.size() < kMostFree)
                m_free.push_back(std::move((*done)->edgeTexture));
            m_jobs.erase(done);
            m_changed.notify_all();
        }
    }

    static constexpr size_t kThreads = 4;
    // Each queued pair holds a frame of renders.
    static constexpr size_t kMostQueued = 8;
    static constexpr size_t kMostFree = 2;
    std::vector<std::unique_ptr<SeamBand>> m_bands;
    std::vector<std::thread> m_workers;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::unique_ptr<Job>> m_jobs; // in submission order
    std::vector<std::vector<uint8_t>> m_free;
    bool m_stop = false;
};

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

OrbTexturingBaseTask::ReadRegion RegionOf(const SeamBand::Window& window)
{
    // A window's top row is the read-back's lowest.
    OrbTexturingBaseTask::ReadRegion region;
    region.left = window.left;
    region.right = window.right;
    region.bottom = window.top;
    region.top = window.bottom;
    return region;
}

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
    BlendScheduler blends(width, height, m_edgeRadius);
    std::shared_ptr<std::vector<uint8_t>> mask;
    int maskOf = -1; // the target whose faces mask holds
    std::vector<uint8_t> edgeTexture;
    // A pair's blend looks only inside its window, which lies inside the
    // bounds of its seam segments grown by the band: only those pixels are
    // read back, and the target's mask only inside the bounds of all of its
    // seams. Should a render ever reach past them, every later pair reads
    // whole frames.
    SeamBand::Window whole;
    whole.bottom = height;
    whole.right = width;
    bool wholeFrames = false;
    std::vector<float> corners;
    SeamBand::Window maskReach;
    const auto renderPair = [&](int t, bool newMask, const SeamBand::Window& maskWindow,
                                const SeamBand::Window& edgeWindow) {
        const OrbTexturingBaseTask::ReadRegion maskRegion = RegionOf(maskWindow), edgeRegion = RegionOf(edgeWindow);
        task.RenderSeamPasses(newMask, &maskRegion, &edgeRegion);
        if (newMask) {
            // The last target's pairs keep reading their own mask.
            mask = std::make_shared<std::vector<uint8_t>>();
            task.TakeMaskAndEdgeTexture(*mask, edgeTexture);
            maskOf = mask->size() == bytes ? t : -1;
        } else {
            task.TakeEdgeTexture(edgeTexture);
        }
        return mask && mask->size() == bytes && edgeTexture.size() == bytes;
    };
    for (int t = views - 1; t >= 1; --t) {
        Progress(static_cast<float>(views - 1 - t) / static_cast<float>(views - 1), "Blending");
        if (!sized(t)) {
            LogHub::Log(QStringLiteral("Seam blending: view %1 differs in size from the first view; not blended.").arg(t),
                        false);
            continue;
        }
        SeamCornersOf(*mesh, t, corners);
        maskReach = blends.WindowOfSegments(corners, 2);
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
            blends.FinishView(n);
            // A view's texture stays uploaded from pair to pair until a
            // blend writes the view.
            task.SetInput(triangles.data(), static_cast<int>(triangles.size() / 4), edges.data(),
                          static_cast<int>(edges.size() / 6), source, width, height, n);
            // The mask is the target's faces alone: one render per target.
            // One edge render per pair: its alpha is the edge mask.
            const SeamBand::Window edgeReach = wholeFrames ? whole : blends.WindowOfSegments(edges, 6);
            if (!renderPair(t, maskOf != t, wholeFrames ? whole : maskReach, edgeReach))
                continue;
            SeamBand::Window window = blends.WindowOf(OrbPoissonBlendingRenderTask::EdgeMaskOf(edgeTexture), edgeReach);
            if (!wholeFrames && !(SeamBand::Holds(edgeReach, window) && SeamBand::Holds(maskReach, window))) {
                wholeFrames = true;
                if (!renderPair(t, true, whole, whole))
                    continue;
                window = blends.WindowOf(OrbPoissonBlendingRenderTask::EdgeMaskOf(edgeTexture), whole);
            }
            task.ForgetSource(t);
            blends.Submit(t, window, mask, std::move(edgeTexture), targetPixels);
            // Finished pairs' buffers go back to the task for its next passes.
            blends.TakeFreeBuffer(edgeTexture);
        }
    }
    blends.FinishAll();
    task.ReleaseTarget();
}
