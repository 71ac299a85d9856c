#pragma once

#include <cstdint>
#include <vector>

// A set of triangles of a host mesh, kept as index maps onto it: local face
// and vertex numbers, and (in the round patch) the one-rings and the
// boundary loop. The host mesh is read only through the adapter MeshType;
// adapter and host mesh must outlive the patch, which never writes them.
class MeshPatch
{
public:
    // The host-mesh adapter. An edge e of a face joins corners e and
    // (e + 1) mod 3; indices are host indices.
    class MeshType
    {
    public:
        virtual const float* GetPosition(uint64_t vertex) const = 0;
        virtual int32_t GetFaceVertex(uint64_t face, uint64_t corner) const = 0;
        virtual const float* GetCornerPosition(uint64_t face, uint64_t corner) const = 0;
        // Deleted faces included.
        virtual uint64_t GetFaceCount() const = 0;
        virtual uint64_t GetVertexCount() const = 0;
        // The face across edge e; the face itself at a border edge.
        virtual uint64_t GetNeighbourFace(uint64_t face, uint64_t edge) const = 0;
        // The number of the same edge inside that neighbour.
        virtual uint64_t GetNeighbourEdge(uint64_t face, uint64_t edge) const = 0;
        // The adjacency across the edge can be walked: a border, or the
        // neighbour's matching edge leads back.
        virtual bool IsEdgeLinked(uint64_t face, uint64_t edge) const = 0;
        virtual bool IsFaceDeleted(uint64_t face) const = 0;
        virtual bool IsBorderEdge(uint64_t face, uint64_t edge) const = 0;
        // Live faces that use the vertex, and the corner it sits at in each.
        virtual uint64_t GetVertexFaceCount(uint64_t vertex) const = 0;
        virtual uint64_t GetVertexFace(uint64_t vertex, uint64_t k) const = 0;
        virtual uint64_t GetVertexFaceCorner(uint64_t vertex, uint64_t k) const = 0;

    protected:
        // Adapters live by value beside the patch that uses them.
        ~MeshType() = default;
    };

    explicit MeshPatch(const MeshType* mesh);
    virtual ~MeshPatch() = default;

    // Every host face not marked deleted.
    virtual void BuildFromAllFaces();
    // The listed host faces, each once; deleted marks are not consulted.
    virtual void BuildFromFaces(const std::vector<uint64_t>& faces);

    // Gives the face the next local number unless it has one; whether it was added.
    bool AddFace(uint64_t face);
    bool ContainsFace(uint64_t face) const;

    const MeshType* Mesh() const { return m_mesh; }
    const std::vector<uint64_t>& Faces() const { return m_faces; }
    const std::vector<uint64_t>& Vertices() const { return m_vertices; }
    const std::vector<int32_t>& FaceLocal() const { return m_faceLocal; }
    const std::vector<int32_t>& VertexLocal() const { return m_vertexLocal; }

protected:
    // Local vertex numbers in order of first use by the local faces.
    void CollectVertices();

    const MeshType* m_mesh;
    // Local number per host face / vertex; -1 outside the patch, and while
    // a patch grows around faces also -2 (rejected) and -3 (pending).
    std::vector<int32_t> m_faceLocal;
    std::vector<int32_t> m_vertexLocal;
    std::vector<uint64_t> m_faces;    // host face per local face
    std::vector<uint64_t> m_vertices; // host vertex per local vertex
};
