/*
 * Runs the Canon calibration screen inside the program's modes, with a rig's pictures and sensor
 * frames in place of real hardware. RigViews makes the views once for the process, and SetUp hands
 * them to a RigCanon and a RigSensor, which go into the device manager after the modes are built.
 * A test then drives the screen by its buttons or by calling its status listener directly, and
 * reads the outcome from the labels, the scripted boxes, the captured log lines and the saved
 * file. The calibration object, the device manager and the log list outlive a single test, so
 * SetUp and TearDown put them back in a known state.
 */
#include "tests/Sources/Calibration/CanonCalibration/CanonFlowRig.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/screens/support/RenderedShots.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/viewmodes/modes/ProgramModesFixture.h"

#include "Sources/Calibration/CanonCalibration/CanonCalibration.h"
#include "Sources/Device/Canon/RecCanonDevice.h"
#include "Sources/Device/RealSense/Simulated/SimulatedHardware.h"
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "render/system/RenderSystem.h"
#include "screens/calibration/canon/VexaCalibrateDialog.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/manager/ViewModeSwitching.h"
#include "viewmodes/modes/ModePrototype.h"

#include <QDesktopServices>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QTest>

#include <chrono>
#include <memory>
#include <mutex>

namespace {

// The screen saves and reads "canoncalib.xml" below the home folder: one of
// the test's own, before any standard path is asked.
velmoratest::SandboxHome g_home;

using modetest::ProgramModesTest;
using namespace canonrig;
using namespace canonflow;

// Serves as the number of rig views, the shots of a full run and the tutorial pages expected in
// it. The expected texts spell out "of 5.", so they have to change along with it.
constexpr int kViews = 5;

// Stands in for the desktop's handler of local files.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // Has to stay a slot: setUrlHandler is given the name "Open" and finds it through the
    // meta-object, which is also why the .moc is included at the end.
    void Open(const QUrl& url) { urls.append(url); }
};

// Held at each access to g_lines, so a line logged from another thread cannot change the list
// while a test reads it.
std::mutex g_logMutex;
QStringList g_lines;
void OnLine(const QString& text, bool)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_lines.append(text);
}
// Compares whole lines, not parts of them; a text with a varying number in it needs its own
// search.
bool Logged(const QString& line)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    return g_lines.contains(line);
}
// Gives -1 for a line that was not logged, which would count as "before" any other. Ask Logged
// first when comparing two positions.
int IndexOf(const QString& line)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    return g_lines.indexOf(line);
}

// The rig's views for the suite: Canon JPEGs and the sensor's frames.
struct Views
{
    Rig rig = MakeRig(kViews);
    std::vector<std::vector<uint8_t>> jpegs;
    std::vector<SensorShot> shots;
    Sensor sensor;
    int32_t kind = 0;
    // Turns false at the first view the sensor cannot shoot; SetUp then stops each test at its
    // first assertion.
    bool ok = true;
};

// The first call makes the views and later calls return the same object, so the rendering and JPEG
// encoding are paid for once. It is not deleted before the process ends. Callers get a reference
// to shared data: SetUp copies the pictures before it adds to them.
Views& RigViews()
{
    static Views* views = [] {
        auto* v = new Views;
        const calibrig::BoardTexture board = calibrig::CharucoTexture();
        // Ends early after a failed shot. The failed view is still appended to both lists, so
        // their lengths say nothing about success; only ok does.
        for (size_t k = 0; k < size_t(kViews) && v->ok; ++k) {
            SensorShot shot;
            v->ok = v->sensor.Shoot(v->rig, board, k, shot);
            v->shots.push_back(shot);
            v->jpegs.push_back(EncodeJpeg(CanonPicture(v->rig, board, k), 1280, 853));
        }
        // The kind is read from the sensor's own device, so the RigSensor built in SetUp reports
        // the same kind as the device it takes its calibration from.
        if (v->ok)
            v->kind = v->sensor.Device()->GetDeviceInfo()->Kind();
        return v;
    }();
    return *views;
}

// What the operator sees at each countdown: read after the screen's own
// listener has updated its labels.
class Watcher : public CanonCalibration::ICanonCalibrationListener
{
public:
    // The tests add the watcher after the screen was opened, when the screen's own listener is
    // already registered, and remove it before it goes out of scope.
    explicit Watcher(VexaCalibrateDialog* screen) : m_screen(screen) {}
    struct Seen
    {
        QString count, timer, error;
        int page = -1;
    };
    std::vector<Seen> seen;
    // Optional; an empty function is skipped. The long run uses it to move the sensor to the next
    // view and to take screenshots halfway.
    std::function<void()> onCountdown;

