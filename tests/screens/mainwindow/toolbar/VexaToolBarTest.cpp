/*
 * Builds a small tree of tool bars over real Qt widgets and checks lookup, button collection,
 * visibility locks, fading, the shared scroll area and lifetimes. A node gets its record from
 * SetWidget, AddButton hangs a child node below it, and CollectButtons then fills the lookup by
 * name, which has to be run again when the tree changes. The tests act through the nodes and read
 * the outcome from the frames and the area themselves. The widgets belong to Qt and the nodes to
 * shared pointers, so either side may go first.
 */
#include "screens/mainwindow/toolbar/VexaToolBar.h"

#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <map>

namespace {

// A small bar as the main window registers one: a container in a scroll
// area, sub-bar 9 holding sub-bar 10, which holds 11 and 12; bar 2 with
// two named buttons inside a nested frame; leaf 25.
class ToolBarTree : public ::testing::Test
{
protected:
    void SetUp() override
    {
        area = std::make_unique<QScrollArea>();
        container = new QWidget;
        auto* layout = new QVBoxLayout(container);
        // The six frames are siblings in the container however their nodes nest. Hiding frame 9
        // therefore does not hide frame 10 through Qt, and what a test sees on 10 is the tree's
        // own doing.
        for (int index : {2, 9, 10, 11, 12, 25}) {
            auto* frame = new QFrame(container);
            frame->setObjectName(QStringLiteral("bar%1").arg(index));
            layout->addWidget(frame);
            frames[index] = frame;
        }
        // Made before the buttons placed directly in bar 2, which puts it first in child order.
        auto* inner = new QFrame(frames[2]);
        buttons["btnSave"] = MakeButton(inner, "btnSave");
        // Walked in child order, the nested frame first: its button of a
        // name comes before the later one of the same name.
        buttons["btnOpen"] = MakeButton(inner, "btnOpen");
        MakeButton(frames[2], "btnOpen");
        auto* nested = MakeButton(frames[2], "btnMenu");
        MakeButton(nested, "btnInsideAButton"); // not walked into
        buttons["btnMenu"] = nested;
        buttons["btnFusion"] = MakeButton(frames[11], "btnFusion");
        // The scroll area takes ownership of the container, so deleting the area deletes the
        // frames and buttons too.
        area->setWidget(container);

        // Held by a shared pointer because AddButton refuses a node that is not.
        root = std::make_shared<VexaToolBar>();
        root->SetWidget(container);
        root->SetScrollArea(area.get());
        EXPECT_TRUE(root->AddButton(2, frames[2]));
        EXPECT_TRUE(root->AddButton(9, frames[9]));
        EXPECT_TRUE(root->AddButton(25, frames[25]));
        // A parent node has to exist before its children: 9 before 10, and 10 before 11 and 12.
        EXPECT_TRUE(root->GetChildNode(9)->AddButton(10, frames[10]));
        const auto ten = root->GetChildNode(9)->GetChildNode(10);
        EXPECT_TRUE(ten->AddButton(11, frames[11]));
        EXPECT_TRUE(ten->AddButton(12, frames[12]));
        // Runs once the whole tree stands, because a node's having children decides whether it
        // collects buttons.
        root->CollectButtons();
        // A widget counts as visible in Qt when its ancestors are shown as well; without this the
        // visibility checks would read false throughout.
        area->show();
    }

    static QToolButton* MakeButton(QWidget* parent, const char* name)
    {
        auto* button = new QToolButton(parent);
        button->setObjectName(QLatin1String(name));
        return button;
    }

    // Gives -1 when the widget has no opacity effect, a figure outside the 0 to 1 range of a real
    // one.
    static double Opacity(const QWidget* widget)
    {
        const auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
        return effect ? effect->opacity() : -1.0;
    }

