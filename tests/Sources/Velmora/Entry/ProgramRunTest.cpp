// Runs the whole program inside the test process, with a driver playing
// the user, and reads what it leaves behind.
#include "Sources/Utils/CrashReporter/CrashReporter.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/Languages/ProductTexts.h"
#include "Sources/Utils/SettingsStore/SettingsStore.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/Translator/Translator.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "Sources/Utils/VexaInit/Guard/SingleInstanceGuard.h"
#include "Sources/Velmora/Entry/ProgramEntry.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/Sources/Velmora/Entry/LoopbackHttpSink.h"
#include "tests/Sources/Velmora/Entry/RunSupport.h"
#include "tests/Sources/Velmora/Entry/UiDriver.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ShellCommand.h"
#include "viewmodes/core/ModeHistory.h"
#include "screens/exportdialog/chooseexport/ChooseExportView.h"
#include "screens/settings/datafolders/VexaDataFolders.h"
#include "screens/showmesh/importway/ChooseImportWay.h"
#include "viewmodes/manager/ViewModeSwitching.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QImage>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QThread>
#include <QScreen>
#include <QTimer>
#include <QDir>
#include <QWidget>
#include <QWindow>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>

// These tests run the whole program with an X server, Mesa's worker
// threads and the crash handler installed; LeakSanitizer's exit-time thread
// suspension is unreliable among them (its tracer can fault). Address and
// undefined-behaviour checks stay on.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}

namespace {

using runsupport::FramedDesktop;
using runsupport::LogLines;
using runsupport::UsePlatform;

// Before anything asks for a standard path.
velmoratest::SandboxHome g_home;

int RunProgram()
{
    static char name[] = "Velmora";
    char* argv[] = {name, nullptr};
    return RunVelmora(1, argv);
}

// Whether wanted occurs in lines in this order (other lines between).
::testing::AssertionResult InOrder(const QStringList& lines, const QStringList& wanted)
{
    int at = 0;
    for (const QString& line : wanted) {
        const int found = lines.indexOf(line, at);
        if (found < 0)
            return ::testing::AssertionFailure() << "missing or out of order: \"" << line.toStdString() << "\"";
        at = found + 1;
    }
    return ::testing::AssertionSuccess();
}

QString Enter(const char* step)
{
    return QStringLiteral("->> VexaInitializer | ") + QLatin1String(step);
}

QString Leave(const char* step)
{
    return QStringLiteral("<<- VexaInitializer | ") + QLatin1String(step);
}

// Every step that opens also closes, once.
::testing::AssertionResult Balanced(const QStringList& lines)
{
    for (const QString& line : lines) {
        if (!line.startsWith(QLatin1String("->> VexaInitializer | ")))
            continue;
        const QString closing = QString(line).replace(0, 3, QStringLiteral("<<-"));
        if (lines.count(line) != lines.count(closing))
            return ::testing::AssertionFailure() << "unbalanced: " << line.toStdString();
    }
    return ::testing::AssertionSuccess();
}

const QStringList& StartUpOrder()
{
    static const QStringList order{
        Leave("OpenLogFile"),       Enter("LoadSettings"),      Enter("InitSentryClient"),
        Enter("GPUCheck"),          Enter("LoadUserSettings"),  Enter("LoadSavedAccounts"),
        Enter("ApplyLanguage"),     Enter("LoadFonts"),         Enter("ApplyStyle"),
        Enter("CreateSplash"),      Enter("ApplyWebViewFonts"), Enter("InitRender"),
        Enter("InitImageProcLib"),  Enter("CreateServices"),    Enter("CheckConnection"),
        Enter("CheckDataFolders"),  Enter("CreateDataFolders"), Enter("CheckFreeSpace"),
        Enter("CheckKeyboardSwitcher"), Enter("SignIn"),        Leave("SignIn"),
        Leave("Init"),
    };
    return order;
}

const QStringList& ShutDownOrder()
{
    static const QStringList order{
        QStringLiteral("Termination requested (signal 15)"),
        QStringLiteral("Event loop ended"),
        QStringLiteral("->>  Revidovuz | Clear"),
        QStringLiteral("<<-  Revidovuz | Clear"),
        Enter("Shutdown"),
        Leave("Shutdown"),
        QStringLiteral("->> ~Revidovuz"),
        QStringLiteral("<<- ~Revidovuz"),
    };
    return order;
}

void ExpectFullRun(const char* platform)
{
    if (!UsePlatform(platform))
        GTEST_SKIP() << "OpenGL needs an X server (DISPLAY)";
    UiDriver driver;
    const int exitCode = RunProgram();
    EXPECT_EQ(exitCode, 0);

    const QStringList lines = LogLines();
    EXPECT_TRUE(InOrder(lines, StartUpOrder()));
    EXPECT_TRUE(InOrder(lines, {Leave("Init"), Enter("InitTemporatyStorage"),
                                QStringLiteral("VexaInitializer | InitTemporatyStorage temporaty storage is created"),
                                Leave("InitTemporatyStorage")}));
    EXPECT_TRUE(InOrder(lines, QStringList{Leave("InitTemporatyStorage")} + ShutDownOrder()));
    EXPECT_TRUE(Balanced(lines));

    const UiRecord& record = driver.Record();
    EXPECT_EQ(record.mainWindowTitle, record.applicationName);
    EXPECT_FALSE(record.mainWindowTitle.startsWith(QLatin1Char('#'))) << "the title is translated";
    EXPECT_TRUE(record.dialogs.contains(QStringLiteral("VexaSignIn")));
    EXPECT_TRUE(record.temporaryFolderExisted);
    // Everything was let go: the temporary folder, crash reporting, the guard.
    EXPECT_FALSE(QFileInfo::exists(DataPaths::TempDir()));
    EXPECT_FALSE(CrashReporter::IsInstalled());
    SingleInstanceGuard next(QString::fromLatin1(ApplicationKey()));
    EXPECT_TRUE(next.TryToRun());
}

} // namespace

