#include "tests/viewmodes/modes/ProgramModesFixture.h"

#include "viewmodes/manager/ViewModeManager.h"
#include "viewmodes/manager/ViewModeSwitching.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStackedWidget>

namespace modetest {
namespace {

using ComponentsBuild = ProgramModesTest;

TEST_F(ComponentsBuild, LookupsFindTheServingModeAndNothingForUnservedIds)
{
    ViewModeManager* manager = GetViewModeManager();
    EXPECT_NE(ModeAs<MainMode>(0), nullptr);
    EXPECT_NE(ModeAs<ChooseScanMode>(25), nullptr);
    EXPECT_NE(ModeAs<ShowMeshMode>(18), nullptr);
    EXPECT_EQ(Mode(18), Mode(31));
    EXPECT_EQ(Mode(18), Mode(8));
    for (int unserved : {3, 28, 39, -1})
        EXPECT_EQ(Mode(unserved), nullptr) << unserved;
    EXPECT_EQ(manager->ModeForComponentId(7), Mode(25));
    for (int unserved : {15, 3, 25, -1})
        EXPECT_EQ(manager->ModeForComponentId(unserved), nullptr) << unserved;
    // Every id 0 to 38 but 3 and 28 reaches a mode.
    for (int id = 0; id <= 38; ++id)
        EXPECT_EQ(Mode(id) != nullptr, id != 3 && id != 28) << id;
}

TEST_F(ComponentsBuild, ModesAreBuiltInTheirFixedOrderChoosersFirst)
{
    std::vector<std::string> created;
    for (const auto& line : LogLines())
        if (line.rfind("View mode component ", 0) == 0)
            created.push_back(line.substr(20, line.find(' ', 20) - 20));
    const std::vector<std::string> expected = {"7",  "8",  "0",  "20", "22", "21", "2",  "4",
                                               "9",  "10", "11", "12", "13", "14", "16", "17",
                                               "18", "19", "24", "1",  "6",  "5",  "23"};
    EXPECT_EQ(created, expected);
}

TEST_F(ComponentsBuild, FusionKeepsTheSameChooserTheRegistryHolds)
{
    auto* fusion = ModeAs<FusionMode>(1);
    ASSERT_NE(fusion, nullptr);
    auto chooser = fusion->GetScanChooser().lock();
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser.get(), GetViewModeManager()->ModeForComponentId(7));
    EXPECT_EQ(fusion->GetTurntableChooser().lock().get(), GetViewModeManager()->ModeForComponentId(8));
    EXPECT_EQ(ModeAs<MainMode>(0)->GetPageArea(), nullptr);
}

// Each screen exists at once, its page in its own page area, named after
// the screen (a screen with a form of its own shows its form's main widget:
// the session and cloud browsers, the choosers, the tutorial, the Canon and sensor calibrations, the print order,
// the fusion scan screen, the mesh result and the turntable cut and head
// screens); the modes
// with an entry of the left bar see that entry.
TEST_F(ComponentsBuild, EveryScreenSitsInItsPage)
{
    const struct
    {
        int viewId;
        int page;
        const char* screen;
    } table[] = {
        {1, 1, "fusionWidget"},              {19, 2, "tutorialWidget"},          {4, 4, "mainWidget"},
        {5, 5, "mainWidget"}, {6, 6, "fusionWidget"},    {24, 7, "MainWidget"},
        {27, 8, "MainWidget"},  {7, 9, "mainWidget"},               {35, 10, "MainWidget"},       
        {36, 11, "MainWidget"},              {8, 12, "mainWidget"},              {38, 13, "mainWidget"},
        {9, 14, "mainWidget"},               {10, 16, "playerWidget"},           {11, 17, "Vexa3DViewEditor"},
        {12, 18, "mainWidget"},              {13, 19, "VexaCropView"},           {15, 20, "mainWidget"},
        {16, 21, "mainWidget"},             {17, 22, "mainWidget"},             {37, 23, "MainWidget"},
        {14, 24, "vexavideoshiftdialog"},
    };
    for (const auto& row : table) {
        QMdiArea* area = form.ModeArea(row.page);
        ASSERT_NE(area, nullptr) << row.page;
        ASSERT_EQ(area->subWindowList().size(), 1) << row.screen;
        QWidget* page = area->subWindowList().front()->widget();
        ASSERT_NE(page, nullptr) << row.screen;
        EXPECT_EQ(page->objectName(), QString::fromLatin1(row.screen));
        EXPECT_NE(page->graphicsEffect(), nullptr) << row.screen;
        EXPECT_EQ(static_cast<ImplVexaMode*>(Mode(row.viewId))->GetPageArea(), area) << row.screen;
    }
    EXPECT_EQ(ModeAs<FusionMode>(1)->GetToolBar()->GetWidget(), LeftEntry(9));
    EXPECT_EQ(ModeAs<ShowMeshMode>(8)->GetToolBar()->GetWidget(), LeftEntry(27));
    EXPECT_EQ(ModeAs<BrowserMode>(35)->GetToolBar(), left);
}

} // namespace
} // namespace modetest
