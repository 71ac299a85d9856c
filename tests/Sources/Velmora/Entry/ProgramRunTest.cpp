// Runs the whole program inside the test process, with a driver playing
// the user, and reads what it leaves behind.
#include "Sources/Utils/CrashReporter/CrashReporter.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/Languages/ProductTexts.h"
#include "Sources/Utils/SettingsStore/SettingsStore.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "Sources/Utils/VexaInit/Guard/SingleInstanceGuard.h"
#include "Sources/Velmora/Entry/ProgramEntry.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/Sources/Velmora/Entry/LoopbackHttpSink.h"
#include "tests/Sources/Velmora/Entry/UiDriver.h"
#include "tests/support/QtPrinters.h"
#include "screens/exportdialog/chooseexport/ChooseExportView.h"
#include "screens/settings/datafolders/VexaDataFolders.h"
#include "screens/showmesh/importway/ChooseImportWay.h"
#include "viewmodes/manager/ViewModeSwitching.h"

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

// Before anything asks for a standard path.
velmoratest::SandboxHome g_home;

int RunProgram()
{
    static char name[] = "Velmora";
    char* argv[] = {name, nullptr};
    return RunVelmora(1, argv);
}

// The log file's lines without time, thread and kind.
QStringList LogLines()
{
    QFile file(DataPaths::LogFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    const QRegularExpression prefix(QStringLiteral("^[0-9:.]+: 0x[0-9a-f]+: (DEBUG|ERROR): "));
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        lines.append(QString(line).remove(prefix));
    return lines;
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

// OpenGL needs an X server, with the xcb platform and with offscreen alike.
bool UsePlatform(const char* platform)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    qputenv("QT_QPA_PLATFORM", platform);
    return true;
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

void CollectQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    g_qtMessages.append(text);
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

// A display of this test's own with a window manager on it: the splash's
// and the window frame's faults show only where a manager frames windows,
// and the test command's shared display must stay without one.
class FramedDesktop
{
public:
    FramedDesktop()
    {
        m_xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                              QStringLiteral("-screen"), QStringLiteral("0"),
                                              QStringLiteral("1920x1080x24"), QStringLiteral("+extension"),
                                              QStringLiteral("GLX"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!m_xvfb.waitForStarted(30000))
            return;
        QByteArray number;
        while (!number.contains('\n') && m_xvfb.waitForReadyRead(30000))
            number += m_xvfb.readAllStandardOutput();
        if (number.trimmed().isEmpty())
            return;
        m_previous = qgetenv("DISPLAY");
        qputenv("DISPLAY", ":" + number.trimmed());
        // Openbox runs its start-up command once it manages the screen.
        const QString ready = QString::fromStdString(g_home.Home().toStdString()) + QStringLiteral("/wm-ready");
        QFile::remove(ready);
        m_wm.start(QStringLiteral("openbox"), {QStringLiteral("--startup"), QStringLiteral("touch ") + ready});
        if (!m_wm.waitForStarted(30000))
            return;
        for (int i = 0; i < 600 && !QFileInfo::exists(ready); ++i)
            QThread::msleep(100);
        m_ready = QFileInfo::exists(ready);
    }
    ~FramedDesktop()
    {
        for (QProcess* process : {&m_wm, &m_xvfb}) {
            process->terminate();
            process->waitForFinished(30000);
        }
        if (!m_previous.isNull())
            qputenv("DISPLAY", m_previous);
    }
    bool Ready() const { return m_ready; }

private:
    QProcess m_xvfb;
    QProcess m_wm;
    QByteArray m_previous;
    bool m_ready = false;
};

// The start, a screen change and the exit reach Qt's message handler with
// no complaint of painting or of OpenGL objects left without their context,
// and the splash is on the screen while start-up keeps the loop busy.
TEST(ProgramRun, StartScreenChangeAndExitAreQuietAndTheSplashShowsDuringStartUp)
{
    if (!UsePlatform("xcb"))
        GTEST_SKIP() << "needs an X server (DISPLAY)";
    const FramedDesktop desktop;
    if (!desktop.Ready())
        GTEST_SKIP() << "needs Xvfb and openbox (scripts/install-deps.sh)";
    QDir().mkpath(QFileInfo(FixedDataPaths::UserSettingsFile()).path());
    ASSERT_TRUE(UserSettings::Instance()->SetValue(QStringLiteral("FirstLaunch"), false));
    static const bool listening = [] {
        LogHub::AddLogListener(OnLogLine);
        return true;
    }();
    (void)listening;
    g_splash = SplashShot();
    g_splash.armed = true;
    g_qtMessages.clear();
    g_previousHandler = qInstallMessageHandler(CollectQtMessage);

    QRect frame;
    QRect available;
    UiDriver driver([&] {
        // One screen change, then the exit.
        SwitchViewMode(16);
        QTimer::singleShot(500, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (widget->objectName() == QLatin1String("Revidovuz") && widget->isVisible()) {
                    frame = widget->frameGeometry();
                    available = widget->screen()->availableGeometry();
                }
            }
            SwitchViewMode(15);
            QTimer::singleShot(500, [] { std::raise(SIGTERM); });
        });
    });
    EXPECT_EQ(RunProgram(), 0);
    qInstallMessageHandler(g_previousHandler);
    g_splash.armed = false;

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

// In the regional edition every text the start-up road shows is in Russian:
// no raw key, and none of the English texts the catalogue translates.
TEST(ProgramRun, TheStartUpRoadShowsNoRawKeyAndNoTranslatedEnglishText)
{
    if (!UsePlatform("xcb"))
        GTEST_SKIP() << "needs an X server (DISPLAY)";
    UiDriver driver;
    EXPECT_EQ(RunProgram(), 0);
    const QStringList english{QStringLiteral("Skip and work offline"), QStringLiteral("Connect devices"),
                              QStringLiteral("Cancel"), QStringLiteral("OK"), QStringLiteral("Browse")};
    const QStringList& shown = driver.Record().shownTexts;
    EXPECT_TRUE(shown.filter(QStringLiteral("VexaSignIn: ")).size() > 1) << shown.join(QLatin1Char('\n')).toStdString();
    for (const QString& entry : shown) {
        const QString text = entry.section(QStringLiteral(": "), 1);
        EXPECT_FALSE(text.startsWith(QLatin1Char('#'))) << entry.toStdString();
        EXPECT_FALSE(english.contains(text)) << entry.toStdString();
    }
    // The log names the program too, before the language is applied.
    const QStringList lines = LogLines();
    ASSERT_FALSE(lines.isEmpty());
    for (const QString& line : lines)
        EXPECT_FALSE(line.startsWith(QLatin1Char('#'))) << line.toStdString();
}

namespace {

// The root window as the X server shows it, window manager's frames
// included.
bool ShootScreen(const QString& name)
{
    const QString file = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots/regional-") + name + QStringLiteral(".png");
    QDir().mkpath(QFileInfo(file).path());
    QFile::remove(file);
    const std::string command = "import -display '" + qEnvironmentVariable("DISPLAY").toStdString() +
                                "' -window root '" + file.toStdString() + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0 && QFileInfo::exists(file);
}

// Shows window, waits until the server exposes it, shoots the screen and
// closes the window; then runs next.
void ShowShootAndClose(QWidget* window, const QString& name, QStringList& shots, std::function<void()> next)
{
    window->setAttribute(Qt::WA_DeleteOnClose);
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
        auto* wait = new QTimer(qApp);
        QObject::connect(wait, &QTimer::timeout, [&, wait] {
            QWidget* main = nullptr;
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (widget->objectName() == QLatin1String("Revidovuz") && widget->isVisible())
                    main = widget;
            }
            if (!main || !main->windowHandle() || !main->windowHandle()->isExposed() ||
                QApplication::activeModalWidget() || !LogLines().contains(QStringLiteral("<<- Revidovuz | Ready")))
                return;
            wait->stop();
            wait->deleteLater();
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
        wait->start(100);
    });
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
