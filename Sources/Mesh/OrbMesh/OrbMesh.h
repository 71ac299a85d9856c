#pragma once

#include "Sources/Mesh/OrbMesh/MeshVector.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <vector>

class PointKdTree;

// The triangle mesh of fusion, texturing, repair and the result screens.
//
// Three shared attribute arrays (positions, normals, texture coordinates),
// vertex records that pick one element of each, and faces that pick three
// vertex records. Elements are removed lazily: operations set deleted
// marks and the compaction operations drop marked elements and renumber.
// Face-face, vertex-face and position-face adjacency are built on demand;
// each table has a validity flag that every changing operation clears.
//
// Indices passed to the element operations are not range-checked: callers
// keep them within the arrays. The operations that walk the whole mesh
// (topology, cleanup, checks, normals, the file writers) treat a reference
// that points outside an array like a deleted element instead of reading
// past it. The object holds no lock and even its query-like operations may
// change it, so one thread at a time uses a mesh.
class OrbMesh
{
public:
    using Float3 = vmesh::Float3;
    using Float2 = vmesh::Float2;

    // Indices into the three attribute arrays; negative means "none".
    // Extra is the caller's own integer (-1 when unused); it takes part in
    // record equality but not in the value order.
    struct Vertex
    {
        int32_t position = -1;
        int32_t normal = -1;
        int32_t texCoord = -1;
        int32_t extra = -1;
    };

    // Three vertex-record indices and the texture image tag (-1: none).
    // Edge e joins corner e and corner (e + 1) mod 3.
    struct Face
    {
        int32_t corner[3] = {-1, -1, -1};
        int32_t tag = -1;
    };

    // Faces around one vertex record or position, with the corner (0..2)
    // at which each face uses it.
    struct AdjacencyEntry
    {
        std::vector<uint64_t> faces;
        std::vector<uint64_t> corners;
    };

    // An edge identified by its endpoint coordinates: a is the
    // lexicographically smaller endpoint (on a full tie the second
    // argument), so both directions of one edge compare equal.
    struct Edge
    {
        Edge() = default;
        Edge(const Float3& p, const Float3& q, int32_t face, int32_t edge);

        Float3 a;
        Float3 b;
        int32_t face = -1;
        int32_t edge = -1;
    };

    struct Component
    {
        int32_t faceCount = 0;
        std::vector<int32_t> faces;
    };

    // Box of the positions used by live faces; the reset value (min above
    // max) means "no live face".
    struct Box
    {
        Float3 min{1.0f, 1.0f, 1.0f};
        Float3 max{0.0f, 0.0f, 0.0f};
    };

    // A pair of positions that may pass orientation on during normal
    // estimation, weighted by how parallel their normals are.
    struct OrientationCandidate
    {
        int32_t from = -1;
        int32_t to = -1;
        float weight = 0.0f;
    };

    using ProgressCallback = std::function<void(float)>;

    OrbMesh() = default;
    OrbMesh(const OrbMesh& other);
    OrbMesh& operator=(const OrbMesh& other);
    OrbMesh(OrbMesh&&) = default;
    OrbMesh& operator=(OrbMesh&&) = default;
    ~OrbMesh() = default;

    // ---- Arrays and marks (read) ----
    const std::vector<Float3>& Positions() const { return m_positions; }
    const std::vector<Float3>& Normals() const { return m_normals; }
    const std::vector<Float2>& TexCoords() const { return m_texCoords; }
    const std::vector<Vertex>& Vertices() const { return m_vertices; }
    const std::vector<Face>& Faces() const { return m_faces; }
    bool IsFaceDeleted(size_t face) const { return m_deletedFaces[face]; }
    bool IsVertexDeleted(size_t vertex) const { return m_deletedVertices[vertex]; }
    // Live face: deleted mark clear.
    size_t LiveFaceCount() const;

