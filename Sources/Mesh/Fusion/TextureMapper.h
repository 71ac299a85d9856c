#pragma once

#include "Sources/Mesh/Fusion/EdgeColourCache.h"
#include "Sources/Mesh/Fusion/EdgeColourTable.h"
#include "Sources/Mesh/Fusion/ViewSampling.h"
#include "Sources/Mesh/OrbMesh/MeshVector.h"
#include "Sources/Mesh/Texturing/TextureTune.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class OrbFusion;
class OrbMesh;
class Preset;
struct StreamCameraParams;
namespace vmesh {
struct ShotImage;
}
namespace graphcut {
class AlphaExpansion;
}

// Where one mesh position lands in one view.
struct VertexProjection
{
    bool inImage = false;  // projects into the shot's image
    bool occluded = false; // hidden in this view, or outside its image square
    vmesh::Float3 cameraPoint;
    // u = x / W, v = 1 - y / H of the pixel (x, y); (-1, -1) outside.
    vmesh::Float2 uv{-1.0f, -1.0f};
    // The multi-resolution candidates in shift order; 4 is uv itself.
    vmesh::Float2 shiftedUV[9];
    bool emitted = false;
    int32_t texCoordIndex = -1;
};

// How one view sees one face.
struct FaceView
{
    bool visible = false;   // all three corners in the image
    bool occluded = false;  // a corner hidden
    float quality = -100.0f; // cosine towards the camera; -100 not computed
};

// Textures a fusion's mesh from its colour shots. Decoded shot 0 is the
// black placeholder; view v is decoded shot v + 1 and captured shot v.
// Every face takes the view that sees it whole, unhidden and most frontally
// (tag v; -1 none) and its corners texture coordinates into that view's
// image (u across, v up; index 0 is (-1, -1) for untextured corners).
//
// Mode (the preset's TextureMesh): 1 single resolution, 2 stages of
// shifted coordinate candidates over an image pyramid, anything else no
// view choice at all.
class TextureMapper
{
public:
    TextureMapper(OrbFusion& fusion, std::shared_ptr<const Preset> preset);
    ~TextureMapper();
    TextureMapper(const TextureMapper&) = delete;
    TextureMapper& operator=(const TextureMapper&) = delete;

    // rectangle: x0, y0, x1, y1 (inclusive) in the face view's pixels.
    void SetFaceShot(bool rectangleEnabled, const int rectangle[4], int view);
    void SetTextureTune(std::shared_ptr<TextureTune> tune) { m_tune = std::move(tune); }

    // False only without a mesh.
    bool Run();
    // The same, with the GPU jobs queued to the render thread.
    bool RunAsync();

    // ---- Steps (the run calls them in order; tests call them alone) ----
    int ViewCount() const;
    // Single projection (shift step < 0) or, in mode 2, with the nine
    // candidates of the step. Rebuilds the per-view records in mode 1 and on
    // stage 0.
    void ProjectViews(int shiftStep);
    // sideWork, when given, runs on the pool's threads while the views'
    // depths are rendered (each call one piece; false once none is left),
    // and on this thread after the renders until it is done.
    void OccludeViews(const std::function<bool()>* sideWork = nullptr);
    void InitializeTags();
    void PostProcessUVs();
    // Post-processing of the shot images (two views or more, the preset's
    // EnablePoissonBlending): mesh repair's filling passes for the faces no
    // view sees (their pages join the shots), then seam blending: for each
    // target view from the last down to 1 and each neighbour from the
    // second last down to 0, a Poisson edit of the target inside a band of
    // EdgeRadius pixels about the seams it shares with the neighbour. View
    // 0 is never rewritten, the last view never serves as a neighbour.
    // Skipped without a current face-face adjacency or texture coordinates.
    void FillTextures();
    void BlendSeams();
    // The target's faces as texture-space triangles (u, v, 0.5, 1) and, for
    // each view n below edgesByNeighbour's size, its edges shared with faces
    // of n as pairs of (u, v, 0.5, 1, u', 1 - v') vertices, faces and their
    // edges in order.
    void CollectSeamGeometry(int target, std::vector<float>& triangles,
                             std::vector<std::vector<float>>& edgesByNeighbour) const;

