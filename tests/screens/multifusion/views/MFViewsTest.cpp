/*
 * Checks which widgets MFViewSwitcher shows or enables for each kind of view, using real Qt
 * widgets inside one shown window. The fixture borrows the render widget from RenderSystem,
 * creates the other elements as children of the window and bundles them with ViewElementsBuilder.
 * The tests then change kinds through SetView and read the state back from the widgets themselves.
 */
#include "screens/multifusion/views/MFViewSwitcher.h"

#include "render/core/IRenderWidget.h"
#include "render/system/RenderSystem.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"

#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using namespace multifusion;

// A button panel whose inner widget is a plain widget.
class PanelStub : public IVexaToolBar
{
public:
    // Only GetWidget returns something of use; the other members are empty because the interface
    // demands them. The inner widget is borrowed, not owned.
    explicit PanelStub(QWidget* inner) : m_inner(inner) {}
    QWidget* GetWidget() const override { return m_inner; }
    std::shared_ptr<IVexaToolBar> GetChild(int) const override { return nullptr; }
    std::shared_ptr<IVexaToolBar> FindChild(int) const override { return nullptr; }
    QToolButton* GetButton(const std::string&) const override { return nullptr; }
    bool IsLocked() const override { return false; }
    void SetLocked(bool) override {}
    void SetVisible(bool) override {}
    void SetChildVisible(int, bool) override {}
    void SetVisibleTree(bool) override {}
    void SetEnabled(bool) override {}
    void SetOpaque(bool) override {}
    void SetAreaVisible(bool) override {}
    void HideScrollBar() override {}
    void ShowScrollBar() override {}
    void FitWidth(int) override {}

private:
    QWidget* m_inner;
};

class MFViews : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(LoadBuiltInDefaults());
        // The render system is set up once for the suite and released after its last test, so the
        // tests share one render widget.
        RenderSystem::Instance().Init();
    }
    static void TearDownTestSuite() { RenderSystem::Instance().Release(); }

    void SetUp() override
    {
        render = RenderSystem::Instance().GetRenderWidget();
        ASSERT_NE(render, nullptr);
        // Becoming a child of the window lets the render widget be shown along with it. TearDown
        // has to undo this.
        render->setParent(&window);
        countdown = new QLCDNumber(&window);
        status = new QLabel(&window);
        start = new QToolButton(&window);
        panelInner = new QWidget(&window);
        title = new QWidget(&window);
        // isVisible is true only when all parents are visible too, so without a shown window each
        // visibility check would read false.
        window.show();
    }
    // A QWidget deletes its children when it is destroyed. Without this the window would take the
    // shared render widget with it, and the next test would get a dangling pointer.
    void TearDown() override { render->setParent(nullptr); }

    std::unique_ptr<ViewElements> Complete()
    {
        ViewElementsBuilder builder;
        // The window owns the countdown and the label as their parent, so the shared pointers get
        // deleters that do nothing. With the default deleter both widgets would be deleted twice.
        builder.SetCountdownDisplay(std::shared_ptr<QLCDNumber>(countdown, [](QLCDNumber*) {}))
            .SetStatusLabel(std::shared_ptr<QLabel>(status, [](QLabel*) {}))
            .SetStartButton(start)
            .SetButtonPanel(std::make_shared<PanelStub>(panelInner))
            .SetTitlePanel(title);
        return builder.Build();
    }

    QWidget window;
    // The render widget belongs to RenderSystem; the pointers below it are owned by the window,
    // which is declared before them.
    QWidget* render = nullptr;
    QLCDNumber* countdown = nullptr;
    QLabel* status = nullptr;
    QToolButton* start = nullptr;
    QWidget* panelInner = nullptr;
    QWidget* title = nullptr;
};

TEST_F(MFViews, EachKindAppliesItsRow)
{
    struct Row
    {
        int kind;
        bool render, countdown, status, start, panel, title;
    };
    // Start is compared by its enabled state and the other five columns by visibility. The fusion
    // and mesh rows are equal, so moving between those two must change nothing but the kind.
    const Row table[] = {
        {kLiveView, true, false, false, true, true, false},
        {kTimerView, false, true, false, false, false, false},
        {kDownloadingView, false, false, true, false, false, false},
        {kFusionView, true, false, false, false, false, true},
        {kMeshView, true, false, false, false, false, true},
    };
    MFViewSwitcher switcher(Complete());
    // Before the first SetView the switcher reports 0.
    EXPECT_EQ(switcher.GetView(), 0);
    // Every kind from every other, so no row depends on the one before.
    for (const Row& from : table) {
        // Five kinds give 20 ordered pairs. Equal pairs are skipped, because setting the current
        // kind again applies nothing.
        for (const Row& row : table) {
            if (from.kind == row.kind)
                continue;
            switcher.SetView(from.kind);
            switcher.SetView(row.kind);
            SCOPED_TRACE(testing::Message() << from.kind << " -> " << row.kind);
            EXPECT_EQ(switcher.GetView(), row.kind);
            EXPECT_EQ(render->isVisible(), row.render);
            EXPECT_EQ(countdown->isVisible(), row.countdown);
            EXPECT_EQ(status->isVisible(), row.status);
            EXPECT_EQ(start->isEnabled(), row.start);
            EXPECT_EQ(panelInner->isVisible(), row.panel);
            EXPECT_EQ(title->isVisible(), row.title);
        }
    }
}

TEST_F(MFViews, TheCurrentKindIsNotRebuiltAndOtherKindsLeaveTheElements)
{
    MFViewSwitcher switcher(Complete());
    switcher.SetView(kLiveView);
    // Disabled by hand as a marker: the live view row enables Start, so it would be enabled again
    // if the second call applied the row.
    start->setEnabled(false);
    switcher.SetView(kLiveView);
    EXPECT_FALSE(start->isEnabled()) << "the same kind applies nothing again";

    switcher.SetView(kTimerView);
    switcher.SetView(kLiveView);
    EXPECT_TRUE(render->isVisible());
    EXPECT_TRUE(start->isEnabled()) << "timer to live enables Start again";

    // Kind 7 has no row in the table above. The switcher stores it, and the elements keep the
    // state the live view gave them.
    switcher.SetView(7);
    EXPECT_EQ(switcher.GetView(), 7);
    EXPECT_TRUE(start->isEnabled());
    EXPECT_TRUE(render->isVisible());
}

TEST_F(MFViews, ABuilderMissingAnElementBuildsNothing)
{
    for (int missing = 0; missing < 5; ++missing) {
        ViewElementsBuilder builder;
        if (missing != 0)
            builder.SetCountdownDisplay(nullptr);
        if (missing != 1)
            builder.SetStatusLabel(nullptr);
        if (missing != 2)
            builder.SetStartButton(start);
        if (missing != 3)
            builder.SetButtonPanel(nullptr);
        if (missing != 4)
            builder.SetTitlePanel(title);
        EXPECT_EQ(builder.Build(), nullptr) << missing;
    }
    // A switcher without elements stores kinds and touches nothing.
    MFViewSwitcher empty(nullptr);
    // Start is disabled first because a switcher with elements would enable it for the live view;
    // staying disabled shows that nothing was touched.
    start->setEnabled(false);
    empty.SetView(kLiveView);
    EXPECT_EQ(empty.GetView(), kLiveView);
    EXPECT_FALSE(start->isEnabled());
}

} // namespace
