#pragma once

#include "Sources/Mesh/BlackFaces/BlackFaceComponent.h"
#include "Sources/Mesh/BlackFaces/FusionShotTextures.h"
#include "Sources/Mesh/BlackFaces/FaceGraphs.h"
#include "Sources/Mesh/BlackFaces/FacePos.h"
#include "Sources/Mesh/OrbMesh/OrbMesh.h"
#include "Sources/Mesh/SelfIntersection/SelfIntersectionRemover.h"

#include <opencv2/core.hpp>

#include <cstdint>
#include <set>
#include <vector>

class MeshRepairHost;
class RoundMeshPatch;

// Re-textures the black faces of a fusion mesh (faces without usable
// colour): each connected region, with the ring of coloured faces around
// it, is lifted into a separate patch mesh, made a disc and flattened into a
// chart on a new texture page. This object holds what the chart passes
// share: the components, copies of the fusion's textures, the pages and the
// shelf packing of charts onto the last page.
class BlackFacesInpainter
{
public:
    using FaceGraph = vblack::FaceGraph;
    using ConstructionGraph = vblack::ConstructionGraph;
    using FillingGraph = vblack::FillingGraph;
    using PatchBuilder = vblack::PatchBuilder;
    using FaceSet = std::set<int>;

    // Page shots: a page published by an earlier pass.
    static constexpr int32_t kPageShotKind = 3;
    static constexpr int kShelfGap = 10;

    struct ChartPoint
    {
        float u = 0.0f;
        float v = 0.0f;
    };
    struct PixelPoint
    {
        int x = 0;
        int y = 0;
    };

    // Records, at each border edge, the patch face through which the walk
    // first met the edge's start position; a position met twice is a pinch,
    // stored as the host position of the same corner.
    class LoopFinder : public vblack::BorderCircumventionVisitor
    {
    public:
        LoopFinder(const OrbMesh& source, const vblack::FacePos* position, size_t patchPositions,
                   const std::vector<int>* faceMap, std::set<int>* pinchPositions)
            : m_source(&source), m_position(position), m_firstFace(patchPositions, -1), m_faceMap(faceMap),
              m_pinchPositions(pinchPositions)
        {
        }
        void OnBorderEdge() override;

    private:
        const OrbMesh* m_source;
        const vblack::FacePos* m_position;
        std::vector<int> m_firstFace;
        const std::vector<int>* m_faceMap;
        std::set<int>* m_pinchPositions;
    };

    // Collects the faces along one border loop into the last face set,
    // counts its border edges into the last counter and marks the faces.
    class SolidBorderSelector : public vblack::BorderCircumventionVisitor
    {
    public:
        SolidBorderSelector(const vblack::FacePos* position, std::vector<FaceSet>* faceSets,
                            std::vector<uint64_t>* edgeCounts, std::vector<bool>* faceMarks)
            : m_position(position), m_faceSets(faceSets), m_edgeCounts(edgeCounts), m_faceMarks(faceMarks)
        {
        }
        void OnBorderEdge() override { ++m_edgeCounts->back(); }
        void OnFace() override { TakeFace(); }
        void OnFaceEntered() override { TakeFace(); }

    private:
        void TakeFace();

        const vblack::FacePos* m_position;
        std::vector<FaceSet>* m_faceSets;
        std::vector<uint64_t>* m_edgeCounts;
        std::vector<bool>* m_faceMarks;
    };

    // Measures the border loop of a disc-mapped patch: the texel length of
    // its coloured edges in their own textures, the number of coloured and
    // black edges, and the length of all its edges on the disc.
    class BorderLengthCalculator : public vblack::BorderCircumventionVisitor
    {
    public:
        BorderLengthCalculator(const RoundMeshPatch* patch, const vblack::FacePos* position, float* texelLength,
                               float* parametricLength, int* colouredEdges, int* blackEdges,
                               const std::vector<cv::Mat>* textures, const std::vector<cv::Mat>* pages)
            : m_patch(patch), m_position(position), m_texelLength(texelLength), m_parametricLength(parametricLength),
              m_colouredEdges(colouredEdges), m_blackEdges(blackEdges), m_textures(textures), m_pages(pages)
        {
        }
        void OnBorderEdge() override;

    private:
        const RoundMeshPatch* m_patch;
        const vblack::FacePos* m_position;
        float* m_texelLength;
        float* m_parametricLength;
        int* m_colouredEdges;
        int* m_blackEdges;
        const std::vector<cv::Mat>* m_textures;
        const std::vector<cv::Mat>* m_pages;
    };

    // Stores the fusion and brings its mesh's topology up to date.
    explicit BlackFacesInpainter(MeshRepairHost* fusion);

