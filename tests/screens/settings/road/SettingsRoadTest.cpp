// The studio's real window on the X server: its Settings button opens the
// "Help & Options" screen, whose rows open the data-folders dialog and whose
// "Check updates" reaches the download dialog of a local update server; its
// Help button opens help and, from there, about. The whole screen is saved
// at each stop, so the window and the dialog over it show together.
#include "GUI/ui/RevidovuzClass.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "Sources/Utils/VersionChecker/VersionChecker.h"
#include "Sources/Utils/VexaInit/Storage/TemporaryStorage.h"
#include "screens/mainwindow/window/Revidovuz.h"
#include "screens/settings/datafolders/VexaDataFolders.h"
#include "screens/settings/help/VexaAbout.h"
#include "screens/settings/help/VexaHelp.h"
#include "screens/settings/items/VexaSettingsItem.h"
#include "screens/settings/settingsscreen/VexaSettings.h"
#include "screens/settings/updatedownload/DownloadNewVersion.h"
#include "screens/settings/updatedownload/DownloadNewVersionView.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/support/LoopbackWebServer.h"
#include "viewmodes/core/ModeHistory.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QTranslator>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

// Objects of one source file are initialised in the order they are defined, so this one is built
// before the platform choice and the translator registration below, and it lives until the program
// ends.
const velmoratest::SandboxHome g_home;

// The screen is grabbed from the X server itself: the offscreen platform
// has no screen holding several windows.
const bool kOnXServer = [] {
    // Qt picks its platform plugin when the application object is constructed, so the variable has
    // to be set during static initialisation, before main runs. A platform the caller has already
    // chosen is kept, and without a DISPLAY nothing is changed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    // The value carries no information; the constant exists so that its initialiser runs.
    return true;
}();

// GoogleTest calls SetUp once before the first test and TearDown once after the last, so one
// catalogue serves every test of the program.
class EnglishTexts : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // A fatal failure here keeps GoogleTest from running the tests at all, so a missing
        // catalogue shows up as one clear error and not as many wrong texts.
        ASSERT_TRUE(m_english.load(QStringLiteral(VELMORA_EN_CATALOGUE)));
        QCoreApplication::installTranslator(&m_english);
    }
    void TearDown() override { QCoreApplication::removeTranslator(&m_english); }

private:
    QTranslator m_english;
};

// GoogleTest takes ownership of the environment, so nothing here deletes it. The initialiser
// registers it before main runs.
const auto* const g_english = ::testing::AddGlobalTestEnvironment(new EnglishTexts);

using screentest::BoxAnswer;
using screentest::DialogScript;
using screentest::ScriptedBoxes;
using velmoratest::LoopbackWebServer;

// Counts the colours on a grid of every seventh pixel, so a 70 by 70 image costs 100 reads and not
// 4900. The result is a lower bound: a blank picture gives 1 and a null image, having no pixels,
// gives 0.
int DistinctColours(const QImage& image)
{
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7)
            colours.insert(image.pixel(x, y));
    return static_cast<int>(colours.size());
}

// Waits until the dialog is drawn, then saves the whole screen.
QImage ShootScreen(QWidget* dialog, const QString& name)
{
    // A timeout is recorded but does not stop the function, so a picture is still saved to show
    // what was on the screen.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog, 30000)) << name.toStdString();
    dialog->raise();
    dialog->activateWindow();
    // repaint() draws at once, while raising and activating need answers from the window system;
    // the rounds of event handling give those time to arrive.
    for (int i = 0; i < 5; ++i) {
        dialog->repaint();
        QApplication::processEvents();
    }
    QImage image = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    // A null or nearly uniform grab counts as no grab. The replacement shows the dialog alone,
    // without the window behind it.
    if (image.isNull() || DistinctColours(image) < 3)
        image = dialog->grab().toImage(); // no root window to grab
    const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
    // Stricter than the test for the fallback: a grab with three or four sampled colours is kept
    // above but fails here, after it has been saved.
    EXPECT_GT(DistinctColours(image), 4) << name.toStdString();
    return image;
}

// Returns null when the widget is of another type and records the failure. Callers still need
// their own ASSERT_TRUE, because an expectation in here cannot leave the calling step before it
// uses the pointer.
template <typename T>
T* As(QWidget* widget)
{
    auto* typed = qobject_cast<T*>(widget);
    EXPECT_NE(typed, nullptr);
    return typed;
}

