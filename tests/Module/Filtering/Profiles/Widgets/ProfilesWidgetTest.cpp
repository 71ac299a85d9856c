/*
 * Drives the preset bar through its combo box and save button, then checks the rows, the
 * "FiltersProfile" setting, the logged signals and the engine's brightness. Choosing a row or
 * saving runs the bar's dialogs inside the call, so the DialogScript and ScriptedBoxes objects
 * that answer them are set up beforehand and kept until it returns. Row 0 is "New...", row 1 is
 * "Default", and the presets follow from row 2 in alphabetical order. The tests save their presets
 * before they make the bar, and the row numbers they use rest on that.
 */
#include "tests/Module/Filtering/Profiles/Widgets/PresetScreensFixture.h"

#include "GUI/ui/profiles/ChoosePresetParamsForm.h"
#include "GUI/ui/profiles/ProfilesWidgetForm.h"
#include "Module/Filtering/Profiles/PresetEditState.h"
#include "Module/Filtering/Profiles/Widgets/ChoosePresetParams.h"
#include "Module/Filtering/Profiles/Widgets/ProfilesWidget.h"
#include "screens/naming/PresetNameView.h"
#include "widgets/controls/ComboBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSignalBlocker>

namespace presetscreenstest {
namespace {

using profilestest::Engine;
using profilestest::ScopedRussian;
using profilestest::SignalLog;
using screentest::BoxAnswer;
using screentest::DialogScript;
using screentest::ScriptedBoxes;

QStringList Rows(const ProfilesWidget& bar)
{
    QStringList rows;
    for (int i = 0; i < bar.Combo()->count(); ++i)
        rows << bar.Combo()->itemText(i);
    return rows;
}

QString Stored()
{
    return UserSettings::Instance()->GetString(QStringLiteral("FiltersProfile"), QStringLiteral("<none>"));
}

// The name is captured by value because the step runs later, from inside the dialog, when the
// caller's temporary string is gone. The cast is unchecked, so the step belongs only in a script
// for "PresetNameView".
DialogScript::Step TypeName(const QString& name)
{
    return [name](QWidget* widget) {
        auto* view = static_cast<PresetNameView*>(widget);
        view->SetName(name);
        view->OkButton()->click();
    };
}

DialogScript::Step LeaveNameDialog()
{
    return [](QWidget* widget) { static_cast<QDialog*>(widget)->reject(); };
}

// Confirms the parameters dialog as shown, noting the word it was ticked from.
DialogScript::Step ConfirmParams(unsigned* shown = nullptr, bool tickPaintbrush = false)
{
    return [shown, tickPaintbrush](QWidget* widget) {
        auto* dialog = static_cast<ChoosePresetParams*>(widget);
        // Read before the paintbrush is ticked, so the caller gets the groups the dialog opened
        // with and not the ones it saves.
        if (shown)
            *shown = dialog->Params();
        if (tickPaintbrush)
            dialog->Form().chbPaintbrush->setChecked(true);
        dialog->Form().btnApply->click();
    };
}

// Acts as a user's choice: the combo box signals the change and the bar reacts before this
// returns. Qt sends no signal when the row is already current, so a test must choose a different
// row to see anything happen.
void ChooseRow(ProfilesWidget& bar, int row)
{
    bar.Combo()->setCurrentIndex(row);
}

// Moves the combo box with its signals blocked until the function ends, so the bar does not react:
// row 0 opens no name dialog and row 1 applies nothing.
void ShowRowQuietly(ProfilesWidget& bar, int row)
{
    const QSignalBlocker blocker(bar.Combo());
    bar.Combo()->setCurrentIndex(row);
}

TEST_F(PresetScreensTest, TheBarListsNewDefaultAndThePresetsAndStartsOnDefault)
{
    SaveThreePresets();
    ProfilesWidget bar;
    EXPECT_EQ(bar.objectName(), QStringLiteral("profileswidget"));
    EXPECT_EQ(Rows(bar), (QStringList{QStringLiteral("New..."), QStringLiteral("Default"), QStringLiteral("Brushed"),
                                      QStringLiteral("Framed"), QStringLiteral("Warm")}));
    EXPECT_EQ(bar.Combo()->currentIndex(), 1);
    EXPECT_TRUE(qobject_cast<vexawidgets::ComboBox*>(bar.Combo()));
    EXPECT_TRUE(bar.styleSheet().contains(QStringLiteral("icon-size")));
    EXPECT_FALSE(bar.Form().btnSave->icon().isNull());
    EXPECT_EQ(Stored(), QString()) << "nothing is stored by making the bar";

    // A reload must neither double the rows nor move the selection: two fixed rows and three
    // presets are still 5.
    ProfileManager::Instance().ReloadProfiles();
    EXPECT_EQ(bar.Combo()->count(), 5);
    EXPECT_EQ(bar.Combo()->currentIndex(), 1);
}

TEST_F(PresetScreensTest, ANewNameIsSavedWithTheChosenGroupsAndBecomesCurrent)
{
    SaveWarmPreset();
    ProfilesWidget bar;
    SignalLog seen;
    unsigned shown = 0;
    DialogScript names("PresetNameView", {TypeName(QStringLiteral("Cool"))});
    DialogScript params("ChoosePresetParams", {ConfirmParams(&shown)});
    // Runs the whole chain in one call: name dialog, parameters dialog, save, new row, stored
    // setting. "Cool" sorts before "Warm" but is expected as the last row, since a new preset is
    // appended to the bar.
    ChooseRow(bar, 0);
    EXPECT_EQ(shown, 0x7FFFFu) << "all groups offered";
    EXPECT_EQ(Rows(bar).last(), QStringLiteral("Cool"));
    EXPECT_EQ(bar.Combo()->currentText(), QStringLiteral("Cool"));
    EXPECT_EQ(Stored(), QStringLiteral("Cool"));
    EXPECT_TRUE(ProfileManager::Instance().GetProfileNames().contains(QStringLiteral("Cool")));
    EXPECT_EQ(seen.lines, QStringList{QStringLiteral("Changed:Cool")});
}

TEST_F(PresetScreensTest, AnExistingNameInAnotherCaseAsksAndNoAsksAgainThenCancelGoesBack)
{
    SaveThreePresets();
    ProfilesWidget bar;
    ChooseRow(bar, 3); // "Framed", applied and stored
    ASSERT_EQ(Stored(), QStringLiteral("Framed"));
    // The second answer is "No", which leads back to the name dialog instead of ending the
    // attempt. No script for the parameters dialog is needed, as the flow stops before it.
    auto boxes = ScriptedBoxes::Install({BoxAnswer::Second});
    std::vector<QString> secondStart;
    DialogScript names("PresetNameView", {TypeName(QStringLiteral("wARM")), [&](QWidget* widget) {
                                              secondStart.push_back(static_cast<PresetNameView*>(widget)->GetName());
                                              LeaveNameDialog()(widget);
                                          }});
    ChooseRow(bar, 0);
    EXPECT_EQ(names.StepsRun(), 2);
    // The second name dialog starts empty: the refused "wARM" is not offered again.
    EXPECT_EQ(secondStart, std::vector<QString>{QString()});
    EXPECT_EQ(boxes->Texts(), std::vector<QString>{Msg("#ProfileExist")});
    // Leaving the name dialog returns the bar to the stored preset, and the 5 rows show that
    // nothing was added.
    EXPECT_EQ(bar.Combo()->currentText(), QStringLiteral("Framed"));
    EXPECT_EQ(Stored(), QStringLiteral("Framed"));
    EXPECT_EQ(bar.Combo()->count(), 5);
}

TEST_F(PresetScreensTest, YesOverwritesTheExistingRowsPresetUnderItsOwnName)
{
    SaveWarmPreset();
    ProfilesWidget bar;
    auto boxes = ScriptedBoxes::Install({BoxAnswer::First});
    unsigned shown = 0;
    DialogScript names("PresetNameView", {TypeName(QStringLiteral("WARM"))});
    DialogScript params("ChoosePresetParams", {ConfirmParams(&shown, true)});
    ChooseRow(bar, 0);
    EXPECT_EQ(boxes->Texts(), std::vector<QString>{Msg("#ProfileExist")});
    // The dialog opened with 0xFFF, the groups "Warm" already had. The script then ticked the
    // paintbrush, which is why the saved word is checked for 0x20000 further down.
    EXPECT_EQ(shown, 0xFFFu) << "ticked from the existing preset: colours only";
    // Typed as "WARM" but still listed as "Warm": the match ignores case and the existing spelling
    // wins, so there is one preset and not two.
    EXPECT_EQ(ProfileManager::Instance().GetProfileNames(), QStringList{QStringLiteral("Warm")});
    EXPECT_NE(ProfileManager::Instance().GetProfileParams(QStringLiteral("Warm")) & 0x20000u, 0u);
    EXPECT_EQ(bar.Combo()->currentText(), QStringLiteral("Warm"));
    EXPECT_EQ(Stored(), QStringLiteral("Warm"));
}

TEST_F(PresetScreensTest, NamesTheManagerRefusesAreAskedAgain)
{
    SaveWarmPreset();
    ProfilesWidget bar;
    auto boxes = ScriptedBoxes::Install();
    // The names of the two fixed rows are refused whatever their case. Each refusal shows a box
    // and opens the name dialog again, so two refusals and one cancel make three steps.
    DialogScript names("PresetNameView", {TypeName(QStringLiteral("default")), TypeName(QStringLiteral("new...")),
                                          LeaveNameDialog()});
    ChooseRow(bar, 0);
    EXPECT_EQ(names.StepsRun(), 3);
    EXPECT_EQ(boxes->Texts(), (std::vector<QString>{Msg("#WrongProfileName"), Msg("#WrongProfileName")}));
    EXPECT_EQ(ProfileManager::Instance().GetProfileNames(), QStringList{QStringLiteral("Warm")});
    EXPECT_EQ(bar.Combo()->currentIndex(), 1);
}

TEST_F(PresetScreensTest, CancellingTheParametersDialogRestoresWithoutApplying)
{
    SaveWarmPreset();
    ProfilesWidget bar;
    SignalLog seen;
    DialogScript names("PresetNameView", {TypeName(QStringLiteral("Cool"))});
    DialogScript params("ChoosePresetParams", {[](QWidget* widget) { static_cast<QDialog*>(widget)->reject(); }});
    ChooseRow(bar, 0);
    EXPECT_EQ(bar.Combo()->currentIndex(), 1) << "the setting held no preset";
    // "New...", "Default" and "Warm": the typed name "Cool" gets no row until the parameters are
    // confirmed.
    EXPECT_EQ(bar.Combo()->count(), 3);
    EXPECT_TRUE(seen.lines.isEmpty());
    EXPECT_EQ(Stored(), QString());
}

TEST_F(PresetScreensTest, ADeletedPresetLeavesTheBarOnDefaultAndTheSettingAlone)
{
    SaveThreePresets();
    ProfilesWidget bar;
    ChooseRow(bar, 4);
    ASSERT_EQ(Stored(), QStringLiteral("Warm"));
    ProfileManager::Instance().DeleteProfiles({QStringLiteral("Warm")});
    EXPECT_EQ(Rows(bar), (QStringList{QStringLiteral("New..."), QStringLiteral("Default"), QStringLiteral("Brushed"),
                                      QStringLiteral("Framed")}));
    EXPECT_EQ(bar.Combo()->currentIndex(), 1);
    // Deleting the current preset moves the bar to "Default" without storing it, so the setting
    // goes on naming a preset that no longer exists.
    EXPECT_EQ(Stored(), QStringLiteral("Warm"));
}

TEST_F(PresetScreensTest, SelectProfileFindsDefaultLiterallyAndOthersWithoutCase)
{
    ScopedRussian russian;
    ASSERT_TRUE(russian.loaded);
    SaveThreePresets();
    ProfilesWidget bar;
    EXPECT_EQ(bar.Combo()->itemText(1), QStringLiteral("По умолчанию"));
    EXPECT_EQ(bar.Combo()->itemText(0), QStringLiteral("Создать..."));
    SignalLog seen;
    EXPECT_TRUE(bar.SelectProfile(QStringLiteral("framed")));
    EXPECT_EQ(bar.Combo()->currentIndex(), 3);
    EXPECT_FALSE(bar.SelectProfile(QStringLiteral("Nowhere")));
    EXPECT_EQ(bar.Combo()->currentIndex(), 3);
    // "Default" is matched as this literal word although the row reads differently in Russian.
    // Callers pass the untranslated name and not the row's text.
    EXPECT_TRUE(bar.SelectProfile(QStringLiteral("Default")));
    EXPECT_EQ(bar.Combo()->currentIndex(), 1);
    EXPECT_TRUE(seen.lines.isEmpty()) << "nothing applied";
    EXPECT_EQ(Stored(), QString()) << "nothing stored";
}

TEST_F(PresetScreensTest, ChoosingDefaultStoresTheTranslatedRowText)
{
    ScopedRussian russian;
    ASSERT_TRUE(russian.loaded);
    SaveWarmPreset();
    ProfilesWidget bar;
    // Row 2 is "Warm", whose brightness of 0.25 shows that it reached the engine. Without this
    // step the 0 expected after "Default" would prove nothing.
    ChooseRow(bar, 2);
    EXPECT_FLOAT_EQ(Engine().GetColorSettings().GetBrightness(), 0.25f);
    ChooseRow(bar, 1);
    EXPECT_EQ(Stored(), QStringLiteral("По умолчанию"));
    EXPECT_FLOAT_EQ(Engine().GetColorSettings().GetBrightness(), 0.f);
}

TEST_F(PresetScreensTest, OnlyAUsersOwnPresetCanBeSaved)
{
    SaveWarmPreset();
    ProfilesWidget bar;
    auto boxes = ScriptedBoxes::Install();
    for (int row : {0, 1}) {
        // A plain choice of row 0 would open the name dialog, so the row is only shown and the
        // save button meets it as the current one.
        ShowRowQuietly(bar, row);
        bar.Form().btnSave->click();
    }
    EXPECT_EQ(boxes->Texts(), (std::vector<QString>{Msg("#CanSaveOnlyOwnProfile"), Msg("#CanSaveOnlyOwnProfile")}));
    EXPECT_TRUE(LogLines::Take().filter(QStringLiteral("saved")).isEmpty());
}

TEST_F(PresetScreensTest, SavingWritesOnlyTheLogLine)
{
    SaveWarmPreset();
    ProfilesWidget bar;
    ChooseRow(bar, 2);
    auto boxes = ScriptedBoxes::Install();
    // Drops what choosing the row has logged, so that the check below sees only the lines from
    // saving.
    LogLines::Take();
    unsigned shown = 0;
    DialogScript params("ChoosePresetParams", {ConfirmParams(&shown, true)});
    bar.Form().btnSave->click();
    EXPECT_EQ(shown, 0xFFFu) << "ticked from the current preset";
    EXPECT_TRUE(boxes->Texts().empty());
    EXPECT_EQ(LogLines::Take().filter(QStringLiteral("Profile")),
              QStringList{QStringLiteral("Profile \"Warm\" saved")});
    EXPECT_NE(ProfileManager::Instance().GetProfileParams(QStringLiteral("Warm")) & 0x20000u, 0u);
}

TEST_F(PresetScreensTest, DiscardingAnEditorsChangesSelectsAndStoresItsStartingPreset)
{
    ScopedRussian russian;
    ASSERT_TRUE(russian.loaded);
    SaveWarmPreset();
    ProfilesWidget bar;
    PresetEditState& state = PresetEditState::Instance();
    // Begin comes before any choice: it notes the preset to return to, here "Default", and puts
    // the manager into preview mode. DiscardAndRestore has to run before End, while the edit is
    // still open.
    state.Begin();
    ASSERT_TRUE(ProfileManager::Instance().IsPreviewOnly());
    ChooseRow(bar, 2);
    state.NoteProfileChange();
    ASSERT_TRUE(state.ProfileChanged());
    state.DiscardAndRestore(&bar);
    state.End();
    EXPECT_EQ(bar.Combo()->currentIndex(), 1);
    // The restored row is stored by its displayed text, just as when a user chooses it.
    EXPECT_EQ(Stored(), QStringLiteral("По умолчанию"));
    EXPECT_FLOAT_EQ(Engine().GetColorSettings().GetBrightness(), 0.f);
}

} // namespace
} // namespace presetscreenstest
