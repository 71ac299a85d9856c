/*
 * Opens and closes the real modes and checks what they leave on the toolbars, the file bar, the
 * form's buttons and their own screens. Bar changes are queued by a mode instead of applied at
 * once, so a test calls Open or Close and then RunQueued before it looks at the bars. A table
 * covers the bar changes mode by mode; the tests after it follow values passed between modes, such
 * as the scan type picked in a chooser and read by the fusion mode. The depth device switches are
 * replaced by recorders where a test must show that no device mode was changed.
 */
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/viewmodes/modes/ProgramModesFixture.h"

#include "viewmodes/modes/DepthDeviceModes.h"
#include "viewmodes/manager/ViewModeSwitching.h"

#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

#include <vector>

namespace modetest {
namespace {

// An empty payload, for opens that need a non-null container but no content.
struct Container : ITransmittedContainer
{
};

using Button = QToolButton* RevidovuzClass::*;

// What a mode's open and close leave on the bars: entries shown or hidden,
// the file bar's kind (-1: not set), the left column (-1: not touched) and
// the form button unchecked on close.
struct CallbackCase
{
    int viewId;
    std::vector<int> openShown;
    std::vector<int> openHidden;
    std::vector<int> rightOpenShown;
    int openFileBar;
    int openLeftColumn;
    std::vector<int> closeHidden;
    std::vector<int> rightCloseHidden;
    int closeFileBar;
    int closeLeftColumn;
    // A pointer to member, so the table can name a button without a form; null skips the button
    // check.
    Button unchecked;
};

// Opening the 3D Model home reports what its start-up finds in boxes: taken
// as read.
class ModeCallbacks : public ProgramModesTest
{
protected:
    void SetUp() override
    {
        // Installed before the base set-up, so that boxes raised while the modes are built are
        // caught as well.
        boxes = screentest::ScriptedBoxes::Install();
        ProgramModesTest::SetUp();
    }

