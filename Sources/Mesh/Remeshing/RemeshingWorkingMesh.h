#pragma once
// The mesh the remeshing engine builds and edits. Records are removed lazily
// (a deleted mark, dropped in bulk by Compact) and full adjacency is kept so
// that local edits (adding faces, flipping and splitting edges, removing
// vertices) leave it valid without a rebuild.
#include "Sources/Mesh/Remeshing/NeighbourMap.h"
#include "Sources/Mesh/Triangulator/InlineList.h"

#include <QString>

#include <array>
#include <vector>

namespace fuhrmann_remeshing_property {

// Where a working vertex lies on the input mesh.
struct PositionInMesh {
    int face = -1;
    float weights[3] = {0.0f, 0.0f, 0.0f};
};

class RemeshingWorkingMesh {
public:
    struct Vertex {
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        bool deleted = false;
        float density = 0.0f;
        PositionInMesh position;
        bool feature = false;
    };
    struct Face {
        int vertex0 = -1;
        int vertex1 = -1;
        int vertex2 = -1;
        bool deleted = false;
        int Corner(int k) const { return k == 0 ? vertex0 : (k == 1 ? vertex1 : vertex2); }
        int& Corner(int k) { return k == 0 ? vertex0 : (k == 1 ? vertex1 : vertex2); }
    };
    struct Edge {
        int vertex0 = -1;
        int vertex1 = -1;
        bool deleted = false;
        int End(int s) const { return s == 0 ? vertex0 : vertex1; }
        int& End(int s) { return s == 0 ? vertex0 : vertex1; }
    };
    struct EdgeRef {
        int edge = -1;
        int end = -1;
    };
    // Eight entries hold all but the rare vertex of high valence, so the
    // links of a mesh are built and rebuilt without a heap block per vertex.
    struct VertexLinks {
        triangulator::InlineList<int, 8> faces;
        triangulator::InlineList<int, 8> corners;
        NeighbourMap<EdgeRef, 8> neighbours;
    };
    struct FaceLinks {
        int edge[3] = {-1, -1, -1};
        int slot[3] = {-1, -1, -1};
        int side[3] = {-1, -1, -1};
    };
    struct EdgeLinks {
        int face[2] = {-1, -1};
        int corner[2] = {-1, -1};
    };

    void Clear();
    void Reserve(int count);
    int AddVertex(float x, float y, float z);
    int AddFace(int a, int b, int c, bool link);
    // Rebuilds edges and links from the live faces; false (and no edges or
    // links) when the faces are not an oriented 2-manifold.
    bool BuildTopology();
    // Each vertex's live faces and their corners, in face order: the lists a
    // rebuild gives, which do not depend on how the vertices are numbered.
    struct FaceLists {
        std::vector<int> begin; // per vertex, and one past the last
        std::vector<int> faces;
        std::vector<int> corners;
    };
    FaceLists CollectFaceLists() const;
    // The same rebuild after PermuteVertices(order), taking each vertex's
    // faces from the lists collected before it instead of a pass over the faces.
    bool BuildTopology(const FaceLists& before, const std::vector<int>& order);
    void Compact();

    void RemoveEdge(int edge, bool cascade);
    void RemoveFace(int face, bool unlink, bool cascade);
    void RemoveVertex(int vertex, bool unlink);

    int FlipEdge(int edge);
    std::vector<int> QuadEdges(int edge) const;
    // The same without a list on the heap: the flip passes ask it at every flip.
    std::array<int, 4> QuadEdgesOf(int edge) const;
    std::vector<int> OneRing(int vertex) const;
    // The same into a list the caller keeps (emptied first).
    void OneRing(int vertex, std::vector<int>& ring) const;
    bool HasLiveEdge(int a, int b) const;
    bool IsHalfEdgeTaken(int a, int b) const;
    void ReplaceVertex(int oldVertex, int newVertex);
    void SplitEdgeWithVertices(int edge, int fromEnd, const std::vector<int>& vertices);
    // Vertices into the given order, faces renumbered; vertices not listed
    // are dropped with their faces. Links and edges are emptied; the caller
    // rebuilds the topology.
    void PermuteVertices(const std::vector<int>& order);
    // Live faces into the given order; faces not listed are dropped. Links are
    // cleared; the caller rebuilds the topology.
    void PermuteFaces(const std::vector<int>& order);
    int EdgeBetween(int a, int b) const;
    // Live vertices and faces as OBJ, written in full or not at all.
    bool SaveObj(const QString& path) const;

    std::vector<Vertex> Vertices;
    std::vector<Face> Faces;
    std::vector<Edge> Edges;
    std::vector<VertexLinks> VertexLinksTable;
    std::vector<FaceLinks> FaceLinksTable;
    std::vector<EdgeLinks> EdgeLinksTable;

private:
    void ClearLinks();
    void LinkFace(int face);
    bool Rebuild(const FaceLists* before, const std::vector<int>* order);
};

} // namespace fuhrmann_remeshing_property
