// The studio in-process on the X server at its 3D View home with the
// simulated Canon camera in movie mode and the simulated turntable on a pty
// pair: the camera's picture and its settings strip, then Start, one turn of
// the table, the recorded video in the temporary sub-folder and its path on
// the way to the video loader.
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/turntable/support/SimulatedTurntable.h"
#include "tests/screens/support/RenderedShots.h"

#include "GUI/ui/RevidovuzClass.h"
#include "Sources/Device/Canon/CameraSettings/VexaCameraSettingsForm.h"
#include "Sources/Device/Canon/ProcessEds.h"
#include "Sources/Device/Canon/Sdk/SimEds.h"
#include "Sources/Device/Canon/Sdk/SimPicture.h"
#include "Sources/Device/Dialogs/VexaCameraSettings.h"
#include "Sources/Device/IRecColorDevice.h"
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/SettingsGroups/SettingsGroups.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "Sources/Utils/VexaInit/Storage/TemporaryStorage.h"
#include "Sources/Utils/vstreams/TempFolder.h"
#include "render/core/IRenderWidget.h"
#include "render/modes/RenderModes.h"
#include "render/surface/RenderSurface.h"
#include "render/system/RenderManager.h"
#include "render/system/RenderSystem.h"
#include "screens/mainwindow/countdowner/Countdowner.h"
#include "screens/mainwindow/window/Revidovuz.h"
#include "screens/view3d/Vexa3DViewDialog.h"
#include "turntable/panel/TurntablePresenter.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/manager/ViewModeSwitching.h"
#include "widgets/progress/ProgressPlate.h"
#include "widgets/progress/ProgressPlatePresenter.h"
#include "widgets/controls/ComboBox.h"
#include "viewmodes/modes/ModePrototype.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QGroupBox>
#include <QLayout>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QPainter>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>
#include <opencv2/videoio.hpp>

#include <algorithm>
#include <initializer_list>
#include <cmath>
#include <mutex>
#include <set>

