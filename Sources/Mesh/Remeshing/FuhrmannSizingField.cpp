// Where the surface needs many vertices: a curvature-driven density per
// input vertex, the boundary chains, and the split of the vertex budget
// between samples inside faces and samples on the boundary.
#include "Sources/Mesh/Remeshing/FuhrmannRemeshing.h"

#include "Sources/Utils/Tasks/WorkerPool/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace fuhrmann_remeshing_property {

namespace {

struct Vec3 {
    double x = 0.0, y = 0.0, z = 0.0;
};

Vec3 operator-(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Cross(const Vec3& a, const Vec3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Length(const Vec3& a) { return std::sqrt(Dot(a, a)); }

Vec3 PositionOf(const RemeshingInputMesh& mesh, int vertex)
{
    const auto& v = mesh.Vertices[static_cast<std::size_t>(vertex)];
    return {v.x, v.y, v.z};
}

// Rounding can push a normalised dot product just past 1 or -1, where acos returns NaN.
double ClampCos(double c) { return std::max(-1.0, std::min(1.0, c)); }
double SinOf(double c) { return std::sqrt(std::max(0.0, 1.0 - c * c)); }

// Twice the area of a face.
double DoubledArea(const RemeshingInputMesh& mesh, int face)
{
    const auto& f = mesh.Faces[static_cast<std::size_t>(face)];
    const Vec3 p0 = PositionOf(mesh, f.vertex[0]);
    return Length(Cross(PositionOf(mesh, f.vertex[1]) - p0, PositionOf(mesh, f.vertex[2]) - p0));
}

} // namespace

float FuhrmannRemeshing::EdgeLength(int edge) const
{
    const auto& e = inputMesh.Edges[static_cast<std::size_t>(edge)];
    return static_cast<float>(Length(PositionOf(inputMesh, e.second) - PositionOf(inputMesh, e.first)));
}

// Lists the boundary edges so that neighbours on a chain follow one another, and notes for each
// the end the walk enters by. Boundary edges stored as (0,1), (1,2) and (0,2) come out in that
// order with start ends 0, 0 and 1. The sample spacing relies on this order.
void FuhrmannRemeshing::CollectFeatureChains()
{
    const std::size_t edgeCount = inputMesh.Edges.size();
    featureEdges.clear();
    featureStartEnds.clear();
    featureEdges.reserve(edgeCount);
    featureStartEnds.reserve(edgeCount);
    std::vector<bool> visited(edgeCount, false);
    for (std::size_t a = 0; a < edgeCount; ++a) {
        if (visited[a])
            continue;
        visited[a] = true;
        if (!inputMesh.IsBoundaryEdge(static_cast<int>(a)))
            continue;
        featureEdges.push_back(static_cast<int>(a));
        featureStartEnds.push_back(0);
        // The first edge is walked from first to second, matching the 0 just stored, so the search
        // goes on at its second vertex. A closed loop ends when it is back at the start and finds
        // no unvisited edge.
        int current = inputMesh.Edges[a].second;
        for (;;) {
            int next = -1;
            for (const IntPair& entry : inputMesh.VertexEdgeRange(current)) {
                const int edge = entry.first;
                if (visited[static_cast<std::size_t>(edge)])
                    continue;
                // Marked before the boundary test, so interior edges met on the way are not looked
                // at again by the outer loop either.
                visited[static_cast<std::size_t>(edge)] = true;
                if (!inputMesh.IsBoundaryEdge(edge))
                    continue;
                featureEdges.push_back(edge);
                featureStartEnds.push_back(entry.second);
                const auto& e = inputMesh.Edges[static_cast<std::size_t>(edge)];
                next = entry.second == 0 ? e.second : e.first;
            }
            if (next < 0)
                break;
            current = next;
        }
    }
    featureEdges.shrink_to_fit();
    featureStartEnds.shrink_to_fit();
}

// Works in an order that matters: interior vertices get a density from curvature, boundary
// vertices then borrow from their neighbours, and the finished field is smoothed. A mesh with no
// positive density at all gets a uniform one instead.
void FuhrmannRemeshing::ComputeDensity()
{
    auto& vertices = inputMesh.Vertices;
    const std::size_t vertexCount = vertices.size();
    vexathread::WorkerPool& pool = vexathread::MeshWorkers();
    // Every face's unit normal, made once on the pool: the interior vertices'
    // curvatures below read them from many threads.
    std::vector<Vec3> normals(inputMesh.Faces.size());
    pool.ParallelFor(normals.size(), 4096, [&](std::size_t begin, std::size_t end) {
        for (std::size_t face = begin; face < end; ++face) {
            const auto& f = inputMesh.Faces[face];
            const Vec3 p = PositionOf(inputMesh, f.vertex[0]);
            Vec3 n = Cross(PositionOf(inputMesh, f.vertex[1]) - p, PositionOf(inputMesh, f.vertex[2]) - p);
            const double l = Length(n);
            // A face without area keeps a zero normal rather than a division by zero; the bend sum
            // below recognises it by its length and skips the edge.
            if (l > 0.0)
                n = {n.x / l, n.y / l, n.z / l};
            normals[face] = n;
        }
    });
    auto faceNormal = [&](int face) -> const Vec3& { return normals[static_cast<std::size_t>(face)]; };
    auto hasBoundaryEdge = [&](int v) {
        for (const IntPair& entry : inputMesh.VertexEdgeRange(v))
            if (inputMesh.IsBoundaryEdge(entry.first))
                return true;
        return false;
    };
    auto finiteOrZero = [](double d) { return std::isfinite(d) ? static_cast<float>(d) : 0.0f; };

    // The interior vertices' values read only the geometry: each is made on
    // its own, on the pool. The boundary vertices' pass below reads values
    // of vertices before it in order, so it stays one pass.
    std::atomic<bool> interiorPositive{false};
    const double pi = 3.14159265358979323846;
    pool.ParallelFor(vertexCount, 1024, [&](std::size_t first, std::size_t last) {
        bool positive = false;
        for (std::size_t vi = first; vi < last; ++vi) {
            const int v = static_cast<int>(vi);
            // Boundary vertices wait for the serial pass, since their ring of faces is open and
            // the angle deficit below assumes a full turn.
            if (inputMesh.VertexFaceCount(v) == 0 || hasBoundaryEdge(v))
                continue;
            double area = 0.0;
            double angleSum = 0.0;
            for (const IntPair& entry : inputMesh.VertexFaceRange(v)) {
                const auto& f = inputMesh.Faces[static_cast<std::size_t>(entry.first)];
                const Vec3 p = PositionOf(inputMesh, f.vertex[entry.second]);
                const Vec3 q = PositionOf(inputMesh, f.vertex[(entry.second + 1) % 3]);
                const Vec3 r = PositionOf(inputMesh, f.vertex[(entry.second + 2) % 3]);
                const double b = Length(q - p), g = Length(r - p), h = Length(q - r);
                // A face with a zero-length edge has no angles and no area.
                if (!(b > 0.0 && g > 0.0 && h > 0.0))
                    continue;
                const double cosP = ClampCos(Dot(q - p, r - p) / (b * g));
                const double cosR = ClampCos(Dot(p - r, q - r) / (g * h));
                const double cosQ = ClampCos(Dot(p - q, r - q) / (b * h));
                angleSum += std::acos(cosP);
                const double sinP = SinOf(cosP), sinR = SinOf(cosR), sinQ = SinOf(cosQ);
                if (cosP < 0.0 || cosR < 0.0 || cosQ < 0.0) {
                    const double tanR = cosR != 0.0 ? sinR / cosR : 0.0;
                    const double tanQ = cosQ != 0.0 ? sinQ / cosQ : 0.0;
                    area += g * b * sinP / 2.0 - g * g * tanR / 8.0 - b * b * tanQ / 8.0;
                } else {
                    // The part of the face nearest to the vertex, from the cotangents of the two
                    // opposite angles. In a right isosceles triangle with legs of 1 and the vertex
                    // at the right angle, both cotangents are 1 and the share is 2/8 = 0.25, half
                    // the face.
                    const double cotQ = sinQ > 0.0 ? cosQ / sinQ : 0.0;
                    const double cotR = sinR > 0.0 ? cosR / sinR : 0.0;
                    area += (g * g * cotQ + b * b * cotR) / 8.0;
                }
            }
            double density = 0.0;
            if (area > 0.0) {
                // The Gaussian curvature: how far the angles fall short of a full turn, per unit
                // of area. It is zero where the faces lie flat and negative at a saddle. At the
                // corner of a unit cube with three such triangles it is 1.571/0.75 = 2.09.
                const double gauss = (2.0 * pi - angleSum) / area;
                double bendSum = 0.0;
                for (const IntPair& entry : inputMesh.VertexEdgeRange(v)) {
                    const auto& sides = inputMesh.EdgeFaces[static_cast<std::size_t>(entry.first)];
                    if (sides[0] < 0 || sides[1] < 0)
                        continue;
                    const double length = EdgeLength(entry.first);
                    if (!(length > 0.0))
                        continue;
                    const Vec3& n0 = faceNormal(sides[0]);
                    const Vec3& n1 = faceNormal(sides[1]);
                    const double l0 = Length(n0), l1 = Length(n1);
                    if (!(l0 > 0.0 && l1 > 0.0))
                        continue;
                    bendSum += length * std::acos(ClampCos(Dot(n0, n1) / (l0 * l1)));
                }
                // Mean curvature from the bend angle across each edge times the edge length. The
                // same cube corner has three edges of length 1 bent by 1.571, so 4.712/3 = 1.571.
                const double mean = bendSum / (4.0 * area);
                // Twice c is the sum of the absolute principal curvatures. When both have the same
                // sign that is twice the mean; at a saddle they partly cancel in the mean, so the
                // root is used. Mean 1 and Gauss -3 give c = 2 and a density of 4 before the cap.
                // The root's argument cannot be negative in that branch.
                const double c = gauss >= 0.0 ? mean : std::sqrt(mean * mean - gauss);
                density = std::min(2.0 * c, static_cast<double>(settings.maxCurvature));
            }
            vertices[vi].density = finiteOrZero(density);
            positive = positive || vertices[vi].density > 0.0f;
        }
        // The blocks share this one flag and write nothing to it but true, at most once per block,
        // so their order does not matter.
        if (positive)
            interiorPositive = true;
    });
    bool anyPositive = interiorPositive;

    // A boundary vertex takes twice the average density of the neighbours across its non-boundary
    // edges, weighted by edge length. Neighbours of density 1 at length 1 and density 2 at length
    // 3 give 14/4 = 3.5, then limited by minDensity and maxDensity. With no such edge, as at the
    // tip of a lone triangle, the value is 0.
    for (std::size_t vi = 0; vi < vertexCount; ++vi) {
        const int v = static_cast<int>(vi);
        if (!hasBoundaryEdge(v))
            continue;
        double total = 0.0;
        double weight = 0.0;
        for (const IntPair& entry : inputMesh.VertexEdgeRange(v)) {
            if (inputMesh.IsBoundaryEdge(entry.first))
                continue;
            const auto& e = inputMesh.Edges[static_cast<std::size_t>(entry.first)];
            const int neighbour = entry.second == 0 ? e.second : e.first;
            const double length = EdgeLength(entry.first);
            total += 2.0 * length * vertices[static_cast<std::size_t>(neighbour)].density;
            weight += length;
        }
        double density = 0.0;
        if (weight > 0.0)
            density = std::max(static_cast<double>(settings.minDensity),
                               std::min(static_cast<double>(settings.maxDensity), total / weight));
        vertices[vi].density = finiteOrZero(density);
        anyPositive = anyPositive || vertices[vi].density > 0.0f;
    }

    // If all densities were zero, every face weight would be zero too, and
    // DistributeInteriorSamples refuses a zero total. The constant 1 spreads samples evenly by
    // area instead.
    if (anyPositive) {
        for (int i = 0; i < settings.densitySmoothingIterations; ++i)
            SmoothDensity();
    } else {
        for (auto& vertex : vertices)
            vertex.density = 1.0f;
    }
}

// Moves each density slightly towards its neighbours, with nearer ones counting more through the
// weight 1/length. The old value is also scaled by 0.99: a vertex at 2 whose neighbours average 4
// gets 1.98 + 0.01 * 2 = 2.
void FuhrmannRemeshing::SmoothDensity()
{
    auto& vertices = inputMesh.Vertices;
    std::vector<float> smoothed(vertices.size());
    const bool hasEdgeTable = inputMesh.VertexEdgeRanges.size() == vertices.size();
    // A simultaneous pass: every new value reads only old ones.
    vexathread::MeshWorkers().ParallelFor(vertices.size(), 2048, [&](std::size_t first, std::size_t last) {
        for (std::size_t vi = first; vi < last; ++vi) {
            const double d = vertices[vi].density;
            double value = 0.99 * d;
            if (hasEdgeTable) {
                double sum = 0.0;
                double weight = 0.0;
                for (const IntPair& entry : inputMesh.VertexEdgeRange(static_cast<int>(vi))) {
                    const double length = EdgeLength(entry.first);
                    if (!(length > 0.0))
                        continue;
                    const auto& e = inputMesh.Edges[static_cast<std::size_t>(entry.first)];
                    const int neighbour = entry.second == 0 ? e.second : e.first;
                    sum += (vertices[static_cast<std::size_t>(neighbour)].density - d) / length;
                    weight += 1.0 / length;
                }
                // Without a usable edge the value is just scaled; an infinite weight, from
                // extremely short edges, is not used either.
                if (weight > 0.0 && std::isfinite(weight))
                    value += 0.01 * sum / weight;
            }
            smoothed[vi] = std::isfinite(value) ? static_cast<float>(value) : 0.0f;
        }
    });
    for (std::size_t vi = 0; vi < vertices.size(); ++vi)
        vertices[vi].density = smoothed[vi];
}

// Uses twice the area. The factor does no harm in the distribution, because weightedArea is the
// sum of these same values and the 2 cancels in the ratio. Change both together.
float FuhrmannRemeshing::FaceWeight(int face) const
{
    const auto& f = inputMesh.Faces[static_cast<std::size_t>(face)];
    const double mean = (static_cast<double>(inputMesh.Vertices[static_cast<std::size_t>(f.vertex[0])].density)
                         + inputMesh.Vertices[static_cast<std::size_t>(f.vertex[1])].density
                         + inputMesh.Vertices[static_cast<std::size_t>(f.vertex[2])].density)
                        / 3.0;
    return static_cast<float>(DoubledArea(inputMesh, face) * mean);
}

// The exact integral of the density along the edge, as it varies linearly between the ends: length
// 1 with densities 1 and 3 gives 2. SampleFeatureEdge measures its steps in this same unit.
double FuhrmannRemeshing::FeatureEdgeWeight(int entry) const
{
    const int edge = featureEdges[static_cast<std::size_t>(entry)];
    const auto& e = inputMesh.Edges[static_cast<std::size_t>(edge)];
    return static_cast<double>(EdgeLength(edge))
           * (static_cast<double>(inputMesh.Vertices[static_cast<std::size_t>(e.first)].density)
              + inputMesh.Vertices[static_cast<std::size_t>(e.second)].density)
           / 2.0;
}

// Finds one sampling rate t for which boundary samples, wl * t, and interior samples, 2 * wa * k *
// t^2 / sqrt(3), together use up the budget, and takes the positive root. A unit square of density
// 1 has wa = pa = 2, wl = pl = 4 and k = 1; a budget of 100 gives r = 30.66 and 23 boundary
// samples, leaving 77 inside.
BudgetSplit FuhrmannRemeshing::SplitBudget(int vertexBudget) const
{
    BudgetSplit split;
    double wa = 0.0;
    double pa = 0.0;
    for (std::size_t f = 0; f < inputMesh.Faces.size(); ++f) {
        wa += FaceWeight(static_cast<int>(f));
        pa += DoubledArea(inputMesh, static_cast<int>(f));
    }
    double wl = 0.0;
    double pl = 0.0;
    for (std::size_t i = 0; i < featureEdges.size(); ++i) {
        wl += FeatureEdgeWeight(static_cast<int>(i));
        pl += EdgeLength(featureEdges[i]);
    }
    if (!std::isfinite(wa) || !std::isfinite(wl))
        return split;
    // Stays zero on a closed surface, whose whole budget then goes to the faces.
    double boundary = 0.0;
    if (pl > 0.0 && wl > 0.0) {
        const double sqrt3 = std::sqrt(3.0);
        const double k = wl * wl * pa / (pl * pl * wa);
        const double r = std::sqrt(wa * 8.0 * vertexBudget / sqrt3 * k + wl * wl);
        boundary = std::trunc((r - wl) * sqrt3 / (wa * 4.0 * k) * wl);
        // A split that cannot be computed (no area, overflow) is no count.
        if (!std::isfinite(boundary) || boundary < std::numeric_limits<int>::min()
            || boundary > std::numeric_limits<int>::max())
            return split;
    }
    split.ok = true;
    split.featureCount = static_cast<int>(boundary);
    // Taken as the remainder, so the two counts add up to the budget despite the truncation.
    split.interiorCount = vertexBudget - split.featureCount;
    split.weightedArea = wa;
    split.weightedLength = wl;
    return split;
}

} // namespace fuhrmann_remeshing_property