// Gives every test a fresh storage folder and a shown main window. The folder is declared first
// and so destroyed last, after the storage that lives in it.
class SettingsRoad : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The update checker keeps its files below the temporary root.
        static QTemporaryDir temporaryRoot;
        // The directory is a function-local static, so TMPDIR goes on naming an existing folder
        // until the program exits, not just until this function returns.
        qputenv("TMPDIR", QFile::encodeName(temporaryRoot.path()));
        // As start-up does: the download shows its window through this hook.
        InstallDownloadNewVersionView();
    }

    void SetUp() override
    {
        // The mode history, the settings and the user settings are shared by the whole process;
        // setting them here keeps one test's leftovers from steering the next.
        ModeHistory::Global().Reset();
        Settings::General().DeveloperMode = false;
        UserSettings::Instance()->SetValue(QStringLiteral("FirstLaunch"), false);
        ASSERT_TRUE(m_dir.isValid());
        const QString root = m_dir.filePath(QStringLiteral("storage"));
        // The path is captured by value, because the storage keeps the callback after this
        // function's local string is gone.
        m_storage = std::make_shared<TemporaryStorage>([root] { return root; });
        ASSERT_TRUE(m_storage->Create());
        m_window = std::make_unique<Revidovuz>(m_storage);
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get(), 30000));
        m_window->Ready();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // Pending events are handled while the window still exists; the history is reset only
        // after the window is gone, so nothing the window does while closing stays in it.
        QApplication::processEvents();
        m_window->Clear();
        m_window.reset();
        ModeHistory::Global().Reset();
    }

    QTemporaryDir m_dir;
    std::shared_ptr<TemporaryStorage> m_storage;
    std::unique_ptr<Revidovuz> m_window;
};

