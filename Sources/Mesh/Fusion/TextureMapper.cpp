// The texturing run: stages, face tags and texture coordinates.
#include "Sources/Mesh/Fusion/TextureMapper.h"

#include "Sources/Mesh/Fusion/FusionMeshMath.h"
#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "Sources/Utils/IntelParameters/FusionPreset.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Mesh/Texturing/TextureDenoise.h"
#include "Sources/Utils/Tasks/WorkerPool/WorkerPool.h"

#include <opencv2/core.hpp>
#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <QElapsedTimer>
#include <QString>

#include <atomic>
#include <cmath>
#include <cstring>

using vmesh::Float2;
using vmesh::Float3;

namespace {

constexpr int kModeSingle = 1;
constexpr int kModeStages = 2;
// Labels in stage mode are 9 * view + shift candidate, so view 2 with this candidate is label 22,
// and 22 % 9 gives 4 back.
constexpr int kUnshiftedCandidate = 4;

} // namespace

// Without a preset the in-class defaults stay: mode 0 and no labelling or post-processing, so Run
// clears the old coordinates and picks no views. Other code that reads m_preset has to test it for
// null.
TextureMapper::TextureMapper(OrbFusion& fusion, std::shared_ptr<const Preset> preset)
    : m_fusion(fusion), m_preset(std::move(preset))
{
    if (m_preset) {
        m_labellingEnabled = m_preset->EnableEnergyOptimization != 0;
        m_dataWeight = m_preset->DataWeight;
        m_smoothSteps = m_preset->SmoothSteps;
        m_optimizationSteps = m_preset->OptimizationSteps;
        m_postProcessing = m_preset->EnablePoissonBlending;
        m_edgeRadius = m_preset->EdgeRadius;
        m_mode = m_preset->TextureMesh;
        m_faceAngle = m_preset->FaceTexturingThresholdAngle;
    }
}

// The camera shots filtered into copies, one shot a piece of work, on any
// thread; Apply copies them over the shots.
class TextureMapper::DenoiseAhead
{
public:
    // Fills m_shots, m_sizes and m_copies in step, so index k means the same shot in all three. A
    // shot without pixels or with an empty size keeps its slot with size 0 and a null copy, which
    // RunOne passes over.
    explicit DenoiseAhead(std::vector<TextureDenoiseShot> shots)
    {
        // The copies are left uncleared: the filter writes every byte of
        // one, and clearing them all here, on the thread that goes on to
        // the occlusion's renders, held those up by the shots' whole size.
        for (const TextureDenoiseShot& shot : shots)
            if (shot.kind == TextureDenoise::kCameraShotKind) {
                const bool filtered = shot.pixels != nullptr && shot.width > 0 && shot.height > 0;
                m_shots.push_back(shot);
                m_sizes.push_back(filtered ? static_cast<size_t>(shot.width) * static_cast<size_t>(shot.height) * 4 : 0);
                m_copies.emplace_back(m_sizes.back() > 0 ? new uint8_t[m_sizes.back()] : nullptr);
            }
        // The trailing parentheses clear the flags; a set flag means the copy at that index is
        // complete.
        m_done.reset(new std::atomic<bool>[m_shots.size()]());
    }
    // The atomic counter hands each index to exactly one caller, so threads need no lock. True
    // means an index was taken, even one with nothing to filter, and the caller should ask again;
    // calls past the end just return false.
    bool RunOne()
    {
        const size_t k = m_next.fetch_add(1);
        if (k >= m_shots.size())
            return false;
        if (m_copies[k]) {
            TextureDenoise::FilterShotInto(m_shots[k], m_copies[k].get());
            // Pairs with the acquire load in Apply: a thread that sees the flag set also sees the
            // filtered bytes.
            m_done[k].store(true, std::memory_order_release);
        }
        return true;
    }
    // Call it once every other thread has returned from RunOne. A piece still being filtered
    // elsewhere has its flag unset, and its shot would be left as it was.
    void Apply()
    {
        // Pieces nobody took are filtered now; then each copy goes over
        // its shot.
        while (RunOne()) {
        }
        vexathread::MeshWorkers().ParallelFor(m_shots.size(), 1, [&](size_t begin, size_t end) {
            for (size_t k = begin; k < end; ++k)
                if (m_done[k].load(std::memory_order_acquire))
                    std::memcpy(m_shots[k].pixels, m_copies[k].get(), m_sizes[k]);
        });
    }
    size_t Bytes() const
    {
        size_t bytes = 0;
        for (size_t size : m_sizes)
            bytes += size;
        return bytes;
    }

private:
    // These entries point at the fusion's own pixels, which Apply writes through, so the shots'
    // buffers must stay where they are until then.
    std::vector<TextureDenoiseShot> m_shots;
    std::vector<size_t> m_sizes;
    std::vector<std::unique_ptr<uint8_t[]>> m_copies;
    std::unique_ptr<std::atomic<bool>[]> m_done;
    std::atomic<size_t> m_next{0};
};

