/*
 * Fills the two tool-bar trees from tables that give each bar its index, its parent's index and a
 * function that fetches its widget from the form. The register functions tie the root to its
 * container and scroll area, pass the table to AddNodes, collect the buttons and then hide the
 * tree. The order of a table matters, since a child is attached to a parent found in the tree
 * built so far. A failed entry turns the result false but does not cut the later steps short.
 */
#include "screens/mainwindow/registration/ToolBarRegistration.h"

#include "GUI/ui/RevidovuzClass.h"
#include "screens/mainwindow/toolbar/VexaToolBar.h"

#include <QFrame>
#include <QScrollArea>
#include <QWidget>

namespace {

// It is -1, outside the indices 0 to 43, so it can't be mistaken for a registered bar.
constexpr int kRoot = ToolBarNode::kRootNode;

// Adds every registration under its parent, looked up from the root each
// time; a failed registration does not stop the others.
bool AddNodes(const RevidovuzClass& form, const std::shared_ptr<VexaToolBar>& root,
              const std::vector<ToolBarNode>& nodes)
{
    bool ok = true;
    for (const ToolBarNode& node : nodes) {
        // The search has to reach below the root's own children: 11 hangs under 10, which itself
        // hangs under 9.
        const std::shared_ptr<VexaToolBar> parent =
            node.parent == kRoot ? root : root->FindChildNode(node.parent);
        // The order of the operands matters: with ok in front, the first failure would skip
        // AddButton for every later entry. A missing parent is caught before the widget is
        // fetched. If 9 were not in the tree, 10 and 15 would find no parent, then 11 to 14 none
        // either, while 16 would still be tried.
        ok = parent && parent->AddButton(node.index, node.widget(form)) && ok;
    }
    return ok;
}

} // namespace

// The table is built at the first call and lives until the process ends, so the reference stays
// valid. The lambdas capture nothing and so convert to plain function pointers; they read the
// form's field only when a bar is registered, so the table is not tied to one form. Their return
// type is spelled out because a lambda returning a pointer to a derived class would not convert to
// the type of ToolBarNode's member.
const std::vector<ToolBarNode>& LeftToolBarNodes()
{
    // Nested bars follow their parents; the last root bars keep their own
    // order (35 to 38 come before 32, 33, 39 and 34).
    static const std::vector<ToolBarNode> nodes = {
        {0, kRoot, [](const RevidovuzClass& f) -> QWidget* { return f.barCameraCalibration; }},
        {1, kRoot, [](const RevidovuzClass& f) -> QWidget* { return f.barExit; }},
        {2, kRoot, [](const RevidovuzClass& f) -> QWidget* { return f.barFiles; }},
        {3, kRoot, [](const RevidovuzClass& f) -> QWidget* { return f.barBack; }},
        {4, kRoot, [](const RevidovuzClass& f) -> QWidget* { return f.barBackCrop; }},
        {5, kRoot, [](const RevidovuzClass& f) -> QWidget* { return f.barBackEditor; }},
        {6, kRoot, [](const RevidovuzClass& f) -> QWidget* { return f.barBackSV; }},
        {7, kRoot, [](const RevidovuzClass& f) -> QWidget* { return f.barBackBatch; }},
        {8, kRoot, [](const RevidovuzClass& f) -> QWidget* { return f.barProfiles; }},
        {9, kRoot, [](const RevidovuzClass& f) -> QWidget* { return f.barFusion; }},
        {10, 9, [](const RevidovuzClass& f) -> QWidget* { return f.barFusionMain; }},
        {11, 10, [](const RevidovuzClass& f) -> QWidget* { return f.subBarFusion; }},
        {12, 10, [](const RevidovuzClass& f) -> QWidget* { return f.subBarFusionModes; }},
        {13, 10, [](const RevidovuzClass& f) -> QWidget* { return f.subBarFusionReset; }},
        {14, 10, [](const RevidovuzClass& f) -> QWidget* { return f.subBarFusionSettings; }},
        {15, 9, [](const RevidovuzClass& f) -> QWidget* { return f.barFusionCalibrate; }},
        {16, kRoot, [](const RevidovuzClass& f) -> QWidget* { return f.barMultiCamera; }},
        {17, kRoot, [](const RevidovuzClass& f) -> QWidget* { return f.barMultiFusion; }},
        {18, 17, [](const RevidovuzClass& f) -> QWidget* { return f.subBarMultiFusionMain; }},
        {19, kRoot, [](const RevidovuzClass& f) -> QWidget* { return f.barOrderPrinting; }},
        {20, kRoot, [](const RevidovuzClass& f) -> QWidget* { return f.barScan; }},
        {21, kRoot, [](const RevidovuzClass& f) -> QWidget* { return f.barSelfie; }},
        {22, kRoot, [](const RevidovuzClass& f) -> QWidget* { return f.barSensorCalibration; }},
        {23, 22, [](const RevidovuzClass& f) -> QWidget* { return f.subBarChessboardCalibration; }},
        {24, 22, [](const RevidovuzClass& f) -> QWidget* { return f.subBarTurntableCalibration; }},
        {25, kRoot, [](const RevidovuzClass& f) -> QWidget* { return f.barSettings; }},
        {26, kRoot, [](const RevidovuzClass& f) -> QWidget* { return f.barCameraSettings; }},
        {27, kRoot, [](const RevidovuzClass& f) -> QWidget* { return f.barShowMesh; }},
        {28, kRoot, [](const RevidovuzClass& f) -> QWidget* { return f.barMeshProcessing; }},
        {29, kRoot, [](const RevidovuzClass& f) -> QWidget* { return f.barShowView; }},
        {30, kRoot, [](const RevidovuzClass& f) -> QWidget* { return f.barTurntableCut; }},
        {31, kRoot, [](const RevidovuzClass& f) -> QWidget* { return f.barTurntableHead; }},
        {35, kRoot, [](const RevidovuzClass& f) -> QWidget* { return f.barVideo; }},
        {36, kRoot, [](const RevidovuzClass& f) -> QWidget* { return f.barVideoPlayer; }},
        {37, kRoot, [](const RevidovuzClass& f) -> QWidget* { return f.barVideoPlayerContinue; }},
        {38, kRoot, [](const RevidovuzClass& f) -> QWidget* { return f.barEditor3DView; }},
        {32, kRoot, [](const RevidovuzClass& f) -> QWidget* { return f.barCropView; }},
        {33, kRoot, [](const RevidovuzClass& f) -> QWidget* { return f.barCropContinue; }},
        {39, kRoot, [](const RevidovuzClass& f) -> QWidget* { return f.barVideoShift; }},
        {34, kRoot, [](const RevidovuzClass& f) -> QWidget* { return f.barBatchProcessing; }},
    };
    return nodes;
}