namespace {

using rendershots::ReadSurface;
using rendershots::DistinctColours;
using rendershots::WaitForLivePicture;

// No test uses it by name. It is constructed before SetUp first writes user settings and stays
// alive for the whole run.
velmoratest::SandboxHome g_home;

// The log listener may be called from device or loader threads while a test reads the lines.
std::mutex g_linesMutex;
QStringList g_lines;

// Lines pile up over the whole run and are never cleared, so a test that looks for new ones
// compares counts. The prefix marks entries reported with the error flag, and the failure count of
// a later test filters on it.
void KeepLine(const QString& text, bool error)
{
    std::lock_guard<std::mutex> lock(g_linesMutex);
    g_lines << (error ? QStringLiteral("[user] ") : QString()) + text;
}

// Hands out a copy, so the caller can search it without the lock while further lines arrive.
QStringList Lines()
{
    std::lock_guard<std::mutex> lock(g_linesMutex);
    return g_lines;
}

QString Folder()
{
    const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
    QDir().mkpath(folder);
    return folder;
}


// The window as the user sees it: its widgets with the render surface's
// last frame where the render widget sits.
// The widgets that float over the picture are painted again on top.
QImage WindowShot(QWidget& window, std::initializer_list<QWidget*> overPicture)
{
    // The surface is read apart from the widgets, and the two are put together below.
    const QImage surface = ReadSurface();
    QImage shot = window.grab().toImage();
    VexaRender::IRenderWidget* render = RenderSystem::Instance().GetRenderWidget();
    // Mapping a position to the window is only valid for a widget inside it, and a hidden render
    // widget has no place in the picture.
    if (render && render->isVisible() && window.isAncestorOf(render)) {
        QPainter painter(&shot);
        // Drawing into a rectangle scales the frame, so a surface whose pixel size differs from
        // the widget's still fills its place.
        painter.drawImage(QRect(render->mapTo(&window, QPoint(0, 0)), render->size()), surface);
        // The frame has just covered these widgets, so they are drawn last. Null and hidden ones
        // are skipped, and the others must lie inside the window for their position to be mapped.
        for (QWidget* widget : overPicture)
            if (widget && widget->isVisible())
                painter.drawPixmap(widget->mapTo(&window, QPoint(0, 0)), widget->grab());
    }
    return shot;
}



// The angle of a video's first frame and, counted on through its frames, of
// its last.
bool FirstAndLastAngles(const QString& path, double& first, double& last)
{
    // The result is false when the video cannot be opened or no frame carries a readable band, and
    // both outputs are then left as the caller set them.
    cv::VideoCapture video(path.toStdString());
    if (!video.isOpened())
        return false;
    bool any = false;
    cv::Mat frame;
    while (video.read(frame)) {
        double theta = 0;
        uint32_t index = 0;
        // An unreadable frame is passed over. The next step then spans the gap, which stays right
        // while the table has turned less than half a turn in between.
        if (!canon::sdk::DecodeSimBand(frame.data, frame.cols, frame.rows, theta, index))
            continue;
        // The band carries the angle within one turn: frames follow the table
        // forward, so a step back across 0 is a turn completed.
        if (!any) {
            first = theta;
            last = theta;
        } else {
            // Gives the forward distance within one turn. With last at 350 and theta at 10, 10 -
            // 350 + 720 is 380, which leaves 20, so last becomes 370. The added 720 keeps the
            // value positive, since fmod keeps the sign of its first argument.
            double step = std::fmod(theta - std::fmod(last, 360.0) + 720.0, 360.0);
            // A distance of more than half a turn is taken as a small step back: from 10 to 8 the
            // line above gives 358, which becomes -2.
            if (step > 180.0)
                step -= 360.0;
            // The last angle is not wrapped, so 1.1 turns show as a difference of 396 and not 36.
            last += step;
        }
        any = true;
    }
    return any;
}

// The Canon camera in movie mode whose picture follows the simulated
// turntable, and the table on a pty pair, listed as the only serial port.
struct Studio
{
    // Each part needs the one before it: without a working pty pair there is no table, and without
    // a table no port list. The camera is set up in any case, so tests that use no turntable can
    // do without the others.
    explicit Studio(int cameras = 1,
                    const QStringList& tableOptions = {QStringLiteral("--time-scale"), QStringLiteral("0.1")})
    {
        if (pair.IsReady())
            table = std::make_unique<turntabletest::SimulatedTurntable>(pair, tableOptions);
        if (table && table->IsReady())
            ports = std::make_unique<turntabletest::ScopedPortList>(
                std::vector<vserialport::IDeviceCommunicator::ConnectionInfo>{{pair.AppPort(), ""}});
        // The profile is completed before the simulator is built from it.
        canon::sdk::SimProfile profile = canon::sdk::SimProfile::BuiltIn();
        canon::sdk::SimCamera& camera = profile.cameras[0];
        // Recording depends on this mode. The test that turns the dial away from it expects Start
        // to fail.
        camera.values[canon::sdk::prop::kAeModeSelect] = canon::sdk::prop::kMovieMode;
        camera.values[canon::sdk::prop::kTv] = 0x60;
        // The current shutter value is the middle one of the three offered. The first test reads
        // the strip's first and last items, so changing this list changes what it must expect.
        camera.movieLists[canon::sdk::prop::kTv].values = {0x10, 0x60, 0xA0};
        camera.describeOnOpen = true;
        // The table's angle reaches the camera through a file in the pair's folder. It is what
        // ties the recorded picture to the rotation.
        camera.angleFile = (pair.Folder() + QStringLiteral("/angle.txt")).toStdString();
        // Starts at 1 because the profile already holds the first camera. The second gets the id
        // "SIM00002" and a name ending in 2, and its two text entries are changed along with them
        // so that it describes itself consistently.
        for (int i = 1; i < cameras; ++i) {
            canon::sdk::SimCamera other = camera;
            other.bodyId = "SIM0000" + std::to_string(i + 1);
            other.productName = "Canon EOS Simulator " + std::to_string(i + 1);
            other.texts[0x2] = other.productName;
            other.texts[0x15] = other.bodyId;
            profile.cameras.push_back(other);
        }
        eds = std::make_shared<canon::sdk::SimEds>(profile);
        // This setting is process-wide, so a Studio has to exist before the window that looks for
        // cameras.
        canon::sdk::SetProcessEds(eds);
    }
    // Clears the process-wide setting for the next test. The tests declare the Studio before their
    // window, so the window is destroyed first and never outlives the simulated camera.
    ~Studio() { canon::sdk::SetProcessEds(nullptr); }