    void OnIntrinsicsCountdown(int32_t) override {}
    void OnIntrinsicsShot(int32_t) override {}
    void OnIntrinsicsShotsDone() override {}
    void OnIntrinsicsDone(int32_t, double) override {}
    void OnExtrinsicsCountdown(int32_t) override {}
    void OnExtrinsicsShot(int32_t) override {}
    void OnExtrinsicsShotsDone() override {}
    void OnExtrinsicsDone(int32_t, double) override {}
    void OnCountdown(int32_t) override
    {
        const CameraCalibrationForm& ui = m_screen->Form();
        // Stored before onCountdown runs, so seen.size() inside the hook already counts the
        // current countdown: it is 3 during the third one.
        seen.push_back({ui.statusShotCount->text(), ui.statusShotTimer->text(), ui.statusError->text(),
                        m_screen->GetTutorialPage()});
        if (onCountdown)
            onCountdown();
    }
    void OnShot(int32_t) override {}
    void OnShotsDone() override {}
    void OnDone(int32_t, double, double) override {}

private:
    VexaCalibrateDialog* m_screen;
};

class CanonCalibrationScreen : public ProgramModesTest
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(LoadBuiltInDefaults());
        // Registered once for the whole suite. The lines of one test would still be there in the
        // next if SetUp did not empty the list.
        LogHub::AddLogListener(&OnLine);
    }

    void SetUp() override
    {
        Views& v = RigViews();
        ASSERT_TRUE(v.ok);
        {
            // The braces release the lock before the steps below. OnLine takes the same mutex,
            // which is not recursive, so logging with the lock still held on this thread would
            // deadlock.
            std::lock_guard<std::mutex> lock(g_logMutex);
            g_lines.clear();
        }
        // The path can hold a file or, after the test that blocks saving, a folder. QFile::remove
        // handles the first and removeRecursively the second.
        QFile::remove(CanonCalibration::DataFolderFile());
        QDir(CanonCalibration::DataFolderFile()).removeRecursively();
        // Leaves the parent folder in place and the file itself absent, which is where the tests'
        // checks for its existence start from.
        QDir().mkpath(QFileInfo(CanonCalibration::DataFolderFile()).absolutePath());
        Settings::AutomaticTable().TableType = 0;
        boxes = screentest::ScriptedBoxes::Install();
        ASSERT_TRUE(folder.isValid());
        std::vector<std::vector<uint8_t>> pictures = v.jpegs;
        // The views are written twice in a row: five views give ten pictures, and the sixth is the
        // first view again.
        pictures.insert(pictures.end(), v.jpegs.begin(), v.jpegs.end());
        ASSERT_TRUE(WritePictures(folder.filePath(QStringLiteral("pictures")), pictures));
        canon = std::make_unique<RigCanon>(folder.filePath(QStringLiteral("pictures")));
        sensor = std::make_shared<RigSensor>("RIG-R200", v.kind);
        sensor->shots = v.shots;
        sensor->calibrationSource = v.sensor.Device();

        // The modes are built on an empty device list. The rig's devices are added only once the
        // screen exists.
        RecDeviceManager::Instance().ClearDevices();
        ProgramModesTest::SetUp();
        screen = GetModeScreen<VexaCalibrateDialog>(4);
        ASSERT_NE(screen, nullptr);
        UseRigDevices();
        // The calibration is one object for the process. Loading comes after the file was removed,
        // so this load finds no file from an earlier test.
        CanonCalibration::Instance()->LoadSettingsAndFile();
    }

    // Empties the list first, so a repeated call still leaves just the sensor and the Canon in it.
    // The manager shares ownership of both with the fixture.
    void UseRigDevices()
    {
        RecDeviceManager::Instance().ClearDevices();
        ASSERT_TRUE(RecDeviceManager::Instance().AddDevice(std::shared_ptr<IRecDevice>(sensor)));
        ASSERT_TRUE(RecDeviceManager::Instance().AddDevice(std::shared_ptr<IRecDevice>(canon->device)));
    }

    void TearDown() override
    {
        // A run that is still going is stopped first, while its screen and devices exist.
        CanonCalibration::Instance()->StopCalibration();
        ProgramModesTest::TearDown();
        // Only the test that calls Init has a render widget to give back; the others skip the
        // release.
        if (RenderSystem::Instance().GetRenderWidget())
            RenderSystem::Instance().Release();
        // The manager drops its shared pointers before the fixture resets its own, so the rig's
        // devices do not stay listed for the next test.
        RecDeviceManager::Instance().ClearDevices();
        boxes.reset();
        canon.reset();
        sensor.reset();
    }

    // From the 3D Model home through its calibration entry.
    void OpenFromCalibrationEntry()
    {
        SwitchViewMode(16);
        ASSERT_EQ(GetCurrentViewModeId(), 16);
        // The home screen looks for the program's own devices when it opens:
        // the rig's stand in for them again.
        UseRigDevices();
        ASSERT_NE(form.calibration, nullptr);
        // The click only has to be followed by one round of events before the mode is expected to
        // be 4. The assertions here return from this helper alone, so the calling test goes on
        // after a failure.
        form.calibration->click();
        QCoreApplication::processEvents();
        ASSERT_EQ(GetCurrentViewModeId(), 4);
        ASSERT_EQ(screen->GetState(), 3);
    }

    // The event loop until a box's text arrives, or 20 minutes.
    bool WaitForBox(const QString& text)
    {
        QEventLoop loop;
        QTimer poll;
        // Looks through all texts shown so far, so a box that appeared before the call is found at
        // the first poll.
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            for (const QString& t : boxes->Texts())
                if (t == text)
                    loop.quit();
        });
        poll.start(50);
        // With the loop as its context object, the timeout is dropped when the loop is destroyed,
        // so an early success leaves nothing behind that fires later.
        QTimer::singleShot(20 * 60 * 1000, &loop, &QEventLoop::quit);
        loop.exec();
        // The texts are read again because the loop ends the same way on success and on timeout;
        // only this search tells the two apart.
        const std::vector<QString> texts = boxes->Texts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    static QString Shots() { return QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots"); }

    QTemporaryDir folder;
    std::shared_ptr<screentest::ScriptedBoxes> boxes;
    std::unique_ptr<RigCanon> canon;
    std::shared_ptr<RigSensor> sensor;
    VexaCalibrateDialog* screen = nullptr;
};

