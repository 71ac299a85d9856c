// One long run of the studio's window in-process on the X server, as a new
// user walks it with nobody signed in: an imported model is shown,
// measured, saved and flipped, the browser is visited, then a video is
// imported and taken through the crop screen, the editor and the player,
// saved, and reopened from its tile in the browser. Reopening fills the
// frame caches on the session worker while the screens of the earlier
// series may still read them; under the sanitizers this road is where
// such an overlap would show. Screenshots below the build folder.
#include "tests/Module/Filtering/Processors/ProcessorFixture.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/screens/showmesh/importprocessing/ImportModelFixture.h"
#include "tests/screens/support/FileDialogAnswer.h"
#include "tests/screens/support/RenderedShots.h"
#include "tests/screens/support/ScriptedBoxes.h"

#include "GUI/ui/RevidovuzClass.h"
#include "Sources/Utils/RegService/RegService.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "Sources/Utils/VexaInit/ImgProc/ImgProcStartup.h"
#include "Sources/Utils/VexaInit/Storage/TemporaryStorage.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/VexaImgProc/viewer/EventHandlerSet.h"
#include "imageprocessing/VexaImgProc/viewer/PreviewRenderer.h"
#include "imageprocessing/VexaImgProc/viewer/PreviewView.h"
#include "imageprocessing/VexaImgProc/viewer/SelectCropHandler.h"
#include "render/multiview/View.h"
#include "render/system/RenderManager.h"
#include "render/system/RenderSystem.h"
#include "render/widget/RenderWidget.h"
#include "render/widget/RenderWindow.h"
#include "screens/account/SignInGate.h"
#include "screens/account/SignInView.h"
#include "screens/browser/VexaBrowserDialog.h"
#include "screens/browser/items/VexaTableView.h"
#include "screens/browser/manager/FileBrowsingManager.h"
#include "screens/editor3dview/Vexa3DViewEditor.h"
#include "screens/mainwindow/actions/CommonActions.h"
#include "screens/mainwindow/actions/SessionActions.h"
#include "screens/mainwindow/window/Revidovuz.h"
#include "screens/naming/NameVXMView.h"
#include "screens/sessionmanager/VexaSessionManager.h"
#include "screens/showmesh/VexaShowMeshDialog.h"
#include "screens/showmesh/importedmeshsettings/VexaImportedMeshSettings.h"
#include "screens/showmesh/importway/ChooseImportWay.h"
#include "screens/showview/VexaShowView.h"
#include "screens/sku/VexaEditSKU.h"
#include "screens/videoplayer/VexaVideoPlayerDialog.h"
#include "screens/videoplayer/VideoGUI.h"
#include "tests/screens/support/StudioIds.h"
#include "tests/screens/support/XServerPlatform.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/modes/ModePrototype.h"
#include "widgets/controls/VexaSlider.h"
#include "widgets/playbar/PlayBar.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolButton>
#include <QUrl>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <iostream>

extern "C" {
#include <libavutil/log.h>
}

