// Samples on the input surface in proportion to the density: a triangular
// lattice inside each face, density-integrated spacing along the boundary.
#include "Sources/Mesh/Remeshing/FuhrmannRemeshing.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fuhrmann_remeshing_property {

namespace {

// Smallest k with k(k + 1)/2 >= n, corrected in integers after the square
// root so large counts do not lose a row to rounding.
int LatticeRows(int n)
{
    // Solves k(k + 1)/2 = n for k and rounds up. For n = 4 this is (5.745 - 1)/2 = 2.37, so 3
    // rows, which hold up to 6 points; 2 rows would hold 3.
    long long k = static_cast<long long>(std::ceil((std::sqrt(8.0 * n + 1.0) - 1.0) / 2.0));
    while (k * (k + 1) / 2 < n)
        ++k;
    while (k > 1 && (k - 1) * k / 2 >= n)
        --k;
    return static_cast<int>(k);
}

// Callers ask this before casting, since converting a double outside the int range, or a NaN, is
// undefined behaviour.
bool FitsInt(double value)
{
    return std::isfinite(value) && value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

} // namespace

// Gives each face its share of count by weight and carries the rounding error on to the next face.
// With count 10 and four faces of equal weight the share is 2.5: the faces get 3, 2, 3 and, as the
// remainder, 2.
bool FuhrmannRemeshing::DistributeInteriorSamples(int count, double weightedArea)
{
    if (count < 0)
        return false;
    const std::size_t faceCount = inputMesh.Faces.size();
    if (count == 0) {
        interiorSampleCount = 0;
        faceSampleRanges.assign(faceCount, SampleRange{});
        return true;
    }
    // Written as a negated comparison so that a NaN is refused along with zero and negative
    // values; the sum is a divisor below.
    if (!(weightedArea > 0.0) || !std::isfinite(weightedArea) || faceCount == 0)
        return false;
    interiorSampleCount = count;
    faceSampleRanges.assign(faceCount, SampleRange{});
    int placed = 0;
    double carry = 0.0;
    // Stops one short of the last face, which is filled after the loop.
    for (std::size_t i = 0; i + 1 < faceCount; ++i) {
        if (cancelled)
            return true;
        if (placed >= count)
            break;
        carry += count / weightedArea * FaceWeight(static_cast<int>(i));
        const double rounded = std::trunc(carry + 0.5);
        if (!FitsInt(rounded))
            return false;
        const int n = static_cast<int>(rounded);
        const int k = std::max(0, std::min(count - placed, n));
        SampleFace(static_cast<int>(i), k);
        placed += k;
        carry -= n;
    }
    if (cancelled)
        return true;
    // The last face takes whatever is left, so the total is exactly count however the shares were
    // rounded. The remainder may be zero, and SampleFace then adds nothing.
    SampleFace(static_cast<int>(faceCount - 1), count - placed);
    return true;
}

void FuhrmannRemeshing::SampleFace(int face, int count)
{
    if (count < 1)
        return;
    auto& vertices = workingMesh.Vertices;
    const int first = static_cast<int>(vertices.size());
    const int last = first + count;
    // The samples of one face lie together in the vertex array, in the half-open range from first
    // to last. A face without samples keeps the default range assigned by the caller.
    faceSampleRanges[static_cast<std::size_t>(face)] = SampleRange{first, last};

    const auto& f = inputMesh.Faces[static_cast<std::size_t>(face)];
    const auto& c0 = inputMesh.Vertices[static_cast<std::size_t>(f.vertex[0])];
    const auto& c1 = inputMesh.Vertices[static_cast<std::size_t>(f.vertex[1])];
    const auto& c2 = inputMesh.Vertices[static_cast<std::size_t>(f.vertex[2])];
    const int rows = LatticeRows(count);
    // Rows run from side P0-P1 towards P2 and get one point shorter each time. A count of 4 gives
    // 3 rows: three points at t = 0.25, then one at t = 0.5, where the limit ends the loop.
    for (int i = 1; i <= rows && static_cast<int>(vertices.size()) < last; ++i) {
        const double t = static_cast<double>(i) / (rows + 1);
        const int inRow = rows - i + 1;
        for (int m = 1; m <= inRow && static_cast<int>(vertices.size()) < last; ++m) {
            // Dividing by one more than the number of points keeps samples off the sides. The
            // first of 4 samples has s = t = 0.25 and weights 0.5625, 0.1875 and 0.25, which add
            // up to 1.
            const double s = static_cast<double>(m) / (inRow + 1);
            // The point (1 - s)L + sR with L, R on the sides P0-P2 and P1-P2;
            // its weights follow from the lattice parameters exactly.
            const double w0 = (1.0 - s) * (1.0 - t);
            const double w1 = s * (1.0 - t);
            const double w2 = t;
            RemeshingWorkingMesh::Vertex sample;
            sample.x = static_cast<float>(w0 * c0.x + w1 * c1.x + w2 * c2.x);
            sample.y = static_cast<float>(w0 * c0.y + w1 * c1.y + w2 * c2.y);
            sample.z = static_cast<float>(w0 * c0.z + w1 * c1.z + w2 * c2.z);
            sample.density = static_cast<float>(w0 * c0.density + w1 * c1.density + w2 * c2.density);
            sample.position.face = face;
            sample.position.weights[0] = static_cast<float>(w0);
            sample.position.weights[1] = static_cast<float>(w1);
            sample.position.weights[2] = static_cast<float>(w2);
            sample.feature = false;
            vertices.push_back(sample);
        }
    }
}

// Works like the interior distribution, but the carry also shifts where samples fall, so spacing
// runs on from one edge to the next in the order CollectFeatureChains left. A zero count succeeds
// even without boundary edges, as on a closed surface.
bool FuhrmannRemeshing::DistributeFeatureSamples(int count, double weightedLength)
{
    featureSampleRanges.assign(featureEdges.size(), SampleRange{});
    featureSampleCount = count;
    if (count <= 0)
        return count == 0;
    if (!(weightedLength > 0.0) || !std::isfinite(weightedLength) || featureEdges.empty())
        return false;
    int placed = 0;
    double carry = 0.0;
    const std::size_t entries = featureEdges.size();
    for (std::size_t i = 0; i < entries && !cancelled && placed < count; ++i) {
        const double weight = FeatureEdgeWeight(static_cast<int>(i));
        const double expected = count / weightedLength * weight + carry;
        if (!std::isfinite(expected))
            return false;
        // The last entry takes all that remain, which makes the total exact.
        int k = count - placed;
        if (i + 1 < entries) {
            const double rounded = std::trunc(expected + 0.5);
            if (!FitsInt(rounded))
                return false;
            k = std::min(k, static_cast<int>(rounded));
        }
        // Picks the spacing so that the last of the k samples lands on the far end. With count 4
        // and edge weights 3 and 7, the first edge gets one sample at 3 and leaves a carry of 0.2;
        // the second gets three, spaced 7/2.8 = 2.5, at 2, 4.5 and 7. The carry stays below 0.5
        // and k is at least 1, so the divisor is positive.
        const double spacing = k > 0 ? weight / (k - carry) : 0.0;
        SampleFeatureEdge(static_cast<int>(i), k, carry, spacing);
        placed += std::max(0, k);
        carry = expected - k;
    }
    return true;
}

// Walks the edge from its chain start and places a sample whenever the integral of the linearly
// varying density has grown by the target amount.
void FuhrmannRemeshing::SampleFeatureEdge(int index, int count, double carry, double spacing)
{
    auto& vertices = workingMesh.Vertices;
    const int first = static_cast<int>(vertices.size());
    featureSampleRanges[static_cast<std::size_t>(index)] = SampleRange{first, first + std::max(0, count)};
    if (count <= 0)
        return;

    const int edge = featureEdges[static_cast<std::size_t>(index)];
    const auto& e = inputMesh.Edges[static_cast<std::size_t>(edge)];
    const int startEnd = featureStartEnds[static_cast<std::size_t>(index)];
    const int start = startEnd == 0 ? e.first : e.second;
    const int end = startEnd == 0 ? e.second : e.first;
    const auto& ps = inputMesh.Vertices[static_cast<std::size_t>(start)];
    const auto& pt = inputMesh.Vertices[static_cast<std::size_t>(end)];
    const double dx = static_cast<double>(pt.x) - ps.x;
    const double dy = static_cast<double>(pt.y) - ps.y;
    const double dz = static_cast<double>(pt.z) - ps.z;
    const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    const double rho = ps.density;
    const double delta = static_cast<double>(pt.density) - rho;
    // A nearly constant density counts as constant, since the general formula below divides by the
    // gradient.
    const double gradient = length > 0.0 && std::fabs(delta) > 5e-7 ? delta / length : 0.0;

    const auto& sides = inputMesh.EdgeFaces[static_cast<std::size_t>(edge)];
    // Takes whichever side of the edge has a face; a missing side is negative.
    const int face = sides[0] >= 0 ? sides[0] : sides[1];
    const auto& corners = inputMesh.Faces[static_cast<std::size_t>(face)].vertex;
    int cornerStart = 0;
    int cornerEnd = 0;
    for (int k = 0; k < 3; ++k) {
        if (corners[k] == start)
            cornerStart = k;
        if (corners[k] == end)
            cornerEnd = k;
    }

    double a = 0.0;
    // The carry is the part of a spacing already covered before this edge, so the first step is
    // shorter by that much, or longer when the carry is negative.
    double target = (1.0 - carry) * spacing;
    for (int i = 0; i < count; ++i) {
        double x = length;
        if (length > 0.0) {
            // Solves (gx + rho)^2 = (ga + rho)^2 + 2 * target * g for x, with g the gradient. For
            // rho 1, g 2, a 0 and target 2 it gives (3 - 1)/2 = 1, and 1 + 2x integrated from 0 to
            // 1 is indeed 2.
            if (gradient != 0.0)
                x = (std::sqrt(std::max(0.0, (gradient * a + rho) * (gradient * a + rho) + 2.0 * target * gradient))
                     - rho)
                    / gradient;
            else
                x = a + target / rho;
            // No density to integrate (or none left): the far end.
            if (!std::isfinite(x))
                x = length;
        }
        // Rounding can carry x slightly past the far end; the clamp keeps the sample on the edge
        // and its weights between 0 and 1.
        a = std::min(length, x);
        const double along = length > 0.0 ? a / length : 0.0;
        RemeshingWorkingMesh::Vertex sample;
        sample.x = static_cast<float>(ps.x + along * dx);
        sample.y = static_cast<float>(ps.y + along * dy);
        sample.z = static_cast<float>(ps.z + along * dz);
        sample.density = static_cast<float>(rho + gradient * a);
        sample.position.face = face;
        sample.position.weights[cornerStart] = static_cast<float>(1.0 - along);
        sample.position.weights[cornerEnd] = static_cast<float>(along);
        sample.feature = true;
        vertices.push_back(sample);
        target = spacing;
    }
}

} // namespace fuhrmann_remeshing_property
