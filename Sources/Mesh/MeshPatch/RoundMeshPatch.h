#pragma once

#include "Sources/Mesh/MeshPatch/MeshPatch.h"

#include <deque>
#include <string>
#include <utility>
#include <vector>

// A mesh patch meant to be a topological disc, mapped onto the unit disc:
// the boundary loop onto the circle by arc length, every interior vertex to
// the mean-value average of its neighbours.
class RoundMeshPatch : public MeshPatch
{
public:
    enum Status : int32_t
    {
        Ok = 0,
        NonManifoldVertex = 1, // a fan walk misses some patch faces
        SeveralBoundaries = 2, // the loop found misses boundary vertices
        NoBoundary = 3,        // no boundary vertex, or no vertex at all
    };
    enum VertexKind : int32_t
    {
        Interior = 0,
        NonManifold = 1,
        Boundary = 2,
    };
    struct UV
    {
        float u = 0.0f;
        float v = 0.0f;
    };

    explicit RoundMeshPatch(const MeshType* mesh);

    void BuildFromAllFaces() override;
    void BuildFromFaces(const std::vector<uint64_t>& faces) override;
    // A patch joining three host faces, grown into a disc around them.
    // False when they cannot be joined (the caller clears the patch); true
    // leaves the status to say whether the patch can be parametrized.
    bool BuildAroundFaces(uint64_t f0, uint64_t f1, uint64_t f2);

    // Only for a patch of status Ok. False when the boundary has no length,
    // a weight or a coordinate is not a number, or a solve does not
    // converge; the uv array then keeps what was written.
    bool Parametrize();
    bool MapBoundaryToCircle();
    bool SolveInterior();

    // Also gives each new corner vertex the next local number.
    bool AddFaceWithVertices(uint64_t face);
    bool ContainsVertex(uint64_t vertex) const;
    bool IsParametrized() const { return m_uv.size() == m_vertices.size(); }
    void Clear();
    // Back to the state of a patch freshly constructed over the same
    // adapter, except that faceLocal and vertexLocal keep their length with
    // every entry -1: the entries the last build set go back one by one,
    // where a new patch would fill arrays over the whole host. A caller that
    // builds many small patches of a large host reuses a patch this way.
    void Recycle();

    // OBJ dumps (LF line ends, locale-free numbers, 1-based faces).
    bool SaveMeshObj(const std::string& path) const;
    bool SaveParametrizationObj(const std::string& path) const;
    bool SaveObj(const std::string& meshPath, const std::string& parametrizationPath) const;

    int32_t GetStatus() const { return m_status; }
    const std::vector<UV>& GetUV() const { return m_uv; }
    std::vector<UV>& MutableUV() { return m_uv; }
    const std::vector<int32_t>& VertexKinds() const { return m_vertexKind; }
    const std::vector<uint64_t>& BoundaryLoop() const { return m_boundaryLoop; }
    const std::vector<uint64_t>& Ring() const { return m_ring; }
    const std::vector<std::pair<uint64_t, uint64_t>>& RingRanges() const { return m_ringRange; }

private:
    struct FanEntry
    {
        uint64_t face;
        uint64_t corner;
    };
    struct Triplet
    {
        int32_t row;
        int32_t column;
        float value;
    };

    void BuildTopology();
    // The fan from one end to the other: backward holds the faces before the
    // start face, nearest first, and fan the start face and those after it.
    void CollectFan(uint64_t face, uint64_t corner, std::vector<FanEntry>& fan, std::vector<FanEntry>& backward) const;
    void MoveBoundaryVerticesLast();
    void ExtractBoundaryLoop();
    bool BuildInteriorSystem(std::vector<Triplet>& triplets, std::vector<float>& bu, std::vector<float>& bv,
                             int32_t n) const;

    // BuildAroundFaces steps. Their marks over the host mesh (distances,
    // visited faces, done vertices) live in per-thread GrowthMarks.
    struct GrowthMarks;
    // One seed's visited bits among the marks.
    struct Visited
    {
        GrowthMarks* marks;
        uint8_t bit;
    };
    // While it lives, the patch's local-number maps are the thread's own;
    // kept, the build's faces and vertices go back into the patch's maps.
    class WorkingMaps
    {
    public:
        explicit WorkingMaps(RoundMeshPatch& patch);
        ~WorkingMaps();
        WorkingMaps(const WorkingMaps&) = delete;
        WorkingMaps& operator=(const WorkingMaps&) = delete;
        void Keep();

    private:
        RoundMeshPatch& m_patch;
        std::vector<int32_t>* m_faceMap = nullptr;
        std::vector<int32_t>* m_vertexMap = nullptr;
        bool m_kept = false;
    };
    // Fills the marks' distances; whether both a and b were met.
    bool FaceDistances(uint64_t start, uint64_t a, uint64_t b, GrowthMarks& marks) const;
    bool AddPathToFace(uint64_t target, const GrowthMarks& marks);
    bool GrowRegions(uint64_t s0, uint64_t s1, uint64_t s2, GrowthMarks& marks);
    void GrowStep(std::vector<uint64_t>& front, const std::vector<FanEntry>& candidates, Visited visited);
    void ClassifyCandidates(const std::vector<FanEntry>& candidates, Visited visited, std::vector<uint64_t>& queue);
    void ReviveRejected(std::vector<uint64_t>& queue, Visited visited);
    void MarkPending(uint64_t face);
    bool FaceInOrPending(uint64_t face) const;
    bool VertexInOrPending(int32_t vertex) const;

    std::vector<UV> m_uv;
    int32_t m_status = Ok;
    std::vector<int32_t> m_vertexKind;
    std::vector<uint64_t> m_boundaryLoop;
    std::vector<uint64_t> m_ring;
    std::vector<std::pair<uint64_t, uint64_t>> m_ringRange;
};
