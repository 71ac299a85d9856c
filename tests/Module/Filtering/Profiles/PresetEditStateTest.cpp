#include "tests/Module/Filtering/Profiles/ProfilesFixture.h"

#include "Module/Filtering/Profiles/PresetEditState.h"
#include "tests/widgets/messagebox/MessageBoxTestSupport.h"
#include "viewmodes/core/ModeHistory.h"

#include <QPushButton>

namespace profilestest {
namespace {

using VexaImgProc::ProcessingAll;

// The main window's bar as the edit state sees it: the names it was asked
// to show.
class RecordingBar : public IPresetBar
{
public:
    bool SelectProfile(const QString& name) override
    {
        shown << name;
        return true;
    }
    QStringList shown;
};

class PresetEditStateTest : public ProfilesTest
{
protected:
    void TearDown() override
    {
        PresetEditState::Instance().End();
        while (GetHistorySize() > 0)
            PopViewModeId();
    }
};

TEST_F(PresetEditStateTest, DiscardingGivesBackTheEngineAndThePresetOfTheEditorsStart)
{
    SaveWarmPreset();
    RecordingBar bar;
    Engine().GetColorSettings().SetContrast(0.2f);
    Engine().GetTransform().SetRotation(180);
    Engine().GetColorSettings().SaveState();
    Engine().GetTransform().SaveState();

    PresetEditState& state = PresetEditState::Instance();
    state.Begin();
    EXPECT_EQ(state.AtEntry(), QStringLiteral("Default"));
    EXPECT_TRUE(ProfileManager::Instance().IsPreviewOnly());
    // What the preset bar does when the user picks a preset.
    SetCurrent(QStringLiteral("Warm"));
    ProfileManager::Instance().ApplyProfile(QStringLiteral("Warm"), ProcessingAll);
    state.NoteProfileChange();
    EXPECT_TRUE(state.ProfileChanged());
    EXPECT_FLOAT_EQ(Engine().GetColorSettings().GetBrightness(), 0.25f);
    EXPECT_TRUE(Engine().HasChanges(ProcessingAll)) << "only previewed";

    state.DiscardAndRestore(&bar);
    EXPECT_FLOAT_EQ(Engine().GetColorSettings().GetBrightness(), 0.f);
    EXPECT_FLOAT_EQ(Engine().GetColorSettings().GetContrast(), 0.2f);
    EXPECT_EQ(Engine().GetTransform().Current().rotation, 180);
    EXPECT_FALSE(Engine().HasChanges(ProcessingAll));
    EXPECT_EQ(bar.shown, QStringList{QStringLiteral("Default")});
    EXPECT_EQ(UserSettings::Instance()->GetString(QStringLiteral("FiltersProfile"), QStringLiteral("<none>")),
              QStringLiteral("Default"));
    EXPECT_TRUE(state.Current().isEmpty());
    EXPECT_TRUE(state.AtEntry().isEmpty());
    state.End();
    EXPECT_FALSE(ProfileManager::Instance().IsPreviewOnly());
}

TEST_F(PresetEditStateTest, CommittingReportsWhatWasPending)
{
    PresetEditState& state = PresetEditState::Instance();
    Engine().GetColorSettings().SetSaturation(0.6f);
    Engine().GetTransform().SetMirror(true);
    CommittedEdits done = state.CommitEdits(-1);
    EXPECT_TRUE(done.colorsCommitted);
    EXPECT_FALSE(done.strokesCommitted);
    EXPECT_TRUE(done.transformSaved);
    EXPECT_FALSE(Engine().HasChanges(ProcessingAll));

    done = state.CommitEdits(-1);
    EXPECT_FALSE(done.colorsCommitted || done.strokesCommitted || done.transformSaved);
    EXPECT_TRUE(state.CommitEdits(1).transformSaved) << "the crop view's own crop flag";
}

struct LeaveCase
{
    int previousMode;
    velmoratest::Answer answer;
    int buttons;
    int result;
};

TEST_F(PresetEditStateTest, TheLeaveQuestionDependsOnTheModeLeftFor)
{
    const LeaveCase cases[] = {
        {34, velmoratest::Answer::FirstButton, 3, 0x4000},
        {34, velmoratest::Answer::SecondButton, 3, 0x10000},
        {12, velmoratest::Answer::ThirdButton, 3, 0x400000},
        {2, velmoratest::Answer::FirstButton, 2, 0x10000},
        {2, velmoratest::Answer::SecondButton, 2, 0x100000},
    };
    for (const LeaveCase& c : cases) {
        PushViewModeId(c.previousMode);
        PushViewModeId(33);
        int visibleButtons = 0;
        velmoratest::ScopedAnswerer answerer(c.answer, [&](QWidget* box) {
            for (QPushButton* button : box->findChildren<QPushButton*>())
                visibleButtons += button->isVisible() ? 1 : 0;
        });
        EXPECT_EQ(AskLeaveEditorQuestion(IsShowViewModeId(GetPreviousViewModeId())), c.result) << c.previousMode;
        EXPECT_EQ(visibleButtons, c.buttons) << c.previousMode;
        PopViewModeId();
        PopViewModeId();
    }
}

} // namespace
} // namespace profilestest