// Defined here rather than in the header because unique_ptr needs the complete DenoiseAhead to
// delete it.
TextureMapper::~TextureMapper() = default;

// A negative view forces no faces. The rectangle is inclusive, so a null one, stored as zeros,
// matches just pixel (0, 0) when it is enabled.
void TextureMapper::SetFaceShot(bool rectangleEnabled, const int rectangle[4], int view)
{
    m_faceRectEnabled = rectangleEnabled;
    for (int i = 0; i < 4; ++i)
        m_faceRect[i] = rectangle ? rectangle[i] : 0;
    m_faceShot = view;
}

// With 5 decoded shots, placeholder included, and 3 captured records the result is min(4, 3) = 3;
// with no decoded shots the -1 is raised to 0.
int TextureMapper::ViewCount() const
{
    // Views need both the captured record (pose, cameras) and the decoded
    // image after the placeholder.
    const int decoded = m_fusion.GetShotCount() - 1;
    const int captured = static_cast<int>(m_fusion.FirstShots().size());
    return std::max(0, std::min(decoded, captured));
}

void TextureMapper::Progress(float fraction, const char* text) const { LogHub::Progress(fraction, text); }

// Repeats the conditions under which Run reaches the denoising step, so copies are not made for a
// run that would not apply them; the two must change together. It reads m_modelProjection, which
// Run sets before any view is occluded.
bool TextureMapper::DenoisesAhead() const
{
    // The step runs, on shots that nothing changes before it: occlusion's
    // inpainting rewrites them, and so does nothing else until the step.
    return ViewCount() > 1 && m_postProcessing && !m_modelProjection && m_fusion.DenoisesShots()
        && !(m_preset && m_preset->UseInpaint);
}

// Leaves m_denoiseAhead set only when the copies were made; in the other cases it stays null and
// Run filters the shots at the step. The reset at the start drops copies left from an earlier run.
void TextureMapper::OccludeViewsDenoising()
{
    m_denoiseAhead.reset();
    if (!DenoisesAhead()) {
        OccludeViews();
        return;
    }
    // The copies take as much room as the shots: beyond a bound the step
    // filters in place as it always did.
    constexpr size_t kMostAheadBytes = size_t(768) << 20;
    auto ahead = std::make_unique<DenoiseAhead>(m_fusion.DenoisedShots());
    // The bound is 805306368 bytes: at 1920 x 1080 a copy takes 8294400, so 97 camera shots fit
    // and 98 do not.
    if (ahead->Bytes() > kMostAheadBytes) {
        OccludeViews();
        return;
    }
    // Captures the local pointer by reference, so the work may be called only until OccludeViews
    // returns; the move below empties that pointer.
    const std::function<bool()> work = [&ahead] { return ahead->RunOne(); };
    OccludeViews(&work);
    m_denoiseAhead = std::move(ahead);
}

// Still blocks until the run is over and returns its result; the flag changes where the GPU jobs
// execute, not when this returns.
bool TextureMapper::RunAsync()
{
    m_renderOnRenderThread = true;
    return Run();
}

