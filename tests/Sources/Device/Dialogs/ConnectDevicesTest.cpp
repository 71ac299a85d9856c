/*
 * Drives the connect-devices dialog as a user would and checks the ticks it shows, the Canon
 * warning, and what OK and Cancel leave in the user settings. RunDialog opens the dialog through
 * its presenter and hands the live view to a lambda, which clicks the form's controls and ends the
 * modal loop; results come back through captured variables or are read afterwards from
 * UserSettings and its file. One test builds the view directly to control its delegate's lifetime.
 * The last part photographs the dialog on an X server: a parent test starts a child run in which
 * DialogOnX does the work.
 */
#include "Sources/Device/Dialogs/ConnectDevicesInteractor.h"
#include "Sources/Device/Dialogs/ConnectDevicesPresenter.h"
#include "Sources/Device/Dialogs/ConnectDevicesView.h"
#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/screens/support/ScriptedBoxes.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Built at namespace scope, so it exists before the fixture's suite set-up asks for any path.
const velmoratest::SandboxHome g_home;

const QString kCanon = QStringLiteral("EnableCanonSdk");
const QString kTurntable = QStringLiteral("EnablePhotomechanicsTurntable");

class ConnectDevices : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The static local loads the defaults once per process, even if the suite set-up runs
        // again under a repeat option.
        static const bool loaded = LoadBuiltInDefaults();
        ASSERT_TRUE(loaded);
        QDir().mkpath(FixedDataPaths::DataRoot());
    }

    // GoogleTest builds a new fixture object for each test, so the boxes are installed again
    // before every test body.
    void SetUp() override { boxes = screentest::ScriptedBoxes::Install(); }

    // Shows the dialog the way the sign-in window does; `inside` runs in its
    // modal loop and must close it.
    static void RunDialog(const std::function<void(ConnectDevicesView&)>& inside)
    {
        // Counts the scripted steps that ran. It is declared outside the inner block because the
        // script is gone by the time the count is checked.
        int steps = 0;
        {
            screentest::DialogScript script("ConnectDevicesView", {[&](QWidget* widget) {
                                                // The cast is unchecked: it relies on the script
                                                // handing over the widget called ConnectDevicesView.
                                                inside(*static_cast<ConnectDevicesView*>(widget));
                                            }});
            ConnectDevicesPresenter presenter(nullptr);
            presenter.Show();
            steps = script.StepsRun();
        }
        // Guards the callers' checks: if the dialog did not appear, the expectations inside the
        // lambda would be skipped silently, and this count would be 0 instead of 1.
        EXPECT_EQ(steps, 1);
    }

    static QByteArray SettingsFile()
    {
        QFile file(UserSettings::Instance()->FilePath());
        // A file that cannot be opened gives an empty array, so a missing file and an empty one
        // compare equal.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::shared_ptr<screentest::ScriptedBoxes> boxes;
};

TEST_F(ConnectDevices, NeverOpenedMeansBothOff)
{
    const ConnectDevicesFlags flags = ConnectDevicesInteractor().Load();
    EXPECT_FALSE(flags.canon);
    EXPECT_FALSE(flags.photomechanics);
    // Both start as the opposite of the expected value, so a lambda that did not run cannot make
    // the test pass.
    bool canonTicked = true;
    bool turntableTicked = true;
    RunDialog([&](ConnectDevicesView& view) {
        canonTicked = view.Form().chbCanonLiveView->isChecked();
        turntableTicked = view.Form().chbPhotomechanics->isChecked();
        view.Form().btnCancel->click();
    });
    EXPECT_FALSE(canonTicked);
    EXPECT_FALSE(turntableTicked);
}

TEST_F(ConnectDevices, StoredCanonShowsTickedWithoutWarning)
{
    ASSERT_TRUE(UserSettings::Instance()->SetValue(kCanon, true));
    bool canonTicked = false;
    RunDialog([&](ConnectDevicesView& view) {
        canonTicked = view.Form().chbCanonLiveView->isChecked();
        view.Form().btnCancel->click();
    });
    EXPECT_TRUE(canonTicked);
    EXPECT_TRUE(boxes->Texts().empty());
}

TEST_F(ConnectDevices, EveryTickOfCanonWarns)
{
    RunDialog([](ConnectDevicesView& view) {
        QCheckBox* canon = view.Form().chbCanonLiveView;
        // From an unticked box the three clicks give on, off, on. That is two ticks and one
        // untick, hence the two warnings expected below and a box that ends up ticked.
        canon->click();
        canon->click();
        canon->click();
        EXPECT_TRUE(canon->isChecked()) << "the tick stays after the warning";
        view.Form().btnCancel->click();
    });
    const std::vector<QString> texts = boxes->Texts();
    // An assertion rather than an expectation, since the loop below would check nothing on an
    // empty list.
    ASSERT_EQ(texts.size(), 2u);
    for (const QString& text : texts)
        EXPECT_TRUE(text.contains(QStringLiteral("CanonWarning"))) << text.toStdString();
}