TEST(ProgramRun, StartsRunsItsEventLoopAndShutsDownInOrderOnSigtermUnderX)
{
    ExpectFullRun("xcb");
}

TEST(ProgramRun, StartsRunsItsEventLoopAndShutsDownInOrderOffscreen)
{
    ExpectFullRun("offscreen");
}

// A start, in either edition, applies a language but stores none: "Locale"
// is the user's choice, and stored before it a later choice of the system
// or the edition would be taken for one.
TEST(ProgramRun, AStartStoresNoLanguageUntilTheUserChoosesOne)
{
    if (!UsePlatform("offscreen"))
        GTEST_SKIP() << "OpenGL needs an X server (DISPLAY)";
    UiDriver driver;
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_FALSE(Translator::Instance()->CurrentLanguage().isEmpty());
    // The settings as the next start reads them.
    QFile stored(DataPaths::UserSettingsFile());
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly)) << "the start stores its other settings";
    EXPECT_FALSE(stored.readAll().contains("<Locale")) << DataPaths::UserSettingsFile().toStdString();
}

TEST(ProgramRun, MainWindowCloseEndsTheEventLoopWithTheSameShutDown)
{
    if (!UsePlatform("offscreen"))
        GTEST_SKIP() << "OpenGL needs an X server (DISPLAY)";
    UiDriver driver([] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() == QLatin1String("Revidovuz"))
                window->close();
        }
    });
    EXPECT_EQ(RunProgram(), 0);
    const QStringList lines = LogLines();
    EXPECT_TRUE(InOrder(lines, QStringList{Leave("Init")} + ShutDownOrder().mid(1)));
    EXPECT_FALSE(lines.contains(QStringLiteral("Termination requested (signal 15)")));
}