    // ---- Building and element access ----
    // Copies arrays and marks; each adjacency table and the box only when
    // the source's flag says it is current. Copying onto itself does nothing.
    void CopyFrom(const OrbMesh& other);
    // Empties every array, mark set and table; clears all flags and resets
    // the box.
    void Clear();
    void AddVertex(const Float3& position, const Float3& normal, const Float2& texCoord, int32_t extra);
    // Count records, each with a new (0, 0, 0) position and normal; with
    // withTexCoords each also gets a new (0, 0) texture coordinate, without
    // it the record uses the current last one (-1 when there is none).
    void AddVertices(size_t count, bool withTexCoords);
    void AddVertexRecord(int32_t position, int32_t normal, int32_t texCoord, int32_t extra);
    void AddFace(int32_t corner0, int32_t corner1, int32_t corner2, int32_t tag);
    void AddPosition(const Float3& position);
    void AddNormal(const Float3& normal);
    void AddTexCoord(float u, float v);
    void ReserveNormals(size_t count);
    // Storage of the five arrays after ResizeArrays, for a reader that fills
    // disjoint ranges of them from several threads.
    struct ArrayStorage
    {
        Float3* positions = nullptr;
        Float3* normals = nullptr;
        Float2* texCoords = nullptr;
        Vertex* vertices = nullptr;
        Face* faces = nullptr;
    };
    // Gives the arrays exactly these sizes at once (new elements as
    // default-constructed, new records and faces not deleted); the tables and
    // the box become invalid. False (nothing changed) when memory runs out.
    bool ResizeArrays(size_t positions, size_t normals, size_t texCoords, size_t vertices, size_t faces,
                      ArrayStorage* storage);
    // Room for the arrays at these sizes, advised for large pages, without
    // changing a size: a reader can fault the pages in on all cores before
    // ResizeArrays writes them on one. False (nothing changed beyond the
    // room) when memory runs out.
    bool ReserveArrays(size_t positions, size_t normals, size_t texCoords, size_t vertices, size_t faces);
    // Room for this many more positions, texture coordinates, vertex records
    // and faces, so that adding them moves no array. Each array that lacks
    // the room moves once, to advised room, on a thread of its own when it
    // is large: a split adds a few elements to a scan's millions, and the
    // moves are what it costs.
    void ReserveRoomToAppend(size_t positions, size_t texCoords, size_t vertices, size_t faces);
    // Reserves room for count positions; false (nothing changed) when the
    // count is beyond what the array can hold or memory runs out.
    bool ReservePositions(size_t count);
    // Moving a position changes which faces meet by coordinates and the box,
    // so the face-face and position-face tables and the box are invalidated.
    void SetPosition(size_t index, const Float3& position);
    void SetNormal(size_t index, const Float3& normal);
    // Gives the normal array exactly count entries (new ones (0, 0, 0)).
    void ResizeNormals(size_t count);
    void SetTexCoord(size_t index, float u, float v);
    // Empties the texture-coordinate list (records keep their indices).
    void ClearTexCoords() { m_texCoords.clear(); }
    // A vertex record's texture-coordinate index; no table depends on it.
    void SetVertexTexCoord(size_t vertex, int32_t texCoord) { m_vertices[vertex].texCoord = texCoord; }
    // A vertex record's normal index (-1: none); no table depends on it.
    void SetVertexNormal(size_t vertex, int32_t normal) { m_vertices[vertex].normal = normal; }
    // Points one corner at another vertex record of the same position: the
    // vertex-face table goes stale, the face-face and position tables stay.
    void SetFaceCorner(size_t face, int corner, int32_t vertex)
    {
        m_faces[face].corner[corner] = vertex;
        m_vertexFaceValid = false;
    }
    // Appends count faces (-1, -1, -1, tag -1) with clear deleted marks, to
    // be filled with SetFace; the adjacency tables become invalid.
    void AppendEmptyFaces(size_t count);
    // Replaces a face's corners and tag; the adjacency tables and the box
    // become invalid.
    void SetFace(size_t index, const Face& face);
    // Replaces only a face's texture tag; the tag plays no part in the
    // adjacency tables or the box, so they stay current.
    void SetFaceTag(size_t index, int32_t tag) { m_faces[index].tag = tag; }
    // Every face tag and every vertex record's extra (the marker) to -1.
    void ClearTags();
    // Every vertex record's extra (the marker) to -1.
    void ClearVertexMarkers();
    // Deleted marks, with the flags they invalidate.
    void MarkFaceDeleted(size_t face);
    void MarkVertexDeleted(size_t vertex);
    // The marks of the faces / vertex records whose entry is non-zero (the
    // first min(size) ones), as one call each above would set them: a cut
    // deletes most of a scan's million, which one call each makes slow.
    void MarkFacesDeleted(const std::vector<uint8_t>& marks);
    void MarkVerticesDeleted(const std::vector<uint8_t>& marks);

