// The whole studio on a laptop's desktop (1280x720, 1366x768 and 1024x768)
// with a window manager, once with each catalogue (the English one over the
// regional edition's, as the world edition speaks it): the sign-in with its
// Connect devices dialog, where the Canon camera is ticked, and its proxy
// dialog; the 3D View home with that camera; Help & Options with its
// data-folder and proxy dialogs; the session browser; the batch screen and
// its log; a video through the video, crop, editor and player screens; an
// imported textured model on the mesh result screen, with its measurements,
// help, about and the texture quality its upload asks for; the cloud
// browser's sign-in; and the video shift and print order screens as the
// view-mode manager switches to them. On each screen, box and dialog nothing
// is cut off, lies under another widget or reaches past the window or the
// screen, each screen fills its part of the main window, the tool bars need
// no scroll bar, and every text is in the catalogue's language. Pictures of
// each under screenshots/fit-<lang>-<size>-*.
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "Sources/Velmora/Entry/ProgramEntry.h"
#include "screens/batch/presenter/BatchPresenter.h"
#include "screens/settings/items/VexaSettingsItem.h"
#include "screens/settings/settingsscreen/VexaSettings.h"
#include "screens/showmesh/VexaShowMeshDialog.h"
#include "screens/showmesh/importprocessing/BehaviorImportDataProcessing.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/Sources/Velmora/Entry/RunSupport.h"
#include "tests/Sources/Velmora/Entry/ScreenInspection.h"
#include "tests/Sources/Velmora/Entry/UiDriver.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/manager/ViewModeSwitching.h"
#include "viewmodes/modes/ModePrototype.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QLocale>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QTranslator>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

using runsupport::ClickLater;
using runsupport::MainWindow;
using runsupport::MainWindowReady;
using runsupport::Pause;
using runsupport::Step;
using runsupport::Walk;
using runsupport::When;

// A home of its own: no saved sessions, settings or accounts of other runs.
velmoratest::SandboxHome g_home;

constexpr int kHome = 15;
constexpr int kShowMeshComponent = 12;
constexpr int kBatchComponent = 23;

int RunProgram()
{
    static char name[] = "Velmora";
    char* argv[] = {name, nullptr};
    return RunVelmora(1, argv);
}

// The English catalogue as the world edition speaks it: its texts, and the
// English source of every text it has none for, Qt's own included. It goes
// over the regional catalogue the moment the program installs that one, so
// every window the program builds is built in English.
class EnglishEdition : public QTranslator
{
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* disambiguation, int n) const override
    {
        const QString text = QTranslator::translate(context, source, disambiguation, n);
        return text.isNull() ? QString::fromUtf8(source) : text;
    }
};

class LanguageWatcher : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::LanguageChange && !s_installed) {
            s_installed = true;
            static EnglishEdition english;
            EXPECT_TRUE(english.load(QStringLiteral(VELMORA_EN_CATALOGUE)));
            QCoreApplication::installTranslator(&english);
        }
        // Dates and numbers too, once the program has set its own locale.
        if (s_installed && event->type() == QEvent::Show && QLocale().language() != QLocale::English)
            QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        return false;
    }

public:
    static bool s_installed;
};

bool LanguageWatcher::s_installed = false;

void WatchLanguage()
{
    QCoreApplication::instance()->installEventFilter(new LanguageWatcher(QCoreApplication::instance()));
}

bool NoModal()
{
    return !QApplication::activeModalWidget();
}

bool BoxOpen()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->inherits("IMessageBox"))
            return true;
    return false;
}

// No visible window besides the main window and the one given.
bool NoOtherWindow(const QWidget* kept)
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window != kept && window->objectName() != QLatin1String("Revidovuz") &&
            !window->inherits("ProgressPlateDialog") && !window->inherits("QMenu"))
            return false;
    return true;
}

QAbstractButton* Button(QWidget* window, const char* name)
{
    if (!window)
        return nullptr;
    const QList<QAbstractButton*> buttons = window->findChildren<QAbstractButton*>(QLatin1String(name));
    for (QAbstractButton* button : buttons)
        if (button->isVisible())
            return button;
    return buttons.value(0);
}

// The widget shows on its window without scrolling: nothing lies on its
// middle and no scrolled area hides it.
bool InSight(QWidget* widget)
{
    if (!widget || !widget->isVisible())
        return false;
    QWidget* window = widget->window();
    QWidget* shown = window->childAt(widget->mapTo(window, widget->rect().center()));
    return shown && (shown == widget || widget->isAncestorOf(shown));
}