    // Tells about the pty pair and the table only, since the port list exists just when both do.
    bool IsReady() const { return ports != nullptr; }

    // Declared first and so destroyed last, after the table that was built on it.
    turntabletest::PtyPair pair;
    std::unique_ptr<turntabletest::SimulatedTurntable> table;
    std::unique_ptr<turntabletest::ScopedPortList> ports;
    std::shared_ptr<canon::sdk::SimEds> eds;
};

class View3DRoad : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // A suite can be set up more than once in a process, for instance when the tests are
        // repeated. A second listener would then store every line twice.
        static bool once = [] {
            LogHub::AddLogListener(&KeepLine);
            return true;
        }();
        (void)once;
    }

    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "OpenGL needs an X server (DISPLAY)";
        // The defaults go in first and the values of this suite on top, so a setting that an
        // earlier test changed does not carry over.
        ASSERT_TRUE(LoadBuiltInDefaults());
        UserSettings* settings = UserSettings::Instance();
        settings->SetValue(QStringLiteral("FirstLaunch"), false);
        settings->SetValue(QStringLiteral("EnableCanonSdk"), true);
        settings->SetValue(QStringLiteral("EnablePhotomechanicsTurntable"), true);
        settings->SetValue(QStringLiteral("Show3DViewRecordingHintMsg"), false);
        settings->SetValue(QStringLiteral("TurntableInfiniteRotation"), false);
        settings->SetValue(QStringLiteral("TurntableTurnTime"), 40);
        Settings::General().DeveloperMode = false;
        Settings::Image3DView().Countdowner = 0;
        // The history is global and would still hold the modes visited by the previous test.
        ModeHistory::Global().Reset();
        RenderSystem::Instance().Init();
        ASSERT_TRUE(RenderSystem::Instance().Check());
    }

    // GoogleTest calls this after a skipped or failed SetUp too, so Release can run without a
    // preceding Init.
    void TearDown() override { RenderSystem::Instance().Release(); }
};