TEST_F(ConnectDevices, CancelSavesNothing)
{
    // Taken before the dialog opens, so the comparison at the end covers the whole file and not
    // just the two keys.
    const QByteArray before = SettingsFile();
    RunDialog([](ConnectDevicesView& view) {
        view.Form().chbCanonLiveView->click();
        view.Form().chbPhotomechanics->click();
        view.Form().btnCancel->click();
    });
    EXPECT_FALSE(UserSettings::Instance()->GetBool(kCanon, false));
    EXPECT_FALSE(UserSettings::Instance()->GetBool(kTurntable, false));
    EXPECT_EQ(SettingsFile(), before);
}

TEST_F(ConnectDevices, OkWritesBothKeysEvenUnchanged)
{
    // The key must be absent at the start; otherwise finding it after OK would not prove that OK
    // wrote it.
    ASSERT_FALSE(SettingsFile().contains(kTurntable.toUtf8()));
    RunDialog([](ConnectDevicesView& view) { view.Form().btnOk->click(); });
    const QByteArray file = SettingsFile();
    EXPECT_TRUE(file.contains(kCanon.toUtf8())) << file.toStdString();
    EXPECT_TRUE(file.contains(kTurntable.toUtf8())) << file.toStdString();

    // The second round changes one box, to show that OK stores the new state of that box and
    // leaves the other one off.
    RunDialog([](ConnectDevicesView& view) {
        view.Form().chbPhotomechanics->click();
        view.Form().btnOk->click();
    });
    EXPECT_TRUE(UserSettings::Instance()->GetBool(kTurntable, false));
    // Passes true while expecting false, so the result cannot simply be the second argument handed
    // back.
    EXPECT_FALSE(UserSettings::Instance()->GetBool(kCanon, true));
}

TEST_F(ConnectDevices, DisabledDialogRefusesToCloseAndGoneDelegateIsIgnored)
{
    std::shared_ptr<IConnectDevicesViewDelegate> delegate;
    {
        // Both handlers are empty, because the test is about the delegate's lifetime and not about
        // what it does.
        struct Counting : IConnectDevicesViewDelegate
        {
            void OnOkClicked() override {}
            void OnCancelClicked() override {}
        };
        delegate = std::make_shared<Counting>();
    }
    ConnectDevicesView view(delegate, nullptr);
    view.show();
    view.setEnabled(false);
    EXPECT_FALSE(view.close());
    view.setEnabled(true);
    // Drops the test's own reference. If the view holds no owning one, the delegate is destroyed
    // here and the OK click below has to cope without it.
    delegate.reset();
    view.Form().btnOk->click();
    EXPECT_TRUE(view.close());
    EXPECT_EQ(view.Form().lblConnectDevices->text(), QStringLiteral("Connect devices"));
}

} // namespace

#include "tests/Sources/Device/Dialogs/ScreenshotSupport.h"

namespace {

// The filter is the fixture name and test name of the TEST_F below, joined by a dot. Renaming
// either one without changing this string would leave the child run with nothing to match.
DEVICE_SCREENSHOT_PARENT(ConnectDevicesScreenshot, "ConnectDevices.DialogOnX")

TEST_F(ConnectDevices, DialogOnX)
{
    if (!devicescreenshots::IsXChild())
        GTEST_SKIP() << "runs as the child of ConnectDevicesScreenshot.OnAnXServer";
    ASSERT_TRUE(UserSettings::Instance()->SetValue(kCanon, true));
    QImage shot;
    RunDialog([&](ConnectDevicesView& view) {
        // The picture has to be taken before the click on Cancel, while the window is still on the
        // screen.
        shot = devicescreenshots::Grab(&view);
        view.Form().btnCancel->click();
    });
    // The pixel reads below need a real image, so a failed grab stops the test here.
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(devicescreenshots::Save(shot, QStringLiteral("connect_devices.png")));
    // White upper panel, light grey button bar, dark text.
    EXPECT_EQ(shot.pixelColor(5, 5), QColor(255, 255, 255));
    // With a tolerance of 2, red may lie between 239 and 243, and green and blue between 240 and
    // 244.
    EXPECT_TRUE(devicescreenshots::Near(shot.pixelColor(5, shot.height() - 5), 241, 242, 242, 2));
    EXPECT_GT(devicescreenshots::Count(shot, devicescreenshots::Dark), 200);
}

} // namespace