TEST(ProgramRun, SecondInstanceShowsItsMessageSendsOneEventAndWritesNothing)
{
    if (!UsePlatform("offscreen"))
        GTEST_SKIP() << "needs an X server (DISPLAY)";
    // The running first instance.
    SingleInstanceGuard first(QString::fromLatin1(ApplicationKey()));
    ASSERT_TRUE(first.TryToRun());

    // The error-report address is configuration; here a loopback sink.
    LoopbackHttpSink sink;
    SettingsStore* store = SettingsStore::Instance();
    store->CreateNode(QStringLiteral("VexaSettings"), QString())
        .GetOrCreateChild(QStringLiteral("General"))
        .GetOrCreateChild(QStringLiteral("ErrorReportDsn"))
        .SetString(QStringLiteral("http://public:secret@127.0.0.1:%1/7").arg(sink.Port()));

    // The first instance's user settings, which must stay as they are.
    ASSERT_TRUE(QDir().mkpath(DataPaths::DataRoot()));
    ASSERT_TRUE(UserSettings::Instance()->SetValue(QStringLiteral("Locale"), QStringLiteral("en")));
    QFile settingsFile(DataPaths::UserSettingsFile());
    ASSERT_TRUE(settingsFile.open(QIODevice::ReadOnly));
    const QByteArray settingsBefore = settingsFile.readAll();
    settingsFile.close();

    UiDriver driver;
    driver.TranslateDuringRun({QStringLiteral("#AppAlreadyRunning")});
    EXPECT_EQ(RunProgram(), -1);

    EXPECT_EQ(driver.Record().messages, QStringList{driver.Record().translations.value(QStringLiteral("#AppAlreadyRunning"))});
    EXPECT_TRUE(driver.Record().mainWindowTitle.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(DataPaths::LogFile()));
    EXPECT_FALSE(CrashReporter::IsInstalled());
    ASSERT_TRUE(settingsFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(settingsFile.readAll(), settingsBefore);

    ASSERT_TRUE(sink.Wait(10000));
    const std::string& request = sink.Request();
    EXPECT_EQ(request.rfind("POST /api/7/store/ ", 0), 0u) << request;
    EXPECT_NE(request.find("X-Sentry-Auth:"), std::string::npos);
    EXPECT_NE(request.find("Vexa Initialization Failed"), std::string::npos);
    EXPECT_NE(request.find("#AppAlreadyRunning"), std::string::npos);
}

TEST(ProgramRun, UnusableCacheFolderAsksForFoldersTwiceAndGoesOnWhenAccepted)
{
    if (!UsePlatform("offscreen"))
        GTEST_SKIP() << "OpenGL needs an X server (DISPLAY)";
    // A folder below a plain file cannot be made, even by root.
    const QString blocker = g_home.Home() + QStringLiteral("/blocker");
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(QDir().mkpath(DataPaths::DataRoot()));
    ASSERT_TRUE(UserSettings::Instance()->SetValue(QStringLiteral("ImgProcCacheDir"), blocker + QStringLiteral("/cache")));

    UiDriver driver;
    driver.TranslateDuringRun({QStringLiteral("#ErrorTempDirectoryAccess")});
    EXPECT_EQ(RunProgram(), 0);

    const UiRecord& record = driver.Record();
    EXPECT_EQ(record.dialogs, (QStringList{QStringLiteral("VexaDataFolders"), QStringLiteral("VexaSignIn"),
                                           QStringLiteral("VexaDataFolders")}));
    QString tempMessage = record.translations.value(QStringLiteral("#ErrorTempDirectoryAccess"));
    tempMessage.replace(QLatin1String("%1"), DataPaths::TempDir());
    EXPECT_TRUE(record.messages.contains(tempMessage)) << record.messages.join(QLatin1Char('|')).toStdString();
    // Accepted: the main window opens although the folder is still missing.
    EXPECT_EQ(record.mainWindowTitle, record.applicationName);
    EXPECT_FALSE(record.temporaryFolderExisted);
    EXPECT_TRUE(InOrder(LogLines(), {Enter("InitTemporatyStorage"),
                                     QStringLiteral("VexaInitializer | InitTemporatyStorage failed to create temporary storage"),
                                     Leave("InitTemporatyStorage")}));
}

TEST(ProgramRun, LeavingTheDataFoldersDialogAfterTheTemporaryFolderFailedEndsWithZero)
{
    if (!UsePlatform("offscreen"))
        GTEST_SKIP() << "OpenGL needs an X server (DISPLAY)";
    const QString blocker = g_home.Home() + QStringLiteral("/blocker");
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(QDir().mkpath(DataPaths::DataRoot()));
    ASSERT_TRUE(UserSettings::Instance()->SetValue(QStringLiteral("ImgProcCacheDir"), blocker + QStringLiteral("/cache")));

    UiDriver driver;
    driver.SetDataFoldersAnswers({true, false});
    EXPECT_EQ(RunProgram(), 0);

    EXPECT_TRUE(driver.Record().mainWindowTitle.isEmpty());
    const QStringList lines = LogLines();
    EXPECT_TRUE(InOrder(lines, {Enter("InitTemporatyStorage"),
                                QStringLiteral("VexaInitializer | InitTemporatyStorage user exit"), Enter("Shutdown"),
                                Leave("Shutdown")}));
    // The cancel path writes no closing trace.
    EXPECT_FALSE(lines.contains(Leave("InitTemporatyStorage")));
    EXPECT_FALSE(lines.contains(QStringLiteral("Event loop ended")));
}

// The program as an operator sees it: on an X server, with a fresh home and
// the first-launch welcome already seen, it opens the 3D View home mode and
// gets ready; the screen is kept as a picture, then the program is asked to
// shut down.
TEST(ProgramRun, OpensThe3DViewHomeModeGetsReadyAndShutsDownUnderX)
{
    if (!UsePlatform("xcb"))
        GTEST_SKIP() << "needs an X server (DISPLAY)";
    QDir().mkpath(QFileInfo(FixedDataPaths::UserSettingsFile()).path());
    ASSERT_TRUE(UserSettings::Instance()->SetValue(QStringLiteral("FirstLaunch"), false));

    const QString picture = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots/home-3dview.png");
    QDir().mkpath(QFileInfo(picture).path());
    QFile::remove(picture);
    bool grabbed = false;
    UiDriver driver([&] {
        // Polls the log until the window opened its home mode and got ready.
        auto* poll = new QTimer(qApp);
        QObject::connect(poll, &QTimer::timeout, [&, poll] {
            const QStringList lines = LogLines();
            if (!lines.contains(QStringLiteral("Revidovuz | ShowEvent | SwitchViewMode e3DViewMode")) ||
                !lines.contains(QStringLiteral("<<- Revidovuz | Ready")))
                return;
            poll->stop();
            poll->deleteLater();
            QApplication::processEvents();
            if (QScreen* screen = QGuiApplication::primaryScreen())
                grabbed = screen->grabWindow(0).save(picture);
            std::raise(SIGTERM);
        });
        poll->start(100);
    });
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_TRUE(grabbed);
    EXPECT_TRUE(QFileInfo::exists(picture));

    const QStringList lines = LogLines();
    EXPECT_TRUE(InOrder(lines, {QStringLiteral("->> Revidovuz"), QStringLiteral("<<- Revidovuz"),
                                QStringLiteral("Revidovuz | ShowEvent | SwitchViewMode e3DViewMode"),
                                QStringLiteral("<<- Revidovuz | Ready")}));
    EXPECT_TRUE(InOrder(lines, ShutDownOrder()));
    // Termination closes the window through its exit question, which the
    // driver answers; the question never outlives the loop.
    EXPECT_TRUE(InOrder(lines, {QStringLiteral("Termination requested (signal 15)"),
                                QStringLiteral("->> Revidovuz | closeEvent"), QStringLiteral("<<- Revidovuz | closeEvent"),
                                QStringLiteral("Event loop ended")}));
}

namespace {

QStringList g_qtMessages;
QtMessageHandler g_previousHandler = nullptr;

// Qt's own handler prints a message of a named category behind its name.
QStringList g_qtConsoleLines;
// The debug and information messages, which reach the console too.
QStringList g_qtDebugMessages;

void CollectQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    g_qtMessages.append(text);
    if (type == QtDebugMsg || type == QtInfoMsg)
        g_qtDebugMessages.append(text);
    const QString category = QString::fromLatin1(context.category ? context.category : "default");
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        g_qtConsoleLines.append(line);
        if (category != QLatin1String("default"))
            g_qtConsoleLines.append(category + QStringLiteral(": ") + line);
    }
    if (g_previousHandler)
        g_previousHandler(type, context, text);
}

