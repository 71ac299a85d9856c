#pragma once

#include "Sources/Mesh/OrbMesh/MeshVector.h"
#include "Sources/Utils/BiVector/BiVector.h"

#include <QString>

#include <cstdint>

class IRecDevice;
struct ColourView;

// The component mesh: points, normals and texture coordinates are separate
// arrays of component objects, each face picks one element of every array
// per corner, and each component remembers the face corners that use it.
// Beside the geometry it keeps edge and adjacency tables (built on demand by
// UpdateTopology), the texture image names that face tags select, and an
// axis-aligned bounding box computed on demand.
//
// Element accessors (GetFace, GetNormal, ...) are not range-checked; the
// corner accessors and the corner setters are, so a bad index in a face read
// from a file can never reach outside an array. One thread at a time.
class RecMesh2
{
public:
    using Float3 = vmesh::Float3;
    using Float2 = vmesh::Float2;

    // Low 32 bits: face index; high 32 bits: corner number (0, 1 or 2).
    using CornerRef = uint64_t;
    static CornerRef MakeCornerRef(int32_t face, int32_t corner)
    {
        return static_cast<uint32_t>(face) | (static_cast<uint64_t>(static_cast<uint32_t>(corner)) << 32);
    }
    static constexpr CornerRef kNoCorner = ~CornerRef(0);

    class VertexComponent
    {
    public:
        virtual ~VertexComponent() = default;
        // Removes the last entry equal to (face, corner), keeping the order
        // of the others; its former position, or -1 when it was not listed.
        int32_t RemoveCorner(int32_t face, int32_t corner);

        int32_t index = -1;
        BiVector<CornerRef> corners;
    };

    class PointComponent : public VertexComponent
    {
    public:
        Float3 position;
    };

    class NormalComponent : public VertexComponent
    {
    public:
        Float3 normal;
    };

    class TexCoordComponent : public VertexComponent
    {
    public:
        float u = 0.0f;
        float v = 0.0f;
    };

    // Entry k names a neighbouring point and the edge joining it.
    struct PointAdjacency
    {
        BiVector<int32_t> neighbourPoints;
        BiVector<int32_t> edges;
    };

    // Entry k names a face sharing an edge and that edge.
    struct FaceAdjacency
    {
        BiVector<int32_t> neighbourFaces;
        BiVector<int32_t> sharedEdges;
    };

    // a <= b; faces in the order they were met.
    struct Edge
    {
        int32_t a = -1;
        int32_t b = -1;
        BiVector<int32_t> faces;
    };

    struct Corner
    {
        int32_t point = -1;
        int32_t normal = -1;
        int32_t texCoord = -1;
        int32_t unused = -1;
    };

    struct Face
    {
        int32_t index = -1;
        int32_t tag = -1;
        Corner corners[3];
    };

    RecMesh2();
    ~RecMesh2();
    RecMesh2(const RecMesh2&) = default;
    RecMesh2& operator=(const RecMesh2&) = default;

    // Empties every array and textureNames and resets the box; texturePath
    // stays.
    void Clear();

    // ---- Counts and elements ----
    int32_t PointCount() const { return m_points.Count(); }
    int32_t NormalCount() const { return m_normals.Count(); }
    int32_t TexCoordCount() const { return m_texCoords.Count(); }
    int32_t FaceCount() const { return m_faces.Count(); }
    int32_t EdgeCount() const { return m_edges.Count(); }
    int32_t TextureNameCount() const { return m_textureNames.Count(); }
    bool HasPoints() const { return m_points.Count() > 0; }
    bool HasNormals() const { return m_normals.Count() > 0; }
    bool HasTexCoords() const { return m_texCoords.Count() > 0; }
    bool HasFaces() const { return m_faces.Count() > 0; }

    Face& GetFace(int32_t i) { return m_faces[i]; }
    const Face& GetFace(int32_t i) const { return m_faces[i]; }
    PointComponent& GetPoint(int32_t i) { return m_points[i]; }
    const PointComponent& GetPoint(int32_t i) const { return m_points[i]; }
    NormalComponent& GetNormal(int32_t i) { return m_normals[i]; }
    const NormalComponent& GetNormal(int32_t i) const { return m_normals[i]; }
    TexCoordComponent& GetTexCoord(int32_t i) { return m_texCoords[i]; }
    const TexCoordComponent& GetTexCoord(int32_t i) const { return m_texCoords[i]; }
    const PointAdjacency& GetPointAdjacency(int32_t i) const { return m_pointAdjacency[i]; }
    const FaceAdjacency& GetFaceAdjacency(int32_t i) const { return m_faceAdjacency[i]; }
    const Edge& GetEdge(int32_t i) const { return m_edges[i]; }

