/*
 * Drives a FileExporter on the file bar of the real main window form and checks which buttons each
 * mode leaves visible. The fixture registers the left toolbar, takes its child 2 as the bar, shows
 * the window and only then builds the exporter; the tests call SetMode and compare the visible
 * buttons as a set. The AR and Vive flags are shared by the whole process, so the fixture clears
 * them before and after each test. One test goes through the global holder functions instead, and
 * another passes no bar at all. The pictures are made by a child process on an X server.
 */
#include "screens/exportdialog/fileexporter/FileExporter.h"

#include "GUI/ui/RevidovuzClass.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "screens/mainwindow/registration/ToolBarRegistration.h"
#include "screens/mainwindow/toolbar/VexaToolBar.h"
#include "tests/widgets/support/ChildTest.h"
#include "tests/widgets/support/ScreenGrab.h"
#include "widgets/waiting/FileExporterHolder.h"

#include <QMainWindow>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <set>

namespace {

using B = FileExporter;

// The real form's file bar, on a shown window.
class FileExporterTest : public ::testing::Test
{
protected:
    // The order matters: the form needs the window, the toolbar needs the form, and the exporter
    // needs the bar. When an ASSERT fails here, GoogleTest does not run the test body, so the
    // bodies can use the bar and the exporter unchecked.
    void SetUp() override
    {
        form.setupUi(&window);
        root = std::make_shared<VexaToolBar>();
        ASSERT_TRUE(RegisterLeftToolBar(form, root));
        bar = root->GetChild(2);
        ASSERT_TRUE(bar);
        // isVisible() is true only if all of a widget's parents are shown too. Without the shown
        // window and toolbar area, Visible() would be empty in each mode.
        window.show();
        root->SetAreaVisible(true);
        Settings::General().SecretARMode = false;
        Settings::General().ViveExport = false;
        exporter = std::make_unique<FileExporter>(bar);
    }
    void TearDown() override
    {
        Settings::General().SecretARMode = false;
        Settings::General().ViveExport = false;
    }

    // Collects what is really on screen, parents included, so a hidden bar gives an empty set.
    // Buttons the exporter did not find are passed over.
    std::set<B::Button> Visible() const
    {
        std::set<B::Button> shown;
        for (int i = 0; i < B::ButtonCount; ++i)
            if (exporter->ButtonWidget(B::Button(i)) && exporter->ButtonWidget(B::Button(i))->isVisible())
                shown.insert(B::Button(i));
        return shown;
    }

    // Members are destroyed from last to first, so the exporter and the toolbars go before the
    // form and the window they work on.
    QMainWindow window;
    RevidovuzClass form;
    std::shared_ptr<VexaToolBar> root;
    std::shared_ptr<IVexaToolBar> bar;
    std::unique_ptr<FileExporter> exporter;
};

} // namespace

TEST_F(FileExporterTest, FindsEveryButtonAndStartsHidden)
{
    for (int i = 0; i < B::ButtonCount; ++i)
        EXPECT_TRUE(exporter->ButtonWidget(B::Button(i))) << i;
    EXPECT_EQ(exporter->Mode(), 0);
    // The window and the toolbar area are already shown, so it is the bar itself that is hidden
    // while the mode is 0.
    EXPECT_FALSE(bar->GetWidget()->isVisible());
}