// What the X server showed of the splash while start-up kept the event loop
// busy, beside what the splash paints.
struct SplashShot
{
    bool armed = false;
    bool taken = false;
    QRect rect;
    QImage screen;
    QImage own;
};
SplashShot g_splash;

QWidget* ShownSplash()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->windowType() == Qt::SplashScreen && widget->isVisible())
            return widget;
    }
    return nullptr;
}

// Runs on the GUI thread as the main window starts to be built, the splash
// shown and the loop blocked: the screen is read by an outside program.
void OnLogLine(const QString& text, bool)
{
    if (!g_splash.armed || g_splash.taken || text != QLatin1String("->> Revidovuz"))
        return;
    g_splash.taken = true;
    QWidget* splash = ShownSplash();
    if (!splash)
        return;
    g_splash.rect = splash->geometry();
    g_splash.own = splash->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QString file = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots/startup-splash.png");
    QDir().mkpath(QFileInfo(file).path());
    QFile::remove(file);
    const QString display = qEnvironmentVariable("DISPLAY");
    const std::string command = "import -display '" + display.toStdString() + "' -window root '" +
                                file.toStdString() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) == 0)
        g_splash.screen = QImage(file).convertToFormat(QImage::Format_RGB32);
}

// Share of the splash's pixels the screen shows as the splash paints them.
double SplashMatch()
{
    if (g_splash.screen.isNull() || g_splash.own.isNull() || g_splash.rect.isEmpty())
        return 0.0;
    const QImage onScreen = g_splash.screen.copy(g_splash.rect);
    const QImage own = g_splash.own.scaled(onScreen.size());
    int same = 0;
    for (int y = 0; y < own.height(); ++y) {
        for (int x = 0; x < own.width(); ++x) {
            const QColor a = QColor::fromRgb(own.pixel(x, y));
            const QColor b = QColor::fromRgb(onScreen.pixel(x, y));
            if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 48)
                ++same;
        }
    }
    return static_cast<double>(same) / (own.width() * own.height());
}

} // namespace