    // ---- View labelling (the "Texture mapping" step) ----
    // Refines the tags by alpha-expansion: mode 1 over the V views, applied
    // to faces with a view; nothing without a current face-face adjacency
    // or with fewer than two labels. Logs the energies before and after.
    void LabelViews();
    // Mode 2 at stage s over the 9 V (view, shift) labels: faces with a
    // view take the chosen view as tag and the label into StageLabels()[s].
    void LabelStage(size_t stage);
    struct LabellingWeights
    {
        int64_t data = 0;   // data-cost weight
        int64_t smooth = 0; // smoothness multiplier
        int steps = 0;      // samples per shared edge, minus one
        int cycles = 0;     // expansion cycle limit; negative: no limit
    };
    LabellingWeights Weights() const;
    // The costs the labelling minimises, for the current mode; labels are
    // views in mode 1 and 9 view + shift in mode 2.
    int64_t DataCost(size_t face, int label) const;
    int64_t SmoothCost(int faceA, int faceB, int labelA, int labelB) const;
    void SetStageLevel(int level) { m_stageLevel = level; }
    const std::vector<std::vector<int32_t>>& StageLabels() const { return m_stageLabels; }

    const std::vector<std::vector<VertexProjection>>& VertexProjections() const { return m_vertexProjections; }
    std::vector<std::vector<VertexProjection>>& VertexProjections() { return m_vertexProjections; }
    const std::vector<std::vector<FaceView>>& FaceViews() const { return m_faceViews; }
    std::vector<std::vector<FaceView>>& FaceViews() { return m_faceViews; }
    const std::vector<int32_t>& ForcedFaces() const { return m_forcedFaces; }
    int Mode() const { return m_mode; }
    void SetMode(int mode) { m_mode = mode; }
    void SetStageIndex(int stage) { m_stageIndex = stage; }
    void SetModelProjection(bool model) { m_modelProjection = model; }
    void SetEdgeRadius(int radius) { m_edgeRadius = radius; }
    // The lowest y of the positions the shot inpainting treats as upper
    // part: the largest y minus 0.01, the search starting at the smallest
    // positive float (so a mesh at y <= 0 gives -0.01).
    static float TopY(const std::vector<vmesh::Float3>& positions);
    // Nine candidates around uv with the step, in shift order; those outside
    // [0, 1]^2 become (-1, -1).
    static void ShiftCandidates(const vmesh::Float2& uv, int step, vmesh::Float2 out[9]);

private:
    struct Stage
    {
        int level;
        int shift;
    };
    std::vector<Stage> PlanStages() const;
    void RunStage(size_t stage, const Stage& plan);
    void BuildPyramids();
    // The denoising the run will apply, filtered into copies while the
    // occlusion renders (the shots do not change until the step), then
    // applied at the step; empty when the run filters at the step itself.
    class DenoiseAhead;
    std::unique_ptr<DenoiseAhead> m_denoiseAhead;
    bool DenoisesAhead() const;
    void OccludeViewsDenoising();
    // A shot's three halved levels; none for a shot too small or without pixels.
    static void BuildPyramid(const vmesh::ShotImage* shot, std::array<std::vector<uint8_t>, 3>& levels);
    bool UsesDevicePath() const;
    // Projects a camera point of view v on the device's path or not
    // (UsesDevicePath); false (uv (-1, -1)) when it misses.
    bool ProjectCameraPoint(int view, const vmesh::Float3& point, bool devicePath, vmesh::Float2& uv) const;
    void ProjectCornersToDevice(int view, const std::vector<float>& corners, std::vector<float>& out) const;
    void InpaintShot(int view, class OrbDepthOccluding& occluder, const std::vector<float>& lowerCorners,
                     const std::vector<float>& allCorners);
    void Progress(float fraction, const char* text) const;
    bool UsesTune() const;
    // The two positions of faceA (in its corner order) that faceB shares;
    // false when faceB is not among faceA's neighbours or shares fewer.
    bool SharedEdge(int faceA, int faceB, int32_t& first, int32_t& second) const;
    static int64_t SmoothCostCallback(int faceA, int faceB, int labelA, int labelB, void* mapper);
    // The same cost with the pair's edge in the table (TableKeyOf) given:
    // the lookups that find it from the faces are done once a labelling.
    static int64_t KeyedSmoothCostCallback(int32_t edge, int faceA, int faceB, int labelA, int labelB, void* mapper);
    int64_t KeyedSmoothCost(int32_t edge, int faceA, int faceB, int labelA, int labelB) const;
    // The table's edge whose samples TabledPair reads for the faces, -1
    // where it reads none.
    int32_t TableKeyOf(int faceA, int faceB) const;
    // Holds the weights and each face's shared edges for one labelling, so
    // the cost calls (many millions, from several threads) read them
    // instead of working them out again.
    class LabellingCache;
    friend class LabellingCache;
    LabellingWeights ComputeWeights() const;
    // slot, when given, is faceA's neighbour slot naming faceB (-1 when the
    // edge did not come from the cache).
    bool CachedSharedEdge(int faceA, int faceB, int32_t& first, int32_t& second, int* slot = nullptr) const;
    // During a labelling: both labels' samples along the edge faceA keeps
    // with faceB, when the edge table holds both.
    bool TabledPair(int faceA, int faceB, int labelA, int labelB, const uint8_t* pair[2]) const;
    // The cost of two labels' samples along an edge, as TabledPair found them.
    int64_t TabledCost(const uint8_t* const pair[2]) const;
    // One label's side of a shared edge (positions e0, e1): its ends in the
    // label's view and the image sampled; false where a cost is 0.
    struct EdgeSide
    {
        vmesh::Float2 start, end;
        const uint8_t* pixels = nullptr; // null reads as black
        int width = 0, height = 0;
    };
    bool EdgeSideOf(int32_t e0, int32_t e1, int label, EdgeSide& side) const;
    viewsampling::Colour SampleEdge(const EdgeSide& side, int j, int steps) const;
    // Samples, on all cores, each shared edge under the labels whose views
    // see one of its faces.
    void FillEdgeTable();

