/*
 * Tests what view modes have in common, on two levels. A mode that only records its hook calls
 * shows which arguments the open, hide, reshow and close requests hand on and which flags they
 * leave behind. The remaining tests use the fixture's real form and modes, and look at where a
 * screen is placed, how it is sized, which toolbar entry is hidden and how a screen is looked up.
 * Those need the fixture's full set-up, while the recording mode runs on nearly empty creation
 * info.
 */
#include "tests/viewmodes/modes/ProgramModesFixture.h"

#include "Sources/Utils/VexaInit/Storage/TemporaryStorage.h"
#include "viewmodes/manager/ViewModeSwitching.h"

#include <QApplication>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QStackedWidget>

#include <string>
#include <vector>

namespace modetest {
namespace {

struct Container : ITransmittedContainer
{
};

// Records what its hooks receive.
class HookMode : public ImplVexaMode
{
public:
    // The startup object is moved on into the creation info, so no extra reference stays behind
    // here; the reference count checked in ModeStartup depends on that.
    explicit HookMode(ModeStartupObject startup = nullptr)
        : ImplVexaMode(ModeCreationInfo{std::make_shared<CommonInfo>(), nullptr, nullptr, std::move(startup), nullptr})
    {
    }

    void Create() override {}
    void Resize() override {}
    void ChangeEvent(QEvent*) override {}
    void EnableButtons(bool) override {}
    void BeforeClose() override {}
    void BeforeOpen() override {}
    void AfterOpen() override {}
    bool CanSwitchTo(int) override { return true; }
    void OnSessionOpened() override {}
    void ShowOwnPage() override {}
    void CloseOrHide(int id, bool close, bool withSession) override
    {
        // The two flags are printed as adjacent digits, close first: "close 5 01" is a hide of a
        // mode opened with a session, "close 5 11" a real close of it.
        calls.push_back("close " + std::to_string(id) + " " + std::to_string(close) + std::to_string(withSession));
    }
    void OpenOrReshow(int id, bool open, bool withSession, SharedTransmittedContainer data) override
    {
        // The first digit tells an open (1) from a reshow (0). The suffix appears only for a
        // non-null container, so a reshow, which passes none, reads "open 5 00".
        calls.push_back("open " + std::to_string(id) + " " + std::to_string(open) + std::to_string(withSession) +
                        (data ? " data" : ""));
    }
    std::string Flags() const
    {
        // A hidden mode still counts as opened: Open followed by Hide gives "110", and Reshow
        // turns it back into "100".
        return std::to_string(IsOpened()) + std::to_string(IsHidden()) + std::to_string(IsOpenedWithSession());
    }