TEST_F(FileExporterTest, ModesShowTheirButtons)
{
    struct Case
    {
        std::vector<int> modes;
        std::set<B::Button> visible;
    };
    const Case cases[] = {
        // The import-files button hides the two single imports.
        {{1}, {B::Open, B::Cloud, B::Load3DView, B::ImportFiles, B::Batch}},
        {{1, 2}, {B::Save}},
        // Mode 2 leaves the common export as mode 6 left it.
        {{6, 2}, {B::Save, B::ExportCommon}},
        {{6}, {B::Open, B::Cloud, B::Save, B::SaveAs, B::Upload, B::ExportCommon, B::ShareVideo, B::ARFactory}},
        {{6, 5}, {B::Open, B::Save, B::SaveAs, B::Upload, B::Export, B::Options}},
        {{5, 0, 5}, {B::Open, B::Save, B::SaveAs, B::Upload, B::Export, B::Options}},
        {{8}, {B::Open, B::Save, B::SaveAs, B::Upload}},
        {{5, 3}, {B::Open, B::Cloud, B::ImportObj, B::Export}},
    };
    // One exporter runs through all the cases without a reset, so a case also starts from what the
    // one before left behind. That is why some cases begin with a mode that sets a known state:
    // {1, 2} ends without the common export, {6, 2} with it.
    for (const Case& c : cases) {
        std::string name;
        for (int mode : c.modes) {
            exporter->SetMode(mode);
            // Builds the path of modes, such as "6 2 ", so that a failure names the whole sequence
            // and not just the last mode.
            name += std::to_string(mode) + " ";
        }
        EXPECT_TRUE(bar->GetWidget()->isVisible()) << name;
        EXPECT_EQ(Visible(), c.visible) << name;
    }
    exporter->SetMode(0);
    EXPECT_FALSE(bar->GetWidget()->isVisible());
}

TEST_F(FileExporterTest, AModeOutsideTheTableOnlyHidesTheARButtons)
{
    // With this flag on, mode 6 shows the debug button too, so both AR buttons are there to be
    // hidden.
    Settings::General().SecretARMode = true;
    for (int mode : {9, -1}) {
        exporter->SetMode(6);
        // The expected set is taken from the screen in mode 6 and then loses the two AR buttons.
        // The check before the erasing makes sure both were visible; otherwise their absence later
        // would prove nothing.
        std::set<B::Button> expected = Visible();
        ASSERT_TRUE(expected.count(B::ARDebug) && expected.count(B::ARFactory));
        expected.erase(B::ARDebug);
        expected.erase(B::ARFactory);
        exporter->SetMode(mode);
        // The unknown number is still stored as the current mode, and the bar stays visible, since
        // only mode 0 hides it here.
        EXPECT_EQ(exporter->Mode(), mode);
        EXPECT_TRUE(bar->GetWidget()->isVisible()) << mode;
        EXPECT_EQ(Visible(), expected) << mode;
    }
    // The import rule still runs: mode 1 shows the files import alone.
    exporter->SetMode(1);
    // Shows the single import by hand while the files import is visible. Mode 9 sets up no buttons
    // of its own, so only the import rule can hide it again.
    exporter->ButtonWidget(B::ImportPhotos)->setVisible(true);
    exporter->SetMode(9);
    EXPECT_FALSE(Visible().count(B::ImportPhotos));
}

TEST_F(FileExporterTest, TheHolderReachesTheBar)
{
    // Hands a second exporter on the same bar to the global holder, which owns it from here on.
    // The free functions below reach the bar through it.
    CreateFileExporter(std::make_unique<FileExporter>(bar));
    SetFileExporterMode(5);
    EXPECT_TRUE(bar->GetWidget()->isVisible());
    SetFileExporterEnabled(false);
    EXPECT_FALSE(bar->GetWidget()->isEnabled());
    SetFileExporterEnabled(true);
    EXPECT_TRUE(bar->GetWidget()->isEnabled());
    DestroyFileExporter();
    // With the holder empty the call must do nothing: the bar was enabled just before the holder
    // was cleared and has to stay so.
    SetFileExporterEnabled(false);
    EXPECT_TRUE(bar->GetWidget()->isEnabled());
}

TEST(FileExporterScreenshot, OnAnXServer)
{
    if (!velmoratest::CanReachXServer())
        GTEST_SKIP() << "no X server and no xvfb-run";
    velmoratest::ExpectChildPassed(velmoratest::RunChildTestOnXServer(QStringLiteral("FileExporterOnX.*")));
}