    // ---- Black faces, components, textures and pages ----
    // Black faces (no texture, a corner without texture coordinate, or a
    // corner with u < 0 or v < 0); each gets texture index -1.
    FaceSet CollectBlackFaces();
    // Also notes whether the host's adjacency tables can outlive the
    // pass's re-texturing (see TransferPoints).
    void FindComponents();
    // Copies shots 1 .. N-1 as opaque 4-channel textures and opens the first
    // page at the size of the last camera shot or published page. Without
    // such a shot (or with fewer than two shots) no page is opened and the
    // placement operations refuse. With `kept`, shots an earlier pass loaded
    // into it and that have not changed since are not copied again.
    void LoadTextures(blackfaces::KeptShotTextures* kept = nullptr);
    // A zero page of the last page's size; the shelves start over.
    bool AddTexturePage();
    // Length of a face edge in texels of the face's own texture (0 for a
    // face whose texture index names no image).
    float EdgeTexelLength(const OrbMesh& mesh, int face, int cornerA, int cornerB) const;
    // The same over given texture images and pages (indices of pages follow
    // those of the textures).
    static float EdgeTexelLength(const OrbMesh& mesh, int face, int cornerA, int cornerB,
                                 const std::vector<cv::Mat>& textures, const std::vector<cv::Mat>& pages);
    // Shelf packing of a chart in texel units onto the last page: moves the
    // points to their place and gives the chart's size. False (nothing
    // moved) when no page is open or the chart is empty.
    bool PlaceChart(std::vector<ChartPoint>& chart, ChartPoint& size);
    // The same packing for the disc parametrization of a patch, scaled to
    // texels: one texel point per patch vertex. False when no page is open
    // or the patch is not parametrized.
    bool PlaceDiscChart(const RoundMeshPatch& patch, float scale, std::vector<PixelPoint>& points);
    // Texture image t, or page t - (number of textures); nullptr otherwise.
    const cv::Mat* TextureImage(int index) const;

    const std::vector<BlackFaceComponent>& Components() const { return m_components; }
    std::vector<BlackFaceComponent>& Components() { return m_components; }
    const std::vector<cv::Mat>& Textures() const { return m_textures; }
    const std::vector<cv::Mat>& Pages() const { return m_pages; }
    std::vector<cv::Mat>& Pages() { return m_pages; }
    int NextShelfTop() const { return m_nextShelfTop; }
    int ShelfTop() const { return m_shelfTop; }
    int ShelfCursor() const { return m_shelfCursor; }

    // ---- Patches and border loops ----
    static FaceSet ComponentFaces(const BlackFaceComponent& component, int level);
    // The component's faces plus every host face sharing a position with
    // them, merged, with topology.
    OrbMesh BuildPatch(const FaceSet& faces, FaceSet& patchFaces, std::vector<int>& faceMap);
    // Copies faces (and the ring around them) into patch without merging;
    // builds only the face-face table.
    void GrowPatch(const FaceSet& faces, OrbMesh& patch, FaceSet& patchFaces, std::vector<int>& faceMap);
    // One face set and border-edge count per border loop. False when a walk
    // did not close (inconsistent topology): the caller gives the patch up.
    static bool FindBorderLoops(OrbMesh& patch, std::vector<FaceSet>& loops, std::vector<uint64_t>& edgeCounts);
    static int BorderCorner(const OrbMesh& patch, int face);
    int PrepareOuterBorder(OrbMesh& patch, FaceSet& patchFaces, std::vector<int>& faceMap);
    bool FillInnerHoles(OrbMesh& patch, const std::vector<FaceSet>& loops, size_t outer, FaceSet& patchFaces,
                        std::vector<int>& faceMap);
    // Host positions at which the border loop through face passes twice.
    // False when the walk did not close.
    bool FindPinchPositions(OrbMesh& patch, int face, const std::vector<int>& faceMap, std::set<int>& pinches);
    bool ResolvePinchVertices(int face, OrbMesh& patch, FaceSet& patchFaces, std::vector<int>& faceMap);
    // True when nothing was left to resolve (or the loop could not be
    // walked; check the patch before using it).
    bool ResolvePinchStep(OrbMesh& patch, FaceSet& borderFaces, FaceSet& patchFaces, std::vector<int>& faceMap);
    static FaceSet BorderFaces(const OrbMesh& patch);
    // Merges duplicate positions, normals, texture coordinates and vertex
    // records (in that order) and rebuilds the topology.
    static void MergeDuplicatesAndUpdate(OrbMesh& patch);
    // Border loops as patch position sequences, longest first. False when a
    // loop did not close.
    static bool BorderLoopsAsPositions(OrbMesh& patch, const FaceSet& borderFaces,
                                       std::vector<std::vector<int64_t>>& loops);

