/*
 * Moves a face, edge and corner position over a mesh and uses it to follow a border loop. The
 * corner is expected to be an end of the edge, either corner e or (e + 1) % 3 for edge e, and the
 * flips rely on this. Walk combines them and reports its progress to a visitor.
 */
#include "Sources/Mesh/BlackFaces/FacePos.h"

#include "Sources/Utils/LogHub/LogTranslatedError.h"

#include <QString>

namespace vblack {

FacePos::FacePos(OrbMesh& mesh, int face, int vertexRecord, int edge)
    : m_mesh(&mesh), m_face(face), m_edge(edge), m_corner(edge)
{
    mesh.UpdateTopology();
    const OrbMesh::Face& f = mesh.Faces()[static_cast<size_t>(face)];
    for (int k = 0; k < 3; ++k) {
        if (f.corner[k] == vertexRecord) {
            m_corner = k;
            break;
        }
    }
}

int FacePos::VertexIndex() const
{
    return m_mesh->Faces()[static_cast<size_t>(m_face)].corner[m_corner];
}

bool FacePos::IsBorderEdge(int edge) const
{
    if (!m_mesh->IsFaceFaceValid())
        return true;
    return m_mesh->FaceFace()[static_cast<size_t>(m_face) * 6 + static_cast<size_t>(edge)] == m_face;
}

void FacePos::FlipV()
{
    m_corner = m_corner == m_edge ? (m_edge + 1) % 3 : m_edge;
}

// Corner c joins edges c and (c + 2) % 3, and this swaps between them.
void FacePos::FlipE()
{
    m_edge = m_edge == m_corner ? (m_corner + 2) % 3 : m_corner;
}

// Stays at the same vertex and edge but changes face; on a border edge nothing moves. Neighbours
// run along a shared edge in opposite directions, so the ends swap: if edge 1 is the neighbour's
// edge 2, corner 1 becomes its corner 0.
void FacePos::FlipF()
{
    if (!m_mesh->IsFaceFaceValid())
        return;
    const std::vector<int32_t>& ff = m_mesh->FaceFace();
    const size_t at = static_cast<size_t>(m_face) * 6;
    const int neighbour = ff[at + static_cast<size_t>(m_edge)];
    if (neighbour == m_face || neighbour < 0)
        return;
    const int shared = ff[at + 3 + static_cast<size_t>(m_edge)];
    if (shared < 0 || shared > 2)
        return;
    m_corner = m_corner == m_edge ? (shared + 1) % 3 : shared;
    m_face = neighbour;
    m_edge = shared;
}

bool FacePos::Walk(BorderCircumventionVisitor& visitor)
{
    if (m_mesh->IsFaceFaceValid() && !IsBorder()) {
        LogTranslatedError(QStringLiteral("Error. Cannot circumvent border from non-border face."));
        return false;
    }
    if (m_corner != m_edge)
        FlipV();
    // Steps back to the first edge of the face's border run. The walk ends on returning to this
    // face, so starting at edge 1 of the run 0, 1 would leave edge 0 unreported.
    if (IsBorderEdge((m_edge + 2) % 3)) {
        if (IsBorderEdge((m_edge + 1) % 3)) {
            for (int i = 0; i < 3; ++i) {
                visitor.OnBorderEdge();
                FlipV();
                FlipE();
            }
            visitor.OnFace();
            return true;
        }
        FlipE();
        FlipV();
    }
    // Every move crosses or follows one face edge; a consistent table never
    // needs more moves than there are face edges.
    const size_t limit = m_mesh->Faces().size() * 3 + 3;
    size_t steps = 0;
    const int start = m_face;
    bool first = true;
    while (first || m_face != start) {
        first = false;
        while (IsBorder()) {
            visitor.OnBorderEdge();
            FlipV();
            FlipE();
            if (++steps > limit)
                return false;
        }
        visitor.OnFace();
        // Turns around the current vertex, crossing one face at a time, until the next border edge
        // comes up.
        while (!IsBorder()) {
            FlipF();
            FlipE();
            visitor.OnFaceEntered();
            if (++steps > limit)
                return false;
        }
    }
    return true;
}

} // namespace vblack