// Walks the whole road twice in one window: the first recording ends with the rotation, the second
// through the Stop button. The logs of the camera and the table are not cleared in between, so
// later checks count from a known state or look only behind the last command.
TEST_F(View3DRoad, FromTheHomeToARecordedTurnOfTheTable)
{
    Studio studio;
    ASSERT_TRUE(studio.IsReady()) << "socat and the turntable simulator are part of the test install";
    auto storage = std::make_shared<TemporaryStorage>();
    // Message boxes are answered by the script. An unanswered modal box would hold up the test.
    auto boxes = screentest::ScriptedBoxes::Install();
    {
        // The inner block makes the window go before the scripted boxes, the storage and the
        // simulated devices.
        Revidovuz window(storage);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_EQ(GetCurrentViewModeId(), Revidovuz::kHomeViewMode);
        window.Ready();
        RevidovuzClass& ui = *window.Ui();
        auto* screen = GetModeScreen<mode3dview::Vexa3DViewDialog>(20);
        ASSERT_NE(screen, nullptr);

        // Open: the camera's picture in the colour-camera render mode and its
        // strip filled from the camera.
        auto camera = std::dynamic_pointer_cast<IRecColorDevice>(RecDeviceManager::Instance().GetColorDevice().lock());
        // The test now owns a share of the device, which it has to give up before the window is
        // cleared.
        ASSERT_TRUE(camera) << "the simulated Canon camera was not found";
        EXPECT_EQ(RenderSystem::Instance().GetRenderModes()->GetCurrentModeIndex(), 12);
        ASSERT_TRUE(screen->TempFolder());
        ASSERT_NE(screen->SettingsPanel(), nullptr);
        const Ui::VexaCameraSettings& strip = screen->SettingsPanel()->Form();
        // The strip is filled from what the camera reports after opening, so the checks below wait
        // until both lists have items.
        ASSERT_TRUE(QTest::qWaitFor([&] { return strip.cmbISO->count() > 0 && strip.cmbShutter->count() > 0; },
                                    60000))
            << "session " << camera->IsSessionOpened() << " iso desc "
            << camera->GetProperties()->GetValueDesc(ColorDeviceProperty::Iso).values.size() << " iso items "
            << strip.cmbISO->count() << " mode items " << strip.cmbMode->count() << " shutter enabled "
            << strip.frameShutter->isEnabled();
        EXPECT_EQ(strip.cmbShutter->itemText(0), QStringLiteral("30h"));
        EXPECT_EQ(strip.cmbShutter->itemText(strip.cmbShutter->count() - 1), QStringLiteral("8000"));
        EXPECT_EQ(strip.cmbISO->currentText(), QStringLiteral("100"));
        EXPECT_FALSE(strip.frameMode->isEnabled());
        EXPECT_TRUE(strip.frameShutter->isEnabled());
        EXPECT_TRUE(strip.frameProfile->isHidden());
        EXPECT_TRUE(strip.frameAF->isHidden());
        EXPECT_TRUE(screen->SettingsPanel()->isVisible());
        EXPECT_TRUE(ui.btnStartVideo->isVisible());
        EXPECT_TRUE(ui.btnStopVideo->isHidden());

        // A value the body reports that moves the strip's selection is
        // written back to the camera once.
        const auto writes = [&](uint32_t id, int32_t value) {
            // Takes one snapshot, because both ends of the count must belong to the same list. It
            // covers all writes since the camera was created, so a count of 1 also rules out an
            // earlier write of the same value.
            const auto all = studio.eds->PropertyWrites();
            return std::count(all.begin(), all.end(), std::make_pair(id, value));
        };
        // Moves the selection away from "100". Otherwise the dial's report below would find the
        // strip already there and move nothing.
        strip.cmbISO->setCurrentIndex(1);
        ASSERT_TRUE(turntabletest::WaitFor([&] { return writes(canon::sdk::prop::kIsoSpeed, 0x50) == 1; }));
        studio.eds->TurnDial(0, canon::sdk::prop::kIsoSpeed, 0x48);
        ASSERT_TRUE(turntabletest::WaitFor([&] { return strip.cmbISO->currentText() == QStringLiteral("100"); }));
        // The write-back must not set off another round. The same count is checked again after the
        // recording, when a repeat would have had time to show.
        ASSERT_TRUE(turntabletest::WaitFor([&] { return writes(canon::sdk::prop::kIsoSpeed, 0x48) == 1; }));

        const QImage live = WaitForLivePicture();
        // A blank or evenly filled picture would have far fewer colours.
        EXPECT_GT(DistinctColours(live), 4);
        EXPECT_TRUE(live.save(Folder() + QStringLiteral("/view3d-home-camera.png")));

        ASSERT_TRUE(turntabletest::WaitFor([&] { return screen->Turntable()->IsConnected(); }, 60000))
            << "the simulated turntable was not found";
        // These cancels belong to the start of the connection. Waiting for them keeps them apart
        // from the commands that Start sends.
        ASSERT_TRUE(turntabletest::WaitFor(
            [&] { return studio.table->Received().contains(QStringLiteral("#CancelRotation.#CancelRotation.")); },
            30000));
        // Lets pending repaints happen before the window is grabbed.
        QApplication::processEvents();
        EXPECT_TRUE(WindowShot(window, {screen->Turntable()->View(), screen->SettingsPanel()})
                        .save(Folder() + QStringLiteral("/view3d-home-window.png")));

        // Start: the camera records and the table turns 1.1 times; its end
        // stops the recording and the video arrives.
        QString received;
        // The screen is the context object, so the lambda runs in its thread and the path needs no
        // lock.
        QObject::connect(screen, &mode3dview::Vexa3DViewDialog::SignalReceiveFileName, screen,
                         [&](const QString& path) { received = path; });
        // Taken before the recording, since the screen may already have given way to the video's
        // screen when the file is checked.
        const std::string tempFolder = screen->TempFolder()->Path();
        ui.btnStartVideo->click();
        EXPECT_TRUE(screen->IsRecording());
        // The one write of 4 shows that Start reached the camera exactly once.
        EXPECT_TRUE(turntabletest::WaitFor([&] { return writes(canon::sdk::prop::kRecord, 4) == 1; }));
        EXPECT_TRUE(camera->IsVideoRecording() || turntabletest::WaitFor([&] { return camera->IsVideoRecording(); }));
        EXPECT_TRUE(ui.btnStartVideo->isHidden());
        EXPECT_FALSE(ui.btnStopVideo->isHidden());
        // The screen cannot be left by Back while a recording is under way.
        EXPECT_FALSE(ui.btnBack->isEnabled());
        QApplication::processEvents();
        EXPECT_TRUE(WindowShot(window, {screen->Turntable()->View(), screen->SettingsPanel()})
                        .save(Folder() + QStringLiteral("/view3d-recording-window.png")));

        // The plate is visible only for a while before the path arrives, so the waiting condition
        // looks for it on each poll and remembers having seen it.
        bool plateShown = false;
        ASSERT_TRUE(turntabletest::WaitFor(
            [&] {
                if (ProgressPlatePresenter* plate = GetProgressPlate().Presenter())
                    plateShown = plateShown || plate->IsShown();
                return !received.isEmpty();
            },
            180000))
            << "no video arrived";
        QApplication::processEvents();
        EXPECT_TRUE(plateShown) << "the download plate";
        // The video loader shows the plate again while it reads the file.
        EXPECT_TRUE(QTest::qWaitFor(
            [] { return GetProgressPlate().Presenter() && !GetProgressPlate().Presenter()->IsShown(); }, 120000));
        // The speed and the steps both fit 12800 steps to a turn: divided by the turn time of 40
        // set in SetUp that gives 320, and multiplied by 1.1 turns it gives 14080.
        EXPECT_TRUE(studio.table->Received().contains(
            QStringLiteral("#SetTargetSpeed:320.#SetAcceleration:38400.#RotateSteps:14080.")))
            << studio.table->Received().toStdString();
        EXPECT_FALSE(screen->IsRecording());
        const QFileInfo video(received);
        EXPECT_TRUE(video.exists());
        EXPECT_EQ(video.absolutePath(), QDir(QString::fromStdString(tempFolder)).absolutePath());
        EXPECT_TRUE(video.fileName().endsWith(QStringLiteral(".MP4"), Qt::CaseInsensitive));
        double first = 0;
        double last = 0;
        ASSERT_TRUE(FirstAndLastAngles(received, first, last));
        // 1.1 turns, less what the table turned before the camera's own
        // thread started the movie (at this time scale a busy machine's
        // fifth of a second is 20 degrees): the tenth turn beyond the whole
        // one is there to hold that, so a whole turn is always in the movie.
        EXPECT_LE(last - first, 396.5) << first << " .. " << last;
        // The upper limit of 396.5 is 1.1 times 360, which is 396, with half a degree of leeway.
        EXPECT_GE(last - first, 360.0) << first << " .. " << last;
        // The list is searched for an entry equal to the path, so a longer message that merely
        // mentions it would not count.
        EXPECT_TRUE(Lines().contains(received)) << "the screen was told before the loader";
        EXPECT_EQ(writes(canon::sdk::prop::kIsoSpeed, 0x48), 1) << "written back once";

        // The loader takes the video to the video-based screen.
        EXPECT_TRUE(QTest::qWaitFor([] { return GetCurrentViewModeId() == 10; }, 120000));
        // Done only after mode 10 has come up. A switch by the loader arriving later would take
        // the window away from the home again.
        SwitchViewMode(Revidovuz::kHomeViewMode);
        QApplication::processEvents();

        // Back home, Stop during the rotation stops the table as well.
        received.clear();
        // A click on a disabled button does nothing, so the home must first be ready for another
        // recording.
        ASSERT_TRUE(turntabletest::WaitFor([&] { return ui.btnStartVideo->isVisible() && ui.btnStartVideo->isEnabled(); }));
        const QString rotate = QStringLiteral("#RotateSteps:14080.");
        // The first recording left the same command in the log, so a second rotation shows only as
        // a higher count.
        const int rotationsBefore = studio.table->Received().count(rotate);
        ui.btnStartVideo->click();
        // Stop has to come after the table was told to turn, or there would be no rotation for it
        // to cancel.
        ASSERT_TRUE(turntabletest::WaitFor([&] { return studio.table->Received().count(rotate) > rotationsBefore; }));
        ui.btnStopVideo->click();
        // The recording state ends at once, while the video itself arrives later.
        EXPECT_FALSE(screen->IsRecording());
        ASSERT_TRUE(turntabletest::WaitFor([&] { return !received.isEmpty(); }, 180000)) << "no video after Stop";
        // Only what follows the last rotation is searched. The cancels sent at the start would
        // satisfy the check in the whole log.
        const QString afterStop = studio.table->Received().mid(studio.table->Received().lastIndexOf(rotate));
        EXPECT_TRUE(afterStop.contains(QStringLiteral("#CancelRotation."))) << afterStop.toStdString();
        EXPECT_TRUE(QTest::qWaitFor([] { return GetCurrentViewModeId() == 10; }, 120000));
        SwitchViewMode(Revidovuz::kHomeViewMode);
        QApplication::processEvents();
        // The camera belongs to the device registry, which Clear destroys
        // with the camera manager and its controllers: held past it, the
        // device would reach a destroyed controller.
        camera.reset();
        window.Clear();
    }
}

