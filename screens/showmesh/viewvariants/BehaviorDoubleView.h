#pragma once

#include "screens/showmesh/viewbehavior/BehaviorShowMeshViewImpl.h"

// A multi-device capture: plain and textured result side by side once
// textured. It starts in surface display after every refresh, and
// texturing leaves the display as the tool bar has it.
class BehaviorDoubleView : public BehaviorShowMeshViewImpl
{
    Q_OBJECT
protected:
    std::unique_ptr<IVexaView> CreateMeshView(float rotationDegrees) override;
    void SetInitialDisplay() override;
    void SelectDefaultDisplay() override {}
};

// A multi-scan session: shown as a multi-device capture is.
class BehaviorMultiScanSessionView : public BehaviorDoubleView
{
    Q_OBJECT
};