// The start, a screen change, a video import and the exit reach Qt's
// message handler with no complaint of painting or of OpenGL objects left
// without their context, write nothing else to the console, and the splash
// is on the screen while start-up keeps the loop busy.
TEST(ProgramRun, StartScreenChangeVideoImportAndExitAreQuietAndTheSplashShowsDuringStartUp)
{
    if (!UsePlatform("xcb"))
        GTEST_SKIP() << "needs an X server (DISPLAY)";
    const FramedDesktop desktop;
    if (!desktop.Ready())
        GTEST_SKIP() << "needs Xvfb and openbox (scripts/install-deps.sh)";
    QDir().mkpath(QFileInfo(FixedDataPaths::UserSettingsFile()).path());
    ASSERT_TRUE(UserSettings::Instance()->SetValue(QStringLiteral("FirstLaunch"), false));
    // A clip as a phone or a camera leaves it: H.264 in MP4.
    const QString clip = g_home.Home() + QStringLiteral("/turntable clip.mp4");
    velmora_test::RunCommand("ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi "
                             "-i testsrc=size=320x240:rate=25 -t 2 -c:v libx264 -x264-params log-level=error "
                             "-pix_fmt yuv420p '" + clip.toStdString() + "'");
    ASSERT_TRUE(QFileInfo(clip).size() > 0);
    static const bool listening = [] {
        LogHub::AddLogListener(OnLogLine);
        return true;
    }();
    (void)listening;
    g_splash = SplashShot();
    g_splash.armed = true;
    g_qtMessages.clear();
    g_qtConsoleLines.clear();
    g_qtDebugMessages.clear();
    g_previousHandler = qInstallMessageHandler(CollectQtMessage);

    QRect frame;
    QRect available;
    bool videoScreenShown = false;
    UiDriver driver([&] {
        // Each step once the user could take it: the window has enabled its
        // buttons, then one screen change, a video import and the exit.
        using runsupport::When;
        const int ceilingMs = 60000;
        const auto loadButton = [] {
            QWidget* main = runsupport::MainWindow();
            return main ? main->findChild<QAbstractButton*>(QStringLiteral("btnLoad3DView")) : nullptr;
        };
        When(runsupport::MainWindowReady, "the main window ready", [&, loadButton] {
            SwitchViewMode(16);
            QTimer::singleShot(500, [&, loadButton] {
                if (QWidget* main = runsupport::MainWindow()) {
                    frame = main->frameGeometry();
                    available = main->screen()->availableGeometry();
                }
                SwitchViewMode(15);
                When([loadButton] {
                    QAbstractButton* load = loadButton();
                    return load && load->isVisible() && load->isEnabled();
                }, "Load 3D View enabled", [&, loadButton] {
                    runsupport::ClickLater(loadButton());
                    // The video screen opens once the clip is loaded.
                    When([] { return GetCurrentViewModeId() == 10 && !QApplication::activeModalWidget(); },
                         "the video screen", [&] {
                             videoScreenShown = true;
                             QTimer::singleShot(1000, [] { std::raise(SIGTERM); });
                         }, ceilingMs);
                }, ceilingMs);
            });
        }, ceilingMs);
    });
    driver.HandleWindows([&](QWidget* window) {
        if (runsupport::ChooseFileIn(window, clip))
            return true;
        // The list of chosen videos: imported as they are.
        if (window->objectName() == QLatin1String("ImportPhotosSortList")) {
            if (auto* import = window->findChild<QAbstractButton*>(QStringLiteral("btnImport")))
                runsupport::ClickLater(import);
            return true;
        }
        return false;
    });
    runsupport::StderrCapture console(QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/console-stderr.txt"));
    EXPECT_EQ(RunProgram(), 0);
    const QString written = console.Stop();
    qInstallMessageHandler(g_previousHandler);
    g_splash.armed = false;
    EXPECT_TRUE(videoScreenShown) << "the video screen did not open";

    // Nothing reaches the console but Qt's own complaints, which are judged
    // below: no flag, no metadata, no version list, no line of the log.
    QStringList stray;
    for (const QString& line : written.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (!g_qtConsoleLines.contains(line))
            stray.append(line);
    }
    EXPECT_TRUE(stray.isEmpty()) << stray.join(QLatin1Char('\n')).toStdString();
    // Of debug output only the error reporter's two lines, which it writes
    // there by design when no report address is set; a video's metadata,
    // a flag or a file list belong in the log.
    const QStringList reporterLines{QStringLiteral("Raven client is disabled."),
                                    QStringLiteral("Sentry has not been initialized succefully. Failed to send message.")};
    for (const QString& message : g_qtDebugMessages)
        EXPECT_TRUE(reporterLines.contains(message)) << message.toStdString();

    for (const QString& message : g_qtMessages) {
        for (const char* fault : {"QPainter::begin", "Painter not active", "QOpenGLTexturePrivate::destroy"})
            EXPECT_FALSE(message.contains(QLatin1String(fault))) << message.toStdString();
        // No picture is missing from the resources, and what belongs in the
        // log (the version list's file, a bare flag) stays off the console.
        EXPECT_FALSE(message.contains(QLatin1String("Cannot open file ':/"))) << message.toStdString();
        EXPECT_FALSE(message.startsWith(QLatin1String("versions:"))) << message.toStdString();
        EXPECT_NE(message, QLatin1String("true"));
    }
    ASSERT_TRUE(g_splash.taken);
    ASSERT_FALSE(g_splash.rect.isEmpty()) << "the splash was not shown while the main window was built";
    ASSERT_FALSE(g_splash.screen.isNull()) << "the screen could not be read";
    EXPECT_GT(SplashMatch(), 0.9) << "the screen does not show the splash";
    // The title bar is inside the screen's available area, and so is the
    // window's bottom edge.
    ASSERT_FALSE(frame.isEmpty());
    EXPECT_TRUE(available.contains(frame)) << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                           << frame.height() << " on " << available.width() << "x"
                                           << available.height();
}

namespace {

// A picture of the screen under the regional edition's name.
bool ShootScreen(const QString& name)
{
    return runsupport::ShootScreen(QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots/regional-") + name +
                                   QStringLiteral(".png"));
}

// Windows the test opens itself, which the driver must leave alone: it
// would answer a data-folders dialog before the picture is taken.
std::set<const QWidget*> g_testsOwnWindows;

// Shows window, waits until the server exposes it, shoots the screen and
// closes the window; then runs next.
void ShowShootAndClose(QWidget* window, const QString& name, QStringList& shots, std::function<void()> next)
{
    window->setAttribute(Qt::WA_DeleteOnClose);
    g_testsOwnWindows.insert(window);
    QObject::connect(window, &QObject::destroyed, [window] { g_testsOwnWindows.erase(window); });
    window->show();
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, [=, &shots] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!window->windowHandle() || !window->windowHandle()->isExposed() || (modal && modal != window))
            return;
        poll->stop();
        poll->deleteLater();
        window->repaint();
        QApplication::processEvents();
        if (ShootScreen(name))
            shots.append(name);
        window->close();
        next();
    });
    poll->start(50);
}

} // namespace