// A window at the home; the caller sets the devices up first.
struct HomeWindow
{
    // Takes the same steps as the first test does by hand. A constructor cannot use fatal
    // assertions, so the outcome of the wait is kept for the test to check.
    explicit HomeWindow(std::shared_ptr<TemporaryStorage> storage)
        : window(std::move(storage))
    {
        window.show();
        exposed = QTest::qWaitForWindowExposed(&window);
        window.Ready();
        screen = GetModeScreen<mode3dview::Vexa3DViewDialog>(20);
    }
    // Clearing in the destructor also covers a test that returns early from a failed assertion.
    ~HomeWindow() { window.Clear(); }

    Revidovuz window;
    // Stays false when the window did not appear in time. The tests assert it before they use the
    // screen.
    bool exposed = false;
    mode3dview::Vexa3DViewDialog* screen = nullptr;
};

// Covers three things in one window without devices: what the screen leaves out, the messages of
// the first launch, and the recording hint with its tick box.
TEST_F(View3DRoad, WithoutACameraStartIsHiddenAndTheFirstLaunchTellsSoOnce)
{
    // Both devices are switched off before the window is built, since its opening is what looks
    // for them.
    UserSettings::Instance()->SetValue(QStringLiteral("EnableCanonSdk"), false);
    UserSettings::Instance()->SetValue(QStringLiteral("EnablePhotomechanicsTurntable"), false);
    auto boxes = screentest::ScriptedBoxes::Install();
    HomeWindow home(std::make_shared<TemporaryStorage>());
    ASSERT_TRUE(home.exposed);
    ASSERT_NE(home.screen, nullptr);
    RevidovuzClass& ui = *home.window.Ui();
    EXPECT_TRUE(ui.btnStartVideo->isHidden());
    EXPECT_TRUE(ui.btnStopVideo->isHidden());
    EXPECT_EQ(home.screen->SettingsPanel(), nullptr);
    EXPECT_FALSE(home.screen->TempFolder());

    // SetUp turned this off, so opening the window showed no messages. Turned on only now, it
    // makes the two texts below the result of the direct call.
    UserSettings::Instance()->SetValue(QStringLiteral("FirstLaunch"), true);
    home.screen->ShowFirstLaunchMessages();
    const std::vector<QString> texts = boxes->Texts();
    ASSERT_EQ(texts.size(), 2u);
    // Without a catalogue the key stands for the instructions.
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("#3DViewInstructions")) || texts[0].contains(QStringLiteral("http")))
        << texts[0].toStdString();
    EXPECT_EQ(texts[1], QStringLiteral("#3DViewNoCanon"));
    // The fallback is true, so a missing setting would fail the check. The false must really have
    // been stored.
    EXPECT_FALSE(UserSettings::Instance()->GetBool(QStringLiteral("FirstLaunch"), true));
    home.screen->ShowFirstLaunchMessages();
    EXPECT_EQ(boxes->Texts().size(), 2u) << "never again";

    // The hint is shown on every Start until its box is ticked.
    UserSettings::Instance()->SetValue(QStringLiteral("Show3DViewRecordingHintMsg"), true);
    // Ticks every check box in the visible windows, which needs no knowledge of how the hint's box
    // is built.
    const auto tick = [] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible())
                for (QCheckBox* box : widget->findChildren<QCheckBox*>())
                    box->setChecked(true);
    };
    // Without a camera Start is hidden; its slot runs the same steps.
    home.screen->StartRecording();
    home.screen->StopRecording();
    // The first Start has shown the hint with its box unticked. From here the box is ticked before
    // the answer, so the second Start shows the hint once more and switches it off, and the third
    // shows none, which makes two.
    boxes->SetBeforeAnswer(tick);
    home.screen->StartRecording();
    home.screen->StopRecording();
    home.screen->StartRecording();
    home.screen->StopRecording();
    const std::vector<QString> shown = boxes->Texts();
    // Counted by text, because the list still holds the two messages of the first launch.
    const auto hints = std::count(shown.begin(), shown.end(), QStringLiteral("#3DViewRecordingHint"));
    EXPECT_EQ(hints, 2);
    EXPECT_FALSE(UserSettings::Instance()->GetBool(QStringLiteral("Show3DViewRecordingHintMsg"), true));
}