    OrbFusion& m_fusion;
    std::shared_ptr<const Preset> m_preset;
    bool m_labellingEnabled = false;
    float m_dataWeight = 0.0f;
    int m_smoothSteps = 0;
    int m_optimizationSteps = 0;
    bool m_postProcessing = false;
    int m_edgeRadius = 0;
    int m_mode = 0;
    int m_stageIndex = 0;
    int m_stageLevel = 0;
    float m_faceAngle = 0.0f;
    std::vector<std::vector<VertexProjection>> m_vertexProjections;
    std::vector<std::vector<FaceView>> m_faceViews;
    // Per decoded shot: the half, quarter and eighth image (4 bytes a pixel).
    std::vector<std::array<std::vector<uint8_t>, 3>> m_pyramids;
    std::vector<std::vector<int32_t>> m_stageLabels;
    // The last stage's optimiser, whose tables the next stage's takes over
    // (none after the last stage).
    std::shared_ptr<graphcut::AlphaExpansion> m_spentOptimiser;
    int m_faceShot = -1;
    bool m_faceRectEnabled = false;
    int m_faceRect[4] = {0, 0, 0, 0};
    std::vector<int32_t> m_forcedFaces;
    bool m_renderOnRenderThread = false;
    bool m_modelProjection = false;
    std::shared_ptr<TextureTune> m_tune;
    bool m_useTune = false;
    // Set while a labelling runs (LabellingCache).
    bool m_labelling = false;
    LabellingWeights m_labellingWeights;
    // Per face, for each of its three neighbour slots, the two shared
    // positions (-1 when there is no shared edge).
    std::vector<std::array<int32_t, 6>> m_sharedEdges;
    // Per face and neighbour slot, the colours sampled along the shared
    // edge under recent labels (filled by the cost calls).
    mutable EdgeColourCache m_edgeColours;
    // The same, sampled before the moves for the likely labels.
    EdgeColourTable m_edgeTable;
};
