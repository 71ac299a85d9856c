/*
 * Creates a two-scene view in scan coordinates and ends the base's initial display by choosing
 * surface display.
 */
#include "screens/showmesh/viewvariants/BehaviorDoubleView.h"

#include "screens/showmesh/views/VexaDoubleView.h"

std::unique_ptr<IVexaView> BehaviorDoubleView::CreateMeshView(float rotationDegrees)
{
    return std::make_unique<VexaDoubleView>(true, rotationDegrees);
}

void BehaviorDoubleView::SetInitialDisplay()
{
    BehaviorShowMeshViewImpl::SetInitialDisplay();
    ChooseSurfaceDisplay();
}
