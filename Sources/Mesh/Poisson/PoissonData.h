#pragma once

#include "Sources/Mesh/OrbMesh/MeshVector.h"

#include <cstdint>
#include <vector>

namespace vpoisson {

// One input sample: position and normal, 24 bytes, normal of any length.
struct OrientedPoint
{
    vmesh::Float3 position;
    vmesh::Float3 normal;
};
static_assert(sizeof(OrientedPoint) == 24, "oriented points are packed position + normal");

template <typename Real>
struct PVertex
{
    Real position[3] = {0, 0, 0};
    Real value = 0; // the solver's value at the vertex; not read by the program
};
static_assert(sizeof(PVertex<float>) == 16, "output vertices are four floats");

// A vertex reference as the reconstruction passes it.
struct VertexRef
{
    int index = 0;
    bool inCore = true;
};

// Source of oriented points for the reconstruction.
template <typename Real>
class PointStream
{
public:
    virtual ~PointStream() = default;
    virtual void Reset() = 0;
    // Copies the next position and normal and returns true; false at the end.
    virtual bool NextPoint(Real position[3], Real normal[3]) = 0;
};

// The stream over an array of oriented points. Points whose position or
// normal is not finite, or whose normal has no length, are left out: the
// normal is divided by its length and a NaN would spoil the whole solve.
class RecPointCloudStream : public PointStream<float>
{
public:
    RecPointCloudStream(const OrientedPoint* points, size_t count);

    void Reset() override { m_cursor = 0; }
    bool NextPoint(float position[3], float normal[3]) override;

    size_t Count() const { return m_positions.size(); }
    size_t Dropped() const { return m_dropped; }

private:
    uint64_t m_cursor = 0;
    std::vector<vmesh::Float3> m_positions;
    std::vector<vmesh::Float3> m_normals;
    size_t m_dropped = 0;
};

// Output interface: in-core points are filled directly, out-of-core points
// and polygons through the calls below.
template <typename Vertex>
class CoredMeshData
{
public:
    std::vector<Vertex> inCorePoints;

    virtual void ResetIterator() = 0;
    virtual int AddOutOfCorePoint(const Vertex& vertex) = 0;
    virtual int AddPolygon(const std::vector<VertexRef>& vertices) = 0;
    virtual int NextOutOfCorePoint(Vertex& vertex) = 0;
    virtual int NextPolygon(std::vector<VertexRef>& vertices) = 0;
    virtual int OutOfCorePointCount() = 0;
    virtual int PolygonCount() = 0;

protected:
    ~CoredMeshData() = default;
};

// Polygon entries: i >= 0 is in-core point i, j < 0 is out-of-core point ~j.
template <typename Vertex>
class CoredVectorMeshData final : public CoredMeshData<Vertex>
{
public:
    void ResetIterator() override
    {
        m_polygonCursor = 0;
        m_outOfCoreCursor = 0;
    }
    int AddOutOfCorePoint(const Vertex& vertex) override
    {
        m_outOfCorePoints.push_back(vertex);
        return static_cast<int>(m_outOfCorePoints.size()) - 1;
    }
    int AddPolygon(const std::vector<VertexRef>& vertices) override
    {
        std::vector<int32_t> polygon(vertices.size());
        for (size_t i = 0; i < vertices.size(); ++i)
            polygon[i] = vertices[i].inCore ? vertices[i].index : ~vertices[i].index;
        m_polygons.push_back(std::move(polygon));
        return static_cast<int>(m_polygons.size()) - 1;
    }
    int NextOutOfCorePoint(Vertex& vertex) override
    {
        if (m_outOfCoreCursor >= static_cast<int>(m_outOfCorePoints.size()))
            return 0;
        vertex = m_outOfCorePoints[static_cast<size_t>(m_outOfCoreCursor++)];
        return 1;
    }
    int NextPolygon(std::vector<VertexRef>& vertices) override
    {
        if (m_polygonCursor >= static_cast<int>(m_polygons.size()))
            return 0;
        const std::vector<int32_t>& polygon = m_polygons[static_cast<size_t>(m_polygonCursor++)];
        vertices.resize(polygon.size());
        for (size_t i = 0; i < polygon.size(); ++i) {
            vertices[i].inCore = polygon[i] >= 0;
            vertices[i].index = polygon[i] >= 0 ? polygon[i] : ~polygon[i];
        }
        return 1;
    }
    int OutOfCorePointCount() override { return static_cast<int>(m_outOfCorePoints.size()); }
    int PolygonCount() override { return static_cast<int>(m_polygons.size()); }

private:
    std::vector<Vertex> m_outOfCorePoints;
    std::vector<std::vector<int32_t>> m_polygons;
    int m_polygonCursor = 0;
    int m_outOfCoreCursor = 0;
};

} // namespace vpoisson
