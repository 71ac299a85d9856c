// The developer console's pedestal self test over many floor heights.
#include "Sources/Mesh/MeshOperations/OrbMeshOperations.h"

#include "Sources/Mesh/MeshFiles/ObjReader.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <QString>

// Loads a model, turns it over by negating y and z, and runs the floor cut and pedestal on 1000
// fresh copies, stopping at the first nonzero result. Copy j is shifted along y by j thousandths
// of the model's height, so a height of 2 gives a shift of 0.5 at j = 250.
void OrbMeshOperations::RunPedestalTest(const QString& objPath)
{
    OrbMesh test;
    if (!vmesh::LoadObj(test, objPath.toStdString()))
        return;
    for (size_t i = 0; i < test.Positions().size(); ++i) {
        const vmesh::Float3& p = test.Positions()[i];
        test.SetPosition(i, vmesh::Float3{p.x, -p.y, -p.z});
    }
    LogHub::Log(QStringLiteral("Pedestal unit test started"), false);
    test.UpdateBoundingBox();
    const float yMax = test.BoundingBox().max.y;
    const float yMin = test.BoundingBox().min.y;
    OrbMesh* previous = m_mesh;
    for (int j = 0; j < 1000; ++j) {
        LogHub::Log(QStringLiteral("Iteration %1").arg(j), false);
        OrbMesh work(test);
        SetMesh(&work);
        const float lift = (yMax - yMin) / 1000.0f * float(j);
        for (size_t i = 0; i < work.Positions().size(); ++i) {
            const vmesh::Float3& p = work.Positions()[i];
            work.SetPosition(i, vmesh::Float3{p.x, p.y + lift, p.z});
        }
        CutBelowFloor();
        if (AddPedestal(true, false) != 0) {
            LogHub::Log(QStringLiteral("Iteration %1 failed").arg(j), false);
            break;
        }
    }
    // SetMesh last received the address of a loop-local copy that is gone by now, so the earlier
    // mesh must be put back after a failure too.
    SetMesh(previous);
    LogHub::Log(QStringLiteral("Pedestal unit test finished"), false);
}