// Follows the settings strip through both ways of leaving the screen: hiding and showing again
// keeps the same widget, while closing destroys it and opening builds another in the same place.
TEST_F(View3DRoad, OneStripOverHideAndReshowAFreshOneBeforeTheLogAfterCloseAndOpen)
{
    UserSettings::Instance()->SetValue(QStringLiteral("EnablePhotomechanicsTurntable"), false);
    Studio studio;
    auto boxes = screentest::ScriptedBoxes::Install();
    HomeWindow home(std::make_shared<TemporaryStorage>());
    ASSERT_TRUE(home.exposed);
    mode3dview::Vexa3DViewDialog& screen = *home.screen;
    RevidovuzClass& ui = *home.window.Ui();
    // A QPointer becomes null when its widget is destroyed, so it can be tested after Close, when
    // a plain pointer would dangle.
    QPointer<VexaCameraSettings> panel = screen.SettingsPanel();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(ui.btnStartVideo->isVisible());

    screen.Hide();
    EXPECT_TRUE(panel->isHidden());
    screen.Reshow();
    // This step follows Reshow as well as Open, so it must accept a strip that already exists and
    // not add a second one.
    screen.OnAfterOpen();
    EXPECT_EQ(screen.SettingsPanel(), panel.data());
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(ui.frame_3->findChildren<VexaCameraSettings*>().size(), 1);

    screen.Close();
    // Checked right after the call, so the strip must be gone when Close returns and not at some
    // later turn of the event loop.
    EXPECT_FALSE(panel) << "Close destroys the strip";
    screen.Open({});
    screen.OnAfterOpen();
    ASSERT_NE(screen.SettingsPanel(), nullptr);
    // The strip is not placed in the stacked widget but beside it, in the layout of its parent.
    QLayout* layout = ui.stackedWidget->parentWidget()->layout();
    const int strip = layout->indexOf(screen.SettingsPanel());
    // Together with the next check this fixes the order at the end of the layout: the strip is
    // second to last and groupInfoBox is last.
    EXPECT_EQ(strip + 1, layout->indexOf(ui.groupInfoBox));
    EXPECT_EQ(layout->indexOf(ui.groupInfoBox), layout->count() - 1);
    EXPECT_EQ(ui.frame_3->findChildren<VexaCameraSettings*>().size(), 1);
}

