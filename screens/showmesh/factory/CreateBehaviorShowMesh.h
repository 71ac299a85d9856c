#pragma once

#include "screens/showmesh/behavior/IBehaviorShowMesh.h"
#include "screens/showmesh/behavior/IBehaviorShowMeshDataProcessing.h"
#include "screens/showmesh/behavior/IBehaviorShowMeshOptions.h"
#include "screens/showmesh/behavior/IBehaviorShowMeshView.h"

#include <memory>

// The four parts of one composition. The data-processing part is shared
// from its making on, so a scan kind's reference to itself is set.
struct ShowMeshParts
{
    std::shared_ptr<IBehaviorShowMeshDataProcessing> processing;
    std::unique_ptr<IBehaviorShowMeshExport> exportPart;
    std::unique_ptr<IBehaviorShowMeshOptions> options;
    std::unique_ptr<IBehaviorShowMeshView> view;

    explicit operator bool() const { return processing && exportPart && options && view; }
};

// The parts of the mesh result screen for a view-mode id; all empty for an
// id without parts.
//   8  from the multi-device fusion screen (previous view mode 6), or with
//      result kind 1: multi-device raw processing, double view;
//      with result kind 2: as 29; with kind 0 or 3: as 30; otherwise none
//      (the fusion and turntable screens open their fresh results with 8
//      and tell the kind beforehand)
//   18, 32  imported model
//   29  free scan, 30  turntable scan, 31  multi-scan session
ShowMeshParts CreateShowMeshParts(int viewModeId, int resultKind);

// The composed behaviour of those parts; empty for an id without parts.
std::unique_ptr<IBehaviorShowMesh> CreateBehaviorShowMesh(int viewModeId, int resultKind);
// The same with no result kind told (-1).
std::unique_ptr<IBehaviorShowMesh> CreateBehaviorShowMesh(int viewModeId);