// The file bar of the real form as the start screen, the mesh result and
// the 3D View viewer show it.
TEST(FileExporterOnX, ShowsTheBarOfEachScreen)
{
    // The variable is set for the child process only, so a normal run skips this test and leaves
    // it to the one above.
    if (qEnvironmentVariableIsEmpty("VELMORA_TEST_X_SCREENSHOT"))
        GTEST_SKIP() << "runs as the child of FileExporterScreenshot.OnAnXServer";
    QMainWindow window;
    RevidovuzClass form;
    form.setupUi(&window);
    // Repeats the fixture's steps by hand, because this is a plain test; the bar must be
    // registered and shown before the exporter is built.
    auto root = std::make_shared<VexaToolBar>();
    ASSERT_TRUE(RegisterLeftToolBar(form, root));
    std::shared_ptr<IVexaToolBar> bar = root->GetChild(2);
    ASSERT_TRUE(bar);
    window.resize(1280, 800);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    root->SetAreaVisible(true);
    Settings::General().SecretARMode = false;
    Settings::General().ViveExport = false;
    FileExporter exporter(bar);
    // For each mode one button that must be visible and one that must not, enough to tell the
    // three screens apart. The full sets are compared in the mode table above.
    const struct
    {
        int mode;
        B::Button shown;
        B::Button hidden;
    } shots[] = {{1, B::ImportFiles, B::Save}, {5, B::Options, B::Cloud}, {6, B::ShareVideo, B::Export}};
    for (const auto& shot : shots) {
        exporter.SetMode(shot.mode);
        QCoreApplication::processEvents();
        QWidget* widget = bar->GetWidget();
        EXPECT_TRUE(exporter.ButtonWidget(shot.shown)->isVisible()) << shot.mode;
        EXPECT_FALSE(exporter.ButtonWidget(shot.hidden)->isVisible()) << shot.mode;
        // The bar itself: a grab of the window drops the bar's nested opacity
        // effects and shows it empty.
        const QImage image = widget->grab().toImage();
        EXPECT_FALSE(image.isNull());
        EXPECT_TRUE(velmoratest::SaveScreenshot(
            image, QStringLiteral(VELMORA_TEST_OUTPUT_DIR), QStringLiteral("file_bar_mode_%1.png").arg(shot.mode)));
    }
}

// The flags change after the exporter was built, so SetMode has to read them itself. Each button
// also needs its own mode: the debug one shows in mode 6 and is gone again in mode 5, where the
// Vive export appears.
TEST_F(FileExporterTest, SettingsAddTheDebugAndViveButtons)
{
    Settings::General().SecretARMode = true;
    Settings::General().ViveExport = true;
    exporter->SetMode(6);
    EXPECT_TRUE(Visible().count(B::ARDebug));
    exporter->SetMode(5);
    EXPECT_FALSE(Visible().count(B::ARDebug));
    EXPECT_FALSE(Visible().count(B::ARFactory));
    EXPECT_TRUE(Visible().count(B::ExportToVive));
}

TEST_F(FileExporterTest, ALockedBarStaysAndEnablingReachesTheBar)
{
    exporter->SetMode(1);
    // A locked bar ignores the hiding that mode 0 would bring. The lock is lifted before the next
    // check, which is about enabling only.
    bar->SetLocked(true);
    exporter->SetMode(0);
    EXPECT_TRUE(bar->GetWidget()->isVisible());
    bar->SetLocked(false);
    exporter->SetEnabled(false);
    // In Qt a widget counts as disabled when one of its parents is, so asking a button shows that
    // the call reached the bar.
    EXPECT_FALSE(exporter->ButtonWidget(B::Open)->isEnabled());
}

TEST(FileExporter, ABarWithoutButtonsIsSkipped)
{
    // With no bar there are no buttons to work on, yet the calls must not crash, and the mode is
    // still remembered.
    FileExporter exporter(nullptr);
    exporter.SetMode(6);
    exporter.SetEnabled(true);
    EXPECT_EQ(exporter.Mode(), 6);
}
