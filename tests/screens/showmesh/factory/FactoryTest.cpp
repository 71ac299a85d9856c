// The composition table of the mesh result screen: which parts each
// view-mode id gets, with the history and the result kind the scan screens
// leave behind.
#include "screens/showmesh/behavior/BehaviorShowMeshImpl.h"
#include "screens/showmesh/behavior/BehaviorShowMeshOptions.h"
#include "screens/showmesh/factory/CreateBehaviorShowMesh.h"
#include "screens/showmesh/importprocessing/BehaviorImportDataProcessing.h"
#include "screens/showmesh/scanprocessing/BehaviorFreeScanDataProcessing.h"
#include "screens/showmesh/scanprocessing/BehaviorMultiScanDataProcessing.h"
#include "screens/showmesh/scanprocessing/BehaviorMultiScanRawDataProcessing.h"
#include "screens/showmesh/scanprocessing/BehaviorTurntableScanDataProcessing.h"
#include "screens/showmesh/viewvariants/BehaviorDoubleView.h"
#include "screens/showmesh/viewvariants/BehaviorImportedModelSingleView.h"
#include "screens/showmesh/viewvariants/BehaviorSingleView.h"
#include "viewmodes/core/ModeHistory.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

namespace {

// What a composition is made of, by the parts' own types; "none" for an
// id without parts.
std::string Describe(const ShowMeshParts& parts)
{
    // Checked before anything else, because the export check further down calls through
    // parts.exportPart.
    if (!parts)
        return "none";
    // The first cast that matches decides the name, so a type that derives from another one listed
    // here has to stand before its base; otherwise the base's name would be returned for it.
    auto name = [](const auto& part) -> std::string {
        if (dynamic_cast<const BehaviorImportDataProcessing*>(part))
            return "import";
        if (dynamic_cast<const BehaviorMultiScanRawDataProcessing*>(part))
            return "multi-device raw";
        if (dynamic_cast<const BehaviorMultiScanDataProcessing*>(part))
            return "multi-scan";
        if (dynamic_cast<const BehaviorTurntableScanDataProcessing*>(part))
            return "turntable";
        if (dynamic_cast<const BehaviorFreeScanDataProcessing*>(part))
            return "free scan";
        if (dynamic_cast<const BehaviorImportOptions*>(part))
            return "import options";
        if (dynamic_cast<const BehaviorTurntableScanOptions*>(part))
            return "turntable options";
        if (dynamic_cast<const BehaviorScanOptions*>(part))
            return "scan options";
        if (dynamic_cast<const BehaviorImportedModelSingleView*>(part))
            return "imported view";
        if (dynamic_cast<const BehaviorMultiScanSessionView*>(part))
            return "multi-scan view";
        if (dynamic_cast<const BehaviorDoubleView*>(part))
            return "double view";
        if (dynamic_cast<const BehaviorScanSingleView*>(part))
            return "scan view";
        // Reached when no cast matched; the dereference makes typeid report the object's dynamic
        // type, so a failed comparison shows the unexpected class. A null part also fails all the
        // casts and then makes typeid throw std::bad_typeid.
        return typeid(*part).name();
    };
    // The cast comes first and stops the chain on null, so a missing or different export part
    // reads as "other export" without being called. The suffix appears just when one of the three
    // conditions fails, so the expected strings without it also check the export part.
    const bool objExport = dynamic_cast<BehaviorShowMeshExportImpl*>(parts.exportPart.get()) &&
                           parts.exportPart->GetExportFormat() == ExportOptions::kObj &&
                           parts.exportPart->GetExportPath().isEmpty();
    return name(parts.processing.get()) + " / " + name(parts.options.get()) + " / " + name(parts.view.get()) +
           (objExport ? "" : " / other export");
}

// The mode history is one object for the whole process, so each test sets it with CameFrom and
// TearDown empties it again; without that, a test could compose by the history of the one before.
class BehaviourFactory : public ::testing::Test
{
protected:
    void TearDown() override { ModeHistory::Global().Reset(); }
    // The screen was opened from `previous`.
    static void CameFrom(int previous, int viewId) { ModeHistory::Global().Reset({0, previous, viewId}); }
};

TEST_F(BehaviourFactory, ImportedModelsGetTheImportPartsAndEveryOtherIdNone)
{
    // Leaves the history 0, 0, 18: the current id stands last and the one it was opened from just
    // before it.
    CameFrom(0, 18);
    for (int id : {18, 32})
        EXPECT_EQ(Describe(CreateShowMeshParts(id, -1)), "import / import options / imported view") << id;
    // Of the ids 0 to 40, the six skipped ones (8, 18 and 29 to 32) are those that can have parts;
    // the other 35 must give nothing whatever kind is passed.
    for (int id = 0; id <= 40; ++id) {
        if (id == 8 || id == 18 || (id >= 29 && id <= 32))
            continue;
        for (int kind : {-1, 0, 1, 2, 3})
            EXPECT_FALSE(CreateShowMeshParts(id, kind)) << id << " kind " << kind;
        // The complete behaviour is asked for as well, here without a kind: an id without parts
        // must give null and not an object with empty parts.
        EXPECT_EQ(CreateBehaviorShowMesh(id), nullptr) << id;
    }
}

TEST_F(BehaviourFactory, SessionsGetTheirScanKind)
{
    // The history stays at 29 for all three calls, yet each gets different parts, so it is the id
    // passed in that chooses here; -1 as the kind does no harm.
    CameFrom(0, 29);
    EXPECT_EQ(Describe(CreateShowMeshParts(29, -1)), "free scan / scan options / scan view");
    EXPECT_EQ(Describe(CreateShowMeshParts(30, -1)), "turntable / turntable options / scan view");
    EXPECT_EQ(Describe(CreateShowMeshParts(31, -1)), "multi-scan / scan options / multi-scan view");
}

// The scan screens open their fresh result with 8 after telling its kind;
// from the multi-device fusion screen the kind does not matter.
TEST_F(BehaviourFactory, AFreshResultComposesByWhereItCameFromAndItsKind)
{
    const std::string multiDevice = "multi-device raw / scan options / double view";
    struct Row
    {
        int previous;
        int kind;
        std::string parts;
    };
    // The previous id can outweigh the kind: kind 2 is a free scan after 2 but multi-device after
    // 6, and kind 3 is a turntable after 14 but multi-device after 6. The last row shows that -1
    // after 2 leaves nothing to choose.
    const Row rows[] = {
        {6, -1, multiDevice},
        {6, 2, multiDevice},
        {6, 3, multiDevice},
        {2, 2, "free scan / scan options / scan view"},
        {1, 0, "turntable / turntable options / scan view"},
        {14, 3, "turntable / turntable options / scan view"},
        {3, 1, multiDevice},
        {2, -1, "none"},
    };
    for (const Row& row : rows) {
        CameFrom(row.previous, 8);
        EXPECT_EQ(Describe(CreateShowMeshParts(8, row.kind)), row.parts)
            << "from " << row.previous << " kind " << row.kind;
    }
    // The hand-over to the shared pointer sets the scan kind's reference to
    // itself.
    CameFrom(2, 8);
    // Kept in a local so that the processing part stays owned while shared_from_this is called; on
    // an object that no shared pointer has taken over, that call throws std::bad_weak_ptr.
    ShowMeshParts parts = CreateShowMeshParts(8, 2);
    auto* scan = dynamic_cast<BehaviorScanDataProcessing*>(parts.processing.get());
    ASSERT_NE(scan, nullptr);
    EXPECT_EQ(scan->shared_from_this().get(), scan);
}

TEST_F(BehaviourFactory, AFreshResultWithoutAKindHasNoBehaviour)
{
    // 6 is not in this list, since after it even kind -1 gets parts. Both -1 and 7, a number
    // outside the kinds 0 to 3 of the table above, must end in null.
    for (int previous : {0, 1, 2, 4, 14}) {
        CameFrom(previous, 8);
        EXPECT_EQ(CreateBehaviorShowMesh(8, -1), nullptr) << previous;
        EXPECT_EQ(CreateBehaviorShowMesh(8, 7), nullptr) << previous;
    }
}

} // namespace
