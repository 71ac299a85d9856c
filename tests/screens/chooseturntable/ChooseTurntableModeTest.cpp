/*
 * Checks the turntable chooser, which opens as view mode 27 and leads to mode 2 with the choice
 * stored as a preset name. The choice can come from one of the buttons or from the Enter and
 * Return shortcuts, which stand for the general choice "Other". The tests begin on mode 16, switch
 * to 27, trigger a choice, let the event loop run and then read the current mode and the stored
 * name. The name must also reach the scan dialog that opens next.
 */
#include "tests/screens/support/ChooserScreenshot.h"
#include "tests/viewmodes/modes/ProgramModesFixture.h"

#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "screens/chooseturntable/VexaChooseTurntableMode.h"
#include "screens/fusion/VexaFusionDialog.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/manager/ViewModeSwitching.h"
#include "viewmodes/modes/ModePrototype.h"

#include <QLabel>
#include <QShortcut>
#include <QToolButton>

namespace {

using modetest::ProgramModesTest;

class ChooseTurntable : public ProgramModesTest
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(LoadBuiltInDefaults()); }

    void SetUp() override
    {
        ProgramModesTest::SetUp();
        chooser = GetModeScreen<VexaChooseTurntableMode>(8);
        // Stops the test before its body runs if the screen is missing, so the bodies use the
        // pointer unchecked.
        ASSERT_NE(chooser, nullptr);
        SwitchViewMode(16);
        ASSERT_EQ(GetCurrentViewModeId(), 16);
    }

    VexaChooseTurntableMode* chooser = nullptr;
};

TEST_F(ChooseTurntable, EachChoiceIsTheTurntableScansPreset)
{
    const ChooseTurntableModeForm& form = chooser->Form();
    const std::pair<QToolButton*, const char*> table[] = {
        {form.btnOther, "Other"}, {form.btnShoes, "Shoes"}, {form.btnHighres, "Highres"}, {form.btnToy, "Toy"}};
    for (const auto& [button, type] : table) {
        SCOPED_TRACE(type);
        SwitchViewMode(16);
        SwitchViewMode(27);
        ASSERT_EQ(GetCurrentViewModeId(), 27);
        // From the second row on, the chooser still held the previous name before this opening,
        // for example "Other" before the "Shoes" row. "Unknown" shows that opening dropped it.
        EXPECT_EQ(chooser->TurntableType(), QStringLiteral("Unknown"));
        button->click();
        QCoreApplication::processEvents();
        // Read after the switch to mode 2, so this also shows that leaving the chooser keeps the
        // name.
        EXPECT_EQ(chooser->TurntableType(), QString::fromLatin1(type));
        EXPECT_EQ(GetCurrentViewModeId(), 2);
        // The turntable scan opens with the choice as its preset name.
        EXPECT_EQ(GetModeScreen<VexaFusionDialog>(1)->GetScanTypeName(), QString::fromLatin1(type));
    }
}

TEST_F(ChooseTurntable, EnterAndReturnChooseGeneralOnlyWhileTheChooserIsShown)
{
    // Takes each key through three states: chooser closed, open but hidden, and open and shown.
    // The signal is emitted by hand, which bypasses Qt's own check of whether a shortcut is
    // active, so the chooser's handler has to tell these states apart itself.
    for (QShortcut* key : {chooser->EnterShortcut(), chooser->ReturnShortcut()}) {
        ASSERT_NE(key, nullptr);
        SCOPED_TRACE(key->key().toString().toStdString());
        SwitchViewMode(16);
        // "Toy" is a name that neither the keys nor an opening produce: a key gives "Other" and an
        // opening gives "Unknown". If it is still there, nothing ran.
        chooser->SetTurntableType(QStringLiteral("Toy"));
        // Closed: nothing happens.
        emit key->activated();
        EXPECT_EQ(chooser->TurntableType(), QStringLiteral("Toy"));
        EXPECT_EQ(GetCurrentViewModeId(), 16);

        SwitchViewMode(27);
        ASSERT_EQ(GetCurrentViewModeId(), 27);
        // Open but hidden: nothing either.
        Mode(27)->Hide(27);
        emit key->activated();
        // "Unknown" comes from the opening above. A key that acted while hidden would have made it
        // "Other".
        EXPECT_EQ(chooser->TurntableType(), QStringLiteral("Unknown"));
        // Brings the hidden mode back without a view mode switch, so the next signal meets the
        // same opening in its shown state.
        Mode(27)->Reshow(27);

        emit key->activated();
        QCoreApplication::processEvents();
        EXPECT_EQ(chooser->TurntableType(), QStringLiteral("Other"));
        EXPECT_EQ(GetCurrentViewModeId(), 2);
    }
    // Qt treats the keypad's Enter and the main Return as different keys, which is why there are
    // two shortcuts.
    EXPECT_EQ(chooser->EnterShortcut()->key(), QKeySequence(Qt::Key_Enter));
    EXPECT_EQ(chooser->ReturnShortcut()->key(), QKeySequence(Qt::Key_Return));
}

TEST_F(ChooseTurntable, ScreenshotShowsTheTitleAndTheFourButtons)
{
    // Without a shown window the page and its widgets would not count as visible.
    window->show();
    SwitchViewMode(27);
    ASSERT_EQ(GetCurrentViewModeId(), 27);
    QWidget* page = chooser->ViewWidget();
    ASSERT_TRUE(page->isVisible());
    const QImage shot = choosertest::GrabPage(page, QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots"),
                                              QStringLiteral("choose-turntable"));
    ASSERT_FALSE(shot.isNull());

    const ChooseTurntableModeForm& form = chooser->Form();
    EXPECT_TRUE(form.title->isVisible());
    EXPECT_EQ(form.title->text(), QStringLiteral("Please select Turntable mode"));
    // pixelSize() gives -1 for a font sized in points, so this also requires the title's size to
    // be set in pixels.
    EXPECT_EQ(form.title->font().pixelSize(), Settings::Sizes().LargeTextPx);
    EXPECT_GT(choosertest::CountColour(shot, choosertest::RectIn(form.title, page), Qt::black), 0);
    const int side = 4 * Settings::Sizes().IconSize;
    for (QToolButton* button : {form.btnOther, form.btnShoes, form.btnHighres, form.btnToy}) {
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_TRUE(button->isVisible());
        EXPECT_EQ(button->iconSize(), QSize(side, side));
        // The text (and, but for Highres, the picture) in the buttons' blue.
        const int blue = choosertest::CountColour(shot, choosertest::RectIn(button, page), QColor(22, 113, 184));
        EXPECT_GT(blue, button == form.btnHighres ? 0 : 500);
    }
}

} // namespace
