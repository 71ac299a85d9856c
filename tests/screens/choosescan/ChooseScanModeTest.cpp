/*
 * Drives the scan chooser through real view mode switches and checks which mode each choice leads
 * to and what the chooser still remembers afterwards. The tests start on view mode 16, and a
 * switch to 24, 25 or 26 then opens the chooser. From there they click its buttons or set the
 * choice directly, and read back the current mode, the stored type and the form's widgets. One
 * chooser object serves the three routes and keeps its state between switches, so the looping
 * tests go back to 16 before they open it again.
 */
#include "tests/screens/support/ChooserScreenshot.h"
#include "tests/viewmodes/modes/ProgramModesFixture.h"

#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "screens/choosescan/VexaChooseScanMode.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/manager/ViewModeSwitching.h"

#include <QEvent>
#include <QLabel>
#include <QToolButton>

namespace {

using modetest::ProgramModesTest;

class ChooseScan : public ProgramModesTest
{
protected:
    // Runs once, before the first SetUp of the suite. The icon size test depends on it, because it
    // needs Settings::Sizes() to hold a size above zero.
    static void SetUpTestSuite() { ASSERT_TRUE(LoadBuiltInDefaults()); }

    void SetUp() override
    {
        ProgramModesTest::SetUp();
        chooser = GetChooseScanDialog(7);
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests can
        // use chooser without a null check of their own.
        ASSERT_NE(chooser, nullptr);
        // The home page first, as the program starts.
        SwitchViewMode(16);
        ASSERT_EQ(GetCurrentViewModeId(), 16);
    }

