/*
 * Drives the panel through its form widgets and its presenter, first without a table and then
 * against a simulated one. Checks follow a change from the widget to the interactor, the stored
 * settings and the commands the table received. Settings belong to a shared instance that SetUp
 * does not clear, so a test that needs a certain start value stores it before calling Make. With a
 * table, ConnectTo has to succeed before a test starts rotations of its own.
 */
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/turntable/panel/PanelStation.h"
#include "turntable/interactor/TurntableInteractor.h"
#include "turntable/panel/TurntablePresenter.h"
#include "turntable/panel/TurntableView.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include <list>

using turntabletest::WaitFor;

namespace {

// Constructed at namespace scope, so it exists before SetUpTestSuite creates the data directory.
const velmoratest::SandboxHome g_home;

class TurntablePanelTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { panelstation::LoadDefaults(); }

    void SetUp() override
    {
        host.resize(900, 700);
        host.show();
    }

    // Kept out of SetUp so that a test can store settings first, or build a second panel from what
    // the first one left.
    void Make() { presenter = MakeTurntablePresenter(&host); }
    const TurntableDialogForm& Form() const { return presenter->View()->Form(); }

    // The fallback of -1 lies outside the slider's range, so a missing entry cannot pass for a
    // stored time.
    static int StoredTurnTime() { return UserSettings::Instance()->GetInt(TurntablePresenter::kTurnTimeKey, -1); }
    // The fallback is true, so a false result proves that false was really stored.
    static bool StoredContinuous()
    {
        return UserSettings::Instance()->GetBool(TurntablePresenter::kContinuousKey, true);
    }

    // Finds the station's table and waits until it stands still.
    bool ConnectTo(const panelstation::Station& station)
    {
        presenter->Connect();
        // The waits run in this order and stop at the first that fails. The last is needed because
        // the transcripts and the presenter's own state do not change at the same moment.
        const bool settled = WaitFor([&] { return presenter->IsConnected(); }) &&
                             WaitFor([&] { return station.JogSettled(); }) &&
                             WaitFor([&] { return !presenter->IsRotating(); });
        // Not fatal here, since a function returning bool cannot use ASSERT; the caller asserts on
        // the result, and both transcripts are already in the log.
        EXPECT_TRUE(settled) << "received: " << station.sim->Received().toStdString()
                             << "\nsent: " << station.sim->Sent().toStdString();
        return settled;
    }

    // A station made for the test; it outlives the panel, so no line drops
    // while the panel lets go of it.
    panelstation::Station& AddStation(const QStringList& options) { return stations.emplace_back(options); }

    // A list, because AddStation hands out references that must stay valid when another station is
    // added.
    std::list<panelstation::Station> stations;
    QWidget host;
    // Declared after the host and the stations, so it is destroyed before them.
    std::shared_ptr<TurntablePresenter> presenter;
};

TEST_F(TurntablePanelTest, ShowsTheDefaultsAndBringsAStoredTurnTimeIntoRange)
{
    Make();
    EXPECT_EQ(Form().speedSlider->minimum(), 20);
    EXPECT_EQ(Form().speedSlider->maximum(), 80);
    EXPECT_EQ(Form().speedSlider->value(), 40);
    EXPECT_EQ(Form().timeLabel->text(), "Full turn time: 40 sec");
    EXPECT_FALSE(Form().infiniteRotationChb->isChecked());
    EXPECT_EQ(Form().startStopBtn->text(), "Start rotation");
    // One turn of 360 degrees in 40 seconds gives 9 degrees per second.
    EXPECT_FLOAT_EQ(presenter->Interactor().Speed(), 9.0f);
    EXPECT_FLOAT_EQ(presenter->Interactor().Turns(), 1.1f);
    // Nothing connected: the panel stays hidden even when its screen is shown.
    presenter->SetActive(true);
    EXPECT_FALSE(presenter->View()->isVisible());
    presenter.reset();

    // 100 is above the slider's maximum of 80. The new panel has to clamp it and also write 80
    // back, and the speed follows the clamped value: 360 / 80 = 4.5.
    ASSERT_TRUE(UserSettings::Instance()->SetValue(TurntablePresenter::kTurnTimeKey, 100));
    Make();
    EXPECT_EQ(Form().speedSlider->value(), 80);
    EXPECT_EQ(presenter->TurnTime(), 80);
    EXPECT_EQ(Form().timeLabel->text(), "Full turn time: 80 sec");
    EXPECT_EQ(StoredTurnTime(), 80);
    EXPECT_FLOAT_EQ(presenter->Interactor().Speed(), 4.5f);
}