    Edge GetEdge(size_t face, int edge) const;
    Float3 CornerNormal(size_t face, int corner) const;
    // (P1 - P0) x (P2 - P0); (0, 0, 0) for a deleted face or one with a
    // deleted vertex record. Normalised on request; a face without area
    // then gives (0, 0, 0), never NaN.
    Float3 FaceNormal(size_t face, bool normalize) const;

    bool IsFaceFaceValid() const { return m_faceFaceValid; }
    bool IsVertexFaceValid() const { return m_vertexFaceValid; }
    bool IsPositionFaceValid() const { return m_positionFaceValid; }
    bool IsBoundingBoxValid() const { return m_boundingBoxValid; }
    const Box& BoundingBox() const { return m_boundingBox; }

    // ---- Whole-mesh transforms ----
    // Half turn about x: negates y and z of every position and normal. The
    // box follows; the adjacency tables stay true (equal coordinates stay
    // equal and no face changes).
    void FlipYZ();
    // Negates one coordinate (0 x, 1 y, 2 z; larger values do nothing) and
    // swaps corners 0 and 1 of every face to keep the winding outward. The
    // box follows; the adjacency tables, which name corners and edges,
    // become invalid.
    void MirrorAxis(int axis);
    // Quarter turn: new[a] = -old[b], new[b] = old[a] for every position and
    // normal, and the box follows. Nothing happens when an axis is above 2
    // or the two are equal.
    void RotateAxes(int axisA, int axisB);
    static void RotateAxes(Float3& value, int axisA, int axisB);

    // ---- Topology ----
    // Builds the three tables that are not current. On a mesh without faces
    // the tables become empty (one empty entry per vertex record and
    // position) and all three flags are set.
    void UpdateTopology();
    // Six entries per face: the adjacent face across edges 0, 1, 2, then the
    // edge number within that face. Faces are joined by equal endpoint
    // coordinates; a border edge points at itself and a non-manifold edge
    // cycles through all its faces. Faces found degenerate (a deleted
    // vertex record or two corners at equal coordinates) are marked deleted
    // and keep -1 in all six entries.
    void UpdateFaceFaceTopology();
    void UpdateVertexFaceAdjacency();
    void UpdatePositionFaceAdjacency();
    // Three edges per live face; marks degenerate faces deleted (see above).
    std::vector<Edge> CollectEdges();
    // Logs an error for the user when the face-face table is not current;
    // returns whether it is.
    bool CheckFaceFaceTopology() const;

    const std::vector<int32_t>& FaceFace() const { return m_faceFace; }
    const AdjacencyEntry& VertexFaces(size_t vertex) const { return m_vertexFaces[vertex]; }
    const AdjacencyEntry& PositionFaces(size_t position) const { return m_positionFaces[position]; }

    // Face components through the face-face table as it is (call
    // UpdateTopology first), in the order of their lowest face index.
    std::vector<Component> ConnectedComponents() const;
    // Positions sharing a live face with the given one (builds the
    // position-face table when needed).
    std::set<int32_t> PositionNeighbours(size_t position);
    // Faces in both positions' entries, in the order of a's entry; reads the
    // position-face table as it is.
    std::vector<uint64_t> FacesOfPositionPair(size_t positionA, size_t positionB) const;

    // ---- Cleanup, compaction and checks ----
    // Full compaction: drops deleted and degenerate faces, unused vertex
    // records and attributes, merges equal elements, and leaves every array
    // sorted in value order without duplicates or deleted marks. Face order
    // and every index change. The progress callback (may be empty) receives
    // fractions 0..1 before each step.
    void Cleanup(const ProgressCallback& progress);
    // True when Cleanup would leave every array as it is: nothing deleted,
    // degenerate or unused, every array in value order without equal
    // elements. (Cleanup still drops the adjacency tables.)
    bool IsClean() const;

    void MergeDuplicatePositions();
    void MergeDuplicateNormals();
    void MergeDuplicateTexCoords();
    void MergeDuplicateVertices();
    void RemoveDuplicateFaces();
    // Positions, texture coordinates, vertex records, faces (not normals).
    void MergeDuplicates();

    void RemoveDeletedFaces();
    void RemoveDeletedVertices();
    void RemoveDeleted();