QString Tool(const char* name)
{
    return QStandardPaths::findExecutable(QLatin1String(name));
}

// ffmpeg's test pattern, 1280x720, 3 s.
bool MakeClip(const QString& path)
{
    QProcess ffmpeg;
    ffmpeg.start(Tool("ffmpeg"), {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=1280x720:rate=25", "-t", "3",
                                  "-pix_fmt", "yuv420p", "-c:v", "libx264", path});
    return ffmpeg.waitForFinished(120000) && ffmpeg.exitCode() == 0 && QFileInfo(path).size() > 0;
}

// A textured cube: its OBJ, MTL and picture.
QString WriteTexturedCube(const QString& folder)
{
    QImage picture(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            picture.setPixel(x, y, qRgb(4 * x, 4 * y, 128));
    if (!picture.save(folder + QStringLiteral("/cube.png")))
        return {};
    QFile mtl(folder + QStringLiteral("/cube.mtl"));
    if (!mtl.open(QIODevice::WriteOnly))
        return {};
    mtl.write("newmtl skin\nKd 1 1 1\nmap_Kd cube.png\n");
    mtl.close();
    QFile obj(folder + QStringLiteral("/cube.obj"));
    if (!obj.open(QIODevice::WriteOnly))
        return {};
    obj.write("mtllib cube.mtl\n"
              "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\nv 1 0 1\nv 1 1 1\nv 0 1 1\n"
              "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
              "usemtl skin\n"
              "f 1/1 3/3 2/2\nf 1/1 4/4 3/3\nf 5/1 6/2 7/3\nf 5/1 7/3 8/4\n"
              "f 1/1 2/2 6/3\nf 1/1 6/3 5/4\nf 2/1 3/2 7/3\nf 2/1 7/3 6/4\n"
              "f 3/1 4/2 8/3\nf 3/1 8/3 7/4\nf 4/1 1/2 5/3\nf 4/1 5/3 8/4\n");
    return obj.fileName();
}


// What each screen and dialog showed, in the order they came.
struct Inspection
{
    QString name;
    QStringList faults;
    QStringList foreign;
};

class Road
{
public:
    Road(bool russian, const char* screen)
        : m_russian(russian)
        , m_language(russian ? QStringLiteral("ru") : QStringLiteral("en"))
        , m_screen(QString::fromLatin1(screen).section(QLatin1Char('x'), 0, 1))
    {
    }

    // Looks at the window as it is on the screen now and keeps its picture.
    void Inspect(QWidget* window, const QString& what)
    {
        if (!window)
            return;
        window->repaint();
        QCoreApplication::processEvents();
        const QString name = QStringLiteral("%1-%2").arg(++m_count, 2, 10, QLatin1Char('0')).arg(what);
        runsupport::ShootScreen(QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots/fit-%1-%2-%3.png")
                                     .arg(m_language, m_screen, name));
        m_seen.push_back({name, screeninspection::LayoutFaults(window),
                          screeninspection::ForeignTexts(screeninspection::ShownTexts(window), m_russian)});
    }

    void InspectMain(const QString& what) { Inspect(MainWindow(), what); }

    bool Seen(const QString& what) const
    {
        for (const Inspection& inspection : m_seen)
            if (inspection.name.endsWith(QLatin1Char('-') + what))
                return true;
        return false;
    }

    const std::vector<Inspection>& Inspections() const { return m_seen; }

private:
    bool m_russian;
    QString m_language;
    QString m_screen;
    int m_count = 0;
    std::vector<Inspection> m_seen;
};

// A window manager under load places and sizes a window some moments after
// it was asked, and the main window lets pending events run inside its own
// resize handling, where it fits its frame only afterwards. So a window is
// judged once it shows no fault, or once a fault has lasted: a fault that
// stays is still reported, with what it is.
std::function<bool(QWidget*)> LaidOutOrLastingFault()
{
    auto faultSince = std::make_shared<QElapsedTimer>();
    return [faultSince](QWidget* window) {
        if (!window || screeninspection::LayoutFaults(window).isEmpty())
            return true;
        if (!faultSince->isValid())
            faultSince->start();
        return faultSince->elapsed() >= 15000;
    };
}

// Waits until the window is drawn on the screen and laid out, then runs next.
void WhenExposed(QWidget* window, std::function<void()> next)
{
    QPointer<QWidget> guarded(window);
    auto settle = Pause(400);
    auto laidOut = LaidOutOrLastingFault();
    When([guarded, settle, laidOut] {
        return !guarded ||
               (guarded->windowHandle() && guarded->windowHandle()->isExposed() && settle() && laidOut(guarded));
    }, "a window on the screen", [guarded, next] {
        if (guarded)
            next();
    });
}

void Close(QWidget* window)
{
    QPointer<QWidget> guarded(window);
    QTimer::singleShot(0, [guarded] {
        if (!guarded)
            return;
        if (auto* dialog = qobject_cast<QDialog*>(guarded.data()))
            dialog->reject();
        else
            guarded->close();
    });
}

// The left tool bar is drawn whole: a screen at work fades its bars out
// and disables their buttons until it is done.
bool ToolBarSettled()
{
    QWidget* window = MainWindow();
    QWidget* bar = window ? window->findChild<QWidget*>(QStringLiteral("leftToolBar")) : nullptr;
    if (!bar)
        return false;
    for (QWidget* widget : bar->findChildren<QWidget*>()) {
        if (!widget->isVisible())
            continue;
        if (auto* fade = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect()))
            if (fade->isEnabled() && fade->opacity() < 1.0)
                return false;
    }
    return true;
}

