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

        // The answers of the operations above as flat arrays, for an
        // adapter that keeps them: a patch's build asks them millions of
        // times, and reads the arrays then instead of calling. An adapter
        // with tables has every edge linked and no face deleted.
        struct Tables
        {
            const float* positions;           // x, y, z per vertex
            const int32_t* faceVertices;      // 3 per face
            const uint32_t* neighbourFaces;   // 3 per face: GetNeighbourFace
            const uint8_t* neighbourEdges;    // 3 per face: GetNeighbourEdge
            const uint32_t* vertexFaceStart;  // per vertex and one more: where its faces begin
            const uint32_t* vertexFaces;      // GetVertexFace, vertex after vertex
            const uint8_t* vertexFaceCorners; // GetVertexFaceCorner, likewise
        };
        const Tables* FlatTables() const { return m_tables; }

    protected:
        // Adapters live by value beside the patch that uses them.
        ~MeshType() = default;
        const Tables* m_tables = nullptr;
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

    // The host's answers, from its tables when it has them.
    const float* HostPosition(uint64_t vertex) const
    {
        return m_tables ? m_tables->positions + 3 * vertex : m_mesh->GetPosition(vertex);
    }
    int32_t HostFaceVertex(uint64_t face, uint64_t corner) const
    {
        return m_tables ? m_tables->faceVertices[3 * face + corner] : m_mesh->GetFaceVertex(face, corner);
    }
    uint64_t HostNeighbourFace(uint64_t face, uint64_t edge) const
    {
        return m_tables ? m_tables->neighbourFaces[3 * face + edge] : m_mesh->GetNeighbourFace(face, edge);
    }
    uint64_t HostNeighbourEdge(uint64_t face, uint64_t edge) const
    {
        return m_tables ? m_tables->neighbourEdges[3 * face + edge] : m_mesh->GetNeighbourEdge(face, edge);
    }
    bool HostEdgeLinked(uint64_t face, uint64_t edge) const
    {
        return m_tables ? true : m_mesh->IsEdgeLinked(face, edge);
    }
    uint64_t HostVertexFaceCount(uint64_t vertex) const
    {
        return m_tables ? m_tables->vertexFaceStart[vertex + 1] - m_tables->vertexFaceStart[vertex]
                        : m_mesh->GetVertexFaceCount(vertex);
    }
    uint64_t HostVertexFace(uint64_t vertex, uint64_t k) const
    {
        return m_tables ? m_tables->vertexFaces[m_tables->vertexFaceStart[vertex] + k] : m_mesh->GetVertexFace(vertex, k);
    }
    uint64_t HostVertexFaceCorner(uint64_t vertex, uint64_t k) const
    {
        return m_tables ? m_tables->vertexFaceCorners[m_tables->vertexFaceStart[vertex] + k]
                        : m_mesh->GetVertexFaceCorner(vertex, k);
    }

    const MeshType* m_mesh;
    const MeshType::Tables* m_tables;
    // Local number per host face / vertex; -1 outside the patch, and while
    // a patch grows around faces also -2 (rejected) and -3 (pending).
    std::vector<int32_t> m_faceLocal;
    std::vector<int32_t> m_vertexLocal;
    std::vector<uint64_t> m_faces;    // host face per local face
    std::vector<uint64_t> m_vertices; // host vertex per local vertex
};