TEST_F(View3DRoad, AStartOutsideMovieModeFailsOnceAndLeavesThePictureLive)
{
    UserSettings::Instance()->SetValue(QStringLiteral("EnablePhotomechanicsTurntable"), false);
    // With a countdown set there is something running that the failed start has to stop.
    Settings::Image3DView().Countdowner = 1;
    Studio studio;
    // The body's dial turned back to a photo mode.
    studio.eds->TurnDial(0, canon::sdk::prop::kAeModeSelect, 1);
    auto boxes = screentest::ScriptedBoxes::Install();
    HomeWindow home(std::make_shared<TemporaryStorage>());
    ASSERT_TRUE(home.exposed);
    mode3dview::Vexa3DViewDialog& screen = *home.screen;
    RevidovuzClass& ui = *home.window.Ui();
    ASSERT_NE(screen.Countdown(), nullptr);
    const auto failures = [] {
        // Both marks are needed: the prefix comes from KeepLine, the word after it from the
        // message itself.
        return Lines().filter(QStringLiteral("[user] ERROR: ")).size();
    };
    // Earlier tests may have left failures in the shared log, so only an increase counts.
    const int before = failures();
    ui.btnStartVideo->click();
    ASSERT_TRUE(turntabletest::WaitFor([&] { return failures() > before; }, 120000));
    // Accepts the failure either as a readable text or as its untranslated key.
    EXPECT_TRUE(Lines().filter(QStringLiteral("[user] ERROR: ")).last().contains(QStringLiteral("video")) ||
                Lines().filter(QStringLiteral("[user] ERROR: ")).last().contains(QStringLiteral("#VideoRecordingFailed")));
    // From here on the screen must look as it did before Start, so that the user can try again
    // without reopening it.
    EXPECT_FALSE(screen.IsRecording());
    EXPECT_FALSE(screen.Countdown()->IsRunning());
    EXPECT_TRUE(ui.btnStartVideo->isVisible());
    EXPECT_TRUE(ui.btnStopVideo->isHidden());
    EXPECT_TRUE(screen.SettingsPanel()->isEnabled());
    // With the countdown stopped nothing stops the camera a second time.
    EXPECT_GT(DistinctColours(WaitForLivePicture()), 4) << "the picture is live again";
    Settings::Image3DView().Countdowner = 0;
}