TEST_F(SettingsRoad, SettingsToDataFoldersAndTheDownloadDialog)
{
    // Half the installer arrives and the rest never does, so the download
    // dialog stays up until its Cancel.
    QByteArray installer(400000, '#');
    LoopbackWebServer::Response installerResponse;
    installerResponse.body = installer;
    installerResponse.contentType = "application/octet-stream";
    // 400000 bytes are sent but 800000 are announced, so the transfer stops at exactly half. The
    // bar value and the 50% title checked below both follow from this.
    installerResponse.declaredLength = installer.size() * 2;
    // Empty for now: its row needs the server's address, which is used only after Start. The
    // handler holds it by reference and so serves the text filled in later. Being declared before
    // the server, it also outlives it.
    QByteArray list;
    LoopbackWebServer server([&](const LoopbackWebServer::Request& request) {
        if (request.target.startsWith("/velmora/versions.csv")) {
            LoopbackWebServer::Response response;
            response.body = list;
            return response;
        }
        if (request.target == "/setup.run")
            return installerResponse;
        LoopbackWebServer::Response missing;
        missing.status = 404;
        return missing;
    });
    ASSERT_TRUE(server.Start());
    list = "9.0.0;0;" + server.Url(QStringLiteral("/setup.run")).toUtf8() + ";\n";

    auto boxes = ScriptedBoxes::Install({}, BoxAnswer::First);
    bool foldersShown = false;
    bool downloadShown = false;
    int barValue = -1;
    // The scripts are in place before the Settings button is pressed, because their steps run
    // while that click is still being handled.
    DialogScript folders("VexaDataFolders", {[&](QWidget* widget) {
                             auto* dialog = As<VexaDataFolders>(widget);
                             ASSERT_TRUE(dialog);
                             ShootScreen(dialog, QStringLiteral("road-data-folders"));
                             EXPECT_FALSE(dialog->Form().txtVXMFolder->text().isEmpty());
                             EXPECT_FALSE(dialog->Form().txtCacheFolder->text().isEmpty());
                             foldersShown = true;
                             dialog->reject();
                         }});
    DialogScript download("DownloadNewVersion", {[&](QWidget* widget) {
                              auto* dialog = As<DownloadNewVersion>(widget);
                              ASSERT_TRUE(dialog);
                              // Shot from the checker's own loop, which the step
                              // must give back first: the download runs in it.
                              // The shot waits for the half that was sent to
                              // reach the bar; a bar that never moves is shot
                              // and cancelled after a generous ceiling.
                              auto* poll = new QTimer(dialog);
                              // The step returns long before the timer fires, so its own locals
                              // must not be captured by reference. The clock is shared and the
                              // pointers are copied; only variables of the test body, which
                              // outlast the dialog, are referenced.
                              auto sinceShown = std::make_shared<QElapsedTimer>();
                              sinceShown->start();
                              // With the dialog as context and as the timer's parent, both the
                              // connection and the timer end with it.
                              QObject::connect(poll, &QTimer::timeout, dialog, [&, poll, dialog, sinceShown] {
                                  const int value = dialog->Form().progressBar->value();
                                  if (value < installer.size() && sinceShown->elapsed() < 60000)
                                      return;
                                  // Stopped first, because ShootScreen handles events and a
                                  // further timeout would enter this function again.
                                  poll->stop();
                                  barValue = value;
                                  ShootScreen(dialog, QStringLiteral("road-download"));
                                  EXPECT_FALSE(dialog->Form().lblText->text().isEmpty());
                                  // Message keys begin with '#', as in "#NewVersionIsAvailable",
                                  // so a text starting with one was never translated.
                                  EXPECT_FALSE(dialog->Form().lblText->text().startsWith(QLatin1Char('#')));
                                  EXPECT_TRUE(dialog->windowTitle().endsWith(QStringLiteral("50%")))
                                      << dialog->windowTitle().toStdString();
                                  downloadShown = true;
                                  dialog->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
                              });
                              poll->start(100);
                          }});
    bool settingsShown = false;
    int rows = 0;
    DialogScript settings("VexaSettings", {[&](QWidget* widget) {
                              auto* screen = As<VexaSettings>(widget);
                              ASSERT_TRUE(screen);
                              rows = screen->Rows().size();
                              ShootScreen(screen, QStringLiteral("road-settings"));
                              settingsShown = true;
                              VexaSettingsItem* row = screen->Row(DataFolders);
                              ASSERT_TRUE(row);
                              // Returns once the folders dialog has been rejected by its own
                              // script, so the steps below run with the settings screen in front
                              // again.
                              row->Form().btnAction->click();
                              // Set before the check starts, so that the version list is requested
                              // from the loopback server.
                              screen->UpdateChecker()->SetVersionListUrl(
                                  server.Url(QStringLiteral("/velmora/versions.csv")));
                              screen->Form().btnCheckUpdates->click();
                              screen->Form().btnClose->click();
                          }});

    QToolButton* button = m_window->Ui()->btnSettings;
    // click() does nothing on a disabled button; asserting this first names the cause and not just
    // the missing screens.
    ASSERT_TRUE(button->isEnabled());
    button->click();

    EXPECT_TRUE(settingsShown);
    EXPECT_GT(rows, 0);
    EXPECT_TRUE(foldersShown);
    EXPECT_TRUE(downloadShown);
    // Still -1 if the polling never reached its end, and below 400000 if the time ceiling ended
    // it.
    EXPECT_EQ(barValue, installer.size());
    // Only the question before the download: its Cancel ends it silently.
    ASSERT_EQ(boxes->Texts().size(), 1u);
    EXPECT_EQ(boxes->Texts().front(), TranslatorMessage::Tr(QStringLiteral("#NewVersionIsAvailable")));
    EXPECT_FALSE(button->isChecked());
}

TEST_F(SettingsRoad, HelpToAbout)
{
    auto boxes = ScriptedBoxes::Install({}, BoxAnswer::First);
    bool aboutShown = false;
    // Declared before the help script, whose step opens this dialog: About runs nested inside
    // Help.
    DialogScript about("VexaAbout", {[&](QWidget* widget) {
                           auto* dialog = As<VexaAbout>(widget);
                           ASSERT_TRUE(dialog);
                           ShootScreen(dialog, QStringLiteral("road-about"));
                           EXPECT_TRUE(dialog->Form().textBrowser->toPlainText().contains(QStringLiteral("1.2.0")));
                           aboutShown = true;
                           dialog->close();
                       }});
    bool helpShown = false;
    DialogScript help("VexaHelp", {[&](QWidget* widget) {
                          auto* dialog = As<VexaHelp>(widget);
                          ASSERT_TRUE(dialog);
                          ShootScreen(dialog, QStringLiteral("road-help"));
                          helpShown = true;
                          // About opens and is closed by its script within this click, so OK is
                          // pressed only after it and ends the help dialog, which lets the Help
                          // button's click return.
                          dialog->Form().btnAbout->click();
                          dialog->Form().btnOk->click();
                      }});

    QToolButton* button = m_window->Ui()->btnHelp;
    ASSERT_TRUE(button->isEnabled());
    button->click();

    EXPECT_TRUE(helpShown);
    EXPECT_TRUE(aboutShown);
    EXPECT_FALSE(button->isChecked());
    EXPECT_TRUE(boxes->Texts().empty());
}

} // namespace