// Wipes the old texture coordinates, chooses a view per face in one pass or in stages, writes the
// coordinates into the mesh, then edits the shots' pixels. The coordinates come before the pixel
// work because seam blending needs them.
bool TextureMapper::Run()
{
    m_useTune = UsesTune();
    m_forcedFaces.clear();
    QElapsedTimer watch;
    watch.start();
    m_modelProjection = m_fusion.GetTexturingOption();
    Progress(0.0f, "Start texturing");
    OrbMesh* mesh = m_fusion.GetMesh();
    if (!mesh)
        return false;
    // Vertices drop their indices along with the list these pointed into. PostProcessUVs relies on
    // the empty list, since its first entry must land at index 0.
    for (size_t v = 0; v < mesh->Vertices().size(); ++v)
        mesh->SetVertexTexCoord(v, -1);
    mesh->ClearTexCoords();

    if (m_mode == kModeStages) {
        BuildPyramids();
        const std::vector<Stage> stages = PlanStages();
        // Sized for all stages at once: RunStage holds a reference to its own row while it works.
        m_stageLabels.assign(stages.size(), std::vector<int32_t>(mesh->Faces().size(), 0));
        for (size_t s = 0; s < stages.size(); ++s)
            RunStage(s, stages[s]);
        // A stage that labelled nothing may have left the one before it.
        m_spentOptimiser.reset();
        Progress(0.5f, "UV post-processing");
        PostProcessUVs();
    } else if (m_mode == kModeSingle) {
        m_stageIndex = 0;
        Progress(0.1f, "Projecting points");
        ProjectViews(-1);
        Progress(0.2f, "Depth occluding");
        OccludeViewsDenoising();
        Progress(0.3f, "Tags initialization");
        InitializeTags();
        if (ViewCount() > 1 && m_labellingEnabled) {
            Progress(0.4f, "Texture mapping");
            LabelViews();
        }
        Progress(0.5f, "UV post-processing");
        PostProcessUVs();
    }
    // Denoising has to come first: Apply copies whole shots, and after the blending it would wipe
    // out the blended pixels.
    if (ViewCount() > 1 && m_postProcessing) {
        if (!m_modelProjection) {
            Progress(0.5f, "Applying denoising filters");
            if (m_denoiseAhead)
                m_denoiseAhead->Apply();
            else
                m_fusion.DenoiseShots();
            // Frees the copies, up to 768 MB, before filling and blending start.
            m_denoiseAhead.reset();
        }
        if (m_preset && m_preset->EnableBlackHolesFilling)
            FillTextures(); // reports "Fixing textures" itself
        Progress(0.6f, "Blending seams");
        BlendSeams();
    }
    LogHub::Log(QString::asprintf("Texturing Time: %f", watch.nsecsElapsed() / 1e9), false);
    return true;
}

// Stages run in list order. In the built-in list the level and the shift step fall together, so
// each stage searches more closely around what the one before it chose.
std::vector<TextureMapper::Stage> TextureMapper::PlanStages() const
{
    const std::vector<Stage> builtIn = {{2, 4}, {1, 2}, {0, 1}};
    if (!m_useTune)
        return builtIn;
    const uint32_t count = m_tune->GetIterationCount();
    // A record whose count was never set runs the built-in stages.
    if (count < 1 || count > static_cast<uint32_t>(TextureTune::kMaxStages))
        return builtIn;
    std::vector<Stage> stages;
    // The cast to int drops a fraction of the shift, so 2.7 becomes 2.
    for (uint32_t s = 0; s < count; ++s)
        stages.push_back({static_cast<int>(m_tune->GetResolution(s)),
                          static_cast<int>(static_cast<float>(m_tune->GetShift(s)))});
    return stages;
}

