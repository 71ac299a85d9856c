// The world edition's start on a machine whose language is "C", and the
// regional edition's first hour, walked in the whole program on a
// desktop with a window manager: the start-up windows with the Connect
// devices dialog, the session browser, a mesh import with its note and file
// dialog, the mesh result screen with its restore question, a remeshing
// that ends in the error box, and the sign-in question of an upload. Every
// text, title and file filter is in Russian; pictures under screenshots/.
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/Languages/Edition.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "Sources/Velmora/Entry/ProgramEntry.h"
#include "screens/browser/VexaBrowserDialog.h"
#include "screens/browser/items/BrowserItems.h"
#include "screens/browser/items/SessionItemDelegate.h"
#include "screens/browser/manager/FileBrowsingManager.h"
#include "tests/Sources/Velmora/Entry/RunSupport.h"
#include "tests/Sources/Velmora/Entry/UiDriver.h"
#include "tests/support/QtPrinters.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/manager/ViewModeSwitching.h"
#include "viewmodes/modes/ModePrototype.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <memory>
#include <vector>

namespace {

using runsupport::ClickLater;
using runsupport::LogLines;
using runsupport::MainWindow;
using runsupport::MainWindowReady;
using runsupport::Pause;
using runsupport::Step;
using runsupport::Walk;
using runsupport::When;

// The session browser's component (its view mode is 35).
constexpr int kBrowserComponent = 10;

int RunProgram()
{
    static char name[] = "Velmora";
    char* argv[] = {name, nullptr};
    return RunVelmora(1, argv);
}

QString ShotFile(const QString& name)
{
    return QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots/first-hour-") + name + QStringLiteral(".png");
}

// Runs next once the server shows window and it has painted.
void WhenExposed(QWidget* window, std::function<void()> next)
{
    QPointer<QWidget> guarded(window);
    When([guarded] { return !guarded || (guarded->windowHandle() && guarded->windowHandle()->isExposed()); },
         "a window on the screen", [guarded, next] {
             if (guarded) {
                 guarded->repaint();
                 QCoreApplication::processEvents();
             }
             next();
         });
}

// "<object name>: <text>" of the visible labels and buttons below widget.
QStringList VisibleTexts(QWidget* widget)
{
    QStringList texts;
    const QString prefix = widget->objectName() + QStringLiteral(": ");
    for (QLabel* label : widget->findChildren<QLabel*>()) {
        if (label->isVisible() && !label->text().trimmed().isEmpty())
            texts.append(prefix + label->text());
    }
    for (QAbstractButton* button : widget->findChildren<QAbstractButton*>()) {
        if (button->isVisible() && !button->text().trimmed().isEmpty())
            texts.append(prefix + button->text());
    }
    return texts;
}

// The button of that name the user sees: screens of one window may share
// a name ("btnOpen" of the tool bar and of the browser).
QAbstractButton* Button(QWidget* window, const char* name)
{
    if (!window)
        return nullptr;
    const QList<QAbstractButton*> buttons = window->findChildren<QAbstractButton*>(QLatin1String(name));
    for (QAbstractButton* button : buttons) {
        if (button->isVisible())
            return button;
    }
    return buttons.value(0);
}

// Two English words in a row, once addresses and markup are taken out: a
// text its catalogue does not know.
bool HasEnglishWords(QString text)
{
    static const QRegularExpression skipped(QStringLiteral("<[^>]*>|\\S+@\\S+|\\S+://\\S+"));
    static const QRegularExpression words(QStringLiteral("[A-Za-z]{2,}[ ,:'-]+[A-Za-z]{2,}"));
    return text.remove(skipped).contains(words);
}

bool Cyrillic(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x0400 && c.unicode() <= 0x04FF; });
}

// The English sources these screens translate: none may show as it is.
const QStringList& EnglishSources()
{
    static const QStringList english{
        QStringLiteral("Skip and work offline"), QStringLiteral("Connect devices"), QStringLiteral("Cancel"),
        QStringLiteral("OK"), QStringLiteral("Ok"), QStringLiteral("ok"), QStringLiteral("yes"), QStringLiteral("no"),
        QStringLiteral("Browse"), QStringLiteral("Flip X"), QStringLiteral("Flip Y"), QStringLiteral("Flip Z"),
        QStringLiteral("Set Vertical X"), QStringLiteral("Set Vertical Z"), QStringLiteral("Remeshing"),
        QStringLiteral("Options"), QStringLiteral("Do you want to restore the mesh? All modifications will be lost."),
        QStringLiteral("Sign In"), QStringLiteral("ERROR"), QStringLiteral("Form"), QStringLiteral("Info"),
        QStringLiteral("rebuild"), QStringLiteral("back")};
    return english;
}

