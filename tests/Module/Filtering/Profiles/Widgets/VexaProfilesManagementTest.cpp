/*
 * Checks the preset manager dialog and its parts: the group labels of each row, the shaded
 * separators, the aligned columns and deletion with its questions. The dialog tests save presets
 * first, since the dialog builds its rows from them, then tick rows and click delete while
 * ScriptedBoxes answers the question. Rows follow the store's alphabetical order, which gives the
 * indices their meaning. The last two tests use the separator and the list model alone, without
 * the fixture.
 */
#include "tests/Module/Filtering/Profiles/Widgets/PresetScreensFixture.h"

#include "GUI/ui/profiles/ProfilesManagementForm.h"
#include "Module/Filtering/Profiles/Widgets/ProfileManagerItem.h"
#include "Module/Filtering/Profiles/Widgets/ProfilesModel.h"
#include "Module/Filtering/Profiles/Widgets/ProfilesWidget.h"
#include "Module/Filtering/Profiles/Widgets/VexaProfileManagementSpacer.h"
#include "Module/Filtering/Profiles/Widgets/VexaProfilesManagement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace presetscreenstest {
namespace {

using profilestest::SignalLog;
using screentest::BoxAnswer;
using screentest::ScriptedBoxes;

// Recognises the shade by the number 248 in the line's style sheet. The spacer test at the end
// ties that number to state 1 and 225 to state 2, so a change of colour has to be made here too.
bool Highlighted(const ProfileManagerItem* row)
{
    return row->Spacer()->Line()->styleSheet().contains(QStringLiteral("248"));
}

// Being in the layout is separate from being visible: a hidden spacer still has an index, and
// indexOf gives -1 only for a widget that was not added or has been taken out.
bool InList(const VexaProfilesManagement& dialog, QWidget* widget)
{
    return dialog.Form().vlItems->indexOf(widget) >= 0;
}

QStringList RowNames(const VexaProfilesManagement& dialog)
{
    QStringList names;
    for (const ProfileManagerItem* row : dialog.Rows())
        names << row->Name();
    return names;
}

TEST_F(PresetScreensTest, RowsShowEachPresetsGroups)
{
    SaveThreePresets();
    VexaProfilesManagement dialog;
    ASSERT_EQ(RowNames(dialog),
              (QStringList{QStringLiteral("Brushed"), QStringLiteral("Framed"), QStringLiteral("Warm")}));
    // One entry per row in list order: "Brushed", "Framed", "Warm". The loop indexes this table by
    // row, so a further preset in SaveThreePresets needs an entry here.
    const struct
    {
        bool crop, color, paintbrush;
    } expected[] = {{false, false, true}, {true, true, false}, {false, true, false}};
    for (size_t i = 0; i < dialog.Rows().size(); ++i) {
        const ProfileManagerItem* row = dialog.Rows()[i];
        EXPECT_EQ(row->HasCrop(), expected[i].crop) << i;
        EXPECT_EQ(row->HasColor(), expected[i].color) << i;
        EXPECT_EQ(row->HasPaintbrush(), expected[i].paintbrush) << i;
    }
    EXPECT_EQ(dialog.Rows()[1]->CropLabel()->text(), QStringLiteral("Crop and rotation:   active"));
    EXPECT_EQ(dialog.Rows()[0]->CropLabel()->text(), QStringLiteral("Crop and rotation:   disabled"));
    EXPECT_EQ(dialog.Rows()[0]->PaintbrushLabel()->text(), QStringLiteral("Paintbrush:   active"));
    EXPECT_EQ(dialog.Rows()[2]->ColorLabel()->text(), QStringLiteral("Color filters:   active"));
    EXPECT_EQ(dialog.windowTitle(), Msg("Preset manager"));
    EXPECT_EQ(dialog.Form().lblTitle->text(), Msg("Preset manager"));
    EXPECT_TRUE(dialog.Form().lblDescription->isHidden());
    EXPECT_EQ(dialog.PreferredSize(), QSize(580, 680));
}

// The levels group does not count as a colour filter by itself, so the row reads "disabled"
// although the preset is not empty.
TEST_F(PresetScreensTest, ALevelsOnlyPresetShowsItsColoursDisabled)
{
    profilestest::Store().SaveProfile(QStringLiteral("Levels"), VexaImgProc::ProcessingLevels);
    VexaProfilesManagement dialog;
    ASSERT_EQ(dialog.Rows().size(), 1u);
    EXPECT_FALSE(dialog.Rows()[0]->HasColor());
    EXPECT_EQ(dialog.Rows()[0]->ColorLabel()->text(), QStringLiteral("Color filters:   disabled"));
}

TEST_F(PresetScreensTest, TheSeparatorTakesTheShadeOfATickedNeighbour)
{
    SaveWarmPreset();
    profilestest::Store().SaveProfile(QStringLiteral("Second"), VexaImgProc::ProcessingPaintBrush);
    // The upper line is shaded when exactly one of the two rows is ticked: ticked/unticked and
    // unticked/ticked give true, the two equal pairs give false. The lower line is shaded only
    // when its own row is ticked and the one above is not.
    const struct
    {
        bool upper, lower;
        bool upperShaded, lowerShaded;
    } cases[] = {
        {true, true, false, false},   // states 0 / 0
        {true, false, true, false},   // 1 / 2
        {false, true, true, true},    // 1 / 1
        {false, false, false, false}, // 2 / 2
    };
    for (const auto& c : cases) {
        // A new dialog for each case keeps the ticks of the previous one out.
        VexaProfilesManagement dialog;
        ASSERT_EQ(dialog.Rows().size(), 2u);
        ProfileManagerItem* upper = dialog.Rows()[0];
        ProfileManagerItem* lower = dialog.Rows()[1];
        // Through the other state first, so each case really sets the line.
        upper->CheckBox()->setChecked(!c.upper);
        lower->CheckBox()->setChecked(!c.lower);
        upper->CheckBox()->setChecked(c.upper);
        lower->CheckBox()->setChecked(c.lower);
        EXPECT_EQ(Highlighted(upper), c.upperShaded) << c.upper << c.lower;
        EXPECT_EQ(Highlighted(lower), c.lowerShaded) << c.upper << c.lower;
        // A ticked row takes the same shade for its own background, whatever its neighbour does.
        EXPECT_EQ(upper->styleSheet().contains(QStringLiteral("248")), c.upper);
        EXPECT_TRUE(lower->Spacer()->isHidden());
    }
}

TEST_F(PresetScreensTest, TheLastRowNeverShowsASeparatorAlsoAfterItWasDeleted)
{
    SaveThreePresets();
    auto boxes = ScriptedBoxes::Install({BoxAnswer::First});
    VexaProfilesManagement dialog;
    const auto& rows = dialog.Rows();
    EXPECT_TRUE(InList(dialog, rows[0]->Spacer()));
    EXPECT_TRUE(InList(dialog, rows[1]->Spacer()));
    // The last row's spacer is not even added to the layout, whereas the other two are.
    EXPECT_FALSE(InList(dialog, rows[2]->Spacer()));
    rows[2]->CheckBox()->setChecked(true);
    dialog.Form().btnDelete->click();
    ASSERT_EQ(RowNames(dialog), (QStringList{QStringLiteral("Brushed"), QStringLiteral("Framed")}));
    EXPECT_EQ(boxes->Texts(), std::vector<QString>{Msg("#DeleteProfileQuestion")});
    // "Framed" has become the last row. Its spacer was already in the layout, so it has to be
    // hidden now. The test asks isHidden() because isVisible() would be false for both rows in a
    // dialog that is not shown.
    EXPECT_TRUE(dialog.Rows()[1]->Spacer()->isHidden());
    EXPECT_FALSE(dialog.Rows()[0]->Spacer()->isHidden());
    EXPECT_TRUE(dialog.Form().btnDelete->isEnabled());
}

TEST_F(PresetScreensTest, DeletingEveryRowDisablesDeleteAndTheBarFollows)
{
    SaveThreePresets();
    ProfilesWidget bar;
    auto boxes = ScriptedBoxes::Install({BoxAnswer::First});
    SignalLog seen;
    VexaProfilesManagement dialog;
    for (ProfileManagerItem* row : dialog.Rows())
        row->CheckBox()->setChecked(true);
    dialog.Form().btnDelete->click();
    EXPECT_TRUE(dialog.Rows().empty());
    EXPECT_FALSE(dialog.Form().btnDelete->isEnabled());
    // Several ticked rows are covered by one question with its own plural text; a single row uses
    // "#DeleteProfileQuestion".
    EXPECT_EQ(boxes->Texts(), std::vector<QString>{Msg("#DeleteProfilesQuestion")});
    EXPECT_TRUE(ProfileManager::Instance().GetProfileNames().isEmpty());
    EXPECT_EQ(seen.lines, (QStringList{QStringLiteral("Deleted:Brushed"), QStringLiteral("Deleted:Framed"),
                                          QStringLiteral("Deleted:Warm")}));
    // Only "New..." and "Default" are left. The dialog was given no reference to the bar, so the
    // bar has to learn of the deletions from elsewhere than the dialog.
    EXPECT_EQ(bar.Combo()->count(), 2);
}

TEST_F(PresetScreensTest, AnsweringNoDeletesNothing)
{
    SaveThreePresets();
    // The second answer is "No": the rows, the stored presets and the signals must all stay
    // untouched.
    auto boxes = ScriptedBoxes::Install({BoxAnswer::Second});
    SignalLog seen;
    VexaProfilesManagement dialog;
    dialog.Rows()[1]->CheckBox()->setChecked(true);
    dialog.Form().btnDelete->click();
    EXPECT_EQ(dialog.Rows().size(), 3u);
    EXPECT_EQ(ProfileManager::Instance().GetProfileNames().size(), 3);
    EXPECT_TRUE(seen.lines.isEmpty());
}

TEST_F(PresetScreensTest, ColumnsAreAlignedToTheWidestRemainingLabels)
{
    SaveThreePresets();
    auto boxes = ScriptedBoxes::Install({BoxAnswer::First});
    VexaProfilesManagement dialog;
    ProfileManagerItem* framed = dialog.Rows()[1]; // the only one with crop "active"
    // Row 0 reads "disabled", the longer word, so its label sets the width of the column. Minimum
    // and maximum are both fixed to it, which keeps a shorter label from shrinking.
    const int widest = dialog.Rows()[0]->CropLabel()->width();
    for (const ProfileManagerItem* row : dialog.Rows()) {
        EXPECT_EQ(row->CropLabel()->minimumWidth(), widest);
        EXPECT_EQ(row->CropLabel()->maximumWidth(), widest);
        EXPECT_EQ(row->ColorLabel()->maximumWidth(), dialog.Rows()[0]->ColorLabel()->maximumWidth());
    }
    // A free label with the same text and style gives the width "active" would take without
    // alignment. The ASSERT makes sure that it differs from the column's width, or the check after
    // the deletion could not fail.
    QLabel natural(framed->CropLabel()->text());
    natural.setStyleSheet(framed->CropLabel()->styleSheet());
    natural.adjustSize();
    ASSERT_LT(natural.width(), widest) << "\"active\" is the shorter word";

    for (ProfileManagerItem* row : dialog.Rows())
        row->CheckBox()->setChecked(row != framed);
    dialog.Form().btnDelete->click();
    ASSERT_EQ(RowNames(dialog), QStringList{QStringLiteral("Framed")});
    // The column shrinks to the widest label still there. The pointer taken before the deletion is
    // used again, so the rows that stay must be kept and not rebuilt.
    EXPECT_EQ(framed->CropLabel()->maximumWidth(), natural.width());
    EXPECT_TRUE(framed->Spacer()->isHidden());
}

TEST_F(PresetScreensTest, DeleteWithoutATickedRowAsksForOne)
{
    auto boxes = ScriptedBoxes::Install();
    VexaProfilesManagement dialog;
    EXPECT_TRUE(dialog.Rows().empty());
    // With no presets the button starts enabled and a click leads to a request to select one. It
    // is disabled only after a deletion has emptied the list, as an earlier test shows.
    dialog.Form().btnDelete->click();
    EXPECT_EQ(boxes->Texts(), std::vector<QString>{Msg("#PleaseSelectProfile")});
    EXPECT_TRUE(dialog.Form().btnDelete->isEnabled());
}

TEST(VexaProfileManagementSpacer, AnUnknownStateIsACallersMistake)
{
    VexaProfileManagementSpacer spacer;
    EXPECT_EQ(spacer.Line()->height(), 1);
    spacer.SetState(1);
    EXPECT_TRUE(spacer.Line()->styleSheet().contains(QStringLiteral("248")));
    spacer.SetState(2);
    EXPECT_TRUE(spacer.Line()->styleSheet().contains(QStringLiteral("225")));
    // Caught by hand because the exact text is checked as well as the type; ADD_FAILURE reports a
    // call that returns normally.
    try {
        spacer.SetState(3);
        ADD_FAILURE() << "no error";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Unknown state for VexaProfileManagementSpacer.");
    }
}

TEST(ProfilesModel, KeepsTheNamesInOneColumn)
{
    ProfilesModel model;
    EXPECT_EQ(model.columnCount(), 1);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Profile name"));
    model.SetNames({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")});
    model.AddName(QStringLiteral("e"));
    // An index past the end is ignored, so all 5 names remain.
    model.RemoveAt(9);
    EXPECT_EQ(model.rowCount(), 5);
    // The indices refer to the list as it was before the call, in any order, and a repeated one
    // counts once. From a, b, c, d, e the set {3, 0, 3} removes d and a and leaves b, c, e.
    model.RemoveIndices({3, 0, 3});
    EXPECT_EQ(model.Names(), (QStringList{QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("e")}));
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.data(model.index(2, 0)).toString(), QStringLiteral("e"));
    EXPECT_FALSE(model.item(0, 0)->isEditable());
    EXPECT_EQ(model.NameAt(7), QString());
    model.Clear();
    EXPECT_EQ(model.rowCount(), 0);
}

} // namespace
} // namespace presetscreenstest