// What a user of the regional edition sees on a desktop with a window
// manager: the start-up windows, the main window, both choosers and the
// data-folders dialog, kept as pictures of the screen.
TEST(ProgramRun, TheRegionalEditionOnAFramedDesktopInPictures)
{
    if (!UsePlatform("xcb"))
        GTEST_SKIP() << "needs an X server (DISPLAY)";
    const FramedDesktop desktop;
    if (!desktop.Ready())
        GTEST_SKIP() << "needs Xvfb and openbox (scripts/install-deps.sh)";
    QStringList shots;
    int startUpWindow = 0;
    UiDriver driver([&] {
        // Once the window is ready, exposed and no start-up box of the home
        // mode is open any more.
        runsupport::When(runsupport::MainWindowReady, "the main window ready", [&] {
            QWidget* main = runsupport::MainWindow();
            main->repaint();
            QApplication::processEvents();
            if (ShootScreen(QStringLiteral("main-window")))
                shots.append(QStringLiteral("main-window"));
            ShowShootAndClose(new ChooseImportWay(main), QStringLiteral("import-chooser"), shots, [&, main] {
                ShowShootAndClose(new ChooseExportView(main), QStringLiteral("export-chooser"), shots, [&, main] {
                    ShowShootAndClose(new VexaDataFolders(main, nullptr, false), QStringLiteral("data-folders"), shots,
                                      [] { std::raise(SIGTERM); });
                });
            });
        });
    });
    driver.HandleWindows([](QWidget* window) { return g_testsOwnWindows.count(window) > 0; });
    driver.ShootWindowsBeforeAnswering([&](QWidget* window) {
        const QString name = QStringLiteral("startup-%1-%2").arg(++startUpWindow).arg(window->objectName());
        if (ShootScreen(name))
            shots.append(name);
    });
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_TRUE(shots.filter(QStringLiteral("startup-")).size() >= 1) << shots.join(QLatin1Char(' ')).toStdString();
    for (const char* name : {"main-window", "import-chooser", "export-chooser", "data-folders"})
        EXPECT_TRUE(shots.contains(QLatin1String(name))) << name;
}