    std::shared_ptr<screentest::ScriptedBoxes> boxes;
};

TEST_F(ModeCallbacks, EachModeQueuesItsBarChanges)
{
    // Read the row of view mode 15 as an example: opening shows entries 35, 25, 1 and 8, hides
    // entry 3, sets file bar kind 1 and shows the left column. Closing hides 35, 25, 3, 1 and 8,
    // sets kind 0, and its last -1 leaves the left column unchecked.
    const std::vector<CallbackCase> table = {
        {37, {34, 7, 8}, {}, {}, -1, 1, {34, 7, 8}, {}, -1, 1, nullptr},
        {35, {}, {}, {}, -1, 0, {}, {}, -1, 1, nullptr},
        {36, {}, {}, {}, -1, 0, {}, {}, -1, 1, nullptr},
        {24, {}, {}, {}, -1, 0, {}, {}, -1, 1, nullptr},
        {27, {}, {}, {}, -1, 0, {}, {}, -1, 1, nullptr},
        {19, {}, {}, {}, -1, 0, {}, {}, -1, 1, nullptr},
        {4, {0}, {}, {}, -1, -1, {0}, {}, -1, -1, &RevidovuzClass::calibration},
        {13, {32, 33, 8, 4}, {}, {}, -1, 1, {32, 33, 8, 4}, {}, -1, -1, nullptr},
        {11, {38, 8, 5}, {}, {}, -1, 1, {38, 8, 5}, {}, -1, -1, nullptr},
        {16, {20, 26, 25, 3}, {}, {}, 3, 1, {20, 26, 25, 3}, {}, 0, -1, nullptr},
        {17, {16, 26, 25, 3}, {}, {}, 3, 1, {16, 26, 25, 3}, {}, 0, -1, nullptr},
        {6, {17, 18}, {}, {41}, 3, -1, {17}, {41}, 0, -1, &RevidovuzClass::btnFusion},
        {7, {19}, {}, {}, -1, -1, {19}, {}, -1, -1, nullptr},
        {5, {22}, {}, {}, -1, -1, {22}, {40, 42}, -1, -1, &RevidovuzClass::btnCalibrateSensor},
        {8, {27}, {}, {}, 5, -1, {27}, {}, 0, -1, nullptr},
        {18, {27}, {}, {}, 8, -1, {27}, {}, 0, -1, nullptr},
        {12, {29, 6}, {}, {}, 6, -1, {29, 6}, {}, 0, -1, nullptr},
        {38, {30}, {}, {}, -1, -1, {30}, {}, -1, -1, nullptr},
        {9, {31}, {}, {}, 3, -1, {31}, {}, -1, -1, nullptr},
        {10, {36, 37}, {}, {}, 2, 1, {36, 37}, {}, 0, -1, nullptr},
        {14, {39}, {}, {}, -1, 1, {39}, {}, -1, -1, nullptr},
        {15, {35, 25, 1, 8}, {3}, {}, 1, 1, {35, 25, 3, 1, 8}, {}, 0, -1, nullptr},
        {1, {9, 10}, {}, {}, 3, -1, {9, 10, 15}, {}, 0, -1, &RevidovuzClass::scan},
        {2, {9, 10}, {}, {}, 3, -1, {9, 10, 15}, {}, 0, -1, &RevidovuzClass::turntableScan},
    };
    for (const CallbackCase& row : table) {
        SCOPED_TRACE("view mode " + std::to_string(row.viewId));
        IVexaMode* mode = Mode(row.viewId);
        ASSERT_NE(mode, nullptr);
        // Entries and column are first put into the opposite of the expected state, so a mode that
        // changes nothing fails the row.
        for (int entry : row.openShown)
            LeftEntry(entry)->hide();
        for (int entry : row.openHidden)
            LeftEntry(entry)->show();
        for (int entry : row.rightOpenShown)
            RightEntry(entry)->hide();
        // An expected 1 starts with the column hidden; 0 and -1 start with it visible.
        form.leftScroll->setVisible(row.openLeftColumn != 1);
        // Without the reset, the kind set by the previous row would hide that this mode sets none.
        ResetFileBarKind();
        mode->Open(row.viewId, std::make_shared<Container>());
        RunQueued();
        for (int entry : row.openShown)
            EXPECT_TRUE(Shown(LeftEntry(entry))) << "entry " << entry;
        for (int entry : row.openHidden)
            EXPECT_FALSE(Shown(LeftEntry(entry))) << "entry " << entry;
        for (int entry : row.rightOpenShown)
            EXPECT_TRUE(Shown(RightEntry(entry))) << "right entry " << entry;
        EXPECT_EQ(LastFileBarKind(), row.openFileBar);
        if (row.openLeftColumn >= 0) {
            EXPECT_EQ(Shown(form.leftScroll), row.openLeftColumn == 1);
        }

        for (int entry : row.closeHidden)
            LeftEntry(entry)->show();
        for (int entry : row.rightCloseHidden)
            RightEntry(entry)->show();
        form.leftScroll->setVisible(row.closeLeftColumn != 1);
        // A button that is not checkable ignores setChecked(true), so it is made checkable first;
        // otherwise the unchecked result would prove nothing.
        if (row.unchecked) {
            (form.*row.unchecked)->setCheckable(true);
            (form.*row.unchecked)->setChecked(true);
        }
        mode->Close(row.viewId);
        RunQueued();
        for (int entry : row.closeHidden)
            EXPECT_FALSE(Shown(LeftEntry(entry))) << "entry " << entry;
        for (int entry : row.rightCloseHidden)
            EXPECT_FALSE(Shown(RightEntry(entry))) << "right entry " << entry;
        // A close that sets no kind leaves the one from the open: view mode 9 opens with 3 and
        // still has 3 after closing, while view mode 16 goes from 3 to 0.
        EXPECT_EQ(LastFileBarKind(), row.closeFileBar == -1 ? row.openFileBar : row.closeFileBar);
        if (row.closeLeftColumn >= 0) {
            EXPECT_EQ(Shown(form.leftScroll), row.closeLeftColumn == 1);
        }
        if (row.unchecked) {
            EXPECT_FALSE((form.*row.unchecked)->isChecked());
        }
    }
}

class RecordedModeSwitches : public ModeCallbacks
{
protected:
    void SetUp() override
    {
        ModeCallbacks::SetUp();
        // The recorders capture this fixture, so TearDown has to replace them before the fixture
        // is destroyed.
        SetDepthDeviceModeSwitches([this](IRecDevice&, int mode) { colourModes.push_back(mode); },
                                   [this](IRecDevice&, int mode) { depthModes.push_back(mode); });
    }
    void TearDown() override
    {
        SetDepthDeviceModeSwitches(nullptr, nullptr);
        ModeCallbacks::TearDown();
    }
    std::vector<int> colourModes;
    std::vector<int> depthModes;
};

// The request flag is consumed by the first open: it moves to the screen and is cleared on the
// mode, so the second open hands on false. The type name comes from the turntable chooser of view
// mode 27, and scan kind 2 matches the turntable route, where view mode 1 gives kind 1.
TEST_F(RecordedModeSwitches, TurntableRouteHandsOnTheCalibrationRequestOnce)
{
    auto* fusion = ModeAs<FusionMode>(2);
    VexaFusionDialog* screen = fusion->GetScreen();
    ModeAs<ChooseTurntableMode>(27)->GetScreen()->SetTurntableType(QStringLiteral("Other"));
    fusion->calibrationRequest = true;
    fusion->Open(2, nullptr);
    EXPECT_EQ(screen->GetScanKind(), 2);
    EXPECT_EQ(screen->GetScanTypeName(), QStringLiteral("Other"));
    EXPECT_TRUE(screen->GetCalibrationRequest());
    EXPECT_FALSE(fusion->calibrationRequest);
    EXPECT_EQ(form.stackedWidget->currentIndex(), 1);
    fusion->Open(2, nullptr);
    EXPECT_FALSE(screen->GetCalibrationRequest());

    fusion->Close(2);
    EXPECT_TRUE(depthModes.empty());
    EXPECT_TRUE(colourModes.empty());
}

TEST_F(RecordedModeSwitches, ScanRouteNamesTheChosenType)
{
    auto* fusion = ModeAs<FusionMode>(1);
    // The scan route reads its type from the chooser of view mode 24; type 3 is named "Object".
    ModeAs<ChooseScanMode>(24)->GetScreen()->SetChosenScanType(3);
    fusion->Open(1, nullptr);
    EXPECT_EQ(fusion->GetScreen()->GetScanKind(), 1);
    EXPECT_EQ(fusion->GetScreen()->GetScanTypeName(), QStringLiteral("Object"));
    EXPECT_TRUE(colourModes.empty());
}

TEST_F(RecordedModeSwitches, SessionRouteOnFusionQueuesOnlyTheBarChange)
{
    auto* fusion = ModeAs<FusionMode>(1);
    // Starts on another page than the fusion screen's page 1, so a page change made by the open
    // would show.
    form.stackedWidget->setCurrentIndex(0);
    fusion->OpenWithSession(1, std::make_shared<Container>());
    EXPECT_EQ(fusion->GetScreen()->GetScanKind(), 0);
    EXPECT_EQ(form.stackedWidget->currentIndex(), 0);
    // Entry 10 is shown by a plain open of view mode 1. Here it must stay hidden after the queue
    // has run, while the file bar still gets kind 3.
    LeftEntry(10)->hide();
    form.scan->setCheckable(true);
    form.scan->setChecked(true);
    RunQueued();
    EXPECT_FALSE(Shown(LeftEntry(10)));
    EXPECT_EQ(LastFileBarKind(), 3);
    fusion->Close(1);
    RunQueued();
    // A plain open and close unchecks this button; after the session route it keeps its state.
    EXPECT_TRUE(form.scan->isChecked());
    EXPECT_TRUE(depthModes.empty());
}

// One chooser serves both ids: 25 offers button 1 and 24 hides it, also when the chooser is merely
// reshown under 24 after being opened under 25.
TEST_F(ModeCallbacks, ScanChooserOffersTheHeadOnlyOnItsHeadRoute)
{
    auto* chooser = ModeAs<ChooseScanMode>(24);
    QToolButton* head = chooser->GetScreen()->ScanButton(1);
    chooser->Open(25, nullptr);
    EXPECT_FALSE(head->isHidden());
    chooser->Hide(25);
    chooser->Reshow(24);
    EXPECT_TRUE(head->isHidden());
    EXPECT_FALSE(chooser->GetScreen()->ScanButton(3)->isHidden());

    // The type chosen decides where view mode 25 leads: 1 to 20, 2 to 21, 3 to 22, and 0 to 0. The
    // 0 comes last, so the name checked after the loop is the one for no valid type.
    for (auto [type, next] : {std::pair{1, 20}, {2, 21}, {3, 22}, {0, 0}}) {
        chooser->GetScreen()->SetChosenScanType(type);
        EXPECT_EQ(GetNextViewModeId(25), next) << type;
    }
    EXPECT_EQ(chooser->GetScreen()->ChosenScanTypeName(), QStringLiteral("Unknown"));
}

TEST_F(ModeCallbacks, TutorialOpensThePageOfItsIdAndKeepsItWhenReshown)
{
    auto* tutorial = ModeAs<TutorialMode>(19);
    tutorial->Open(20, nullptr);
    EXPECT_EQ(tutorial->GetScreen()->GetTutorial(), 2);
    tutorial->Open(23, nullptr);
    EXPECT_EQ(tutorial->GetScreen()->GetTutorial(), 5);
    tutorial->Hide(23);
    // Reshown under 19, a different id from the one opened, so a page derived again from the id
    // would show up as a change from 5.
    tutorial->Reshow(19);
    EXPECT_EQ(tutorial->GetScreen()->GetTutorial(), 5);
}

TEST_F(ModeCallbacks, ShowMeshKeepsTheResultKindUntilTheNextCall)
{
    auto* showMesh = ModeAs<ShowMeshMode>(8);
    // The kind is set before the open, and has to survive both the open and the close.
    EXPECT_TRUE(showMesh->SetResultKind(4));
    showMesh->Open(8, nullptr);
    showMesh->Close(8);
    EXPECT_EQ(showMesh->GetScreen()->GetResultKind(), 4);
}

TEST_F(ModeCallbacks, CalibrationAndMultiDeviceRecordAFullBodyScan)
{
    auto* chooser = ModeAs<ChooseScanMode>(24)->GetScreen();
    for (int viewId : {5, 6}) {
        // Set back to 1 on each pass; otherwise the 2 recorded by view mode 5 would still be there
        // when view mode 6 is checked.
        chooser->SetChosenScanType(1);
        const auto data = std::make_shared<Container>();
        Mode(viewId)->Open(viewId, data);
        EXPECT_EQ(chooser->ChosenScanType(), 2) << viewId;
        if (viewId == 5)
            EXPECT_FALSE(ModeAs<SensorCalibrateMode>(5)->GetScreen()->ViewWidget()->isHidden());
        else
            EXPECT_NE(ModeAs<MultiFusionMode>(6)->GetScreen()->GetBoothMode(), nullptr) << "the open reached the screen";
    }
}

} // namespace
} // namespace modetest