    // Values a corner references; (0, 0, 0) / (0, 0) when the face or the
    // referenced element does not exist (index -1 included).
    Float3 CornerPosition(int32_t face, int32_t corner) const;
    Float3 CornerNormal(int32_t face, int32_t corner) const;
    Float2 CornerTexCoord(int32_t face, int32_t corner) const;

    QString TexturePath() const { return m_texturePath; }
    void SetTexturePath(const QString& path) { m_texturePath = path; }
    // Null string for an index outside the list.
    QString TextureName(int32_t i) const;
    void AddTextureName(const QString& name) { m_textureNames.PushBack(name); }

    // ---- Adding elements (each returns the new element) ----
    PointComponent& AddPoint();
    PointComponent& AddPoint(const Float3& position);
    NormalComponent& AddNormal();
    // Stored as a unit vector; a zero vector stays zero.
    NormalComponent& AddNormal(const Float3& normal);
    TexCoordComponent& AddTexCoord();
    TexCoordComponent& AddTexCoord(const Float2& uv);
    void AddPoints(int32_t n);
    void AddNormals(int32_t n);
    void AddTexCoords(int32_t n);
    void AddFaces(int32_t n);
    Face& AddFace();
    Face& AddFace(int32_t tag);
    // Points are set only when the mesh has points, normals only when it has
    // normals, texture coordinates only when it has some; A is corner 0.
    Face& AddFace(int32_t pointA, int32_t normalA, int32_t texA, int32_t pointB, int32_t normalB, int32_t texB,
                  int32_t pointC, int32_t normalC, int32_t texC, int32_t tag);

    // ---- Face corners ----
    // Move a corner to another element, keeping the elements' corner lists
    // true. A negative index means "none". Returns the appended reference,
    // the unchanged index when nothing changed, or kNoCorner when the face,
    // the corner number or the element index is out of range (refused,
    // nothing changes).
    CornerRef SetCornerPoint(int32_t face, int32_t corner, int32_t point);
    CornerRef SetCornerNormal(int32_t face, int32_t corner, int32_t normal);
    CornerRef SetCornerTexCoord(int32_t face, int32_t corner, int32_t texCoord);

    // ---- Bounding box ----
    void UpdateBoundingBox();
    // Recompute first when a half extent is 0; a mesh without points gives
    // (0, 0, 0) (the half extents also log "No Points").
    Float3 BoundingBoxCenter();
    Float3 BoundingBoxHalfExtents();
    void ResetBoundingBox();

    // Appends copies of the other mesh's points, normals (normalised), texture
    // coordinates and faces (tag -1, indices shifted). Corner lists of the new
    // components stay empty; names and topology are not touched. Appending
    // the mesh to itself appends a copy of it.
    void Append(const RecMesh2& other);

    // ---- Files (RecMesh2Obj*.cpp, RecMesh2Ply.cpp) ----
    bool LoadObj(const QString& path);
    bool LoadObjWithMaterials(const QString& path);
    bool SaveObj(const QString& path, bool groupByTag);
    bool SaveAtlasObj();
    bool SavePly(const QString& path, bool ascii);

    // ---- Topology and processing (RecMesh2Topology.cpp) ----
    void UpdateTopology();
    void OtherEdgeAtCorner(int32_t face, int32_t corner, int32_t& edge) const;
    void CrossEdge(int32_t& face, int32_t& corner, int32_t edge) const;
    void CornerAcrossEdge(int32_t face, int32_t& corner, int32_t edge) const;
    void ComputePointNormal(int32_t point);
    void Smooth();
    void SmoothBoundary();
    void RemoveSmallComponents(int32_t maxFaces);

    // ---- Texture coordinates from one colour view (library
    // Mesh_RecMesh2_ViewTexCoords, RecMesh2ViewTexCoords.h) ----
    static bool GenerateTexCoords(IRecDevice* device, RecMesh2& mesh, const ColourView& view);

private:
    template <typename Component>
    CornerRef SetCorner(BiVector<Component>& elements, int32_t Corner::*slot, int32_t face, int32_t corner,
                        int32_t element);
    bool IsFaceCorner(int32_t face, int32_t corner) const;
    bool TopologyMatchesFaces() const;
    void SmoothPass(bool innerSides);

    BiVector<PointComponent> m_points;
    BiVector<NormalComponent> m_normals;
    BiVector<TexCoordComponent> m_texCoords;
    BiVector<Face> m_faces;
    BiVector<PointAdjacency> m_pointAdjacency;
    BiVector<FaceAdjacency> m_faceAdjacency;
    BiVector<Edge> m_edges;
    QString m_texturePath;
    BiVector<QString> m_textureNames;
    Float3 m_center;
    Float3 m_halfExtents;
};