// Without a table no end of a rotation stops the camera, so the countdown is the only thing here
// that can end the recording.
TEST_F(View3DRoad, TheCountdownEndsARecordingWithoutATable)
{
    UserSettings::Instance()->SetValue(QStringLiteral("EnablePhotomechanicsTurntable"), false);
    Settings::Image3DView().Countdowner = 1;
    Studio studio;
    auto boxes = screentest::ScriptedBoxes::Install();
    HomeWindow home(std::make_shared<TemporaryStorage>());
    ASSERT_TRUE(home.exposed);
    mode3dview::Vexa3DViewDialog& screen = *home.screen;
    ASSERT_NE(screen.Countdown(), nullptr);
    QString received;
    QObject::connect(&screen, &mode3dview::Vexa3DViewDialog::SignalReceiveFileName, &screen,
                     [&](const QString& path) { received = path; });
    home.window.Ui()->btnStartVideo->click();
    // Both states must hold as soon as the click returns, before any event has been handled.
    EXPECT_TRUE(screen.IsRecording());
    EXPECT_TRUE(screen.Countdown()->IsRunning());
    ASSERT_TRUE(turntabletest::WaitFor([&] { return !received.isEmpty(); }, 180000)) << "no video arrived";
    EXPECT_FALSE(screen.IsRecording());
    EXPECT_FALSE(screen.Countdown()->IsRunning());
    EXPECT_TRUE(QFileInfo::exists(received));
    // The loader's thread must be done before the window goes.
    EXPECT_TRUE(QTest::qWaitFor([] { return GetCurrentViewModeId() == 10; }, 120000));
    // Leaves the window at the home before it is cleared, as the first test does.
    SwitchViewMode(Revidovuz::kHomeViewMode);
    QApplication::processEvents();
    Settings::Image3DView().Countdowner = 0;
}

// The question comes up while the window is still being built, so the script that answers it is in
// place before the HomeWindow.
TEST_F(View3DRoad, TwoCamerasAskForAChoiceBeforeThePictureStarts)
{
    UserSettings::Instance()->SetValue(QStringLiteral("EnablePhotomechanicsTurntable"), false);
    Studio studio(2);
    auto boxes = screentest::ScriptedBoxes::Install();
    // Starts as true, so the check below fails if the chooser never appeared.
    bool liveWhenAsked = true;
    screentest::DialogScript chooser("VexaChooseCamera", {[&](QWidget* dialog) {
                                         // Mode 12 is the one that shows the camera's picture. It
                                         // must not be active yet while the user is still
                                         // choosing.
                                         liveWhenAsked = RenderSystem::Instance().GetRenderModes()->GetCurrentModeIndex() == 12;
                                         if (auto* box = qobject_cast<QDialog*>(dialog))
                                             box->accept();
                                     }});
    HomeWindow home(std::make_shared<TemporaryStorage>());
    ASSERT_TRUE(home.exposed);
    // Exactly one step means that the choice was asked for once.
    EXPECT_EQ(chooser.StepsRun(), 1);
    EXPECT_FALSE(liveWhenAsked);
    EXPECT_EQ(RenderSystem::Instance().GetRenderModes()->GetCurrentModeIndex(), 12);
    EXPECT_TRUE(home.window.Ui()->btnStartVideo->isVisible());
}

} // namespace