// The indices go on from the left table's 39, so one number never names a bar in both trees. The
// four panels hang directly on the root, so no parent has to come first here.
const std::vector<ToolBarNode>& RightToolBarNodes()
{
    static const std::vector<ToolBarNode> nodes = {
        {40, kRoot, [](const RevidovuzClass& f) -> QWidget* { return f.barChessboardCalibrationRight; }},
        {41, kRoot, [](const RevidovuzClass& f) -> QWidget* { return f.barMultiFusionMainRight; }},
        {42, kRoot, [](const RevidovuzClass& f) -> QWidget* { return f.barSensorCalibrationRight; }},
        {43, kRoot, [](const RevidovuzClass& f) -> QWidget* { return f.barTurntableCalibrationRight; }},
    };
    return nodes;
}

bool RegisterLeftToolBar(const RevidovuzClass& form, const std::shared_ptr<VexaToolBar>& root)
{
    // Checked before anything is changed: on this false the root is untouched, while a false from
    // AddNodes comes with a tree that may be partly filled.
    if (!root || !form.leftToolBar)
        return false;
    root->SetWidget(form.leftToolBar);
    root->SetScrollArea(form.leftScroll);
    const bool ok = AddNodes(form, root, LeftToolBarNodes());
    // This and the hiding below follow AddNodes, so that they can cover the bars it added, even
    // when some registrations failed.
    root->CollectButtons();
    root->SetOpaque(false);
    root->SetVisibleTree(false);
    root->SetAreaVisible(false);
    return ok;
}

// Takes the left side's steps in the same order, but without the SetOpaque call.
bool RegisterRightToolBar(const RevidovuzClass& form, const std::shared_ptr<VexaToolBar>& root)
{
    if (!root || !form.rightToolBar)
        return false;
    root->SetWidget(form.rightToolBar);
    root->SetScrollArea(form.rightScroll);
    const bool ok = AddNodes(form, root, RightToolBarNodes());
    root->CollectButtons();
    root->SetVisibleTree(false);
    root->SetAreaVisible(false);
    return ok;
}