namespace {

using rendershots::DistinctColours;
using rendershots::ReadSurface;
using rendershots::WindowWithSurface;
using screentest::AnswerFileDialog;
using screentest::BoxAnswer;
using screentest::DialogScript;
using screentest::ScriptedBoxes;

// A fresh home: no saved sessions, settings or accounts from earlier runs.
velmoratest::SandboxHome g_home;

// The encoders' statistics would bury a failure's message in the output.
const bool kOnXServer = [] {
    // Runs before main and after g_home above, because objects of one file are initialised in
    // their order. Qt chooses its platform when the application object is created, so a later call
    // would miss it.
    av_log_set_level(AV_LOG_ERROR);
    return screentest::DrawOnTheXServerWhenThere();
}();

using namespace studioids;

constexpr int kHomeMode = Revidovuz::kHomeViewMode;
// The mode the window is in while an imported model is on screen.
constexpr int kImportedMeshMode = 18;

// Empty when the program is not on the search path, which makes the test skip.
QString Tool(const char* name)
{
    return QStandardPaths::findExecutable(QLatin1String(name));
}

// Stands in for the desktop's file browser that an export opens.
class IgnoredUrls : public QObject
{
    Q_OBJECT
public slots:
    // Has to be a slot, because setUrlHandler finds it by the name "Open" at run time.
    void Open(const QUrl&) {}
};

// ffmpeg's test pattern: 1280x720, 25 frames a second, 4 s.
bool MakeTestPattern(const QString& path)
{
    QProcess ffmpeg;
    ffmpeg.start(Tool("ffmpeg"), {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=1280x720:rate=25", "-t",
                                  "4", "-pix_fmt", "yuv420p", "-c:v", "libx264", path});
    // False as well when ffmpeg could not be started or ran longer than two minutes. The size
    // check catches an empty file left by a run that reported success.
    return ffmpeg.waitForFinished(120000) && ffmpeg.exitCode() == 0 && QFileInfo(path).size() > 0;
}

// Null when there is no render widget or it is of another type; Drag checks for that before it
// sends an event.
VexaRender::RenderWindow* RenderWindow()
{
    auto* widget = dynamic_cast<VexaRender::RenderWidget*>(RenderSystem::Instance().GetRenderWidget());
    return widget ? widget->Window() : nullptr;
}

// A left-button drag on the render window in small steps, as a hand moves.
void Drag(QPoint from, QPoint to)
{
    VexaRender::RenderWindow* window = RenderWindow();
    // This leaves Drag but not the calling test, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_NE(window, nullptr);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
    constexpr int kSteps = 8;
    for (int i = 1; i <= kSteps; ++i) {
        // Multiplying before dividing rounds once and makes the last step land exactly on the end
        // point. A drag of 80 pixels moves in steps of 10.
        QTest::mouseMove(window, from + (to - from) * i / kSteps);
        // Runs the event loop between moves, so the handlers follow a path instead of seeing a
        // single jump.
        QTest::qWait(10);
    }
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, to);
    QCoreApplication::processEvents();
}

// Wraps one window for the length of the walk. It keeps references to the window and its form, so
// it must not outlive them; the test declares it after the window in the same block.
class Road
{
public:
    explicit Road(Revidovuz& window) : m_window(window), m_ui(*window.Ui()) {}

    RevidovuzClass& Ui() { return m_ui; }
    VexaSessionManager* Sessions() const
    {
        return m_window.GetCommonActions()->GetSessionActions()->SessionManager();
    }
    // Polls the current mode while the event loop runs, and gives false when the time is up. The
    // test then prints the mode it is stuck in.
    bool WaitForMode(int mode, int ms = 120000) const
    {
        return QTest::qWaitFor([mode] { return GetCurrentViewModeId() == mode; }, ms);
    }
    // Returns at once when nothing is running yet, so callers first make sure that the work they
    // wait for has begun.
    bool WaitUntilIdle(int ms = 300000) const
    {
        return QTest::qWaitFor([this] { return !Sessions()->IsBusy(); }, ms);
    }
    void Shoot(const char* name)
    {
        const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
        // Succeeds when the folder is already there, so each shot can call it.
        QDir().mkpath(folder);
        QCoreApplication::processEvents();
        // Reading the surface draws on demand; the screens go on drawing as
        // their mode had them, so the road keeps its readers of the frames.
        VexaRender::RenderManager* manager = RenderSystem::Instance().Manager();
        const int updateMode = manager->GetUpdateMode();
        // A failed save is recorded without leaving the function, so the update mode is still put
        // back below.
        EXPECT_TRUE(WindowWithSurface(m_window, ReadSurface())
                        .save(folder + QStringLiteral("/reopen-road-") + QLatin1String(name) + QStringLiteral(".png")));
        manager->SetUpdateMode(updateMode);
    }
    // Save As into the sessions folder under the name, with an SKU.
    void SaveAs(const QString& name, const QString& sku)
    {
        // Both scripts stand before the click, because the SKU dialog can follow the name without
        // a chance to prepare for it. They take their texts by value and so do not depend on the
        // arguments staying alive.
        DialogScript naming("NameVXMView", {[name](QWidget* widget) {
                                auto* view = static_cast<NameVXMView*>(widget);
                                view->SetName(name);
                                view->SaveButton()->click();
                            }});
        DialogScript skuStep("VexaEditSKU", {[sku](QWidget* widget) {
                                 auto* edit = static_cast<VexaEditSKU*>(widget);
                                 edit->SetSku(sku);
                                 edit->SaveButton()->click();
                             }});
        m_ui.btnSaveAs->click();
        // Waits for the name step first: before it the session manager is idle, and the wait below
        // would return before the save had begun.
        ASSERT_TRUE(QTest::qWaitFor([&] { return naming.StepsRun() == 1; }, 30000)) << "the name was asked";
        ASSERT_TRUE(WaitUntilIdle());
        // Counted after the save has ended, when the SKU dialog has had its turn.
        EXPECT_EQ(skuStep.StepsRun(), 1) << "the SKU was asked";
    }

private:
    Revidovuz& m_window;
    RevidovuzClass& m_ui;
};