TEST_F(CanonCalibrationScreen, ConstructedOnItsFormWithTheTutorialsLastPageForLaterNumbers)
{
    const CameraCalibrationForm& ui = screen->Form();
    EXPECT_EQ(screen->ViewWidget(), ui.mainWidget);
    EXPECT_EQ(screen->objectName(), QStringLiteral("VexaCameraCalibration"));
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("Camera Calibration"));
    EXPECT_EQ(screen->GetState(), 0);
    EXPECT_FALSE(screen->IsCalibrated());
    // The form's own placeholder text: no countdown has written to the label yet.
    EXPECT_EQ(ui.statusShotCount->text(), QStringLiteral("statusShotCount"));
    EXPECT_EQ(screen->GetTutorialImage(0), QStringLiteral(":/resources/icons/dslr_tutorial_1.png"));
    screen->ShowTutorialPage(7);
    EXPECT_EQ(screen->GetTutorialPage(), 7);
    // Page 0 shows picture 1, so by the same step page 7 would need picture 8. The last picture,
    // 5, is expected instead, while the page number itself stays 7.
    EXPECT_EQ(screen->GetTutorialImage(7), QStringLiteral(":/resources/icons/dslr_tutorial_5.png"));
    EXPECT_FALSE(ui.labelImage->pixmap(Qt::ReturnByValue).isNull());
    // Start does nothing before the mode opened the screen.
    screen->OnClickStartCalibrate();
    EXPECT_FALSE(CanonCalibration::Instance()->IsRunning());
    screen->UpdateExternalFrame();
    // Updating the frame before the screen was opened must not move the tutorial page.
    EXPECT_EQ(screen->GetTutorialPage(), 7);
}