    // Borrowed from the program's dialogs and not deleted here. It is null until SetUp has run.
    VexaChooseScanMode* chooser = nullptr;
};

TEST_F(ChooseScan, EachChoiceLeadsToTheViewModeItsRouteNames)
{
    // Each row is one opening and one click. For example {24, 3, 5, 2} opens mode 24, clicks the
    // button of type 3, expects to land in mode 5 and finds type 2 stored there instead of 3.
    // Modes 24 and 26 have no row for type 1 because they hide the head button.
    const struct
    {
        int viewId;
        int type;
        int next;
        int kept; // what the next screen leaves of the choice
    } table[] = {{25, 1, 20, 1}, {25, 2, 21, 2}, {25, 3, 22, 3},
                 // The calibration and multi-device screens always record a
                 // full body.
                 {24, 2, 5, 2}, {24, 3, 5, 2}, {26, 2, 6, 2}, {26, 3, 6, 2}};
    for (const auto& row : table) {
        SCOPED_TRACE(std::to_string(row.viewId) + " type " + std::to_string(row.type));
        // The previous row ended on the screen its choice led to. Going back to 16 gives each row
        // the same start.
        SwitchViewMode(16);
        SwitchViewMode(row.viewId);
        ASSERT_EQ(GetCurrentViewModeId(), row.viewId);
        // The first row leaves type 1 behind, so on the second row this 0 shows that opening
        // cleared it.
        EXPECT_EQ(chooser->ChosenScanType(), 0);
        chooser->ScanButton(row.type)->click();
        // A click calls directly connected slots at once, but anything they post waits for the
        // event loop. The events are handled here so that the switch is finished before the mode
        // is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(GetCurrentViewModeId(), row.next);
        EXPECT_EQ(chooser->ChosenScanType(), row.kept);
    }
}

TEST_F(ChooseScan, OpeningForgetsTheChoiceAndOnlyTheHeadRouteOffersTheHead)
{
    // A value other than 0 goes in first, so the 0 expected below can only come from a reset on
    // the way into the mode.
    chooser->SetChosenScanType(2);
    SwitchViewMode(25);
    EXPECT_EQ(chooser->ChosenScanType(), 0);
    EXPECT_EQ(chooser->ChosenScanTypeName(), QStringLiteral("Unknown"));
    // isHidden() looks at the widget's own state. isVisible() would also need the window to be
    // shown, which this test does not ask for.
    EXPECT_FALSE(chooser->ViewWidget()->isHidden());
    EXPECT_FALSE(chooser->Form().btnHead->isHidden());

    for (int viewId : {24, 26}) {
        SCOPED_TRACE(viewId);
        SwitchViewMode(16);
        SwitchViewMode(viewId);
        ASSERT_EQ(GetCurrentViewModeId(), viewId);
        EXPECT_TRUE(chooser->Form().btnHead->isHidden());
        EXPECT_FALSE(chooser->Form().btnFullBody->isHidden());
        EXPECT_FALSE(chooser->Form().btnObject->isHidden());
        // Leaving closes the chooser, which offers every button again.
        SwitchViewMode(16);
        EXPECT_FALSE(chooser->Form().btnHead->isHidden());
        EXPECT_TRUE(chooser->ViewWidget()->isHidden());
    }
}

TEST_F(ChooseScan, TypeNamesAreThePresetNames)
{
    // The values 4 and -1 lie just outside the range 1 to 3 and must give the same name as 0, so a
    // type out of range still has a usable name.
    const std::pair<int, const char*> table[] = {
        {0, "Unknown"}, {1, "Head"}, {2, "FullBody"}, {3, "Object"}, {4, "Unknown"}, {-1, "Unknown"}};
    for (const auto& [type, name] : table) {
        chooser->SetChosenScanType(type);
        EXPECT_EQ(chooser->ChosenScanTypeName(), QString::fromLatin1(name)) << type;
    }
}

TEST_F(ChooseScan, ALanguageChangeTranslatesAgainAlsoWhileClosed)
{
    // The chooser is not opened in this test. The placeholder texts make sure that the right words
    // below were written by the event and are not left from construction.
    chooser->Form().title->setText(QStringLiteral("stale"));
    chooser->Form().btnHead->setText(QStringLiteral("stale"));
    QEvent change(QEvent::LanguageChange);
    // sendEvent delivers at once and leaves the event with the caller, so it can live on the stack
    // and no event processing is needed before the checks.
    QCoreApplication::sendEvent(chooser, &change);
    EXPECT_EQ(chooser->Form().title->text(), QStringLiteral("Please select 3D Scanning mode"));
    EXPECT_EQ(chooser->Form().btnHead->text(), QStringLiteral("Head"));
}

TEST_F(ChooseScan, ButtonsCarryTheirPicturesAtFourIconSizes)
{
    const int side = 4 * Settings::Sizes().IconSize;
    // With a side of 0 the size comparison below could pass on empty buttons.
    ASSERT_GT(side, 0);
    for (int type = 1; type <= 3; ++type) {
        QToolButton* button = chooser->ScanButton(type);
        EXPECT_EQ(button->iconSize(), QSize(side, side)) << type;
        EXPECT_FALSE(button->icon().isNull()) << type;
        EXPECT_FALSE(button->icon().pixmap(side, QIcon::Disabled).isNull()) << type;
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon) << type;
    }
    // The types on either side of 1 to 3 have no button, so a caller with an unchecked type must
    // be ready for null.
    EXPECT_EQ(chooser->ScanButton(0), nullptr);
    EXPECT_EQ(chooser->ScanButton(4), nullptr);
}

TEST_F(ChooseScan, ScreenshotShowsTheTitleAndTheThreeButtons)
{
    // isVisible() is true only when the ancestors are shown too, so the window has to be shown
    // before the page is checked and grabbed.
    window->show();
    SwitchViewMode(25);
    ASSERT_EQ(GetCurrentViewModeId(), 25);
    QWidget* page = chooser->ViewWidget();
    ASSERT_TRUE(page->isVisible());
    const QImage shot = choosertest::GrabPage(page, QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots"),
                                              QStringLiteral("choose-scan"));
    ASSERT_FALSE(shot.isNull());

    const ChooseScanModeForm& form = chooser->Form();
    EXPECT_TRUE(form.title->isVisible());
    EXPECT_EQ(form.title->text(), QStringLiteral("Please select 3D Scanning mode"));
    // The bold title's dark text is drawn on the white page.
    EXPECT_GT(choosertest::CountColour(shot, choosertest::RectIn(form.title, page), Qt::black), 0);
    // The title needs one black pixel to pass, while a button needs more than 500 blue ones, so a
    // few coloured pixels are not enough.
    for (QToolButton* button : {form.btnHead, form.btnFullBody, form.btnObject}) {
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_TRUE(button->isVisible());
        // Each picture is drawn in the buttons' blue.
        EXPECT_GT(choosertest::CountColour(shot, choosertest::RectIn(button, page), QColor(22, 113, 184)), 500);
    }
}

} // namespace
