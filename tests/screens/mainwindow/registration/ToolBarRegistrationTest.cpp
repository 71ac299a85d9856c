/*
 * Checks that registration turns the widgets of a built form into two trees of tool bar nodes, one
 * for each column. The fixture builds and shows the form, registers both trees and keeps the
 * results; the tests then compare the node tables and the trees with the rows written out here.
 * They also cover what is hidden at the start, how nested bars are looked up and which nodes
 * collect buttons. Indices are unique across both trees: 0 to 39 are on the left, 40 to 43 on the
 * right.
 */
#include "screens/mainwindow/registration/ToolBarRegistration.h"

#include "GUI/ui/RevidovuzClass.h"
#include "screens/mainwindow/toolbar/VexaToolBar.h"

#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QMainWindow>
#include <QScrollArea>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kRoot = ToolBarNode::kRootNode;

// One row of the index table: the bar's index, the object name of its widget and the index of the
// bar it sits in, or kRoot when it hangs directly from the column's root.
struct Expected
{
    int index;
    const char* name;
    int parent;
};

// The index table, in the order the registrations are made.
const Expected kLeft[] = {
    {0, "barCameraCalibration", kRoot}, {1, "barExit", kRoot},
    {2, "barFiles", kRoot},             {3, "barBack", kRoot},
    {4, "barBackCrop", kRoot},          {5, "barBackEditor", kRoot},
    {6, "barBackSV", kRoot},            {7, "barBackBatch", kRoot},
    {8, "barProfiles", kRoot},          {9, "barFusion", kRoot},
    {10, "barFusionMain", 9},           {11, "subBarFusion", 10},
    {12, "subBarFusionModes", 10},      {13, "subBarFusionReset", 10},
    {14, "subBarFusionSettings", 10},   {15, "barFusionCalibrate", 9},
    {16, "barMultiCamera", kRoot},      {17, "barMultiFusion", kRoot},
    {18, "subBarMultiFusionMain", 17},  {19, "barOrderPrinting", kRoot},
    {20, "barScan", kRoot},             {21, "barSelfie", kRoot},
    {22, "barSensorCalibration", kRoot}, {23, "subBarChessboardCalibration", 22},
    {24, "subBarTurntableCalibration", 22}, {25, "barSettings", kRoot},
    {26, "barCameraSettings", kRoot},   {27, "barShowMesh", kRoot},
    {28, "barMeshProcessing", kRoot},   {29, "barShowView", kRoot},
    {30, "barTurntableCut", kRoot},     {31, "barTurntableHead", kRoot},
    {35, "barVideo", kRoot},            {36, "barVideoPlayer", kRoot},
    {37, "barVideoPlayerContinue", kRoot}, {38, "barEditor3DView", kRoot},
    {32, "barCropView", kRoot},         {33, "barCropContinue", kRoot},
    {39, "barVideoShift", kRoot},       {34, "barBatchProcessing", kRoot},
};
const Expected kRight[] = {
    {40, "barChessboardCalibrationRight", kRoot},
    {41, "barMultiFusionMainRight", kRoot},
    {42, "barSensorCalibrationRight", kRoot},
    {43, "barTurntableCalibrationRight", kRoot},
};

// A widget without an opacity effect gives -1, which equals neither 0.0 nor 1.0, so a missing
// effect fails the checks instead of passing as opaque.
double Opacity(const std::shared_ptr<VexaToolBar>& node)
{
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(node->GetWidget()->graphicsEffect());
    return effect ? effect->opacity() : -1.0;
}

class RegistrationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form.setupUi(&window);
        // The window is shown and both columns are confirmed not hidden before registering, so
        // that the hiding found by the tests is the work of the registration.
        window.show();
        for (QWidget* column : {static_cast<QWidget*>(form.leftScroll), static_cast<QWidget*>(form.rightScroll)})
            ASSERT_FALSE(column->isHidden());
        leftOk = RegisterLeftToolBar(form, left);
        rightOk = RegisterRightToolBar(form, right);
    }

    // Members are destroyed in reverse order, so the trees are released before the window deletes
    // the widgets that their nodes refer to.
    QMainWindow window;
    RevidovuzClass form;
    std::shared_ptr<VexaToolBar> left = std::make_shared<VexaToolBar>();
    std::shared_ptr<VexaToolBar> right = std::make_shared<VexaToolBar>();
    bool leftOk = false;
    bool rightOk = false;
};

// Walks the node table and the expected rows side by side, then looks each index up in the
// registered tree. A failed ASSERT leaves only this helper, so the calling test still goes on to
// its next tree.
void ExpectTree(const RevidovuzClass& form, const std::shared_ptr<VexaToolBar>& root,
                const std::vector<ToolBarNode>& nodes, const Expected* expected, size_t count)
{
    ASSERT_EQ(nodes.size(), count);
    for (size_t i = 0; i < count; ++i) {
        const Expected& row = expected[i];
        SCOPED_TRACE(row.name);
        // Compared by position, not by lookup: bars 35 to 38 must come before 32 and 33, and 39
        // before 34.
        EXPECT_EQ(nodes[i].index, row.index) << "registration order";
        EXPECT_EQ(nodes[i].parent, row.parent);
        ASSERT_NE(nodes[i].widget(form), nullptr);
        EXPECT_EQ(nodes[i].widget(form)->objectName(), QString::fromUtf8(row.name));

        // FindChildNode searches the whole tree, while GetChildNode sees direct children only. For
        // row 11 the first finds subBarFusion from the root, but the second finds it only on node
        // 10.
        const std::shared_ptr<VexaToolBar> node = root->FindChildNode(row.index);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->GetWidget()->objectName(), QString::fromUtf8(row.name));
        const std::shared_ptr<VexaToolBar> parent = node->GetParent();
        ASSERT_NE(parent, nullptr);
        if (row.parent == kRoot) {
            EXPECT_EQ(parent, root);
            EXPECT_EQ(root->GetChildNode(row.index), node);
        } else {
            EXPECT_EQ(parent, root->FindChildNode(row.parent));
            EXPECT_EQ(parent->GetChildNode(row.index), node);
            EXPECT_EQ(root->GetChildNode(row.index), nullptr) << "reached only through its parent";
        }
        // isHidden looks at the widget's own state. isVisible would be false for each bar in a
        // hidden column, whether or not the bar itself had been hidden.
        EXPECT_TRUE(node->GetWidget()->isHidden());
        EXPECT_EQ(node->GetScrollArea(), root->GetScrollArea());
    }
}

} // namespace

TEST_F(RegistrationTest, BothTreesHoldTheIndexTableInItsOrder)
{
    EXPECT_TRUE(leftOk);
    EXPECT_TRUE(rightOk);
    EXPECT_EQ(left->GetWidget(), form.leftToolBar);
    EXPECT_EQ(left->GetScrollArea(), form.leftScroll);
    EXPECT_EQ(right->GetWidget(), form.rightToolBar);
    EXPECT_EQ(right->GetScrollArea(), form.rightScroll);
    ExpectTree(form, left, LeftToolBarNodes(), kLeft, std::size(kLeft));
    ExpectTree(form, right, RightToolBarNodes(), kRight, std::size(kRight));
    // One value below the table, the first one past its last index 43, and one far beyond it.
    for (int index : {-1, 44, 100}) {
        EXPECT_EQ(left->FindChild(index), nullptr);
        EXPECT_EQ(right->FindChild(index), nullptr);
    }
    EXPECT_EQ(right->FindChild(0), nullptr) << "the trees share no index";
    EXPECT_EQ(left->FindChild(40), nullptr);
}