    // ---- Conformal charts ----
    struct Triplet
    {
        int32_t row = 0;
        int32_t column = 0;
        float value = 0.0f;
    };
    // Conformal map of a merged patch (topology current) onto the plane in
    // texel units: pins on the first (longest) loop go to (0, 0) and
    // (D, 0), D the border's texel diameter. Empty when the pins or D are
    // not usable, a weight is not finite or the factorization fails.
    std::vector<ChartPoint> ParametrizeConformal(OrbMesh& patch, const std::vector<std::vector<int64_t>>& loops) const;
    // Cotangent weights for u (rows 0..n-1) and v (rows n..2n-1).
    static std::vector<Triplet> BuildCotangentLaplacian(OrbMesh& patch);
    // Third corner position of each face, faces given as from an edge
    // (i, j).
    static std::vector<int32_t> OppositeCorners(const OrbMesh& patch, const std::vector<uint64_t>& faces, int32_t i,
                                                int32_t j);
    static void AddBoundaryTerms(const OrbMesh& patch, const std::vector<std::vector<int64_t>>& loops,
                                 std::vector<Triplet>& triplets);
    // Pin a is the loop's first position, pin b the first one farthest from
    // it (-1 when every position coincides with a). Returns the diameter in
    // texels of a circle as long as the border (black edges counted at the
    // mean coloured length); NaN when no edge is coloured.
    float ChoosePins(const OrbMesh& patch, const std::vector<int64_t>& loop, int32_t& pinA, int32_t& pinB) const;
    static std::vector<Triplet> ApplyPins(const std::vector<Triplet>& triplets, int32_t pinA, int32_t pinB, int32_t n);

    // ---- Chart passes ----
    // Every component, largest first: patch with its holes filled and its
    // pinches resolved, disc map scaled to texels by the border's length,
    // page place, texel copy and re-texturing; then the pages are filled and
    // the host mesh cleaned. A component that cannot be mapped (or whose
    // border has no coloured edge) stays black for the next pass.
    void InpaintByDiscCharts();
    // Scale in texels per disc unit of a parametrized patch: black border
    // edges count at the mean texel length of the coloured ones. NaN when
    // the border has no coloured edge or no length on the disc; false when
    // the walk did not close.
    bool DiscScale(OrbMesh& patch, const RoundMeshPatch& disc, int face, float& scale) const;
    // Disc chart points (one per patch position) to texel copies and
    // re-textured black faces; deleted faces are not skipped.
    void TransferDiscChart(const OrbMesh& patch, const std::vector<PixelPoint>& chart, OrbMesh& host,
                           const std::vector<int>& faceMap);
    // Every component, largest first: patch, conformal chart, page place,
    // overlap removal, texel copy and re-texturing; then the pages are
    // filled and the host mesh cleaned. A component without a usable chart
    // is logged and stays black for the next pass.
    void InpaintByConformalCharts();
    // The chosen pass (conformal or disc), then every page is published as
    // a shot.
    void Run(bool conformal);
    // Takes over the components, textures, pages and packing of a freshly
    // loaded state, so the next pass starts from the mesh and shots as the
    // previous one left them.
    void AdoptState(BlackFacesInpainter&& fresh);
    // The texturing run's filling: a disc pass, then conformal, disc,
    // conformal and disc passes on freshly loaded states, then the
    // face-by-face filler; every pass publishes its pages as shots.
    // "Fixing textures" is reported at progressFraction.
    static void FillBlackFaces(MeshRepairHost* fusion, float progressFraction = 0.0f);
    // The short form for a mesh that only gained a few black faces (the
    // pedestal): one disc pass and the filler.
    static void FillBlackFacesOnce(MeshRepairHost* fusion);
    void RemoveOverlappingFaces(OrbMesh& patch, const std::vector<ChartPoint>& chart) const;
    // Chart points as a flat mesh of the patch faces, ready for the pair
    // search.
    static SelfIntersectionRemover BuildChartIntersectionMesh(const OrbMesh& patch,
                                                              const std::vector<ChartPoint>& chart);
    // Copies the texels of the patch's coloured faces to their chart places
    // on the last page and gives its interior black faces that page.
    void TransferChart(const OrbMesh& patch, const std::vector<ChartPoint>& chart, const std::vector<int>& faceMap);
    // Push-pull fill of every page, host cleanup and topology.
    void FinishPass();
    // Each page to the fusion as a kind-3 shot of 4-byte pixels.
    void PublishPages();

private:
    void CopyRingAround(const std::set<int>& hostPositions, OrbMesh& patch, FaceSet& patchFaces,
                        std::vector<int>& faceMap);
    void PlaceOnShelf(int w, int h, int& offsetX, int& offsetY);
    void TransferPoints(const OrbMesh& patch, const std::vector<PixelPoint>& points, OrbMesh& host,
                        const std::vector<int>& faceMap, bool skipDeleted);
    bool InpaintByDiscChart(const BlackFaceComponent& component);

    MeshRepairHost* m_fusion;
    std::vector<BlackFaceComponent> m_components;
    std::vector<cv::Mat> m_textures;
    std::vector<cv::Mat> m_pages;
    int32_t m_nextShelfTop = 0;
    int32_t m_shelfTop = 0;
    int32_t m_shelfCursor = 0;
    // No live host face uses a deleted vertex record, so a rebuild of the
    // host's face-face and position-face tables would give them as they
    // are: re-texturing a face keeps them instead of rebuilding them for
    // the next component.
    bool m_hostTablesOutliveRetexturing = false;
};