// Clicks the main window's button once it can be clicked.
void ClickWhenEnabled(const char* name)
{
    When([name] {
        QAbstractButton* button = Button(MainWindow(), name);
        return button && button->isVisible() && button->isEnabled() && ToolBarSettled();
    }, name, [name] { ClickLater(Button(MainWindow(), name)); });
}

// A step that waits for the view mode and a quiet screen, then looks.
Step OnScreen(Road& road, const char* name, int mode, std::function<void()> then = {})
{
    auto settled = std::make_shared<std::function<bool()>>();
    auto laidOut = std::make_shared<std::function<bool(QWidget*)>>(LaidOutOrLastingFault());
    return {name,
            [mode, settled, laidOut] {
                if (GetCurrentViewModeId() != mode || !NoModal() || !ToolBarSettled()) {
                    *settled = Pause(1500);
                    *laidOut = LaidOutOrLastingFault();
                    return false;
                }
                return (!*settled || (*settled)()) && (*laidOut)(MainWindow());
            },
            [&road, name, then] {
                road.InspectMain(QString::fromLatin1(name));
                if (then)
                    then();
            }};
}

// screen: the X server's screen, "<width>x<height>x<depth>".
void WalkTheStudio(bool russian, const char* screen)
{
    if (!runsupport::UsePlatform("xcb"))
        GTEST_SKIP() << "needs an X server (DISPLAY)";
    if (Tool("ffmpeg").isEmpty())
        GTEST_SKIP() << "no ffmpeg";
    const runsupport::FramedDesktop desktop(screen);
    if (!desktop.Ready())
        GTEST_SKIP() << "needs Xvfb and openbox (scripts/install-deps.sh)";
    if (!russian)
        qAddPreRoutine(WatchLanguage);
    QDir().mkpath(QFileInfo(FixedDataPaths::UserSettingsFile()).path());
    ASSERT_TRUE(UserSettings::Instance()->SetValue(QStringLiteral("FirstLaunch"), false));
    const QString files = QDir::homePath() + QStringLiteral("/road-files");
    ASSERT_TRUE(QDir().mkpath(files));
    const QString clip = files + QStringLiteral("/turn.mp4");
    ASSERT_TRUE(MakeClip(clip));
    ASSERT_TRUE(runsupport::WriteSavedModel(DataPaths::VXMDir() + QStringLiteral("/ImportedModels/chair.vxm")));
    const QString cube = WriteTexturedCube(files);
    ASSERT_FALSE(cube.isEmpty());

    Road road(russian, screen);
    UiDriver driver;
    int boxes = 0;
    bool canonWarned = false;
    bool inConnectDevices = false;
    QString canonWarning;
    int settingsRows = 0;
    bool closeInSight = false;
    QPointer<QWidget> signIn;
    bool signInSeen = false;
    QString expectedFile;

    auto main = [] { return MainWindow(); };
    const auto steps = std::make_shared<std::vector<Step>>();
    // The 3D View home with the Canon camera switched on at the sign-in.
    steps->push_back(OnScreen(road, "home", kHome));
    // Help & Options, and its data folders and proxy rows.
    steps->push_back({"Help & Options", MainWindowReady, [&] { ClickLater(Button(main(), "btnSettings")); }});
    steps->push_back({"Help & Options closed", [&] { return road.Seen(QStringLiteral("settings")) && NoModal(); },
                      [] {}});
    steps->push_back({"the session browser", [] { return NoModal(); }, [&] { ClickLater(Button(main(), "btnOpen")); }});
    steps->push_back(OnScreen(road, "browser", 35, [] { SwitchViewMode(kHome); }));
    steps->push_back({"the batch screen", [] { return GetCurrentViewModeId() == kHome && NoModal(); },
                      [&] { ClickLater(Button(main(), "btnBatch")); }});
    steps->push_back(OnScreen(road, "batch", 37, [] {
        // The log the batch shows after its run.
        BatchPresenter* batch = GetModeScreen<BatchPresenter>(kBatchComponent);
        ASSERT_TRUE(batch);
        QTimer::singleShot(0, [batch] { batch->ShowBatchLog(); });
    }));
    steps->push_back({"the batch log closed", [&] { return road.Seen(QStringLiteral("VexaBatchLog")) && NoModal(); },
                      [] { SwitchViewMode(kHome); }});
    // A video through its screens.
    steps->push_back({"the video import", [] { return GetCurrentViewModeId() == kHome && NoModal(); }, [&] {
                          expectedFile = clip;
                          ClickLater(Button(main(), "btnLoad3DView"));
                      }});
    steps->push_back(OnScreen(road, "video", 10, [&] { ClickWhenEnabled("btnContinueVideoPlayer"); }));
    steps->push_back(OnScreen(road, "crop", 13, [&] { ClickWhenEnabled("btnContinueCrop"); }));
    steps->push_back(OnScreen(road, "editor", 11, [&] { ClickWhenEnabled("btnContinueEdit"); }));
    steps->push_back(OnScreen(road, "player", 12, [] { SwitchViewMode(kHome); }));
    // An imported model: the mesh result screen, help and about, and the
    // texture quality its upload asks for.
    steps->push_back({"the model import", [] { return GetCurrentViewModeId() == kHome && NoModal(); }, [&] {
                          expectedFile = cube;
                          ClickLater(Button(main(), "btnImportFiles"));
                      }});
    // Help has its button on the depth-camera screens, which this edition
    // leaves out; the click runs what that button runs.
    steps->push_back(OnScreen(road, "mesh-result", 18, [&] { ClickWhenEnabled("btnMeasurementsSM"); }));
    // The measurements open their panel beside the model.
    steps->push_back({"the measurements", Pause(2000), [&] {
                          road.InspectMain(QStringLiteral("mesh-result-measurements"));
                          ClickLater(Button(main(), "btnHelp"));
                      }});
    steps->push_back({"help and about closed", [&] { return road.Seen(QStringLiteral("about")) && NoModal(); }, [] {
                          auto* screen = GetModeScreen<VexaShowMeshDialog>(kShowMeshComponent);
                          auto* data = screen ? dynamic_cast<BehaviorImportDataProcessing*>(screen->GetDataProcessing())
                                              : nullptr;
                          ASSERT_TRUE(data && data->HasTexture());
                          QTimer::singleShot(0, [data] { data->GetTextureQuality(); });
                      }});
    steps->push_back({"texture quality closed", [&] { return road.Seen(QStringLiteral("texture-quality")) && NoModal(); },
                      [] { SwitchViewMode(kHome); }});
    // The cloud browser, which offline asks to sign in first.
    steps->push_back({"the cloud", [] { return GetCurrentViewModeId() == kHome && NoModal(); },
                      [&] { ClickLater(Button(main(), "btnCloud")); }});
    // The other screens this edition reaches (the video shift, the print
    // order), as the view-mode manager switches to them. The depth-camera,
    // 3D Model and 3Z Orov screens are left out: the home offers the 3D View
    // only, and nothing else leads to them.
    for (int mode : {14, 7}) {
        steps->push_back({"home again", [] { return GetCurrentViewModeId() == kHome && NoModal(); },
                          [mode] { SwitchViewMode(mode); }});
        auto waited = std::make_shared<std::function<bool()>>(Pause(15000));
        auto name = std::make_shared<QByteArray>("mode-" + QByteArray::number(mode));
        steps->push_back({name->constData(),
                          [mode, waited] { return (GetCurrentViewModeId() == mode && NoModal()) || (*waited)(); },
                          [&road, mode, name] {
                              auto settle = Pause(1500);
                              When(settle, "settle", [&road, mode, name] {
                                  if (GetCurrentViewModeId() == mode)
                                      road.InspectMain(QString::fromLatin1(*name));
                                  else
                                      ADD_FAILURE() << "the manager did not switch to " << mode;
                                  SwitchViewMode(kHome);
                              });
                          }});
    }
    steps->push_back({"home at last", [] { return GetCurrentViewModeId() == kHome && NoModal(); }, [] {}});
    driver.OnMainWindow([steps] { Walk(steps, 240000); });
    // Work is left unsaved when a screen is left.
    driver.AnswerWithSecondButton([](const QString& text) {
        for (const char* key : {"#SaveChangesQuestion", "#MeshSaveQuestion", "#OrbSave3DViewQuestion", "#OrbSaveQuestion",
                                "#OrbSaveBeforeExitQuestion"})
            if (text == QLatin1String(key) || text == TranslatorMessage::Tr(QLatin1String(key)))
                return true;
        return false;
    });

    // Boxes, and the dialogs the driver answers itself, are looked at first.
    driver.ShootWindowsBeforeAnswering([&](QWidget* window) {
        if (window->inherits("IMessageBox")) {
            ++boxes;
            if (inConnectDevices)
                canonWarning += screeninspection::ShownTexts(window).join(QLatin1Char('\n'));
        }
        road.Inspect(window, window->objectName().isEmpty() ? QStringLiteral("window") : window->objectName());
    });
    driver.HandleWindows([&](QWidget* window) {
        const QString name = window->objectName();
        if (name == QLatin1String("VexaSignIn") && !signInSeen) {
            signInSeen = true;
            signIn = window;
            WhenExposed(window, [&, window] {
                road.Inspect(window, QStringLiteral("sign-in"));
                ClickLater(Button(window, "btnConnectDevices"));
            });
            return true;
        }
        if (name == QLatin1String("ConnectDevices")) {
            QPointer<QWidget> devices(window);
            WhenExposed(window, [&, devices] {
                road.Inspect(devices, QStringLiteral("connect-devices"));
                // The Canon camera ticked: its warning, then saved.
                auto* canon = devices->findChild<QCheckBox*>(QStringLiteral("chbCanonLiveView"));
                ASSERT_TRUE(canon);
                const int before = boxes;
                inConnectDevices = true;
                QTimer::singleShot(0, [canon] { canon->setChecked(true); });
                When([&, before] { return boxes > before && !BoxOpen(); }, "the Canon warning", [&, devices] {
                    canonWarned = true;
                    inConnectDevices = false;
                    ClickLater(Button(devices, "btnOk"));
                    When([devices] { return !devices || !devices->isVisible(); }, "Connect devices closed", [&] {
                        ClickLater(Button(signIn, "btnInternetOptions"));
                        When([&] { return road.Seen(QStringLiteral("proxy")) && NoOtherWindow(signIn); },
                             "the proxy dialog closed", [&] { ClickLater(Button(signIn, "btnWorkOffline")); });
                    });
                });
            });
            return true;
        }
        if (window->inherits("InternetOptionsView")) {
            WhenExposed(window, [&, window] {
                road.Inspect(window, QStringLiteral("proxy"));
                Close(window);
            });
            return true;
        }
        if (auto* settings = qobject_cast<VexaSettings*>(window)) {
            WhenExposed(window, [&, settings] {
                road.Inspect(settings, QStringLiteral("settings"));
                settingsRows = settings->Rows().size();
                closeInSight = InSight(Button(settings, "btnClose"));
                // Its data folders row, then its proxy row, then closed.
                ClickLater(settings->Row(DataFolders)->Form().btnAction);
                When([&, settings] { return road.Seen(QStringLiteral("VexaDataFolders")) &&
                                            QApplication::activeModalWidget() == settings; },
                     "data folders closed", [&, settings] {
                         ClickLater(settings->Row(ProxySettings)->Form().btnAction);
                         When([&, settings] { return road.Seen(QStringLiteral("proxy")) &&
                                                     QApplication::activeModalWidget() == settings; },
                              "proxy closed", [settings] { Close(settings); });
                     });
            });
            return true;
        }
        if (auto* files = qobject_cast<QFileDialog*>(window)) {
            WhenExposed(window, [&, files] {
                road.Inspect(files, QStringLiteral("file-dialog"));
                runsupport::ChooseFileIn(files, expectedFile);
            });
            return true;
        }
        if (window->inherits("FilesSortView")) {
            WhenExposed(window, [&, window] {
                road.Inspect(window, QStringLiteral("files-sort"));
                ClickLater(Button(window, "btnImport"));
            });
            return true;
        }
        if (window->inherits("ChooseImportWay")) {
            WhenExposed(window, [&, window] {
                road.Inspect(window, QStringLiteral("import-way"));
                ClickLater(Button(window, "btnBrowseRight"));
            });
            return true;
        }
        if (name == QLatin1String("VexaHelp")) {
            WhenExposed(window, [&, window] {
                road.Inspect(window, QStringLiteral("help"));
                ClickLater(Button(window, "btnAbout"));
                When([window] { return QApplication::activeModalWidget() == window; }, "about closed",
                     [window] { Close(window); });
            });
            return true;
        }
        if (name == QLatin1String("VexaAbout")) {
            WhenExposed(window, [&, window] {
                road.Inspect(window, QStringLiteral("about"));
                Close(window);
            });
            return true;
        }
        if (window->inherits("VexaNumericDlg")) {
            WhenExposed(window, [&, window] {
                road.Inspect(window, QStringLiteral("texture-quality"));
                Close(window);
            });
            return true;
        }
        // Any other dialog of the road: looked at and closed.
        if (qobject_cast<QDialog*>(window) && name != QLatin1String("Revidovuz") && !window->inherits("IMessageBox") && name != QLatin1String("VexaSignIn") &&
            name != QLatin1String("VexaDataFolders") && !window->inherits("ProgressPlateDialog")) {
            WhenExposed(window, [&, window] {
                road.Inspect(window, window->objectName().isEmpty() ? QStringLiteral("dialog") : window->objectName());
                Close(window);
            });
            return true;
        }
        return false;
    });
    EXPECT_EQ(RunProgram(), 0);

    for (const char* shown : {"sign-in", "connect-devices", "proxy", "home", "settings", "VexaDataFolders", "browser",
                              "batch", "VexaBatchLog", "video", "crop", "editor", "player", "mode-14", "mesh-result",
                              "mesh-result-measurements", "help", "about",
                              "texture-quality"})
        EXPECT_TRUE(road.Seen(QLatin1String(shown))) << shown;
    EXPECT_GT(settingsRows, 3);
    // However tall its rows, Help & Options is closed without scrolling.
    EXPECT_TRUE(closeInSight);
    EXPECT_TRUE(canonWarned);
    // The Canon warning tells what is true on this system, which is no
    // Windows.
    EXPECT_FALSE(canonWarning.isEmpty());
    EXPECT_FALSE(canonWarning.contains(QLatin1String("Windows"))) << canonWarning.toStdString();
    for (const Inspection& inspection : road.Inspections()) {
        EXPECT_TRUE(inspection.faults.isEmpty())
            << inspection.name.toStdString() << ":\n  " << inspection.faults.join(QStringLiteral("\n  ")).toStdString();
        EXPECT_TRUE(inspection.foreign.isEmpty())
            << inspection.name.toStdString() << " shows texts in another language:\n  "
            << inspection.foreign.join(QStringLiteral("\n  ")).toStdString();
    }
}

} // namespace

struct Desktop
{
    bool russian;
    const char* screen;
};

class ScreensFit : public ::testing::TestWithParam<Desktop>
{
};

TEST_P(ScreensFit, EveryScreenAndDialogFitsAndSpeaksTheCataloguesLanguage)
{
    WalkTheStudio(GetParam().russian, GetParam().screen);
}

// The regional catalogue, and the English one as the world edition speaks
// it, on the laptops' usual displays.
INSTANTIATE_TEST_SUITE_P(LaptopDisplays, ScreensFit,
                         ::testing::Values(Desktop{true, "1280x720x24"}, Desktop{true, "1366x768x24"},
                                           Desktop{true, "1024x768x24"}, Desktop{false, "1280x720x24"},
                                           Desktop{false, "1366x768x24"}, Desktop{false, "1024x768x24"}),
                         [](const ::testing::TestParamInfo<Desktop>& info) {
                             return std::string(info.param.russian ? "Russian_" : "English_") +
                                    std::string(info.param.screen, std::strchr(info.param.screen + 5, 'x'));
                         });
