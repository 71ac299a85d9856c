#pragma once

#include "Sources/Mesh/OrbMesh/MeshVector.h"

class OrbMesh;

// The mesh operations a fusion keeps beside its fused mesh: the cutting box
// the operator set and the mesh the operations work on. The cuts and repairs
// themselves arrive with the mesh repair engine, which grows this class.
class OrbMeshOperations
{
public:
    // Stores both corners and marks the box as set.
    void SetBox(const vmesh::Float3& first, const vmesh::Float3& second);
    void ClearBox();
    bool HasBox() const { return m_hasBox; }
    const vmesh::Float3& FirstCorner() const { return m_first; }
    const vmesh::Float3& SecondCorner() const { return m_second; }

    void SetSecondFlag(bool flag) { m_secondFlag = flag; }
    bool GetSecondFlag() const { return m_secondFlag; }

    // Not owned: the fusion that holds these operations owns the mesh.
    void SetCurrentMesh(OrbMesh* mesh) { m_mesh = mesh; }
    OrbMesh* GetCurrentMesh() const { return m_mesh; }

private:
    bool m_hasBox = false;
    vmesh::Float3 m_first;
    vmesh::Float3 m_second;
    bool m_secondFlag = false;
    OrbMesh* m_mesh = nullptr;
};