    std::vector<std::string> calls;
};

TEST(ModeFlags, EachRequestReachesItsHookThenSetsTheFlags)
{
    const auto data = std::make_shared<Container>();
    // The session row shows that the session flag sticks: after OpenWithSession, a plain Open
    // reports "open 5 10 data", yet the later Hide and Reshow still report 01, and the flags end
    // as "101". Only Close brings them back to "000".
    const struct
    {
        const char* name;
        std::function<void(HookMode&)> run;
        std::vector<std::string> calls;
        const char* flags; // opened, hidden, opened with session
    } table[] = {
        {"open twice", [&](HookMode& m) { m.Open(5, data); m.Open(5, data); },
         {"open 5 10 data", "open 5 10 data"}, "100"},
        {"hide then reshow", [&](HookMode& m) { m.Open(5, data); m.Hide(5); m.Reshow(5); },
         {"open 5 10 data", "close 5 00", "open 5 00"}, "100"},
        {"hidden", [&](HookMode& m) { m.Open(5, data); m.Hide(5); }, {"open 5 10 data", "close 5 00"}, "110"},
        {"session route stays until closed",
         [&](HookMode& m) { m.OpenWithSession(5, data); m.Open(5, data); m.Hide(5); m.Reshow(5); },
         {"open 5 11 data", "open 5 10 data", "close 5 01", "open 5 01"}, "101"},
        {"closed after the session route",
         [&](HookMode& m) { m.OpenWithSession(5, data); m.Open(5, data); m.Close(5); },
         {"open 5 11 data", "open 5 10 data", "close 5 11"}, "000"},
    };
    for (const auto& row : table) {
        HookMode mode;
        EXPECT_EQ(mode.Flags(), "000");
        row.run(mode);
        EXPECT_EQ(mode.calls, row.calls) << row.name;
        EXPECT_EQ(mode.Flags(), row.flags) << row.name;
    }
}

TEST(ModeStartup, TheFreeFunctionSharesTheModesStartupObject)
{
    auto storage = std::make_shared<TemporaryStorage>([] { return QString(); });
    HookMode mode(storage);
    const ModeStartupObject shared = GetModeStartupObject(mode);
    EXPECT_EQ(shared, storage);
    EXPECT_EQ(storage.use_count(), 3); // the test, the mode, the new reference
    // A mode created without a startup object yields null.
    EXPECT_EQ(GetModeStartupObject(HookMode()), nullptr);
}

using ModeBase = ProgramModesTest;

TEST_F(ModeBase, ShowingTheCurrentLayoutPageOnlyFocuses)
{
    auto* showView = ModeAs<ShowViewMode>(12);
    showView->ShowOwnPage();
    QWidget* page = showView->ScreenWidget();
    ASSERT_EQ(form.stackedWidget->currentIndex(), 18);
    // Moved out of the page area into the page's layout, at its end.
    EXPECT_EQ(page->parentWidget(), form.stackedWidget->widget(18));
    QLayout* layout = form.stackedWidget->widget(18)->layout();
    EXPECT_EQ(layout->itemAt(layout->count() - 1)->widget(), page);
    // Focus is dropped first, so that focus found at the end cannot be left over from the first
    // ShowOwnPage.
    page->clearFocus();
    window->show();
    QApplication::setActiveWindow(window.get());
    showView->ShowOwnPage();
    EXPECT_EQ(layout->itemAt(layout->count() - 1)->widget(), page);
    EXPECT_EQ(form.stackedWidget->currentIndex(), 18);
    // A widget has focus only while its window is active, and the platform may refuse the
    // activation, so the check is conditional.
    if (window->isActiveWindow()) {
        EXPECT_TRUE(page->hasFocus());
    }
}

TEST_F(ModeBase, ResizeWithTheRightColumnShownFillsThePageArea)
{
    auto* model = ModeAs<Model3DMode>(16);
    window->show();
    model->ShowOwnPage();
    form.leftScroll->show();
    form.rightScroll->show();
    // Lets the layout settle, so that Resize works with the final size of the page area.
    QCoreApplication::processEvents();
    model->Resize();
    QMdiSubWindow* sub = model->GetPageArea()->activeSubWindow();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->size(), model->GetPageArea()->size());
    // Equal minimum and maximum sizes mean that the sub-window is fixed at that size.
    EXPECT_EQ(sub->minimumSize(), sub->maximumSize());

    // Without the right column the screen takes the room beside the left
    // bar as the row lays it out, margin and gap excepted, from the area's
    // corner: no wider, or it would reach past the area.
    form.rightScroll->hide();
    model->Resize();
    QCoreApplication::processEvents();
    EXPECT_EQ(sub->geometry(), QRect(QPoint(0, 0), model->GetPageArea()->size()));
}

TEST_F(ModeBase, MainModeHidesOnlyTheExitEntry)
{
    form.leftToolBar->show();
    LeftEntry(1)->show();
    ModeAs<MainMode>(0)->SetToolBarVisible(false);
    EXPECT_FALSE(Shown(LeftEntry(1)));
    EXPECT_TRUE(Shown(form.leftToolBar));
}

TEST_F(ModeBase, ScreensAreReachedThroughTheirModeOnly)
{
    EXPECT_NE(GetModeScreen<VexaFusionDialog>(1), nullptr);
    EXPECT_EQ(GetModeScreen<VexaFusionDialog>(12), nullptr);
    EXPECT_EQ(GetModeScreen<VexaFusionDialog>(15), nullptr);
    // The number is not a view mode id as in ModeAs: 12 leads to the screen that view mode 8 uses.
    EXPECT_EQ(GetModeScreen<VexaShowMeshDialog>(12), ModeAs<ShowMeshMode>(8)->GetScreen());
}

} // namespace
} // namespace modetest