    void RemoveUnreferencedVertices();
    void RemoveUnreferencedPositions();
    void RemoveUnreferencedNormals();
    void RemoveUnreferencedTexCoords();
    void RemoveUnreferencedAttributes();
    void RemoveUnreferenced();

    // Keep lists hold one entry per element, non-zero to keep it; entries
    // missing at the end count as zero.
    void CompactVertices(const std::vector<int32_t>& keep);
    void CompactPositions(const std::vector<int32_t>& keep);
    void CompactNormals(const std::vector<int32_t>& keep);
    void CompactTexCoords(const std::vector<int32_t>& keep);
    void CompactAttributes(const std::vector<int32_t>& keepPositions, const std::vector<int32_t>& keepNormals,
                           const std::vector<int32_t>& keepTexCoords);

    // Remap tables hold each old element's new index, -1 when dropped. An
    // index outside the table is treated as dropped and makes the call
    // return false; references to dropped elements are removed (a face
    // losing a corner and a vertex record losing its position are marked
    // deleted).
    bool RemapFaceVertices(const std::vector<int32_t>& table);
    bool RemapPositionIndices(const std::vector<int32_t>& table);
    bool RemapNormalIndices(const std::vector<int32_t>& table);
    bool RemapTexCoordIndices(const std::vector<int32_t>& table);
    bool RemapVertexAttributes(const std::vector<int32_t>& positionTable, const std::vector<int32_t>& normalTable,
                               const std::vector<int32_t>& texCoordTable);

    // Needs the current face-face table (logs an error and does nothing
    // without it). For minFaces > 1 marks every face of a connected
    // component with fewer than minFaces faces deleted and cleans the mesh;
    // nothing happens for 0 or 1.
    void RemoveSmallComponents(int minFaces);
    // Cleanup, the face-face table, then, when minFaces is above 1 and below
    // the face count, removal of the components smaller than minFaces, then
    // vertex normals. Removes no face otherwise.
    void CleanupAndDecimate(int minFaces);

    // Logs the first defect found (deleted, degenerate, unreferenced or
    // duplicated elements) for the user; true when there is none.
    bool CheckConsistency() const;

    // ---- Normals and box ----
    // One normal per position: the area-weighted sum of the live faces
    // around it, normalised ((0, 0, 0) for a position no live face uses);
    // every vertex record's normal index becomes its position index.
    void ComputeVertexNormals();
    // Box of the positions of live faces; a live face with a deleted vertex
    // record is marked deleted on the way. Does nothing when current.
    void UpdateBoundingBox();

    // Unit normal per position from a plane through its k nearest
    // positions, oriented so that neighbours agree and each seed faces the
    // view point (0, 0, -10). Faces are not used. The normal array is sized
    // to one entry per position.
    void EstimateOrientedNormals(int k);
    // normals[i] = plane normal through the k nearest positions of i that
    // lie closer than maxRadius (sign as the solver gives it). Expects one
    // normal per position.
    void EstimateNormals(int k, float maxRadius, PointKdTree& tree);
    // Pushes (position, neighbour, |dot|) for the unvisited of its 9
    // nearest positions whose normals are at least 0.3 parallel; the heap
    // is a max-heap by weight kept with std::push_heap.
    void PushOrientationCandidates(int32_t position, PointKdTree& tree, std::vector<OrientationCandidate>& heap,
                                   const std::vector<bool>& visited) const;

private:
    bool IsUsableVertex(int32_t vertex) const;
    Float3 CornerPosition(const Face& face, int corner) const;
    void InvalidateAdjacency();
    // UpdateFaceFaceTopology's table, built on position indices when the
    // positions are unique and in the value order; false (nothing done)
    // when they are not.
    bool LinkFacesOfOrderedPositions();

    std::vector<Float3> m_positions;
    std::vector<Float3> m_normals;
    std::vector<Float2> m_texCoords;
    std::vector<Vertex> m_vertices;
    std::vector<Face> m_faces;
    std::vector<bool> m_deletedVertices;
    std::vector<bool> m_deletedFaces;
    bool m_faceFaceValid = false;
    bool m_vertexFaceValid = false;
    bool m_positionFaceValid = false;
    std::vector<int32_t> m_faceFace;
    std::vector<AdjacencyEntry> m_vertexFaces;
    std::vector<AdjacencyEntry> m_positionFaces;
    bool m_boundingBoxValid = false;
    Box m_boundingBox;
};
