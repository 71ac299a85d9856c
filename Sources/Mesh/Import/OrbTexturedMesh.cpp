/*
 * Copies the mesh part first and then the textures; construction and assignment share one path,
 * which ignores self-copy.
 */
#include "Sources/Mesh/Import/OrbTexturedMesh.h"

OrbTexturedMesh::OrbTexturedMesh(const OrbTexturedMesh& other)
    : OrbMesh()
{
    CopyFrom(other);
}

OrbTexturedMesh& OrbTexturedMesh::operator=(const OrbTexturedMesh& other)
{
    CopyFrom(other);
    return *this;
}

void OrbTexturedMesh::CopyFrom(const OrbTexturedMesh& other)
{
    if (&other == this)
        return;
    OrbMesh::CopyFrom(other);
    textures = other.textures;
}
