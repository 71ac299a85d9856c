#pragma once

#include "Sources/Mesh/SelfIntersection/BoxesIntersector.h"

#include <QString>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A small triangle store of its own that finds intersecting face pairs and
// removes self-intersections by cutting the crossing faces out and filling
// the holes. Callers copy points and faces in, run one operation and copy
// the result back; it also reads and writes a minimal OBJ file so a removal
// can run from file to file. One owner, one thread.
class SelfIntersectionRemover
{
public:
    struct Point
    {
        float x = 0.0f, y = 0.0f, z = 0.0f;
    };
    struct Face
    {
        int32_t v[3] = {-1, -1, -1}; // orientation: (P1 - P0) x (P2 - P0)
        float normal[3] = {0.0f, 0.0f, 0.0f};
        float offset = 0.0f; // normal . x + offset = 0 on the plane
        uint8_t deleted = 0;
        int32_t edge[3] = {-1, -1, -1}; // slot k: v[k] -> v[(k + 1) % 3]
    };
    struct EdgeFace
    {
        int32_t face = -1;
        int32_t slot = -1;
    };
    struct Edge
    {
        int32_t a = -1, b = -1;
        std::vector<EdgeFace> faces; // every live face on this undirected edge
    };
    // Outcome of placing one face against the other's plane.
    struct ApexResult
    {
        enum Kind { kSeparate, kCoplanar, kPairs } kind = kSeparate;
        int32_t x = -1, y = -1, z = -1, w = -1; // point pairs (x, y) and (z, w)
    };
    struct Point2
    {
        float x = 0.0f, y = 0.0f;
    };
    using Triangle2 = std::array<Point2, 3>;

    static constexpr uint64_t kDefaultIterationLimit = 15;

    SelfIntersectionRemover() = default;

    // Filling.
    void ReservePoints(size_t count) { m_points.reserve(m_points.size() + count); }
    void ReserveFaces(size_t count) { m_faces.reserve(m_faces.size() + count); }
    void AddPoint(float x, float y, float z) { m_points.push_back(Point{x, y, z}); }
    void AddFace() { AddFace(-1, -1, -1); }
    void AddFace(int32_t a, int32_t b, int32_t c);
    void ComputeFacePlane(int32_t face);
    void SetIterationLimit(uint64_t limit) { m_iterationLimit = limit; }
    uint64_t IterationLimit() const { return m_iterationLimit; }

    // Reading.
    int32_t PointCount() const { return static_cast<int32_t>(m_points.size()); }
    const Point& GetPoint(int32_t index) const { return m_points[static_cast<size_t>(index)]; }
    int32_t FaceCount() const { return static_cast<int32_t>(m_faces.size()); }
    const Face& GetFace(int32_t index) const { return m_faces[static_cast<size_t>(index)]; }
    bool IsFaceDeleted(int32_t face) const { return GetFace(face).deleted != 0; }
    int32_t FacePoint(int32_t face, int slot) const { return GetFace(face).v[slot]; }
    int32_t FaceEdge(int32_t face, int slot) const { return GetFace(face).edge[slot]; }
    const Point& CornerPoint(int32_t face, int slot) const { return GetPoint(FacePoint(face, slot)); }
    int32_t EdgeCount() const { return static_cast<int32_t>(m_edges.size()); }
    const std::vector<EdgeFace>& EdgeFaces(int32_t edge) const { return m_edges[static_cast<size_t>(edge)].faces; }
    // Every live face names existing points.
    bool FacesAreValid() const;

    // Housekeeping.
    void CompactFaces();
    void DropUnreferencedPoints();
    void ResetEdges();
    void Clear();

    // Files. LoadObj leaves the store empty on failure.
    bool LoadObj(const QString& path);
    bool SaveObj(const QString& path) const;
    // The reader on its own (for the text of a file named `path`).
    bool ParseObj(const std::vector<char>& text, const std::string& path);

    // Face-pair test.
    static int Orient3D(const Point& p, const Point& q, const Point& r, const Point& s);
    static int Orient2D(const Point2& p, const Point2& q, const Point2& r);
    static int DominantAxis(const float normal[3]);
    static Point2 ProjectPoint(const Point& point, int axis);
    Triangle2 ProjectFace(int32_t face, int axis) const; // counter-clockwise
    bool FacesIntersect(int32_t a, int32_t b) const;
    ApexResult ApexPairs(int32_t a, int32_t b) const;
    bool CoplanarFacesIntersect(int32_t a, int32_t b) const;
    bool PointInFace2D(int32_t face, int32_t point) const;
    bool SegmentFaceIntersect(int32_t face, int32_t a, int32_t b, bool& coplanar) const;
    bool SegmentCrossingFace(int32_t face, int32_t x, int32_t y) const;
    bool SegmentTouchingFace(int32_t face, int32_t x, int32_t y, bool& coplanar) const;
    bool SegmentFace2D(int32_t face, int32_t a, int32_t b) const;
    bool SharedVertexIntersect(int32_t a, int32_t b, int cornerA, int cornerB) const;
    std::vector<IntersectionBox> MakeFaceBoxes(int32_t first, int32_t end) const;
    IntersectionPairs CandidatePairs(std::vector<IntersectionBox>& kept, int32_t first) const;
    IntersectionPairs FilterIntersectingPairs(const IntersectionPairs& candidates) const;
    // Every intersecting pair (each may come twice, in either order); empty
    // when a live face names a point that does not exist.
    IntersectionPairs FindIntersectingPairs() const;

    // Removal. True when the last iteration found no intersecting pair.
    bool RemoveSelfIntersections();
    void BuildEdges();
    bool RemoveNonManifold(std::vector<bool>& marks);
    std::vector<bool> FindNonManifoldVertices(const std::vector<bool>& nonManifoldEdges) const;
    int32_t DeleteFacesAtVertices(const std::vector<bool>& points, std::vector<bool>& marks);
    std::vector<int32_t> TraceHoleBoundary(int32_t start, std::vector<bool>& marks) const;
    static void SplitLoop(std::vector<int32_t>& list, size_t from, size_t end);
    void FillHole(const std::vector<int32_t>& run);
    void FillHoles(std::vector<bool>& marks);
    // Loads the input, removes, writes the output. False, with nothing
    // written, when the input cannot be loaded.
    static bool RemoveFromObjFile(const QString& input, const QString& output);

private:
    bool CoplanarTest(const Triangle2& first, const Triangle2& second) const;
    void DeleteFaceMarkingEdges(int32_t face, std::vector<bool>& marks);

    std::vector<Point> m_points;
    std::vector<Face> m_faces;
    std::vector<Edge> m_edges;
    uint64_t m_iterationLimit = kDefaultIterationLimit;
};
