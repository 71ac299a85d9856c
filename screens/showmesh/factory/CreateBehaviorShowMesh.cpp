/*
 * Chooses the processing, options, export and view parts for a view mode and joins them into one
 * mediator. The mode decides alone except for a fresh scan, where the previous mode and then the
 * result kind pick the parts. An unknown combination travels as empty parts and ends as a null
 * result, which the caller has to check. Imported models also get their flip and set-vertical
 * buttons connected, after the mediator exists.
 */
#include "screens/showmesh/factory/CreateBehaviorShowMesh.h"

#include "screens/showmesh/behavior/BehaviorShowMeshImpl.h"
#include "screens/showmesh/behavior/BehaviorShowMeshOptions.h"
#include "screens/showmesh/importprocessing/BehaviorImportDataProcessing.h"
#include "screens/showmesh/scanprocessing/BehaviorFreeScanDataProcessing.h"
#include "screens/showmesh/scanprocessing/BehaviorMultiScanDataProcessing.h"
#include "screens/showmesh/scanprocessing/BehaviorMultiScanRawDataProcessing.h"
#include "screens/showmesh/scanprocessing/BehaviorTurntableScanDataProcessing.h"
#include "screens/showmesh/viewvariants/BehaviorDoubleView.h"
#include "screens/showmesh/viewvariants/BehaviorImportedModelSingleView.h"
#include "screens/showmesh/viewvariants/BehaviorSingleView.h"
#include "viewmodes/core/ModeHistory.h"

namespace {

// Compared with the previous view mode, whereas the ids below are matched against the requested
// one.
constexpr int kMultiFusionViewMode = 6;
constexpr int kFreshScanView = 8;
constexpr int kImportedModelView = 18;
constexpr int kFreeScanSessionView = 29;
constexpr int kTurntableSessionView = 30;
constexpr int kMultiScanSessionView = 31;
constexpr int kImportedSessionView = 32;

// Made in this order; a part made goes with the others when a later one
// fails.
template <class Processing, class Options, class View>
ShowMeshParts Compose()
{
    ShowMeshParts parts;
    // The hand-over from the kind's own pointer sets a scan kind's
    // reference to itself.
    parts.processing = std::shared_ptr<Processing>(std::make_unique<Processing>());
    // The export part is the same class for each kind; only the other three vary.
    parts.exportPart = std::make_unique<BehaviorShowMeshExportImpl>();
    parts.options = std::make_unique<Options>();
    parts.view = std::make_unique<View>();
    return parts;
}

ShowMeshParts ComposeImportedModel()
{
    return Compose<BehaviorImportDataProcessing, BehaviorImportOptions, BehaviorImportedModelSingleView>();
}

ShowMeshParts ComposeFreeScan()
{
    return Compose<BehaviorFreeScanDataProcessing, BehaviorScanOptions, BehaviorScanSingleView>();
}

ShowMeshParts ComposeTurntableScan()
{
    return Compose<BehaviorTurntableScanDataProcessing, BehaviorTurntableScanOptions, BehaviorScanSingleView>();
}

ShowMeshParts ComposeMultiScanSession()
{
    // A multi-scan session shares its options class with a fresh multi-device capture but has its
    // own processing and view.
    return Compose<BehaviorMultiScanDataProcessing, BehaviorScanOptions, BehaviorMultiScanSessionView>();
}

ShowMeshParts ComposeMultiDeviceCapture()
{
    return Compose<BehaviorMultiScanRawDataProcessing, BehaviorScanOptions, BehaviorDoubleView>();
}

// A fresh result: the screen it came from tells its kind (2 hand-held,
// 0 and 3 turntable and head, 1 multi-device).
ShowMeshParts ComposeFreshScan(int resultKind)
{
    // Tested before the kind, so it wins: coming from mode 6 with kind 2 gives the multi-device
    // parts, not the free scan.
    if (GetPreviousViewModeId() == kMultiFusionViewMode)
        return ComposeMultiDeviceCapture();
    switch (resultKind) {
    case 2:
        return ComposeFreeScan();
    case 0:
    case 3:
        return ComposeTurntableScan();
    case 1:
        return ComposeMultiDeviceCapture();
    default:
        // Also reached with the kind -1 that the one-argument overload passes.
        return {};
    }
}

// The strip's clicks reach the owner's flip and set-vertical handlers.
void ConnectImportedModelStrip(BehaviorImportedModelSingleView* view, BehaviorShowMeshImpl* owner)
{
    // One slot per button, because the axis is fixed inside the slot: the X button ends in
    // Flip(0), the Z button in Flip(2).
    QObject::connect(view, &BehaviorImportedModelSingleView::SignalFlipXClicked, owner,
                     &BehaviorShowMeshImpl::OnClickFlipX);
    QObject::connect(view, &BehaviorImportedModelSingleView::SignalFlipYClicked, owner,
                     &BehaviorShowMeshImpl::OnClickFlipY);
    QObject::connect(view, &BehaviorImportedModelSingleView::SignalFlipZClicked, owner,
                     &BehaviorShowMeshImpl::OnClickFlipZ);
    QObject::connect(view, &BehaviorImportedModelSingleView::SignalSetVerticalXClicked, owner,
                     &BehaviorShowMeshImpl::OnClickSetVerticalX);
    QObject::connect(view, &BehaviorImportedModelSingleView::SignalSetVerticalZClicked, owner,
                     &BehaviorShowMeshImpl::OnClickSetVerticalZ);
}

} // namespace

ShowMeshParts CreateShowMeshParts(int viewModeId, int resultKind)
{
    switch (viewModeId) {
    case kFreshScanView:
        return ComposeFreshScan(resultKind);
    case kImportedModelView:
    case kImportedSessionView:
        return ComposeImportedModel();
    case kFreeScanSessionView:
        return ComposeFreeScan();
    case kTurntableSessionView:
        return ComposeTurntableScan();
    case kMultiScanSessionView:
        return ComposeMultiScanSession();
    default:
        return {};
    }
}

std::unique_ptr<IBehaviorShowMesh> CreateBehaviorShowMesh(int viewModeId, int resultKind)
{
    ShowMeshParts parts = CreateShowMeshParts(viewModeId, resultKind);
    // Stops before a mediator is built around null parts.
    if (!parts)
        return nullptr;
    // Has to be read before parts.view is moved from, which leaves it null. The object itself
    // stays where it is, so the pointer remains good under its new owner. For the other views the
    // cast gives null and no strip is connected.
    auto* strip = qobject_cast<BehaviorImportedModelSingleView*>(parts.view.get());
    auto behaviour = std::make_unique<BehaviorShowMeshImpl>(std::move(parts.view), std::move(parts.options),
                                                            std::move(parts.exportPart), std::move(parts.processing));
    if (strip)
        ConnectImportedModelStrip(strip, behaviour.get());
    return behaviour;
}

std::unique_ptr<IBehaviorShowMesh> CreateBehaviorShowMesh(int viewModeId)
{
    // With -1 a fresh scan is recognised only by its previous mode: view mode 8 gives the
    // multi-device parts after mode 6 and null otherwise. The other modes ignore the kind.
    return CreateBehaviorShowMesh(viewModeId, -1);
}