TEST_F(CanonCalibrationScreen, ARunFromTheCalibrationEntryCountsItsShotsAndIsSavedOnClosing)
{
    // The program's render record: the live view is its widget.
    RenderSystem::Instance().Init();
    ASSERT_TRUE(RenderSystem::Instance().Check());
    window->move(0, 0);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    OpenFromCalibrationEntry();
    CanonCalibration* calibration = CanonCalibration::Instance();
    EXPECT_EQ(calibration->ListenerCount(), 1);
    screen->Open(nullptr);
    ASSERT_EQ(calibration->ListenerCount(), 1) << "a second opening keeps one listener";
    EXPECT_EQ(calibration->ListenerAt(0), screen->GetStatusListener());
    EXPECT_EQ(screen->GetSensor(), sensor.get());
    EXPECT_EQ(screen->GetCamera(), canon->device.get());
    EXPECT_EQ(screen->IsRenderWidgetAttached(), RenderSystem::Instance().GetRenderWidget() != nullptr);
    EXPECT_TRUE(Shown(form.barCameraCalibration));
    // The waiting lambda runs only if the session is not open yet. It keeps handling events for up
    // to 60 seconds, then returns the state it finds, so a timeout fails the assertion.
    ASSERT_TRUE(canon->device->IsSessionOpened() || [&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!canon->device->IsSessionOpened() && std::chrono::steady_clock::now() < deadline)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return canon->device->IsSessionOpened();
    }());
    EXPECT_TRUE(form.btnStartCalibrateCC->isEnabled());

    QCoreApplication::processEvents();
    Watcher watcher(screen);
    // Added after the check that the count is 1, which would otherwise include the watcher.
    calibration->AddListener(&watcher);
    // The rig's sensor shows the view of the shot being taken.
    auto shot = std::make_shared<size_t>(0);
    watcher.onCountdown = [&, shot] {
        // The first countdown selects view 0, the second view 1, and so on. The limit of kViews -
        // 1 keeps a further countdown on view 4 instead of indexing past the shots.
        sensor->view = std::min((*shot)++, size_t(kViews - 1));
        // The layout and the live view are checked once, at the third of five countdowns, while
        // the run is under way.
        if (watcher.seen.size() == 3) {
            // The page fills the mode's area, as it does in the shown window.
            QMdiArea* area = form.ModeArea(4);
            // Inside the lambda this returns from the hook only; the run itself goes on.
            ASSERT_NE(area, nullptr);
            EXPECT_TRUE(screen->ViewWidget()->isVisible());
            EXPECT_EQ(screen->ViewWidget()->mapTo(area, QPoint(0, 0)), QPoint(0, 0));
            EXPECT_GE(screen->ViewWidget()->width(), area->width());
            EXPECT_GE(screen->ViewWidget()->height(), area->height());
            QDir().mkpath(Shots());
            // The live view draws the sensor's frames, not an empty view.
            const QImage live = rendershots::WaitForLivePicture();
            // A view cleared to a plain background would have very few colours, so more than four
            // means something was drawn.
            EXPECT_GT(rendershots::DistinctColours(live), 4);
            VexaRender::IRenderWidget* view = RenderSystem::Instance().GetRenderWidget();
            EXPECT_TRUE(view->isVisible() && screen->Form().frameFirst->isAncestorOf(view));
            EXPECT_GT(view->width(), area->width() / 3);
            EXPECT_TRUE(rendershots::WindowWithSurface(*window, live)
                            .save(Shots() + QStringLiteral("/canon-calibration-countdown.png")));
            EXPECT_TRUE(rendershots::WindowWithSurface(*screen->ViewWidget(), live)
                            .save(Shots() + QStringLiteral("/canon-calibration-page.png")));
        }
    };
    // An interval of 1 gives a single countdown per shot, with 0 seconds left. Five shots
    // therefore leave five entries in the watcher; a longer interval would break the size check
    // below.
    calibration->ShotsInterval = 1;
    calibration->ShotsCount = kViews;
    ASSERT_EQ(calibration->IntrinsicsShotsCount, 5);
    form.btnStartCalibrateCC->click();
    ASSERT_TRUE(calibration->IsRunning());
    EXPECT_FALSE(form.btnStartCalibrateCC->isEnabled());
    EXPECT_FALSE(form.btnPrintBoardCC->isEnabled());
    // The run advances inside this wait, because the event loop in it delivers the timer's shots.
    ASSERT_TRUE(WaitForBox(QStringLiteral("#CanonCalibrationSuccess")));
    calibration->RemoveListener(&watcher);

    ASSERT_EQ(watcher.seen.size(), size_t(kViews));
    for (int n = 0; n < kViews; ++n) {
        // Entry n is recorded before its shot is taken: the first reads "Shots Done 0 of 5." and
        // the last "Shots Done 4 of 5.", never 5.
        EXPECT_EQ(watcher.seen[size_t(n)].count, QStringLiteral("Shots Done %1 of 5.").arg(n));
        EXPECT_EQ(watcher.seen[size_t(n)].timer, QStringLiteral("Next Shot in 0 s."));
        // Without an error the label holds a single space rather than an empty text.
        EXPECT_EQ(watcher.seen[size_t(n)].error, QStringLiteral(" "));
        EXPECT_EQ(watcher.seen[size_t(n)].page, n);
    }
    EXPECT_TRUE(screen->IsCalibrated());
    EXPECT_TRUE(form.btnStartCalibrateCC->isEnabled());
    EXPECT_TRUE(form.btnPrintBoardCC->isEnabled());
    EXPECT_TRUE(screen->Form().statusShotCount->text().isEmpty());
    const QString success = TranslatorMessage::Tr(QStringLiteral("calibrate:complete_Intrinsic_success"));
    bool lineFound = false;
    {
        std::lock_guard<std::mutex> lock(g_logMutex);
        // The measured error follows the prefix and differs with the fit, so only the start of the
        // line is compared.
        for (const QString& line : g_lines)
            lineFound = lineFound || line.startsWith(success + QStringLiteral(" [errorI "));
    }
    EXPECT_TRUE(lineFound);
    QDir().mkpath(Shots());
    EXPECT_TRUE(rendershots::WindowWithSurface(*window, rendershots::ReadSurface())
                    .save(Shots() + QStringLiteral("/canon-calibration-done.png")));

    // Back: the file is written, then read again.
    ASSERT_FALSE(QFileInfo::exists(CanonCalibration::DataFolderFile()));
    form.btnBackFromCameraCalibration->click();
    // Bounded to 500 rounds, so a mode that never closes fails the check below instead of hanging
    // the test.
    for (int spin = 0; spin < 500 && GetCurrentViewModeId() == 4; ++spin)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_NE(GetCurrentViewModeId(), 4);
    EXPECT_FALSE(Logged(QStringLiteral("Can't save %1: the new calibration stays until the program ends")
                            .arg(CanonCalibration::DataFolderFile())));
    EXPECT_TRUE(QFileInfo::exists(CanonCalibration::DataFolderFile()));
    EXPECT_TRUE(calibration->HasIntrinsics(canon->device.get()));
    EXPECT_TRUE(calibration->HasExtrinsics(canon->device.get()));
    // The watcher was removed earlier, so 0 means that closing took the screen's own listener out
    // too.
    EXPECT_EQ(calibration->ListenerCount(), 0);
    EXPECT_FALSE(screen->IsRenderWidgetAttached());
}