// Occlusion and the first tags are worked out at stage 0 alone; later stages start from the tags
// the previous labelling left. The uv written at the end becomes the centre of the next stage's
// candidates.
void TextureMapper::RunStage(size_t stage, const Stage& plan)
{
    m_stageIndex = static_cast<int>(stage);
    m_stageLevel = plan.level;
    Progress(0.1f, "Projecting points");
    ProjectViews(plan.shift);
    if (stage == 0) {
        Progress(0.2f, "Depth occluding");
        OccludeViewsDenoising();
        Progress(0.3f, "Tags initialization");
        InitializeTags();
    }
    Progress(0.4f, "Texture mapping");
    OrbMesh& mesh = *m_fusion.GetMesh();
    std::vector<int32_t>& labels = m_stageLabels[stage];
    // Every textured face starts at its view's unshifted candidate, the
    // labelling's own starting label, so a stage the labelling skips (no
    // current adjacency) keeps the coordinates where they are.
    for (size_t f = 0; f < mesh.Faces().size(); ++f) {
        const int32_t tag = mesh.Faces()[f].tag;
        labels[f] = tag >= 0 ? 9 * tag + kUnshiftedCandidate : 0;
    }
    LabelStage(stage);
    // The tag is read afresh because the labelling may have moved the face to another view; the
    // label then supplies just the shift.
    for (size_t f = 0; f < mesh.Faces().size(); ++f) {
        const int32_t tag = mesh.Faces()[f].tag;
        if (tag < 0 || tag >= static_cast<int32_t>(m_vertexProjections.size()))
            continue;
        const int candidate = labels[f] % 9;
        for (int c = 0; c < 3; ++c) {
            const int32_t p = fusionmath::CornerPositionIndex(mesh, f, c);
            if (p < 0)
                continue;
            // The record belongs to a position in a view, not to a face. Where faces of one view
            // share a position but chose different shifts, the last face in order decides, so this
            // loop's order affects the result.
            VertexProjection& record = m_vertexProjections[static_cast<size_t>(tag)][static_cast<size_t>(p)];
            record.uv = record.shiftedUV[candidate];
        }
    }
}

// Indexed by decoded shot, placeholder included, so view v finds its levels at v + 1.
void TextureMapper::BuildPyramids()
{
    m_pyramids.assign(static_cast<size_t>(std::max(0, m_fusion.GetShotCount())), {});
    std::vector<const vmesh::ShotImage*> shots;
    for (int s = 0; s < m_fusion.GetShotCount(); ++s)
        shots.push_back(m_fusion.GetShot(s));
    // Each shot builds only its own levels; a few dozen shots of a few
    // megapixels each took a noticeable while one after another.
    cv::parallel_for_(cv::Range(0, static_cast<int>(shots.size())), [&](const cv::Range& range) {
        for (int s = range.start; s < range.end; ++s)
            BuildPyramid(shots[static_cast<size_t>(s)], m_pyramids[static_cast<size_t>(s)]);
    });
}

void TextureMapper::BuildPyramid(const vmesh::ShotImage* shot, std::array<std::vector<uint8_t>, 3>& levels)
{
    // Eight pixels is the least that survives three halvings: 8, 4, 2, 1.
    if (!shot || !shot->pixels || shot->width < 8 || shot->height < 8)
        return;
    // Wraps the shot's pixels without copying them; the const_cast serves the constructor, and the
    // pixels are only read.
    const cv::Mat full(static_cast<int>(shot->height), static_cast<int>(shot->width), CV_8UC4,
                       const_cast<uint8_t*>(shot->pixels));
    cv::Mat level = full;
    for (int k = 0; k < 3; ++k) {
        // Declared inside the loop so that each round gets its own buffer; level shares the
        // previous one, which pyrDown is still reading.
        cv::Mat smaller;
        cv::pyrDown(level, smaller, cv::Size(level.cols / 2, level.rows / 2));
        levels[static_cast<size_t>(k)].assign(smaller.datastart, smaller.dataend);
        level = smaller;
    }
}