// Prints the mode and the first 80 characters of each recorded box text to the error stream, so a
// failed run shows how far it came. The pointer must not be null, so it is called before the boxes
// are reset.
void Report(const char* step, const std::shared_ptr<ScriptedBoxes>& boxes)
{
    std::cerr << "[" << step << "] mode " << GetCurrentViewModeId();
    for (const QString& text : boxes->Texts())
        std::cerr << " | " << text.left(80).toStdString();
    std::cerr << "\n";
}

class ReopenRoad : public KeptBuild
{
};

TEST_F(ReopenRoad, ASaved3DViewReopensFromItsTileAfterAModelAndAVideoWereWorkedOn)
{
    // The skips come before anything global is changed, so a machine without a display or ffmpeg
    // is left as it was.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "OpenGL needs an X server (DISPLAY)";
    if (Tool("ffmpeg").isEmpty())
        GTEST_SKIP() << "no ffmpeg";
    ASSERT_TRUE(kOnXServer);
    UserSettings* settings = UserSettings::Instance();
    settings->SetValue(QStringLiteral("FirstLaunch"), false);
    settings->SetValue(QStringLiteral("ShowSetStartFrameMsg"), false);
    Settings::General().DeveloperMode = false;
    // The mode history, the current user and the sign-in state are shared by the whole process, so
    // they are set here instead of trusting what ran earlier.
    ModeHistory::Global().Reset();
    RegService::Instance().SetCurrentUser(nullptr);
    SignInGate::Instance().SetState(0);
    IgnoredUrls urls;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &urls, "Open");
    // Comes before the engine, which is handed the render manager and the render widget when it
    // starts.
    RenderSystem::Instance().Init();
    ASSERT_TRUE(RenderSystem::Instance().Check());
    auto engine = VexaImgProc::GetImgProcLib();
    ASSERT_EQ(StartImgProcLib(*engine, RenderSystem::Instance().Manager(), RenderSystem::Instance().GetRenderWidget(),
                              [](VexaImgProc::ImgProcLib& lib) { return InstallGpuProcessors(lib); }),
              0);

    velmoratest::TempDir dir;
    importtest::ImportObj(dir, importtest::StretchedSphere(3), false);
    const QString obj = QString::fromStdString(dir.File("model.obj"));
    const QString clip = QString::fromStdString(dir.File("pattern.mp4"));
    ASSERT_TRUE(MakeTestPattern(clip));
    auto storage = std::make_shared<TemporaryStorage>();
    {
        // The inner block ends the window's life before the engine and the render system are shut
        // down below.
        Revidovuz window(storage);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.Ready();
        Road road(window);
        RevidovuzClass& ui = road.Ui();
        ASSERT_TRUE(road.WaitForMode(kHomeMode));

        // Start-up's sign-in, left through "Skip and work offline".
        {
            // Set up before ShowSignIn, since the step has to have run by the time that call
            // returns.
            DialogScript signIn("SignInView", {[](QWidget* widget) {
                                    static_cast<SignInView*>(widget)->WorkOfflineButton()->click();
                                }});
            SignInGate::Instance().ShowSignIn(&window, true, true);
            EXPECT_EQ(signIn.StepsRun(), 1);
        }
        // Skipping the sign-in must leave the state at the 0 it was given at the start.
        EXPECT_EQ(SignInGate::Instance().State(), 0);

        // An OBJ through the import chooser, then wireframe and measurements.
        auto boxes = ScriptedBoxes::Install();
        {
            // The chooser's script and the file answer live until the mode has changed, because
            // both dialogs open between the click and that moment.
            DialogScript chooser("ChooseImportWay", {[](QWidget* widget) {
                                     static_cast<ChooseImportWay*>(widget)->MeshButton()->click();
                                 }});
            auto file = AnswerFileDialog(obj);
            ui.btnImportFiles->click();
            ASSERT_TRUE(road.WaitForMode(kImportedMeshMode)) << GetCurrentViewModeId();
        }
        auto* mesh = GetModeScreen<VexaShowMeshDialog>(kShowMeshComponent);
        ASSERT_NE(mesh, nullptr);
        // The mode can change before the screen has its session, so the session is waited for
        // separately. Later steps ask it whether it is saved.
        ASSERT_TRUE(QTest::qWaitFor([&] { return mesh->Session() != nullptr; }, 60000));
        ui.btnWireframeSM->click();
        ui.btnMeasurementsSM->click();
        QTest::qWait(200);
        road.Shoot("1-model");
        Report("import", boxes);

        // Save As with an SKU, Save without one.
        ASSERT_NO_FATAL_FAILURE(road.SaveAs(QStringLiteral("model-road"), QStringLiteral("SKU-MODEL-1")));
        EXPECT_TRUE(mesh->Session()->IsSessionSaved());
        {
            DialogScript skip("VexaEditSKU",
                              {[](QWidget* widget) { static_cast<VexaEditSKU*>(widget)->SkipButton()->click(); }});
            ui.btnSave->click();
            // Gives the click time to start the save, since the wait below returns at once while
            // nothing is running.
            QTest::qWait(100);
            ASSERT_TRUE(road.WaitUntilIdle());
        }
        EXPECT_TRUE(mesh->Session()->IsSessionSaved());
        Report("saved", boxes);

        // Upload, and the sign-in it asks for skipped.
        boxes.reset();
        // The reset above matters: in a plain assignment the new script would be installed while
        // the old one was still alive, and the old one's destructor would run last.
        boxes = ScriptedBoxes::Install({BoxAnswer::Second});
        ui.btnUpload->click();
        QCoreApplication::processEvents();
        Report("upload", boxes);
        EXPECT_EQ(SignInGate::Instance().State(), 0);

        // Flip X.
        auto* strip = mesh->Form().frame_main->findChild<VexaImportedMeshSettings*>();
        ASSERT_NE(strip, nullptr);
        // Found by object name within the strip; the check for null keeps a renamed button from
        // crashing the run.
        auto* flip = strip->findChild<QPushButton*>(QStringLiteral("btnFlipX"));
        ASSERT_NE(flip, nullptr);
        // Leaves the session with an unsaved change, which is why the next step is asked about
        // saving.
        flip->click();
        QCoreApplication::processEvents();

        // Open, not saving the flip; back from the browser, again not saving.
        boxes.reset();
        boxes = ScriptedBoxes::Install({BoxAnswer::Second, BoxAnswer::First});
        ui.btnOpen->click();
        // Waits for rows and not just for the mode, because the table can still be empty when the
        // browser appears. The checks run left to right, so a missing browser, table or model
        // counts as not ready yet.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                auto* browser = GetModeScreen<VexaBrowserDialog>(kBrowserComponent);
                return GetCurrentViewModeId() == kBrowserMode && browser && browser->TableView()
                       && browser->TableView()->model() && browser->TableView()->model()->rowCount() > 0;
            },
            60000))
            << GetCurrentViewModeId();
        road.Shoot("2-browser");
        Report("open", boxes);
        boxes.reset();
        boxes = ScriptedBoxes::Install({BoxAnswer::Second});
        GetModeScreen<VexaBrowserDialog>(kBrowserComponent)->Form().btnClose->click();
        // Closing the browser leads back to the model, not home, so the Back button is needed as a
        // second step.
        ASSERT_TRUE(road.WaitForMode(kImportedMeshMode)) << GetCurrentViewModeId();
        ui.btnBackSM->click();
        ASSERT_TRUE(road.WaitForMode(kHomeMode)) << GetCurrentViewModeId();
        Report("back", boxes);

        // The MP4: chosen, listed, Continue; Play on the video screen, Continue.
        boxes.reset();
        boxes = ScriptedBoxes::Install();
        {
            auto file = AnswerFileDialog(clip);
            // Scripted before the click, like the file answer, because the list of chosen files
            // opens after the file dialog. Both stay in place until the player exists.
            DialogScript list("FilesSortView", {[](QWidget* widget) {
                                  widget->findChild<QPushButton*>(QStringLiteral("btnImport"))->click();
                              }});
            ui.btnLoad3DView->click();
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    auto* video = GetModeScreen<VexaVideoPlayerDialog>(kVideoComponent);
                    return GetCurrentViewModeId() == kVideoMode && video && video->GetVideoGUI()->GetPlayer();
                },
                180000))
                << GetCurrentViewModeId();
        }
        auto* video = GetModeScreen<VexaVideoPlayerDialog>(kVideoComponent);
        video->GetVideoGUI()->GetPlayBar()->PlayButton()->click();
        // Lets playback run for half a second, so that Continue is pressed on a video in motion.
        QTest::qWait(500);
        road.Shoot("3-video");
        ui.btnContinueVideoPlayer->click();
        ASSERT_TRUE(road.WaitForMode(kCropMode, 300000)) << GetCurrentViewModeId();
        Report("video", boxes);

        // A crop handle dragged inwards, Continue.
        // The selection is drawn in the crop view, the third of the preview's views.
        const std::shared_ptr<VexaImgProc::SelectCropHandler> crop = engine->GetHandlers()->GetSelectCrop();
        const std::shared_ptr<VexaRender::IView> cropView = engine->GetPreviewRenderer()->View().View(3);
        ASSERT_TRUE(crop && cropView);
        QTest::qWait(200);
        // The handle's position is relative to the crop view, while the mouse events need window
        // coordinates, so the view's left and top are added.
        const QPoint corner = QPoint(cropView->GetX(), cropView->GetTop()) + crop->Handle(3);
        // Moves the handle left by a fifth and up by a sixth. On a picture 500 by 300 pixels that
        // is 100 and 50, which leaves about 0.8 of the width, well below the 0.95 checked next.
        ASSERT_NO_FATAL_FAILURE(Drag(corner, corner - QPoint(crop->PictureRect().width() / 5,
                                                             crop->PictureRect().height() / 6)));
        EXPECT_LT(engine->GetTransform().GetCropRect().width(), 0.95) << "the crop follows the handle";
        road.Shoot("4-crop");
        ui.btnContinueCrop->click();
        ASSERT_TRUE(road.WaitForMode(kEditorMode)) << GetCurrentViewModeId();

        // Brightness 55, Continue.
        auto* editor = GetModeScreen<Vexa3DViewEditor>(kEditorComponent);
        ASSERT_NE(editor, nullptr);
        // Emits the slider's change signal as a drag by hand does, so the editor reacts the same
        // way.
        editor->Form().sliderBrightness->setValue(55);
        QTest::qWait(200);
        road.Shoot("5-editor");
        ui.btnContinueEdit->click();
        ASSERT_TRUE(road.WaitForMode(kPlayerMode)) << GetCurrentViewModeId();
        auto* player = GetModeScreen<VexaShowView>(kPlayerComponent);
        ASSERT_NE(player, nullptr);
        // The mode changes before the render widget has to be in place, and the drag below goes to
        // that widget's window.
        ASSERT_TRUE(QTest::qWaitFor([&] { return player->IsRenderWidgetAttached(); }, 30000));

        // A drag in the player turns the view.
        const QSize view = RenderWindow()->size();
        // Runs along the middle height from one third to two thirds of the width: from x 300 to
        // 600 in a window 900 pixels wide.
        ASSERT_NO_FATAL_FAILURE(Drag(QPoint(view.width() / 3, view.height() / 2),
                                     QPoint(view.width() * 2 / 3, view.height() / 2)));
        road.Shoot("6-player");

        // Export, and the sign-in it asks for skipped.
        boxes.reset();
        boxes = ScriptedBoxes::Install({BoxAnswer::Second});
        ui.btnExportCommon->click();
        QCoreApplication::processEvents();
        Report("export", boxes);
        boxes.reset();

        // Save As with an SKU.
        boxes = ScriptedBoxes::Install();
        // Counted before the save, as the figure the reopened session has to match.
        const int frames = int(engine->Caches().GetCache(VexaImgProc::UncompressedImages)->Count());
        ASSERT_GT(frames, 0);
        ASSERT_NO_FATAL_FAILURE(road.SaveAs(QStringLiteral("video-road"), QStringLiteral("SKU-VIEW-1")));
        ASSERT_TRUE(player->Session() && player->Session()->IsSessionSaved());
        // Remembered now, because it is what finds the tile in the browser and what the reopened
        // session is compared with.
        const QString saved = player->Session()->GetSessionPath();
        Report("saved view", boxes);

        // Open, the tile of the saved 3D View picked and opened.
        ui.btnOpen->click();
        VexaBrowserDialog* browser = nullptr;
        // Two items are expected at least, the model and the video saved on this walk. The browser
        // pointer is fetched afresh on each try and used after the wait.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                browser = GetModeScreen<VexaBrowserDialog>(kBrowserComponent);
                return GetCurrentViewModeId() == kBrowserMode && browser && browser->BrowsingManager()
                       && browser->BrowsingManager()->GetItemsCount() >= 2;
            },
            60000))
            << GetCurrentViewModeId();
        int position = -1;
        // Compares files and not strings, so two spellings of one path still match. Empty items
        // are passed over.
        for (int i = 0; i < browser->BrowsingManager()->GetItemsCount(); ++i)
            if (browser->BrowsingManager()->GetItem(i)
                && QFileInfo(browser->BrowsingManager()->GetItem(i)->path) == QFileInfo(saved))
                position = i;
        ASSERT_GE(position, 0) << saved.toStdString();
        VexaTableView* tiles = browser->TableView();
        const int columns = tiles->model()->columnCount();
        // The tiles fill the table row by row: with four columns, position 5 is row 1, column 1.
        const QModelIndex tile = tiles->model()->index(position / columns, position % columns);
        // The tiles show once the browser has read the folder.
        ASSERT_TRUE(QTest::qWaitFor([&] { return tiles->isVisible() && !tiles->visualRect(tile).isEmpty(); }, 30000));
        // As a user clicks again when the list is still filling and drops the pick.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // Built anew on each try, because an index taken before the model refills may no
                // longer be valid.
                const QModelIndex at = tiles->model()->index(position / columns, position % columns);
                if (!tiles->selectionModel()->isSelected(at))
                    QTest::mouseClick(tiles->viewport(), Qt::LeftButton, Qt::NoModifier, tiles->visualRect(at).center());
                // The pick counts if it is still there 300 ms later, which is how a selection
                // dropped by a refill gets clicked again.
                QTest::qWait(300);
                return tiles->selectionModel()->isSelected(at);
            },
            20000))
            << "the tile is picked";
        road.Shoot("7-tile");
        browser->Form().btnOpen->click();
        // Kept in a variable so that the report is printed before a failure ends the test.
        const bool reopened = road.WaitForMode(kReopenedPlayerMode, 60000);
        Report("reopen", boxes);
        ASSERT_TRUE(reopened) << GetCurrentViewModeId();
        // The mode can arrive while frames are still being read back; counting them earlier could
        // give too few.
        ASSERT_TRUE(road.WaitUntilIdle());
        Report("reopen", boxes);

        // The reopened player shows the saved frames.
        EXPECT_EQ(engine->Caches().GetCache(VexaImgProc::UncompressedImages)->Count(), frames);
        EXPECT_EQ(player->Session()->GetSessionPath(), saved);
        const QImage shown = rendershots::WaitForLivePicture(8);
        // A blank or single-coloured surface has far fewer colours, so this tells a drawn frame
        // from an empty view.
        EXPECT_GT(DistinctColours(shown), 8) << "the reopened player draws a frame";
        road.Shoot("8-reopened");

        boxes.reset();
        // Called while the engine and the render system are still running; the window's destructor
        // follows at the end of the block.
        window.Clear();
    }
    // The handler points at a local object, so it is taken off before that object goes out of
    // scope.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    // Goes before the render system, whose manager and widget it was given at the start.
    engine->Shutdown();
    RenderSystem::Instance().Release();
}

} // namespace

#include "ReopenRoadTest.moc"