TEST_F(CanonCalibrationScreen, AFailedShotShowsItsTextAtTheNextCountdown)
{
    // A camera that refuses every picture stands in for the Canon.
    RecDeviceManager::Instance().ClearDevices();
    auto refusing = std::make_shared<RecCanonDevice>(nullptr);
    ASSERT_TRUE(RecDeviceManager::Instance().AddDevice(std::shared_ptr<IRecDevice>(sensor)));
    ASSERT_TRUE(RecDeviceManager::Instance().AddDevice(std::shared_ptr<IRecDevice>(refusing)));
    screen->Open(nullptr);
    CanonCalibration* calibration = CanonCalibration::Instance();
    Watcher watcher(screen);
    calibration->AddListener(&watcher);
    calibration->ShotsInterval = 1;
    screen->OnClickStartCalibrate();
    ASSERT_TRUE(calibration->IsRunning());
    // The timer step is called by hand, without waiting in an event loop. The first call records a
    // countdown and takes the picture that fails; the second records the countdown that shows the
    // failure.
    calibration->TimerShotTest();
    calibration->TimerShotTest();
    ASSERT_EQ(watcher.seen.size(), 2u);
    EXPECT_EQ(watcher.seen[0].error, QStringLiteral(" "));
    // Status 2 is the one whose text is expected in the error label below.
    EXPECT_EQ(screen->GetStatusListener()->LastStatus(), 2);
    EXPECT_EQ(watcher.seen[1].error, TranslatorMessage::Tr(QStringLiteral("calibrate:err_NoFrameFromCanon")));
    // The refused picture is not counted: the second countdown still says 0.
    EXPECT_EQ(watcher.seen[1].count, QStringLiteral("Shots Done 0 of 5."));
    calibration->RemoveListener(&watcher);
    screen->Close();
    EXPECT_FALSE(calibration->IsRunning());
}