TEST_F(RegistrationTest, EverythingStartsHiddenAndTheLeftBarTransparent)
{
    EXPECT_TRUE(form.leftScroll->isHidden());
    EXPECT_TRUE(form.rightScroll->isHidden());
    EXPECT_DOUBLE_EQ(Opacity(left), 0.0);
    EXPECT_DOUBLE_EQ(Opacity(right), 1.0);
    for (QWidget* panel : {static_cast<QWidget*>(form.barTurntableCalibrationRight),
                           static_cast<QWidget*>(form.barSensorCalibrationRight)})
        EXPECT_TRUE(panel->isHidden());
    // A screen shows its bar through the node.
    left->SetAreaVisible(true);
    // Index 21 is barSelfie; barScan, index 20, must stay hidden, so showing one bar does not
    // reveal its neighbour.
    left->SetChildVisible(21, true);
    EXPECT_FALSE(form.barSelfie->isHidden());
    EXPECT_TRUE(form.barScan->isHidden());
}

TEST_F(RegistrationTest, NestedBarsAreFoundFromTheRootButNotAsItsChildren)
{
    // Bar 11 lies two levels down, under 9 and 10, so the direct lookup from the root returns
    // null.
    EXPECT_EQ(left->GetChild(11), nullptr);
    ASSERT_NE(left->FindChild(11), nullptr);
    EXPECT_EQ(left->FindChild(11)->GetWidget(), form.subBarFusion);
    ASSERT_NE(left->GetChild(2), nullptr) << "the files bar exists for the common actions";
    EXPECT_EQ(left->GetChild(2)->GetWidget(), form.barFiles);
}

TEST_F(RegistrationTest, LeavesCollectTheirButtonsAndParentsNone)
{
    const std::shared_ptr<VexaToolBar> selfie = left->GetChildNode(21);
    ASSERT_NE(selfie, nullptr);
    const std::pair<const char*, QToolButton*> selfieButtons[] = {
        {"btnClassicTheme", form.btnClassicTheme}, {"btnSeaTheme", form.btnSeaTheme},
        {"btnTropicTheme", form.btnTropicTheme},   {"btnRomanticTheme", form.btnRomanticTheme},
        {"btnMakeSelfie", form.btnMakeSelfie}};
    for (const auto& [name, button] : selfieButtons)
        EXPECT_EQ(selfie->GetButton(name), button) << name;

    // btnBackFromFusion sits in barFusionMain itself, which has children, so
    // no node's map holds it.
    int visited = 0;
    for (const auto* table : {&LeftToolBarNodes(), &RightToolBarNodes()})
        for (const ToolBarNode& node : *table) {
            // Indices from 40 up belong to the right tree, so each node is sought in the tree that
            // registered it.
            const auto found = (node.index >= 40 ? right : left)->FindChildNode(node.index);
            ASSERT_NE(found, nullptr);
            ++visited;
            EXPECT_EQ(found->GetButton("btnBackFromFusion"), nullptr) << node.index;
        }
    // 40 left and 4 right nodes; the count shows that the loop really went through both tables.
    EXPECT_EQ(visited, 44);
    EXPECT_EQ(left->GetButton("btnBackFromFusion"), nullptr);
    EXPECT_EQ(left->FindChildNode(10)->GetButton("btnBackFromFusion"), nullptr);
}

// A form that was never built registers nothing and reports it.
TEST(Registration, AnUnbuiltFormIsRefused)
{
    // setupUi is not called, so the form has no widgets to register.
    RevidovuzClass form;
    auto left = std::make_shared<VexaToolBar>();
    auto right = std::make_shared<VexaToolBar>();
    EXPECT_FALSE(RegisterLeftToolBar(form, left));
    EXPECT_FALSE(RegisterRightToolBar(form, right));
    // A null root must also give false rather than crash.
    EXPECT_FALSE(RegisterLeftToolBar(form, nullptr));
    EXPECT_EQ(left->FindChild(0), nullptr);
}
