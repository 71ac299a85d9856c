/*
 * Puts a one-scene view into its texture display, either after the base's initial setup or
 * directly when the default display is selected.
 */
#include "screens/showmesh/viewvariants/BehaviorSingleView.h"

#include "screens/showmesh/views/VexaSingleView.h"

void BehaviorSingleView::SetInitialDisplay()
{
    BehaviorShowMeshViewImpl::SetInitialDisplay();
    ChooseTextureDisplay();
}

void BehaviorSingleView::SelectDefaultDisplay()
{
    ChooseTextureDisplay();
}

std::unique_ptr<IVexaView> BehaviorScanSingleView::CreateMeshView(float rotationDegrees)
{
    return std::make_unique<VexaSingleView>(true, rotationDegrees);
}