// Gives each face the view with the highest positive quality among those that see all its corners
// unhidden, then lets the forced faces override that choice. Needs the projections and occlusion
// flags already in place.
void TextureMapper::InitializeTags()
{
    OrbMesh& mesh = *m_fusion.GetMesh();
    const bool shiftFaceShot = m_preset && m_preset->ShiftFaceGrabbingTexture;
    // With the option on, face shot 3 forces view 2 and is itself ruled out below. Face shot 0
    // gives -1: nothing is forced, yet view 0 is still ruled out.
    const int forcedView = shiftFaceShot ? m_faceShot - 1 : m_faceShot;
    const int views = static_cast<int>(m_vertexProjections.size());
    // Quality is a cosine, so a wider angle lowers the bar: 60 degrees gives about 0.5.
    const float threshold = std::cos(m_faceAngle * 3.14159274f / 180.0f);
    m_forcedFaces.clear();
    // Each face reads the projections and writes only its own tag and view
    // records, so the faces go to the cores in chunks; each chunk keeps its
    // forced faces apart, and they are joined in the faces' order.
    constexpr size_t kFacesPerChunk = 4096;
    const size_t faceCount = mesh.Faces().size();
    // Rounded up: 10000 faces make 3 chunks. Each chunk writes only the list at begin /
    // kFacesPerChunk, so no lock is needed.
    std::vector<std::vector<int32_t>> forcedOf((faceCount + kFacesPerChunk - 1) / kFacesPerChunk);
    vexathread::MeshWorkers().ParallelFor(faceCount, kFacesPerChunk, [&](size_t begin, size_t end) {
        std::vector<int32_t>& forcedFaces = forcedOf[begin / kFacesPerChunk];
        for (size_t j = begin; j < end; ++j) {
            int32_t positions[3];
            // A deleted face, or one with a corner lacking a position, skips the views altogether
            // and ends with tag -1.
            bool valid = !mesh.IsFaceDeleted(j);
            for (int c = 0; c < 3; ++c) {
                positions[c] = fusionmath::CornerPositionIndex(mesh, j, c);
                valid = valid && positions[c] >= 0;
            }
            float best = -100.0f;
            int32_t tag = -1;
            for (int i = 0; valid && i < views; ++i) {
                const std::vector<VertexProjection>& records = m_vertexProjections[static_cast<size_t>(i)];
                FaceView& view = m_faceViews[static_cast<size_t>(i)][j];
                view.visible = true;
                view.occluded = false;
                for (int c = 0; c < 3; ++c) {
                    const VertexProjection& r = records[static_cast<size_t>(positions[c])];
                    view.visible = view.visible && r.inImage;
                    view.occluded = view.occluded || r.occluded;
                }
                // Marked in the record as well as skipped, so later readers of the face views also
                // see it as unusable.
                if (shiftFaceShot && i == m_faceShot) {
                    view.visible = false;
                    view.occluded = true;
                    continue;
                }
                if (!view.visible || view.occluded)
                    continue;
                const Float3& p0 = records[static_cast<size_t>(positions[0])].cameraPoint;
                const Float3& p1 = records[static_cast<size_t>(positions[1])].cameraPoint;
                const Float3& p2 = records[static_cast<size_t>(positions[2])].cameraPoint;
                Float3 n = vmesh::Cross(p1 - p0, p2 - p0);
                const float length = vmesh::Length(n);
                // A triangle without area keeps a zero normal; its quality is then 0 and the next
                // test turns it away, with no division by zero.
                if (length > 0.0f)
                    n = n * (1.0f / length);
                view.quality = -n.z; // the camera looks along +z
                if (view.quality <= 0.0f)
                    continue;
                if (forcedView >= 0 && i == forcedView && view.quality > threshold) {
                    bool forced = true;
                    if (m_faceRectEnabled) {
                        const StreamCameraParams colour = m_fusion.FirstShots()[static_cast<size_t>(i)].ColourCamera();
                        for (int c = 0; c < 3 && forced; ++c) {
                            const Float2& uv = records[static_cast<size_t>(positions[c])].uv;
                            const int x = static_cast<int>(static_cast<float>(colour.width - 1) * uv.u);
                            // v runs upwards and rows run downwards: at height 480, v = 0.25 gives
                            // 0.75 * 479 = 359.25, so row 359.
                            const int y = static_cast<int>((1.0f - uv.v) * static_cast<float>(colour.height - 1));
                            forced = x >= 0 && y >= 0 && x < colour.width && y < colour.height && x >= m_faceRect[0]
                                  && x <= m_faceRect[2] && y >= m_faceRect[1] && y <= m_faceRect[3];
                        }
                    }
                    if (forced)
                        forcedFaces.push_back(static_cast<int32_t>(j));
                }
                if (view.quality >= best) { // a tie goes to the later view
                    best = view.quality;
                    tag = i;
                }
            }
            mesh.SetFaceTag(j, tag);
        }
    });
    // Joining in chunk order keeps the list ascending whatever order the threads finished in.
    for (const std::vector<int32_t>& forced : forcedOf)
        m_forcedFaces.insert(m_forcedFaces.end(), forced.begin(), forced.end());
    if (forcedView < 0 || forcedView >= views)
        return;
    for (int32_t face : m_forcedFaces) {
        mesh.SetFaceTag(static_cast<size_t>(face), forcedView);
        // The qualities are rewritten along with the tag, so that a later comparison of views
        // agrees with the forced choice.
        for (int k = 0; k < views; ++k)
            m_faceViews[static_cast<size_t>(k)][static_cast<size_t>(face)].quality = k == forcedView ? 1.0f : -100.0f;
    }
}

