#include "screens/showmesh/MeshResultRenderHooks.h"

#include "formats/session/handlers/MeshViewCamera.h"
#include "render/modes/MeshMode.h"
#include "render/modes/RenderModes.h"
#include "render/system/RenderSystem.h"
#include "screens/showmesh/behavior/BehaviorShowMeshDataProcessingImpl.h"
#include "screens/showmesh/behavior/BehaviorShowMeshImpl.h"
#include "widgets/snapshots/RenderSnapshots.h"

#include <QColor>
#include <QList>

namespace {

MeshMode* CurrentMeshMode()
{
    RenderModes* modes = RenderSystem::Instance().GetRenderModes();
    return modes ? &modes->GetMeshMode() : nullptr;
}

} // namespace

void InstallMeshResultRenderHooks()
{
    BehaviorShowMeshImpl::SetImageGrabber(
        [](bool surfaceOnly) { return RenderMeshPreview(surfaceOnly, QColor(Qt::white)); });
    BehaviorShowMeshDataProcessingImpl::SetCameraStateSource([] {
        QList<double> values;
        if (MeshMode* mesh = CurrentMeshMode())
            for (float value : mesh->GetCameraState())
                values.append(value);
        return values;
    });
    orbsession::SetMeshViewCameraProvider([](orbsession::MeshViewCameraState& state) {
        MeshMode* mesh = CurrentMeshMode();
        if (!mesh)
            return false;
        const MeshCameraPose pose = mesh->GetCameraPose();
        if (pose.target.size() != 3)
            return false;
        for (int i = 0; i < 3; ++i)
            state.vector[i] = pose.target[size_t(i)];
        state.values[0] = pose.distance;
        state.values[1] = pose.yaw;
        state.values[2] = pose.pitch;
        return true;
    });
}