TEST_F(TurntablePanelTest, ASliderMoveIsStoredAtOnceAndSurvivesALanguageChange)
{
    Make();
    Form().speedSlider->setValue(30);
    EXPECT_FLOAT_EQ(presenter->Interactor().Speed(), 12.0f);
    EXPECT_EQ(StoredTurnTime(), 30);
    EXPECT_EQ(Form().timeLabel->text(), "Full turn time: 30 sec");

    Form().infiniteRotationChb->click();
    EXPECT_TRUE(presenter->Interactor().IsContinuous());
    EXPECT_TRUE(StoredContinuous());

    // Retranslating the form puts its placeholder texts back; the view
    // restores the turn time and the button's state.
    QEvent change(QEvent::LanguageChange);
    // sendEvent delivers before it returns, so the texts can be checked without waiting.
    QCoreApplication::sendEvent(presenter->View(), &change);
    EXPECT_EQ(Form().timeLabel->text(), "Full turn time: 30 sec");
    EXPECT_EQ(Form().startStopBtn->text(), "Start rotation");
    EXPECT_EQ(Form().titleLabel->text(), "Turntable control panel");
}

TEST_F(TurntablePanelTest, WhileRotatingOnlyTheStopButtonIsLiveAndLeavingStopsTheTable)
{
    // Slowed a thousandfold, a rotation does not end by itself during the test, so each stop seen
    // below comes from a cancel.
    panelstation::Station& station = AddStation({"--time-scale", "1000"});
    ASSERT_TRUE(station.IsReady()) << "socat or the simulator did not start";
    Make();
    ASSERT_TRUE(ConnectTo(station));
    EXPECT_TRUE(presenter->View()->isVisible());

    Form().startStopBtn->click();
    ASSERT_TRUE(WaitFor([&] { return presenter->IsRotating(); }));
    EXPECT_FALSE(Form().speedSlider->isEnabled());
    EXPECT_FALSE(Form().infiniteRotationChb->isEnabled());
    EXPECT_FALSE(Form().timeLabel->isEnabled());
    EXPECT_TRUE(Form().startStopBtn->isEnabled());
    EXPECT_EQ(Form().startStopBtn->text(), "Stop");

    Form().startStopBtn->click();
    ASSERT_TRUE(WaitFor([&] { return !presenter->IsRotating(); }));
    EXPECT_TRUE(Form().speedSlider->isEnabled());
    EXPECT_EQ(Form().startStopBtn->text(), "Start rotation");

    Form().startStopBtn->click();
    ASSERT_TRUE(WaitFor([&] { return presenter->IsRotating(); }));
    // The jog and the first stop have already left cancels in the transcript, so only the increase
    // by one shows that hiding the panel stopped the table.
    const int cancels = station.sim->Received().count("#CancelRotation.");
    presenter->SetActive(false);
    EXPECT_FALSE(presenter->View()->isVisible());
    ASSERT_TRUE(WaitFor([&] { return station.sim->Received().count("#CancelRotation.") == cancels + 1; }));
    ASSERT_TRUE(WaitFor([&] { return !presenter->IsRotating(); }));

    // The table is still connected, so activating is enough to show the panel again.
    presenter->SetActive(true);
    EXPECT_TRUE(presenter->View()->isVisible());
}

TEST_F(TurntablePanelTest, AFiniteRotationEndsContinuousModeAndRunsItsCallbackOnce)
{
    // Sped up a hundredfold, so the rotation runs to its end within the wait.
    panelstation::Station& station = AddStation({"--time-scale", "0.01"});
    ASSERT_TRUE(station.IsReady());
    // Stored before Make so the panel starts in continuous mode; the finite start must then clear
    // the checkbox, the interactor and the stored value.
    ASSERT_TRUE(UserSettings::Instance()->SetValue(TurntablePresenter::kContinuousKey, true));
    Make();
    EXPECT_TRUE(Form().infiniteRotationChb->isChecked());
    ASSERT_TRUE(ConnectTo(station));

    int finished = 0;
    presenter->StartRotation(true, [&] { ++finished; });
    EXPECT_FALSE(Form().infiniteRotationChb->isChecked());
    EXPECT_FALSE(presenter->Interactor().IsContinuous());
    EXPECT_FALSE(StoredContinuous());
    ASSERT_TRUE(WaitFor([&] { return finished == 1; }));
    // 1.1 turns of 12800 steps make 14080.
    EXPECT_TRUE(WaitFor([&] { return station.sim->Sent().contains("[#RotateSteps:14080.Success]"); }));
    EXPECT_FALSE(station.sim->Received().contains("#RotateInfinite"));
    EXPECT_EQ(Form().startStopBtn->text(), "Start rotation");

    // A stopped rotation's end only re-enables the controls.
    int discarded = 0;
    presenter->StartRotation(true, [&] { ++discarded; });
    presenter->StopRotation();
    // Waits for the second command first: until it arrives, the first rotation's answered end
    // alone could satisfy the next wait.
    ASSERT_TRUE(WaitFor([&] { return station.sim->Received().count("#RotateSteps:14080.") == 2; }));
    // The end must have been handled before the counter is read, otherwise a zero would only mean
    // that the callback had not run yet.
    ASSERT_TRUE(WaitFor([&] { return station.AnsweredEveryRotationEnd() && !presenter->IsRotating(); }));
    EXPECT_EQ(discarded, 0);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(Form().speedSlider->isEnabled());
}

} // namespace
