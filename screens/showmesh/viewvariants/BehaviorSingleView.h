#pragma once

#include "screens/showmesh/viewbehavior/BehaviorShowMeshViewImpl.h"

// The base of the one-scene views: the restore button hidden, then the
// texture display.
class BehaviorSingleView : public BehaviorShowMeshViewImpl
{
    Q_OBJECT
protected:
    void SetInitialDisplay() override;
    void SelectDefaultDisplay() override;
};

// A scanned result (free or turntable scan): one scene in scan coordinates.
class BehaviorScanSingleView : public BehaviorSingleView
{
    Q_OBJECT
protected:
    std::unique_ptr<IVexaView> CreateMeshView(float rotationDegrees) override;
};
