/*
 * Drives the dialog that picks which groups of settings a preset covers, and checks both
 * directions: from a word of bits to ticked boxes, and from ticked boxes to the returned word.
 * RunSave() and RunApply() return only when the dialog closes, so a DialogScript has to be set up
 * before the call; its steps read the form and press its buttons while the dialog is open.
 */
#include "tests/Module/Filtering/Profiles/Widgets/PresetScreensFixture.h"

#include "GUI/ui/profiles/ChoosePresetParamsForm.h"
#include "Module/Filtering/Profiles/Widgets/ChoosePresetParams.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

namespace presetscreenstest {
namespace {

using screentest::BoxAnswer;
using screentest::DialogScript;
using screentest::ScriptedBoxes;

// The test tables fill this by position, so the order crop, color, paintbrush must stay as it is.
struct Ticks
{
    bool crop;
    bool color;
    bool paintbrush;
};

Ticks TicksOf(const ChoosePresetParams& dialog)
{
    const ChoosePresetParamsForm& form = dialog.Form();
    return {form.chbCropParams->isChecked(), form.chbColorParams->isChecked(), form.chbPaintbrush->isChecked()};
}

// Ticks the boxes as given, then confirms.
DialogScript::Step Confirm(Ticks ticks, QString* buttonText = nullptr)
{
    // The step runs later, inside the dialog's run, so the ticks are captured by value. buttonText
    // is kept as a pointer, and the string it points to must live until the dialog has closed.
    return [ticks, buttonText](QWidget* widget) {
        auto* dialog = static_cast<ChoosePresetParams*>(widget);
        const ChoosePresetParamsForm& form = dialog->Form();
        if (buttonText)
            *buttonText = form.btnApply->text();
        // Sets all three boxes, ticked or not, so the answer does not depend on what the dialog
        // had ticked beforehand.
        form.chbCropParams->setChecked(ticks.crop);
        form.chbColorParams->setChecked(ticks.color);
        form.chbPaintbrush->setChecked(ticks.paintbrush);
        form.btnApply->click();
    };
}

TEST_F(PresetScreensTest, TheGivenWordTicksTheGroupsByTheirTestMasks)
{
    const struct
    {
        unsigned word;
        Ticks ticks;
    } cases[] = {
        {0x200, {false, false, false}},  // levels alone are no colour group
        {0x800, {false, false, false}},  // nor is the background
        {0x80, {false, true, false}},    // white balance is
        {0x1000, {true, false, false}},  // any transform item is the crop group
        {0x20000, {false, false, true}},
        {0x7FFFF, {true, true, true}},
        {0, {false, false, false}},
    };
    for (const auto& c : cases) {
        ChoosePresetParams dialog;
        dialog.SetParams(c.word);
        const Ticks ticks = TicksOf(dialog);
        EXPECT_EQ(ticks.crop, c.ticks.crop) << std::hex << c.word;
        EXPECT_EQ(ticks.color, c.ticks.color) << std::hex << c.word;
        EXPECT_EQ(ticks.paintbrush, c.ticks.paintbrush) << std::hex << c.word;
    }
    // No SetParams() call here: this is the state a dialog has before it is given a word.
    ChoosePresetParams fresh;
    const Ticks all = TicksOf(fresh);
    EXPECT_TRUE(all.crop && all.color && all.paintbrush) << "all ticked when made";
}

TEST_F(PresetScreensTest, TheAnswerIsTheSaveMasksOfTheTickedGroups)
{
    // The full answer is the groups joined by OR: 0xFFF | 0x5F000 = 0x5FFFF, and with 0x20000
    // added 0x7FFFF. The crop mask leaves out bit 17, which is the paintbrush's.
    const struct
    {
        Ticks ticks;
        unsigned result;
    } cases[] = {
        {{false, true, false}, 0xFFF},
        {{false, false, true}, 0x20000},
        {{true, true, true}, 0x7FFFF},
        {{true, true, false}, 0x5FFFF},
        {{true, false, false}, 0x5F000},
    };
    for (const auto& c : cases) {
        ChoosePresetParams dialog;
        QString buttonText;
        DialogScript script("ChoosePresetParams", {Confirm(c.ticks, &buttonText)});
        // 0x200 alone ticks nothing, as the test above shows, so the result can come only from the
        // boxes that the script ticked. It holds whole group masks, not the bits passed in.
        EXPECT_EQ(dialog.RunSave(0x200), c.result);
        EXPECT_EQ(buttonText, TranslatorButton::Tr(QStringLiteral("Save")));
    }
}

TEST_F(PresetScreensTest, ApplyModeOnlyRelabelsTheConfirmButton)
{
    ChoosePresetParams dialog;
    QString buttonText;
    Ticks shown{};
    DialogScript script("ChoosePresetParams", {[&](QWidget* widget) {
                            shown = TicksOf(*static_cast<ChoosePresetParams*>(widget));
                            Confirm({false, false, true}, &buttonText)(widget);
                        }});
    // The word is 0x20080, which opens the dialog with color and paintbrush ticked. The script
    // then keeps paintbrush alone, and just its mask comes back.
    EXPECT_EQ(dialog.RunApply(0x20000 | 0x80), 0x20000u);
    EXPECT_EQ(buttonText, QStringLiteral("Apply"));
    EXPECT_TRUE(!shown.crop && shown.color && shown.paintbrush);
}

TEST_F(PresetScreensTest, CancelAnswersNothingWhateverIsTicked)
{
    ChoosePresetParams dialog;
    DialogScript script("ChoosePresetParams",
                        {[](QWidget* widget) { static_cast<ChoosePresetParams*>(widget)->Form().btnCancel->click(); }});
    // The word ticks every group, so the 0 comes from cancelling and not from empty boxes.
    EXPECT_EQ(dialog.RunSave(0x7FFFF), 0u);
}

TEST_F(PresetScreensTest, ConfirmingWithNothingTickedIsRefusedAndTheDialogStays)
{
    // The refusal shows a message box, so its answer has to be in place before the dialog runs.
    auto boxes = ScriptedBoxes::Install({BoxAnswer::First});
    ChoosePresetParams dialog;
    bool stillOpen = false;
    DialogScript script("ChoosePresetParams", {[&](QWidget* widget) {
                            auto* shown = static_cast<ChoosePresetParams*>(widget);
                            Confirm({false, false, false})(widget);
                            // Read between the two confirmations: the first must leave the dialog
                            // open, and the second, with color ticked, closes it and gives 0xFFF.
                            stillOpen = shown->isVisible();
                            Confirm({false, true, false})(widget);
                        }});
    EXPECT_EQ(dialog.RunSave(0x7FFFF), 0xFFFu);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(boxes->Texts(), std::vector<QString>{Msg("#PleaseSelectProfileParams")});
}

TEST_F(PresetScreensTest, TheDialogTakesAtMostAThirdOfTheScreenWidth)
{
    // The tests' screen may be narrower than 1920; the cap follows it, and
    // the content never needs more than a third of a 1920 screen.
    const int limit = QGuiApplication::primaryScreen()->geometry().width() / 3;
    ChoosePresetParams dialog;
    // Both start at -1, which fails the checks below if the script's step never runs.
    int shownWidth = -1;
    int maximumWidth = -1;
    DialogScript script("ChoosePresetParams", {[&](QWidget* widget) {
                            shownWidth = widget->width();
                            maximumWidth = widget->maximumWidth();
                            // Closes the dialog after measuring; otherwise RunSave() would not
                            // return.
                            static_cast<ChoosePresetParams*>(widget)->reject();
                        }});
    dialog.RunSave(0x7FFFF);
    EXPECT_EQ(maximumWidth, limit);
    EXPECT_GT(shownWidth, 0);
    // Compares with 640 whatever the screen is, while the maximum above follows the real one: a
    // screen 1280 wide gives 426.
    EXPECT_LE(shownWidth, 1920 / 3);
}

} // namespace
} // namespace presetscreenstest