    std::unique_ptr<QScrollArea> area;
    QWidget* container = nullptr;
    std::map<int, QFrame*> frames;
    // Keeps the button a lookup should return for each name; the second btnOpen and the button
    // inside btnMenu are left out.
    std::map<std::string, QToolButton*> buttons;
    // Declared last and so destroyed first: the nodes go before the area and its widgets.
    std::shared_ptr<VexaToolBar> root;
};

TEST_F(ToolBarTree, GetChildAsksTheDirectChildrenAndFindChildTheSubtree)
{
    // Asks the node numbered asked, or the root for -1, for an index; direct is what GetChild
    // should find and below what FindChild should.
    struct Case
    {
        int asked;
        int index;
        bool direct;
        bool below;
    };
    // The row {11, 11} shows that a node does not find itself, and {10, 9} that the search does
    // not climb to a parent.
    const Case cases[] = {
        {-1, 9, true, true},   {-1, 10, false, true}, {-1, 11, false, true}, {-1, 12, false, true},
        {-1, 2, true, true},   {-1, 40, false, false}, {9, 10, true, true},  {9, 11, false, true},
        {10, 11, true, true},  {10, 9, false, false},  {11, 11, false, false}, {25, 2, false, false},
    };
    for (const Case& c : cases) {
        const std::shared_ptr<VexaToolBar> node = c.asked < 0 ? root : root->FindChildNode(c.asked);
        ASSERT_TRUE(node) << c.asked;
        const std::shared_ptr<IVexaToolBar> direct = node->GetChild(c.index);
        const std::shared_ptr<IVexaToolBar> below = node->FindChild(c.index);
        EXPECT_EQ(bool(direct), c.direct) << c.asked << " -> " << c.index;
        EXPECT_EQ(bool(below), c.below) << c.asked << " -> " << c.index;
        if (below) {
            EXPECT_EQ(below->GetWidget(), frames[c.index]);
        }
    }
    // Asking never adds an entry, and the parent links lead back up.
    EXPECT_FALSE(root->GetChild(40));
    EXPECT_FALSE(root->FindChild(40));
    // Asked a second time because an empty entry left by the first call would show up here.
    EXPECT_FALSE(root->FindChild(40));
    EXPECT_EQ(root->FindChildNode(11)->GetParent(), root->FindChildNode(10));
    EXPECT_FALSE(root->GetParent());
    EXPECT_EQ(root->FindChildNode(11)->GetScrollArea(), area.get()) << "children share the root's area";
}

TEST_F(ToolBarTree, AnIndexAddedTwiceKeepsTheFirst)
{
    // A local with the container as its parent: it is destroyed at the end of the test and takes
    // itself off the container before that is deleted.
    QFrame other(container);
    EXPECT_FALSE(root->AddButton(9, &other));
    EXPECT_EQ(root->GetChild(9)->GetWidget(), frames[9]);
    EXPECT_TRUE(root->FindChild(10)) << "the first child keeps its subtree";
    // An accepted widget is given an opacity effect, so a null one shows that the refusal came
    // before the widget was touched.
    EXPECT_EQ(other.graphicsEffect(), nullptr) << "the refused widget is left alone";
}

TEST_F(ToolBarTree, AddingNeedsARecordAWidgetAndASharedOwner)
{
    // Declared before the nodes that record it, so it is still alive when they are destroyed.
    QFrame frame;
    auto bare = std::make_shared<VexaToolBar>();
    EXPECT_FALSE(bare->AddButton(1, &frame)) << "no record yet";
    bare->SetWidget(&frame);
    EXPECT_FALSE(bare->AddButton(1, nullptr));
    VexaToolBar onTheStack;
    onTheStack.SetWidget(&frame);
    QFrame child;
    EXPECT_FALSE(onTheStack.AddButton(1, &child)) << "not held by a shared pointer";
    // A refused AddButton must leave no entry behind, neither here nor in the shared node below.
    EXPECT_FALSE(onTheStack.GetChild(1));
    EXPECT_FALSE(bare->GetChild(1));
    // A node without a record answers empty and ignores every operation.
    VexaToolBar empty;
    EXPECT_EQ(empty.GetWidget(), nullptr);
    EXPECT_EQ(empty.GetButton("btnSave"), nullptr);
    empty.SetVisible(true);
    empty.SetVisibleTree(true);
    empty.SetOpaque(false);
    empty.SetEnabled(false);
    empty.CollectButtons();
    empty.FitWidth(100);
    // The width reads -1 until a fit succeeds; the FitWidth(100) above had no record to work on.
    EXPECT_EQ(empty.GetWidth(), -1);
}

TEST_F(ToolBarTree, ButtonsAreCollectedOnLeavesOnly)
{
    const std::shared_ptr<IVexaToolBar> bar2 = root->GetChild(2);
    EXPECT_EQ(bar2->GetButton("btnSave"), buttons["btnSave"]) << "found inside a nested frame";
    EXPECT_EQ(bar2->GetButton("btnOpen"), buttons["btnOpen"]) << "the first of a name stays";
    EXPECT_EQ(bar2->GetButton("btnMenu"), buttons["btnMenu"]);
    EXPECT_EQ(bar2->GetButton("btnInsideAButton"), nullptr) << "a button is not walked into";
    EXPECT_EQ(bar2->GetButton("btnMissing"), nullptr);
    EXPECT_EQ(root->GetButton("btnSave"), nullptr) << "the root has children";
    EXPECT_EQ(root->FindChild(9)->GetButton("btnFusion"), nullptr) << "bar 9 has children too";
    EXPECT_EQ(root->FindChild(11)->GetButton("btnFusion"), buttons["btnFusion"]);
    // The map's own entry dangles from here on, so only the bar is asked for this name afterwards.
    delete buttons["btnSave"];
    EXPECT_EQ(bar2->GetButton("btnSave"), nullptr) << "a deleted button reads as absent";

    // A leaf that gains a child answers nothing by name after the next
    // collection; its new child collects instead.
    ASSERT_TRUE(root->GetChildNode(2)->AddButton(30, buttons["btnMenu"]->parentWidget()->findChild<QFrame*>()));
    // Node 30 wraps the frame nested in bar 2. This pass empties bar 2's lookup and fills node
    // 30's, which finds the btnOpen inside that frame.
    root->CollectButtons();
    EXPECT_EQ(bar2->GetButton("btnMenu"), nullptr);
    EXPECT_EQ(bar2->GetChild(30)->GetButton("btnOpen"), buttons["btnOpen"]);
}

// Each row: which nodes are locked, the call, and the visibility of every
// frame afterwards (all start shown).
TEST_F(ToolBarTree, TheLockGovernsVisibilityButNotEnablingOrFading)
{
    struct Case
    {
        const char* what;
        std::vector<int> locked;
        std::function<void(VexaToolBar&)> call;
        std::map<int, bool> visible;
    };
    // A lock guards a node's own widget, not its subtree: with 10 locked, SetVisibleTree still
    // hides 11 and 12. SetChildVisible is stricter and does nothing when either the parent or the
    // child is locked. Index 11 is unknown to the root because it is not a direct child.
    const std::vector<Case> cases = {
        {"SetVisible on a free node", {}, [](VexaToolBar& r) { r.FindChildNode(9)->SetVisible(false); },
         {{9, false}, {10, true}}},
        {"SetVisible on a locked node", {9}, [](VexaToolBar& r) { r.FindChildNode(9)->SetVisible(false); },
         {{9, true}}},
        {"SetChildVisible on a free child", {}, [](VexaToolBar& r) { r.FindChildNode(10)->SetChildVisible(11, false); },
         {{11, false}, {12, true}}},
        {"SetChildVisible on a locked child", {11},
         [](VexaToolBar& r) { r.FindChildNode(10)->SetChildVisible(11, false); }, {{11, true}}},
        {"SetChildVisible under a locked parent", {10},
         [](VexaToolBar& r) {
             r.FindChildNode(10)->SetChildVisible(11, false);
             r.FindChildNode(10)->SetChildVisible(12, false);
         },
         {{11, true}, {12, true}}},
        {"SetChildVisible with an unknown index", {}, [](VexaToolBar& r) { r.SetChildVisible(11, false); },
         {{11, true}}},
        {"SetVisibleTree past a locked child", {10}, [](VexaToolBar& r) { r.SetVisibleTree(false); },
         {{2, false}, {9, false}, {10, true}, {11, false}, {12, false}, {25, false}}},
        {"SetVisibleTree leaves the node's own widget", {}, [](VexaToolBar& r) { r.FindChildNode(9)->SetVisibleTree(false); },
         {{9, true}, {10, false}, {11, false}, {2, true}}},
    };
    for (const Case& c : cases) {
        // Shown through Qt directly, which no lock can stop; the locks are then cleared so that a
        // row does not inherit the previous one's.
        for (auto& frame : frames)
            frame.second->setVisible(true);
        for (int index : {9, 10, 11, 12})
            root->FindChildNode(index)->SetLocked(false);
        for (int index : c.locked)
            root->FindChildNode(index)->SetLocked(true);
        c.call(*root);
        for (const auto& expected : c.visible)
            EXPECT_EQ(frames[expected.first]->isVisible(), expected.second) << c.what << ": frame " << expected.first;
    }

    const std::shared_ptr<VexaToolBar> locked = root->FindChildNode(10);
    locked->SetLocked(true);
    EXPECT_TRUE(locked->IsLocked());
    // The node is still locked here, yet enabling and fading work, both on the node itself and
    // through its parent's SetChildOpaque.
    locked->SetEnabled(false);
    EXPECT_FALSE(frames[10]->isEnabled());
    locked->SetOpaque(false);
    EXPECT_EQ(Opacity(frames[10]), 0.0);
    root->FindChildNode(9)->SetChildOpaque(10, true);
    EXPECT_EQ(Opacity(frames[10]), 1.0);
    EXPECT_EQ(Opacity(frames[25]), 1.0) << "every record starts opaque";
}

// The screen's own pattern: unlock, hide, lock, so that a later tree-wide
// show leaves the button hidden.
TEST_F(ToolBarTree, AHiddenLockedNodeStaysHiddenThroughTreeWideShows)
{
    const std::shared_ptr<IVexaToolBar> node = root->FindChild(12);
    // The order counts: SetVisible does nothing on a locked node, so the unlock comes first and
    // the lock that freezes the hidden state last.
    node->SetLocked(false);
    node->SetVisible(false);
    node->SetLocked(true);
    root->SetVisibleTree(true);
    EXPECT_FALSE(frames[12]->isVisible());
    EXPECT_TRUE(frames[11]->isVisible());
}

TEST_F(ToolBarTree, AreaOperationsReachTheRootsScrollAreaFromAnyNode)
{
    // SetScrollArea was called on the root alone; node 11 reaches the area through its parents,
    // two levels up.
    const std::shared_ptr<IVexaToolBar> leaf = root->FindChild(11);
    leaf->HideScrollBar();
    EXPECT_EQ(area->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    leaf->ShowScrollBar();
    EXPECT_EQ(area->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    leaf->SetAreaVisible(false);
    EXPECT_FALSE(area->isVisible());
    root->SetAreaVisible(true);
    EXPECT_TRUE(area->isVisible());
}

TEST_F(ToolBarTree, ANewWidgetReplacesTheRecordAndTheFormMayGoFirst)
{
    // Kept for its address only. Qt deletes an effect when another takes its place, so it must not
    // be dereferenced after SetWidget.
    QGraphicsEffect* oldEffect = frames[2]->graphicsEffect();
    ASSERT_TRUE(oldEffect);
    root->GetChildNode(2)->SetWidget(frames[2]);
    EXPECT_NE(frames[2]->graphicsEffect(), oldEffect) << "the widget replaced (and freed) its old effect";
    EXPECT_TRUE(root->GetChild(2)->GetButton("btnSave") == nullptr) << "the new record starts without buttons";

    root->SetWidget(container);
    EXPECT_FALSE(root->GetChild(9)) << "children go with the old record";

    // The form deletes its widgets before the tree goes.
    const std::shared_ptr<VexaToolBar> leaf = std::make_shared<VexaToolBar>();
    // Has no parent, so the test itself deletes it below while the node still records it.
    auto* frame = new QFrame;
    leaf->SetWidget(frame);
    delete frame;
    EXPECT_EQ(leaf->GetWidget(), nullptr);
    leaf->SetOpaque(false);
    leaf->SetVisible(true);
    // Takes the container, the frames and the buttons along, so the calls below run on a root
    // whose area and widget are both gone.
    area.reset();
    root->SetAreaVisible(true);
    root->FitWidth(-1);
}

} // namespace
