// The studio in-process on the X server, AR debug road: photos imported
// through the main window reach the 3D View player, whose file bar shows
// "AR Debug" in the secret AR mode; the debug dialog sets the session's AR
// attributes, imports edited frames from a ZIP and assigns them, exports
// the masked frames, and its removal test dialog sends one image to the
// loopback removal service and saves the answer beside it. Screenshots of
// both dialogs below the build folder.
#include "tests/Module/Filtering/Processors/ProcessorFixture.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/screens/arfactory/debug/DebugSession.h"
#include "tests/screens/arfactory/removebg/RemoveBgPeer.h"
#include "tests/screens/support/PhotoImportRoad.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/screens/support/XServerPlatform.h"
#include "tests/support/QtPrinters.h"

#include "GUI/ui/RevidovuzClass.h"
#include "Sources/Utils/RegService/RegService.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "Sources/Utils/VexaInit/ImgProc/ImgProcStartup.h"
#include "Sources/Utils/VexaInit/Storage/TemporaryStorage.h"
#include "formats/session/photo/Photo3DSessionHandler.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "render/core/IRenderWidget.h"
#include "render/modes/RenderModes.h"
#include "render/system/RenderManager.h"
#include "render/system/RenderSystem.h"
#include "screens/account/SignInGate.h"
#include "screens/arfactory/debug/ARFactoryDebugDialog.h"
#include "screens/arfactory/debug/RemoveBGDebugDialog.h"
#include "screens/batch/filessort/FilesSortView.h"
#include "screens/batch/importphotos/ImportPhotosPresenter.h"
#include "screens/mainwindow/actions/CommonActions.h"
#include "screens/mainwindow/window/Revidovuz.h"
#include "screens/showview/VexaShowView.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/modes/ModePrototype.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest/QTest>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

