#include "Sources/Mesh/MeshOperations/OrbMeshOperations.h"

void OrbMeshOperations::SetBox(const vmesh::Float3& first, const vmesh::Float3& second)
{
    m_first = first;
    m_second = second;
    m_hasBox = true;
}

void OrbMeshOperations::ClearBox()
{
    m_hasBox = false;
    m_first = {};
    m_second = {};
}
