#pragma once

#include "Sources/Mesh/OrbMesh/OrbMesh.h"

#include <cstddef>

// A position on a mesh: a face, one of its edges and one end of that edge,
// with the three moves that change one of them, and the walk along the
// border loop through a border edge.
namespace vblack {

// Notified by FacePos::CircumventBorder; visitors read the walk's current
// face, edge and vertex through a pointer to the walking FacePos.
class BorderCircumventionVisitor
{
public:
    virtual ~BorderCircumventionVisitor() = default;
    virtual void OnBorderEdge() {}
    virtual void OnFace() {}
    virtual void OnFaceEntered() {}
};

class FacePos
{
public:
    // Brings the mesh's topology up to date; the position stands at the
    // first corner of face that uses vertexRecord (corner edge when none).
    FacePos(OrbMesh& mesh, int face, int vertexRecord, int edge);

    int FaceIndex() const { return m_face; }
    int Edge() const { return m_edge; }
    int Corner() const { return m_corner; }
    int VertexIndex() const;
    const OrbMesh& Mesh() const { return *m_mesh; }

    bool IsBorder() const { return IsBorderEdge(m_edge); }
    bool IsBorderEdge(int edge) const;

    void FlipV();
    void FlipE();
    void FlipF();

    // Walks once along the border loop through the current (border) edge.
    // Gives false when the start edge is interior (an error is logged and
    // nothing notified) or when the walk does not come back to its start
    // face within as many steps as the mesh has face edges (an inconsistent
    // face-face table).
    template <typename Visitor>
    bool CircumventBorder(Visitor visitor)
    {
        return Walk(visitor);
    }

private:
    bool Walk(BorderCircumventionVisitor& visitor);

    OrbMesh* m_mesh;
    int m_face;
    int m_edge;
    int m_corner;
};

} // namespace vblack
