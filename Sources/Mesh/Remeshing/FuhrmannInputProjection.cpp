// Moving a point given in a working face onto the input surface: directly
// when the face's corners lie in one input face, otherwise through a patch of
// the input parametrized onto the unit disc and a walk across its faces.
#include "Sources/Mesh/MeshPatch/RoundMeshPatch.h"
#include "Sources/Mesh/Remeshing/FuhrmannRemeshing.h"
#include "Sources/Mesh/Remeshing/PatchesPool.h"

#include <complex>

namespace fuhrmann_remeshing_property {

namespace {

using Plane = std::complex<double>;

// Gives twice the signed area, positive when a, b, c run counterclockwise: (0,0), (1,0), (0,1)
// gives 1. The walk uses only ratios of these, so the factor of two cancels.
double SignedArea(Plane a, Plane b, Plane c)
{
    const Plane u = b - a, v = c - a;
    return u.real() * v.imag() - u.imag() * v.real();
}

// Not a plain query: its last step runs the parametrization whose coordinates the projection reads
// afterwards. The other tests come first, so Parametrize never starts on a patch that is empty or
// not Ok.
bool IsUsable(RoundMeshPatch& patch)
{
    if (patch.VertexLocal().empty() || patch.FaceLocal().empty() || patch.Faces().empty()
        || patch.Vertices().empty() || patch.GetStatus() != RoundMeshPatch::Ok)
        return false;
    return patch.Parametrize();
}

} // namespace

// The vertex only supplies the face where the walk starts; the target comes from the working
// face's corners and weights. Every failure returns a default-constructed position.
FuhrmannRemeshing::PositionInMesh FuhrmannRemeshing::ProjectOntoInput(int vertex, int face, const float weights[3],
                                                                       PatchesPool& pool) const
{
    PositionInMesh none;
    const auto& working = workingMesh.Faces[static_cast<std::size_t>(face)];
    const PositionInMesh* corner[3];
    for (int k = 0; k < 3; ++k) {
        corner[k] = &workingMesh.Vertices[static_cast<std::size_t>(working.Corner(k))].position;
        if (corner[k]->face < 0)
            return none;
    }
    const int g0 = corner[0]->face, g1 = corner[1]->face, g2 = corner[2]->face;
    // Barycentric weights of one face blend linearly, so no patch is needed. Corners at (1,0,0),
    // (0,1,0), (0,0,1) with weights 0.2, 0.3, 0.5 give (0.2, 0.3, 0.5).
    if (g0 == g1 && g1 == g2) {
        PositionInMesh result;
        result.face = g0;
        for (int j = 0; j < 3; ++j)
            result.weights[j] = weights[0] * corner[0]->weights[j] + weights[1] * corner[1]->weights[j]
                                + weights[2] * corner[2]->weights[j];
        return result;
    }

    std::shared_ptr<RoundMeshPatch> patch = pool.Find(g0, g1, g2);
    if (!patch) {
        if (!patchSource)
            return none;
        patch = CreateInputPatch(patchSource.get(), g0, g1, g2, pool.TakeSpare());
        if (!IsUsable(*patch)) {
            // A failed patch is handed back as a spare without its coordinates and is not added
            // for these three faces.
            patch->MutableUV().clear();
            pool.GiveSpare(std::move(patch));
            return none;
        }
        pool.Add(patch);
    }
    const auto& uv = patch->GetUV();
    const auto& vertexLocal = patch->VertexLocal();
    const auto& faceLocal = patch->FaceLocal();
    // The plane point of an input vertex; false when the patch lacks it.
    auto planeOf = [&](int inputVertex, Plane& z) {
        if (inputVertex < 0 || static_cast<std::size_t>(inputVertex) >= vertexLocal.size())
            return false;
        // A negative local index marks an input vertex that the patch does not contain.
        const int32_t local = vertexLocal[static_cast<std::size_t>(inputVertex)];
        if (local < 0 || static_cast<std::size_t>(local) >= uv.size())
            return false;
        z = Plane(uv[static_cast<std::size_t>(local)].u, uv[static_cast<std::size_t>(local)].v);
        return true;
    };
    auto inPatch = [&](int f) {
        return f >= 0 && static_cast<std::size_t>(f) < faceLocal.size() && faceLocal[static_cast<std::size_t>(f)] >= 0;
    };

    // Sums from zero to the target in the disc: each corner is placed by its own weights in its
    // input face, then the three are blended.
    Plane q;
    for (int k = 0; k < 3; ++k) {
        const auto& inputFace = inputMesh.Faces[static_cast<std::size_t>(corner[k]->face)];
        Plane at;
        for (int j = 0; j < 3; ++j) {
            Plane z;
            if (!planeOf(inputFace.vertex[j], z))
                return none;
            at += double(corner[k]->weights[j]) * z;
        }
        q += double(weights[k]) * at;
    }

    int current = workingMesh.Vertices[static_cast<std::size_t>(vertex)].position.face;
    if (!inPatch(current))
        return none;
    std::vector<int> visited;
    for (;;) {
        const auto& inputFace = inputMesh.Faces[static_cast<std::size_t>(current)];
        Plane z[3];
        for (int j = 0; j < 3; ++j)
            if (!planeOf(inputFace.vertex[j], z[j]))
                return none;
        const double area = SignedArea(z[0], z[1], z[2]);
        // Dividing by the face's own area makes the signs independent of its orientation. For z at
        // (0,0), (1,0), (0,1) and q at (0.25,0.25) the weights are 0.5, 0.25, 0.25.
        const double w0 = SignedArea(q, z[1], z[2]) / area;
        const double w1 = SignedArea(z[0], q, z[2]) / area;
        const double w2 = SignedArea(z[0], z[1], q) / area;
        if (w0 >= 0.0 && w1 >= 0.0 && w2 >= 0.0) {
            PositionInMesh result;
            result.face = current;
            result.weights[0] = static_cast<float>(w0);
            result.weights[1] = static_cast<float>(w1);
            result.weights[2] = static_cast<float>(w2);
            return result;
        }
        // Coming back to a face means the walk is circling, so it gives up instead of looping
        // forever.
        for (int seen : visited)
            if (seen == current)
                return none;
        visited.push_back(current);
        // Crosses the side opposite the smallest weight; edge 0 lies opposite corner 2, edge 1
        // opposite corner 0, edge 2 opposite corner 1. In the triangle above, q at (0.5,-0.5) has
        // weights 1, 0.5, -0.5 and leaves through edge 0.
        const int edge = (w2 < w0 && w2 < w1) ? 0 : (w1 < w0 ? 2 : 1);
        const int next = inputMesh.NeighbourFace(current, edge);
        if (next < 0 || static_cast<std::size_t>(next) >= inputMesh.Faces.size() || !inPatch(next))
            return none;
        current = next;
    }
}

} // namespace fuhrmann_remeshing_property