namespace {

using screentest::BoxAnswer;
using screentest::DialogScript;
using screentest::ScriptedBoxes;
using velmoratest::CloudPeer;
using velmoratest::RemoveBgRoutes;

// Objects at namespace scope in one file are built in the order they are written, so the sandboxed
// home is in place before kOnXServer is evaluated and before the test body runs.
velmoratest::SandboxHome g_home;

// Evaluated during static initialization because Qt picks its platform plugin when the application
// object is created; a choice made later would have no effect. The test asserts the result.
const bool kOnXServer = screentest::DrawOnTheXServerWhenThere();

constexpr int kPlayerComponent = 18;
// Also the number of edited frames in the ZIP, since an import expects one image for each frame of
// the session.
constexpr int kPhotos = 6;
// The edited frames are made in this same size; an image of another size would be refused by the
// import.
constexpr int kPhotoWidth = 480;
constexpr int kPhotoHeight = 320;
// Lies wholly inside the 480 by 320 frame: it ends at x 350 and y 260. The boundary texts and
// values checked at the end are these four numbers.
const cv::Rect kKeep(100, 60, 250, 200);

// Draws a frame whose block moves 20 pixels with each k while the disc stays put, so no two photos
// are alike. For k = 5 the block spans x 140 to 230, still inside the frame.
cv::Mat MarkedPhoto(int k)
{
    cv::Mat photo(kPhotoHeight, kPhotoWidth, CV_8UC3, cv::Scalar::all(150));
    // OpenCV colours are in blue, green, red order, so this block is red and the disc below is
    // blue.
    cv::rectangle(photo, cv::Rect(40 + 20 * k, 40, 90, 70), cv::Scalar(30, 30, 230), cv::FILLED);
    cv::circle(photo, cv::Point(240, 160), 50, cv::Scalar(200, 120, 40), cv::FILLED);
    return photo;
}

// A failed ASSERT leaves only this helper, not the step that called it. The short wait lets
// pending layout and painting finish before the grab.
void Shoot(QWidget* page, const QString& file)
{
    ASSERT_TRUE(page);
    QTest::qWait(50);
    EXPECT_TRUE(page->grab().toImage().save(file)) << file.toStdString();
}

// Answers the next file dialog with the path.
DialogScript::Step ChooseFile(const QString& path)
{
    // The path is captured by value, since the step runs only when the dialog appears.
    return [path](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        ASSERT_TRUE(dialog);
        dialog->selectFile(path);
        // accept() is protected in QFileDialog but public in QDialog; the virtual call still ends
        // in the file dialog's own version.
        static_cast<QDialog*>(dialog)->accept();
    };
}

// Catches the folder handed to the system's file browser.
class FolderCatcher : public QObject
{
    Q_OBJECT
public:
    // Qt calls the handler by its slot name, so "Open" must match the slot below and the class
    // needs Q_OBJECT.
    FolderCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
    // Hands file URLs back to the system before this object goes away.
    ~FolderCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> opened;

public slots:
    void Open(const QUrl& url) { opened << url; }
};

// Takes all its behaviour from KeptBuild and only gives the road a suite name of its own.
class ARDebugRoad : public KeptBuild
{
};

// One long pass in a fixed order: render system, image engine, storage, window, then the dialogs.
// The end of the test takes them down the other way round.
TEST_F(ARDebugRoad, TheARDebugButtonEditsTheSessionsARDataAndTriesTheRemovalService)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "OpenGL needs an X server (DISPLAY)";
    ASSERT_TRUE(kOnXServer);
    ModeHistory::Global().Reset();
    // With developer mode off, the button's visibility on the player can be put down to the secret
    // AR mode alone.
    Settings::General().DeveloperMode = false;
    Settings::General().SecretARMode = true;
    UserSettings::Instance()->SetValue(QStringLiteral("FirstLaunch"), false);
    RenderSystem::Instance().Init();
    ASSERT_TRUE(RenderSystem::Instance().Check());
    auto engine = VexaImgProc::GetImgProcLib();
    // The engine is given the render system's manager and widget, so Init has to come first. A
    // result of 0 means it started.
    ASSERT_EQ(StartImgProcLib(*engine, RenderSystem::Instance().Manager(), RenderSystem::Instance().GetRenderWidget(),
                              [](VexaImgProc::ImgProcLib& lib) { return InstallGpuProcessors(lib); }),
              0);
    const QString shots = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
    QDir().mkpath(shots);