// Gives every textured corner a new vertex record carrying its coordinate in the face's view, then
// merges equal records. A position on a seam thus ends up with a separate record for each view.
void TextureMapper::PostProcessUVs()
{
    OrbMesh& mesh = *m_fusion.GetMesh();
    mesh.AddTexCoord(-1.0f, -1.0f); // index 0: untextured
    const bool emitOnce = m_mode != kModeStages;
    for (size_t f = 0; f < mesh.Faces().size(); ++f) {
        const int32_t t = mesh.Faces()[f].tag;
        bool textured = t >= 0 && t < static_cast<int32_t>(m_vertexProjections.size())
                     && f < m_faceViews[static_cast<size_t>(t)].size() && m_faceViews[static_cast<size_t>(t)][f].visible;
        for (int k = 0; k < 3 && textured; ++k)
            textured = fusionmath::CornerPositionIndex(mesh, f, k) >= 0;
        if (!textured) {
            for (int k = 0; k < 3; ++k) {
                // Changes existing vertex records in place. Textured faces are not affected, as
                // their corners point at records of their own.
                const int32_t v = mesh.Faces()[f].corner[k];
                if (v >= 0 && static_cast<size_t>(v) < mesh.Vertices().size())
                    mesh.SetVertexTexCoord(static_cast<size_t>(v), 0);
            }
            continue;
        }
        for (int k = 0; k < 3; ++k) {
            // Taken by value because AddVertexRecord appends to the same list while r is in use.
            const OrbMesh::Vertex r = mesh.Vertices()[static_cast<size_t>(mesh.Faces()[f].corner[k])];
            VertexProjection& record = m_vertexProjections[static_cast<size_t>(t)][static_cast<size_t>(r.position)];
            // In mode 1 six faces of one view around a position share one coordinate; in mode 2
            // each of them adds its own, with the merge left to deal with duplicates.
            if (!emitOnce || !record.emitted) {
                mesh.AddTexCoord(record.uv.u, record.uv.v);
                record.texCoordIndex = static_cast<int32_t>(mesh.TexCoords().size() - 1);
                record.emitted = true;
            }
            mesh.AddVertexRecord(r.position, r.normal, record.texCoordIndex, -1);
            mesh.SetFaceCorner(f, k, static_cast<int32_t>(mesh.Vertices().size() - 1));
        }
    }
    mesh.MergeDuplicateVertices();
}
