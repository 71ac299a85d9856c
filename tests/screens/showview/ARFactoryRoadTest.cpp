// The studio in-process on the X server, hologram road: photos imported
// through the main window reach the 3D View player, whose file-bar AR
// button opens the hologram wizard; its first page exports the frames as a
// ZIP of PNG images through a save dialog, goes on to the second step,
// takes the ZIP back there and returns, and Cancel ends the wizard with
// all its pages. Screenshots below the build folder.
#include "tests/Module/Filtering/Processors/ProcessorFixture.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/screens/support/PhotoImportRoad.h"
#include "tests/screens/support/ScriptedBoxes.h"

#include "GUI/ui/RevidovuzClass.h"
#include "Sources/Utils/RegService/RegService.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/Translator/Translator.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "Sources/Utils/VexaInit/ImgProc/ImgProcStartup.h"
#include "Sources/Utils/VexaInit/Storage/TemporaryStorage.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "render/core/IRenderWidget.h"
#include "render/modes/RenderModes.h"
#include "render/system/RenderManager.h"
#include "render/system/RenderSystem.h"
#include "screens/account/SignInGate.h"
#include "screens/batch/filessort/FilesSortView.h"
#include "screens/batch/importphotos/ImportPhotosPresenter.h"
#include "screens/mainwindow/actions/CommonActions.h"
#include "screens/mainwindow/window/Revidovuz.h"
#include "screens/showview/VexaShowView.h"
#include "tests/screens/support/XServerPlatform.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/modes/ModePrototype.h"
#include "widgets/hologram/HologramStepsWidget.h"
#include "widgets/hologram/ProcessStepWidget.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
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

// Stands ahead of kOnXServer because dynamic initialisation in one source file follows the order
// of definition, so this object is complete before the platform choice runs.
velmoratest::SandboxHome g_home;

// Evaluated before main starts. The test asserts it after the DISPLAY check, so a machine without
// a display skips instead of failing.
const bool kOnXServer = screentest::DrawOnTheXServerWhenThere();

constexpr int kPlayerComponent = 18;
constexpr int kPhotos = 8;

// A 480x320 grey BGR picture with a red rectangle whose left edge is 40 + 20 * k. With kPhotos = 8
// it moves from 40 (k = 0) to 180 (k = 7), ending at column 270, so it stays inside the frame and
// no two photos are alike. The blue circle never moves.
cv::Mat MarkedPhoto(int k)
{
    cv::Mat photo(320, 480, CV_8UC3, cv::Scalar::all(150));
    cv::rectangle(photo, cv::Rect(40 + 20 * k, 40, 90, 70), cv::Scalar(30, 30, 230), cv::FILLED);
    cv::circle(photo, cv::Point(240, 160), 50, cv::Scalar(200, 120, 40), cv::FILLED);
    return photo;
}

// Hidden pages are passed over, because the wizard keeps its first page alive but hidden while a
// later one shows. Gives null when no visible top-level widget has the name, or when the one found
// is no QDialog.
QDialog* ShownPage(const char* name)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String(name) && widget->isVisible())
            return qobject_cast<QDialog*>(widget);
    return nullptr;
}

// Waits for the page, then presses its button as the operator would.
QPointer<QDialog> WaitForPage(const char* name)
{
    // A QPointer turns null once its dialog is destroyed; the test's last wait depends on that to
    // see the pages go.
    QPointer<QDialog> page;
    (void)QTest::qWaitFor(
        [&] {
            page = ShownPage(name);
            return page != nullptr;
        },
        60000);
    // Null after 60 seconds without the page. The wait's own result is dropped, so callers assert
    // on the pointer.
    return page;
}

void Press(QDialog* page, const char* button)
{
    // A failed assertion here leaves Press, not the test; the caller goes on to its next check.
    ASSERT_TRUE(page);
    auto* found = page->findChild<QPushButton*>(QLatin1String(button));
    ASSERT_TRUE(found) << button;
    // click() runs the connected slots before it returns and does nothing on a disabled button, so
    // a page that is busy must be enabled again before the press.
    found->click();
    QApplication::processEvents();
}

void Shoot(QWidget* page, const QString& file)
{
    ASSERT_TRUE(page);
    QTest::qWait(50);
    // grab() renders the widget itself, so windows lying over it don't matter. save() fails if the
    // folder is missing, which is why the test creates it first.
    EXPECT_TRUE(page->grab().toImage().save(file)) << file.toStdString();
}

