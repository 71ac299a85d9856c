#pragma once

#include "Sources/Mesh/OrbMesh/OrbMesh.h"

#include <set>
#include <vector>

// Implicit graphs over the face indices of an OrbMesh, the breadth-first
// search that walks them and the visitor that copies every face it reaches
// into a separate patch mesh. Graphs and visitors live on the caller's stack
// for one search and own nothing.
namespace vblack {

using FaceSet = std::set<int>;

class FaceGraph
{
public:
    struct Edge
    {
        int from = -1;
        int to = -1;
    };

    virtual ~FaceGraph() = default;
    virtual std::vector<Edge> OutEdges(int face) const;
};

// From a region face: every face that shares a position with it (the face
// itself once per corner). Faces outside the region have no edges. Needs the
// mesh's position-face table to be current.
class ConstructionGraph : public FaceGraph
{
public:
    ConstructionGraph(const OrbMesh& mesh, const FaceSet& region) : m_mesh(&mesh), m_region(&region) {}
    std::vector<Edge> OutEdges(int face) const override;

private:
    const OrbMesh* m_mesh;
    const FaceSet* m_region;
};

// The edge neighbours of a face that are not excluded (a border edge gives
// the face itself). Needs the mesh's face-face table to be current.
class FillingGraph : public FaceGraph
{
public:
    FillingGraph(const OrbMesh& mesh, const FaceSet& excluded) : m_mesh(&mesh), m_excluded(&excluded) {}
    std::vector<Edge> OutEdges(int face) const override;

private:
    const OrbMesh* m_mesh;
    const FaceSet* m_excluded;
};

template <typename Node, typename EdgeType>
class BfsVisitor
{
public:
    virtual ~BfsVisitor() = default;
    virtual void DiscoverVertex(Node) {}
    virtual void TreeEdge(const EdgeType&) {}
    virtual void ExamineVertex(Node) {}
};

using FaceVisitor = BfsVisitor<int, FaceGraph::Edge>;

// Appends one face of source to patch with three fresh vertices of its own
// (positions, normals and, for a coloured face, texture coordinates), then
// records it in copiedFaces and faceMap.
void CopyFaceToPatch(int face, const OrbMesh& source, OrbMesh& patch, FaceSet& copiedFaces, std::vector<int>& faceMap);

class PatchBuilder : public FaceVisitor
{
public:
    PatchBuilder(const OrbMesh& source, OrbMesh& patch, FaceSet& copiedFaces, std::vector<int>& faceMap)
        : m_source(&source), m_patch(&patch), m_copiedFaces(&copiedFaces), m_faceMap(&faceMap)
    {
    }
    void ExamineVertex(int face) override { CopyFaceToPatch(face, *m_source, *m_patch, *m_copiedFaces, *m_faceMap); }

private:
    const OrbMesh* m_source;
    OrbMesh* m_patch;
    FaceSet* m_copiedFaces;
    std::vector<int>* m_faceMap;
};

// Examines every face reachable from start once, in breadth-first order, the
// start face first. The visitor is taken by value: a PatchBuilder holds only
// pointers, so its effects land in the caller's objects.
void BreadthFirstSearchImpl(int start, const FaceGraph& graph, FaceVisitor& visitor);

template <typename Visitor>
void BreadthFirstSearch(int start, const FaceGraph& graph, Visitor visitor)
{
    BreadthFirstSearchImpl(start, graph, visitor);
}

} // namespace vblack