TEST_F(CanonCalibrationScreen, AFailedRunIsLoggedAndStartsAgainAndClosingWritesNothing)
{
    screen->Open(nullptr);
    CanonCalibration* calibration = CanonCalibration::Instance();
    // The result is handed straight to the screen's listener, so no pictures or fits are needed.
    // Status 6 has to produce one line for each half, with 0.5 as the first error and 0.25 as the
    // second.
    screen->GetStatusListener()->OnDone(6, 0.5, 0.25);
    const std::vector<QString> texts = boxes->Texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), QStringLiteral("#CanonCalibrationFail"));
    // Logged compares whole lines, so the ending "] ]" is part of what is expected here, unlike
    // the single bracket in the second line.
    const QString first =
        TranslatorMessage::Tr(QStringLiteral("calibrate:complete_Intrinsic_bad_calibration")) + " [errorI 0.5] ]";
    const QString second =
        TranslatorMessage::Tr(QStringLiteral("calibrate:complete_Extrinsic_bad_calibration")) + " [errorE 0.25]";
    ASSERT_TRUE(Logged(first));
    ASSERT_TRUE(Logged(second));
    EXPECT_LT(IndexOf(first), IndexOf(second));
    EXPECT_FALSE(screen->IsCalibrated());
    EXPECT_TRUE(calibration->IsRunning()) << "a new run starts once the box is closed";
    EXPECT_FALSE(form.btnStartCalibrateCC->isEnabled());
    // The calibration never succeeded, so closing has to stop the new run and leave no file.
    screen->Close();
    EXPECT_FALSE(QFileInfo::exists(CanonCalibration::DataFolderFile()));
    EXPECT_FALSE(calibration->IsRunning());
}

TEST_F(CanonCalibrationScreen, AFileThatCannotBeWrittenKeepsTheNewRecords)
{
    // A folder where the file goes: no user can replace it with a file.
    ASSERT_TRUE(QDir().mkpath(CanonCalibration::DataFolderFile()));
    // The temporary QFile closes at the end of the statement and leaves an empty file behind. With
    // an entry in it, the folder cannot be replaced by a rename.
    ASSERT_TRUE(QFile(CanonCalibration::DataFolderFile() + QStringLiteral("/keep")).open(QIODevice::WriteOnly));
    screen->Open(nullptr);
    CanonCalibration* calibration = CanonCalibration::Instance();
    // A value set by hand, so the record can be recognised after the save has failed.
    calibration->IntrinsicsFor(canon->device->GetDeviceInfo()->Identifier())->fx = 1234.0;
    // Status 0 marks the screen as calibrated, which is what makes Close try to save.
    screen->GetStatusListener()->OnDone(0, 0.5, 0.25);
    EXPECT_EQ(boxes->Texts().back(), QStringLiteral("#CanonCalibrationSuccess"));
    EXPECT_TRUE(screen->IsCalibrated());
    screen->Close();
    EXPECT_TRUE(Logged(QStringLiteral("Can't save %1: the new calibration stays until the program ends")
                           .arg(CanonCalibration::DataFolderFile())));
    // A reload from disk or a reset after the failed save would have lost the 1234.0 set above.
    const CanonIntrinsicsRecord* record = calibration->FindIntrinsics(canon->device.get());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->fx, 1234.0);
    QDir(CanonCalibration::DataFolderFile()).removeRecursively();
}

TEST_F(CanonCalibrationScreen, PrintBoardAsksThenOpensTheBoardFolder)
{
    UrlCatcher catcher;
    // The handler takes file links for the whole process, so no file manager opens during the test
    // and the link can be compared.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "Open");
    screen->Open(nullptr);
    form.btnPrintBoardCC->click();
    EXPECT_EQ(boxes->Texts().back(), QStringLiteral("#PrintBoard"));
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls.front(), QUrl::fromLocalFile(FixedDataPaths::PrintBoard(QString())));
    EXPECT_FALSE(Logged(QStringLiteral("PrintBoard error: Can't open <print board> folder")));
    // Given back before the catcher goes out of scope, so later file links reach the desktop
    // again.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    screen->Close();
}

} // namespace

#include "CanonCalibrateDialogTest.moc"