    CloudPeer peer;
    ASSERT_TRUE(peer.Start());
    RemoveBgRoutes routes(peer, 5000, 5000);
    // The length is given explicitly and counts all 26 bytes. They don't form a decodable image,
    // so finding them again in the saved file shows that the answer is written as received.
    const QByteArray answer("\x89PNG the service's cut-out", 26);
    routes.ScriptRemoval({RemoveBgRoutes::Json(200, answer)});
    FolderCatcher browser;

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.filePath(QStringLiteral("storage"));
    // The root is copied into the lambda, so the storage doesn't depend on the local variable.
    auto storage = std::make_shared<TemporaryStorage>([root] { return root; });
    ASSERT_TRUE(storage->Create());
    const QString folder = dir.filePath(QStringLiteral("photos"));
    QDir().mkpath(folder);
    QStringList names;
    for (int k = 0; k < kPhotos; ++k) {
        // Gives photo10 to photo15: with two digits in each name, text order and number order
        // agree.
        names << QStringLiteral("photo%1.png").arg(k + 10);
        ASSERT_TRUE(cv::imwrite((folder + QLatin1Char('/') + names.last()).toStdString(), MarkedPhoto(k)));
    }
    // The operator's edited frames: one kept rectangle on each.
    const QStringList edited = debugtest::WritePngs(
        dir, QStringLiteral("edited"),
        std::vector<cv::Mat>(kPhotos, debugtest::MaskedImage(kPhotoWidth, kPhotoHeight, kKeep)));
    const QString editedZip = debugtest::ZipFiles(dir, edited, QStringLiteral("edited.zip"));
    const QString exportZip = dir.filePath(QStringLiteral("masked.zip"));
    // The removal answer is looked for in this same folder under cup_*.png, a pattern that cup.png
    // itself doesn't match.
    const QString shotImage = dir.filePath(QStringLiteral("cup.png"));
    ASSERT_TRUE(cv::imwrite(shotImage.toStdString(), MarkedPhoto(0)));
    {
        // The window lives in a block of its own so that it is destroyed before the engine and the
        // render system are shut down.
        Revidovuz window(storage);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.Ready();
        RevidovuzClass& ui = *window.Ui();
        CommonActions* actions = window.GetCommonActions();
        ASSERT_TRUE(actions && actions->PhotoImport() && actions->PhotoImport()->View());

        // Import -> crop -> editor -> player.
        auto boxes = ScriptedBoxes::Install({}, BoxAnswer::First);
        // A fatal failure inside a helper ends only the helper; this macro makes it end the test
        // too.
        ASSERT_NO_FATAL_FAILURE(screentest::ImportPhotosToTheCrop(*actions, folder, names));
        ASSERT_NO_FATAL_FAILURE(screentest::ContinueFromTheCropToThePlayer(ui));
        auto* player = GetModeScreen<VexaShowView>(kPlayerComponent);
        ASSERT_TRUE(player);
        auto session = std::dynamic_pointer_cast<orbsession::Photo3DSessionHandler>(player->Session());
        ASSERT_TRUE(session);
        // Marked as saved on purpose, so that finding it unsaved at the end proves the debug
        // dialog's changes were noticed.
        session->SetSessionSaved(true);

        ASSERT_TRUE(ui.btnARDebug);
        EXPECT_TRUE(ui.btnARDebug->isVisible()) << "the secret AR mode shows the button on the player";

        // Filled inside the dialog steps and compared after the dialog has closed.
        QString shownBoundary;
        QString shownImport;
        QStringList removalBoxes;
        // Declared before the debug script because its step runs nested inside that script's click
        // on btnRemoveBG. Both scripts must exist before btnARDebug is clicked.
        DialogScript removal(
            "RemoveBGDebugDialog", {[&](QWidget* widget) {
                auto* dialog = qobject_cast<RemoveBGDebugDialog*>(widget);
                ASSERT_TRUE(dialog);
                dialog->Form().txtApiKey->setText(QStringLiteral("key-road"));
                dialog->Form().cmbFormat->setCurrentText(QStringLiteral("png"));
                {
                    DialogScript browse("QFileDialog", {ChooseFile(shotImage)});
                    dialog->Form().btnBrowse->click();
                    ASSERT_EQ(browse.StepsRun(), 1);
                }
                EXPECT_EQ(dialog->Form().txtFile->text(), shotImage);
                Shoot(dialog, shots + QStringLiteral("/ar-debug-removebg.png"));
                // Remembers how many boxes have been shown so far, so that only those raised by
                // the removal are collected.
                const size_t before = boxes->Texts().size();
                dialog->Form().btnRemoveBG->click();
                for (size_t i = before; i < boxes->Texts().size(); ++i)
                    removalBoxes << boxes->Texts()[i];
                dialog->reject();
            }});
        DialogScript debug(
            "ARFactoryDebugDialog", {[&](QWidget* widget) {
                auto* dialog = qobject_cast<ARFactoryDebugDialog*>(widget);
                ASSERT_TRUE(dialog);
                ARFactoryDebugForm& form = dialog->Form();
                EXPECT_TRUE(dialog->isEnabled());
                Shoot(dialog, shots + QStringLiteral("/ar-debug-opened.png"));

                {
                    DialogScript open("QFileDialog", {ChooseFile(editedZip)});
                    // Returns once the file dialog is answered; the import itself goes on while
                    // the debug dialog is disabled. That is why the wait below watches
                    // isEnabled().
                    form.btnImportZip->click();
                    ASSERT_EQ(open.StepsRun(), 1);
                }
                ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->isEnabled(); }, 300000)) << "no import result";
                shownImport = form.lblImportMasks->text();
                shownBoundary = form.lblBoundary->text();
                // Has to precede the attributes: the box for using masks in AR is available only
                // while the session holds masks.
                form.btnAssignMasksToSession->click();
                form.spinWidth->setValue(0.5);
                form.spinHeight->setValue(0.4);
                // A depth of zero counts as not given, so only width and height reach the session.
                form.spinDepth->setValue(0.0);
                form.spinScaling->setValue(250.0);
                form.chkUseMasksInAR->setChecked(true);
                form.btnAssignARAttributes->click();

                {
                    DialogScript save("QFileDialog", {ChooseFile(exportZip)});
                    form.btnExportPNG->click();
                    ASSERT_EQ(save.StepsRun(), 1);
                }
                ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->isEnabled(); }, 300000)) << "no export result";
                EXPECT_EQ(form.lblStatus->text(), QStringLiteral("Ready"));

                // Opens the removal dialog, whose script plays through before this click returns.
                form.btnRemoveBG->click();
                EXPECT_EQ(removal.StepsRun(), 1);
                Shoot(dialog, shots + QStringLiteral("/ar-debug-done.png"));
                dialog->reject();
            }});
        // Returns only after the debug dialog has closed, so everything both scripts collected is
        // ready below.
        ui.btnARDebug->click();
        ASSERT_EQ(debug.StepsRun(), 1);
        EXPECT_EQ(player->LastRequest(), QStringLiteral("ShowARFactoryDebug"));

        EXPECT_EQ(shownImport, QStringLiteral("%1 mask has imported").arg(kPhotos));
        EXPECT_EQ(shownBoundary, QStringLiteral("Boundary: x 100 y 60 width 250 height 200"));
        ASSERT_TRUE(session->HasUserMasks());
        EXPECT_EQ(session->GetUserMaskImages()->Count(), size_t(kPhotos));
        const ARSessionData ar = session->GetARSessionData();
        EXPECT_EQ(ar.dimensions, std::vector<double>({0.5, 0.4}));
        // The field holds a percentage: 250 is stored as the factor 2.5.
        EXPECT_DOUBLE_EQ(ar.scaling, 2.5);
        EXPECT_TRUE(ar.useMasksInAR);
        // All six edited frames keep the same rectangle, so the common boundary equals kKeep.
        EXPECT_EQ(ar.maskBoundary, (std::array<int32_t, 4>{{100, 60, 250, 200}}));
        EXPECT_FALSE(session->IsSessionSaved()) << "the player marks the session changed";

        QProcess unzip;
        // The -t option reads every entry and checks its checksum without writing files; exit code
        // 0 means the archive is intact.
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-t"), exportZip});
        ASSERT_TRUE(unzip.waitForFinished(120000));
        EXPECT_EQ(unzip.exitCode(), 0) << unzip.readAllStandardOutput().constData();

        EXPECT_TRUE(removalBoxes.isEmpty()) << removalBoxes.join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(routes.RemovalRequests().size(), 1u);
        const QStringList saved = QDir(dir.path()).entryList({QStringLiteral("cup_*.png")}, QDir::Files);
        ASSERT_EQ(saved.size(), 1);
        QFile result(dir.filePath(saved[0]));
        ASSERT_TRUE(result.open(QIODevice::ReadOnly));
        EXPECT_EQ(result.readAll(), answer);
        // The catcher counts the URL instead of letting a real file browser open.
        EXPECT_EQ(browser.opened.size(), 1);

        // Delivers events still queued while the window and its screens exist.
        QApplication::processEvents();
        window.Clear();
    }
    // The setting outlives the test, so it is switched back for whatever runs next.
    Settings::General().SecretARMode = false;
    // The engine was started on the render system's manager, so it stops before that is released.
    engine->Shutdown();
    RenderSystem::Instance().Release();
}

} // namespace

#include "ARDebugRoadTest.moc"