// Three triangles on one edge: an imported model the remeshing cannot take
// as it is.
QString WriteNonManifoldObj(const QString& folder)
{
    const QString path = folder + QStringLiteral("/fan.obj");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write("v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 -1 0\nv 0 0 1\n"
               "f 1 2 3\nf 2 1 4\nf 1 2 5\n");
    return path;
}

} // namespace

TEST(ProgramRun, TheRegionalFirstHourShowsNoRawKeyAndNoEnglishTextOnItsScreens)
{
    if (!IsRegionalEdition())
        GTEST_SKIP() << "the regional edition's texts (VELMORA_REGIONAL_EDITION=ON)";
    if (!runsupport::UsePlatform("xcb"))
        GTEST_SKIP() << "needs an X server (DISPLAY)";
    const runsupport::FramedDesktop desktop;
    if (!desktop.Ready())
        GTEST_SKIP() << "needs Xvfb and openbox (scripts/install-deps.sh)";
    QDir().mkpath(QFileInfo(FixedDataPaths::UserSettingsFile()).path());
    ASSERT_TRUE(UserSettings::Instance()->SetValue(QStringLiteral("FirstLaunch"), false));
    ASSERT_TRUE(runsupport::WriteSavedModel(DataPaths::VXMDir() + QStringLiteral("/ImportedModels/Стул.vxm")));
    const QString obj = WriteNonManifoldObj(QDir::homePath());
    ASSERT_FALSE(obj.isEmpty());

    QStringList shots;
    auto shoot = [&shots](const QString& name) {
        if (runsupport::ShootScreen(ShotFile(name)))
            shots.append(name);
    };
    QStringList screenTexts;  // texts of the main window's screens
    QStringList fileFilters;  // of the file dialogs shown
    QList<QStringList> tileLines;  // the session browser's tiles
    QPointer<QWidget> signIn;
    bool connectDevicesSeen = false;
    bool errorBoxSeen = false;
    int signInShows = 0;
    int windowsShot = 0;

    UiDriver driver;
    auto browser = [] { return GetModeScreen<VexaBrowserDialog>(kBrowserComponent); };
    auto noModal = [] { return !QApplication::activeModalWidget(); };
    int boxesBefore = 0;
    const auto steps = std::make_shared<std::vector<Step>>(std::vector<Step>{
        {"the main window ready", MainWindowReady, [] {
             // Remeshing and restoring an imported model are offered in
             // developer mode, which a settings file beside the program
             // switches on: beside this test program it would reach every
             // other case, so the setting is made here.
             Settings::General().DeveloperMode = true;
             // The session browser, opened from the 3D View home.
             ClickLater(Button(MainWindow(), "btnOpen"));
         }},
        {"the session browser's tiles",
         [&] {
             return GetCurrentViewModeId() == 35 && browser() && browser()->BrowsingManager() &&
                    browser()->BrowsingManager()->GetItemsCount() > 0 && noModal();
         },
         [&] {
             const std::shared_ptr<FileBrowsingManager> files = browser()->BrowsingManager();
             for (int i = 0; i < files->GetItemsCount(); ++i) {
                 if (const SpItemData item = files->GetItem(i))
                     tileLines.append(SessionItemDelegate::TileLines(*item));
             }
             screenTexts += VisibleTexts(MainWindow());
         }},
        {"the tiles' pictures", Pause(1000), [&] {
             shoot(QStringLiteral("session-browser"));
             SwitchViewMode(15);
         }},
        {"the 3D View home", [&] { return GetCurrentViewModeId() == 15 && noModal(); }, [] {
             // A mesh import: the chooser, the note, the file dialog.
             ClickLater(Button(MainWindow(), "btnImportFiles"));
         }},
        {"the mesh result screen",
         [&] {
             QAbstractButton* flip = Button(MainWindow(), "btnFlipX");
             return GetCurrentViewModeId() == 18 && noModal() && flip && flip->isVisible();
         },
         [] {}},
        {"the model drawn", Pause(1500), [&] {
             screenTexts += VisibleTexts(MainWindow());
             shoot(QStringLiteral("mesh-result"));
             Button(MainWindow(), "btnFlipX")->click();
             boxesBefore = driver.Record().messages.size();
             ClickLater(Button(MainWindow(), "btnRestoreSM"));
         }},
        {"the restore question", [&] { return driver.Record().messages.size() > boxesBefore && noModal(); }, [] {
             // Remeshing a model it cannot take ends in the error box.
             ClickLater(Button(MainWindow(), "btnOptions"));
         }},
        {"the error box", [&] { return errorBoxSeen && noModal(); }, [] {
             // An upload asks to sign in first.
             ClickLater(Button(MainWindow(), "btnUpload"));
         }},
        {"the sign-in after the upload", [&] { return signInShows > 1 && noModal(); }, [] {}},
    });
    driver.OnMainWindow([steps] { Walk(steps); });
    driver.ShootWindowsBeforeAnswering([&](QWidget* window) {
        shoot(QStringLiteral("%1-%2").arg(++windowsShot, 2, 10, QLatin1Char('0')).arg(window->objectName()));
        const QString title = window->windowTitle();
        if (title == TranslatorError::Tr(QStringLiteral("ERROR")) || title == QLatin1String("ERROR"))
            errorBoxSeen = true;
    });
    // Declines repairing the model, so that the remeshing gives up with its
    // error, and keeps the changed model unsaved at the exit.
    driver.AnswerWithSecondButton([](const QString& text) {
        const QString repair = QStringLiteral("The mesh has some non-manifold elements. Remove them?");
        return text == repair || text == TranslatorMessage::Tr(repair) ||
               text == QLatin1String("#OrbSaveBeforeExitQuestion");
    });
    driver.HandleWindows([&](QWidget* window) {
        const QString name = window->objectName();
        if (name == QLatin1String("VexaSignIn"))
            ++signInShows;
        if (name == QLatin1String("VexaSignIn") && !connectDevicesSeen) {
            // The first sign-in: its Connect devices dialog first.
            signIn = window;
            QAbstractButton* connect = Button(window, "btnConnectDevices");
            if (!connect || !connect->isVisibleTo(window)) {
                ADD_FAILURE() << "the sign-in offers no Connect devices";
                return false;
            }
            WhenExposed(window, [connect] { ClickLater(connect); });
            return true;
        }
        if (name == QLatin1String("ConnectDevices")) {
            connectDevicesSeen = true;
            QPointer<QWidget> devices(window);
            WhenExposed(window, [&, devices] {
                shoot(QStringLiteral("connect-devices"));
                ClickLater(Button(devices, "btnCancel"));
                When([devices] { return !devices || !devices->isVisible(); }, "Connect devices closed", [&] {
                    shoot(QStringLiteral("sign-in"));
                    ClickLater(Button(signIn, "btnWorkOffline"));
                });
            });
            return true;
        }
        if (window->inherits("ChooseImportWay")) {
            ClickLater(Button(window, "btnBrowseRight"));
            return true;
        }
        if (auto* files = qobject_cast<QFileDialog*>(window)) {
            fileFilters += files->nameFilters();
            WhenExposed(window, [&, window] {
                shoot(QStringLiteral("mesh-file-dialog"));
                runsupport::ChooseFileIn(window, obj);
            });
            return true;
        }
        if (name == QLatin1String("VexaExportOptions")) {
            WhenExposed(window, [&, window] {
                shoot(QStringLiteral("remeshing-options"));
                ClickLater(Button(window, "btnYes"));
            });
            return true;
        }
        return false;
    });
    EXPECT_EQ(RunProgram(), 0);

    const UiRecord& record = driver.Record();
    EXPECT_TRUE(connectDevicesSeen);
    EXPECT_TRUE(errorBoxSeen) << record.windowTitles.join(QLatin1Char('\n')).toStdString();
    // The remeshing's error box says what went wrong, as the user reads it:
    // no time of the log, no level word (its title says "error").
    EXPECT_TRUE(record.messages.contains(QString::fromUtf8(
        "Не удалось перестроить сетку: это возможно только для моделей без неманифолдных элементов")))
        << record.messages.join(QLatin1Char('\n')).toStdString();
    for (const QString& message : record.messages) {
        EXPECT_FALSE(message.contains(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d"))))
            << message.toStdString();
        EXPECT_FALSE(message.startsWith(QString::fromUtf8("ОШИБКА"))) << message.toStdString();
    }
    for (const char* shot : {"connect-devices", "sign-in", "session-browser", "mesh-file-dialog", "mesh-result",
                             "remeshing-options"})
        EXPECT_TRUE(shots.contains(QLatin1String(shot))) << shot << " in " << shots.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(record.shownTexts.filter(QStringLiteral("VexaSignIn: ")).size() > 1);
    EXPECT_TRUE(record.shownTexts.filter(QStringLiteral("ConnectDevices: ")).size() > 1);
    EXPECT_TRUE(record.windowTitles.filter(QStringLiteral("ProgressPlate: ")).size() > 0)
        << record.windowTitles.join(QLatin1Char('\n')).toStdString();
    // What every window, box and screen showed: no raw key, no English
    // source its catalogue translates, no English words.
    QStringList shown;
    for (const QString& entry : record.shownTexts + record.windowTitles + screenTexts)
        shown.append(entry.section(QStringLiteral(": "), 1));
    ASSERT_GT(record.messages.size(), 5);
    for (const QString& text : shown + record.messages) {
        EXPECT_FALSE(text.startsWith(QLatin1Char('#'))) << text.toStdString();
        EXPECT_FALSE(EnglishSources().contains(text)) << text.toStdString();
        EXPECT_FALSE(HasEnglishWords(text)) << text.toStdString();
    }
    // The mesh strip and the remeshing button speak Russian.
    const QStringList strip = screenTexts.filter(QRegularExpression(QStringLiteral("Revidovuz: .*[XYZ]$")));
    EXPECT_EQ(strip.size(), 5) << screenTexts.join(QLatin1Char('\n')).toStdString();
    for (const QString& entry : strip)
        EXPECT_TRUE(Cyrillic(entry)) << entry.toStdString();
    ASSERT_FALSE(fileFilters.isEmpty());
    EXPECT_TRUE(Cyrillic(fileFilters.first())) << fileFilters.first().toStdString();
    // A saved model's SKU line and date in the program's language: no
    // English word or month.
    ASSERT_EQ(tileLines.size(), 1);
    ASSERT_EQ(tileLines.first().size(), 3);
    EXPECT_TRUE(Cyrillic(tileLines.first().at(1))) << tileLines.first().at(1).toStdString();
    EXPECT_FALSE(tileLines.first().at(2).contains(QRegularExpression(QStringLiteral("[A-Za-z]"))))
        << tileLines.first().at(2).toStdString();
    // The log names the program too, before the language is applied.
    const QStringList lines = LogLines();
    ASSERT_FALSE(lines.isEmpty());
    for (const QString& line : lines)
        EXPECT_FALSE(line.startsWith(QLatin1Char('#'))) << line.toStdString();
}

// Many Linux machines name no language ("C"): the world edition then starts
// in English, stores no language of its own, and its buttons read "OK".
TEST(ProgramRun, TheWorldEditionStartsInEnglishWhereTheSystemNamesNoLanguage)
{
    if (IsRegionalEdition())
        GTEST_SKIP() << "the world edition's start (VELMORA_REGIONAL_EDITION=OFF)";
    if (!runsupport::UsePlatform("xcb"))
        GTEST_SKIP() << "needs an X server (DISPLAY)";
    const runsupport::FramedDesktop desktop;
    if (!desktop.Ready())
        GTEST_SKIP() << "needs Xvfb and openbox (scripts/install-deps.sh)";
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
        qunsetenv(variable);
    qputenv("LANG", "C");
    QDir().mkpath(QFileInfo(FixedDataPaths::UserSettingsFile()).path());
    ASSERT_TRUE(UserSettings::Instance()->SetValue(QStringLiteral("FirstLaunch"), false));

    QStringList shots;
    int windowsShot = 0;
    QStringList mainTexts;
    UiDriver driver([&] {
        When(MainWindowReady, "the main window ready", [&] {
            mainTexts = VisibleTexts(MainWindow());
            if (runsupport::ShootScreen(QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots/world-c-main-window.png")))
                shots.append(QStringLiteral("main-window"));
            std::raise(SIGTERM);
        });
    });
    driver.ShootWindowsBeforeAnswering([&](QWidget* window) {
        const QString name = QStringLiteral("%1-%2").arg(++windowsShot, 2, 10, QLatin1Char('0')).arg(window->objectName());
        if (runsupport::ShootScreen(QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots/world-c-") + name +
                                    QStringLiteral(".png")))
            shots.append(name);
    });
    EXPECT_EQ(RunProgram(), 0);

    EXPECT_TRUE(shots.contains(QStringLiteral("main-window"))) << shots.join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(shots.filter(QStringLiteral("VexaSignIn")).isEmpty()) << shots.join(QLatin1Char(' ')).toStdString();
    const QStringList shown = driver.Record().shownTexts + driver.Record().windowTitles + mainTexts;
    EXPECT_TRUE(shown.contains(QStringLiteral("VexaSignIn: Skip and work offline")))
        << shown.join(QLatin1Char('\n')).toStdString();
    for (const QString& entry : shown) {
        const QString text = entry.section(QStringLiteral(": "), 1);
        EXPECT_FALSE(Cyrillic(text)) << entry.toStdString();
        EXPECT_FALSE(text.startsWith(QLatin1Char('#'))) << entry.toStdString();
        for (const char* lower : {"ok", "Ok", "yes", "no", "cancel"})
            EXPECT_NE(text, QLatin1String(lower)) << entry.toStdString();
    }
    EXPECT_TRUE(UserSettings::Instance()->GetString(QStringLiteral("Locale"), QString()).isEmpty());
}