class ARFactoryRoad : public KeptBuild
{
};

TEST_F(ARFactoryRoad, TheARButtonOpensTheWizardWhoseExportAndStepsRunUntilCancel)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "OpenGL needs an X server (DISPLAY)";
    ASSERT_TRUE(kOnXServer);
    // The mode history, the signed-in user and the settings are process-wide, so the test sets the
    // state it needs before any window exists.
    ModeHistory::Global().Reset();
    // The edition's own catalogue, so the pages show texts, not keys.
    ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru")));
    Settings::General().DeveloperMode = false;
    auto user = std::make_shared<UserInfo>();
    user->id = QStringLiteral("user-7");
    user->username = QStringLiteral("operator");
    user->jwt = QStringLiteral("token-1");
    user->tokenType = QStringLiteral("JWT");
    RegService::Instance().SetCurrentUser(user);
    SignInGate::Instance().SetState(1);
    UserSettings::Instance()->SetValue(QStringLiteral("FirstLaunch"), false);
    RenderSystem::Instance().Init();
    ASSERT_TRUE(RenderSystem::Instance().Check());
    auto engine = VexaImgProc::GetImgProcLib();
    // Must follow RenderSystem's Init, whose manager and render widget are handed to the engine
    // here.
    ASSERT_EQ(StartImgProcLib(*engine, RenderSystem::Instance().Manager(), RenderSystem::Instance().GetRenderWidget(),
                              [](VexaImgProc::ImgProcLib& lib) { return InstallGpuProcessors(lib); }),
              0);
    const QString shots = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
    QDir().mkpath(shots);

    // Declared outside the window's block and before the storage, so the folder is removed after
    // both are gone.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.filePath(QStringLiteral("storage"));
    auto storage = std::make_shared<TemporaryStorage>([root] { return root; });
    ASSERT_TRUE(storage->Create());
    const QString folder = dir.filePath(QStringLiteral("photos"));
    QDir().mkpath(folder);
    QStringList names;
    for (int k = 0; k < kPhotos; ++k) {
        // Numbering from 10 gives photo10.png to photo17.png, all two digits, so sorting by name
        // keeps the order of the pictures.
        names << QStringLiteral("photo%1.png").arg(k + 10);
        ASSERT_TRUE(cv::imwrite((folder + QLatin1Char('/') + names.last()).toStdString(), MarkedPhoto(k)));
    }
    const QString zipPath = dir.filePath(QStringLiteral("frames.zip"));
    {
        // The inner block destroys the window before the engine and the render system are shut
        // down below.
        Revidovuz window(storage);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.Ready();
        RevidovuzClass& ui = *window.Ui();
        CommonActions* actions = window.GetCommonActions();
        ASSERT_TRUE(actions && actions->PhotoImport() && actions->PhotoImport()->View());

        // Import -> crop -> editor -> player.
        auto boxes = ScriptedBoxes::Install({}, BoxAnswer::First);
        // The helpers' own assertions return only from the helpers; this wrapper makes the test
        // stop too.
        ASSERT_NO_FATAL_FAILURE(screentest::ImportPhotosToTheCrop(*actions, folder, names));
        ASSERT_NO_FATAL_FAILURE(screentest::ContinueFromTheCropToThePlayer(ui));
        auto* player = GetModeScreen<VexaShowView>(kPlayerComponent);
        ASSERT_TRUE(player);

        // The file bar's AR button: the wizard's first page.
        ASSERT_TRUE(ui.btnARFactory);
        ui.btnARFactory->click();
        QPointer<QDialog> main = WaitForPage("CreateHologramStep1MainView");
        ASSERT_TRUE(main);
        EXPECT_TRUE(player->HasARFactoryRouter());
        Shoot(main, shots + QStringLiteral("/ar-road-page0.png"));

        Press(main, "btnExportPNG");
        QPointer<QDialog> exportPage = WaitForPage("CreateHologramStep1ExportView");
        ASSERT_TRUE(exportPage);
        EXPECT_FALSE(main->isVisible());
        Shoot(exportPage, shots + QStringLiteral("/ar-road-page1.png"));

        // The ZIP through a scripted save dialog; the result box follows.
        const size_t before = boxes->Texts().size();
        {
            // Set up before the press, because click() runs its slots at once and a modal dialog
            // would hold it there until answered.
            DialogScript save("QFileDialog", {[&](QWidget* widget) {
                                  auto* dialog = qobject_cast<QFileDialog*>(widget);
                                  ASSERT_TRUE(dialog);
                                  dialog->selectFile(zipPath);
                                  // QFileDialog's accept() is protected, while QDialog's is
                                  // public. The call is virtual, so the file dialog's version
                                  // still runs.
                                  static_cast<QDialog*>(dialog)->accept();
                              }});
            Press(exportPage, "btnExportZIP");
            ASSERT_TRUE(QTest::qWaitFor([&] { return save.StepsRun() == 1; }, 30000));
        }
        // Any new box ends this wait, whatever it says; the checks on the file decide whether the
        // export worked.
        ASSERT_TRUE(QTest::qWaitFor([&] { return boxes->Texts().size() > before; }, 300000)) << "no export result";
        ASSERT_TRUE(QFile::exists(zipPath));
        QProcess unzip;
        // "unzip -t" tests the archive's entries without extracting them and exits with 0 when it
        // finds no errors. The tool must be installed, or waitForFinished fails.
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-t"), zipPath});
        ASSERT_TRUE(unzip.waitForFinished(120000));
        EXPECT_EQ(unzip.exitCode(), 0) << unzip.readAllStandardOutput().constData();
        ASSERT_TRUE(QTest::qWaitFor([&] { return exportPage && exportPage->isEnabled(); }, 30000));

        Press(exportPage, "btnCreateHologram");
        QPointer<QDialog> step2 = WaitForPage("CreateHologramStep2View");
        ASSERT_TRUE(step2);
        auto* status = step2->findChild<QLabel*>(QStringLiteral("lblImportStatus"));
        ASSERT_TRUE(status);
        const QString uploaded = TranslatorMessage::Tr(QStringLiteral("#FilesUploaded"));
        // If the label already had this text, the wait after the import could end before anything
        // was imported.
        EXPECT_NE(status->text(), uploaded) << "nothing imported yet";
        const size_t boxesBeforeImport = boxes->Texts().size();

        // The exported ZIP comes back through a scripted open dialog; the
        // import line tells how it went.
        {
            DialogScript open("QFileDialog", {[&](QWidget* widget) {
                                  auto* dialog = qobject_cast<QFileDialog*>(widget);
                                  ASSERT_TRUE(dialog);
                                  dialog->selectFile(zipPath);
                                  static_cast<QDialog*>(dialog)->accept();
                              }});
            Press(step2, "btnImportFiles");
            ASSERT_TRUE(QTest::qWaitFor([&] { return open.StepsRun() == 1; }, 30000));
        }
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // step2 is tested first because status is a plain pointer to its child and dies
                // with it. A new box also ends the wait, so a refused import is reported at once
                // instead of after five minutes.
                return step2 && step2->isEnabled()
                    && (status->text() == uploaded || boxes->Texts().size() > boxesBeforeImport);
            },
            300000))
            << "no import result";
        EXPECT_FALSE(status->isHidden());
        EXPECT_EQ(status->text(), uploaded) << "boxes: " << boxes->Texts().size() - boxesBeforeImport;
        Shoot(step2, shots + QStringLiteral("/ar-road-page4.png"));

        // Step one's header leads back.
        auto* steps = step2->findChild<HologramStepsWidget*>(QStringLiteral("frSteps"));
        ASSERT_TRUE(steps);
        // Press looks for QPushButtons by name, so the step gets a mouse click at a point inside
        // it instead.
        QTest::mouseClick(steps->GetFirstStep(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QApplication::processEvents();
        // Comparing with main proves that the hidden first page came back, not a new one.
        ASSERT_EQ(WaitForPage("CreateHologramStep1MainView"), main);

        Press(main, "btnCancel");
        // Closing or hiding the pages is not enough: the three pointers become null only when the
        // dialogs are destroyed.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !player->HasARFactoryRouter() && !main && !exportPage && !step2; },
                                    30000))
            << "the closed wizard goes with every page";

        QApplication::processEvents();
        window.Clear();
    }
    SignInGate::Instance().SetState(0);
    RegService::Instance().SetCurrentUser(nullptr);
    // The engine was started with the render system's manager and widget, so it shuts down before
    // they are released.
    engine->Shutdown();
    RenderSystem::Instance().Release();
}

} // namespace
