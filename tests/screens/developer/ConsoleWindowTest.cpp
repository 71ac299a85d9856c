// The console as the operator reaches it: the real main window in developer
// mode, its shortcut and its Developer button, and a command typed into the
// prompt dialog.
#include "GUI/ui/RevidovuzClass.h"
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "Sources/Utils/VexaInit/Storage/TemporaryStorage.h"
#include "screens/developer/DeveloperFolder.h"
#include "screens/mainwindow/actions/CommonActions.h"
#include "screens/mainwindow/window/Revidovuz.h"
#include "tests/screens/developer/support/ConsoleFixture.h"
#include "tests/screens/developer/support/DeskRecording.h"
#include "tests/screens/support/ChooserScreenshot.h"
#include "tests/support/ShellCommand.h"
#include "tests/support/WaitUntil.h"
#include "viewmodes/core/ModeHistory.h"

#include <QApplication>
#include <QGroupBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

#include <functional>

using developertest::ConsoleLines;
using velmoratest::WaitUntil;

namespace {

// The shortcut needs a window the window system made active: the X server
// of the test command when there is one.
const bool kOnXServer = [] {
    // Qt reads this variable when the application object is created, so it is set during static
    // initialisation. A platform chosen from outside is left as it is.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    // The value itself carries nothing; the initialiser exists to run the code above early.
    return true;
}();

// Resolved against the working folder at each call.
QString ShotFolder() { return QDir::current().filePath(QStringLiteral("screenshots")); }

// Answers each prompt dialog that opens, in order, from inside its modal
// loop: types the text key by key and presses OK. Unanswered dialogs are
// cancelled, so a fault cannot hang the test.
class PromptTyper : public QObject
{
public:
    using Look = std::function<void(QInputDialog*)>;

    // Has to be created before the prompt opens. The timer also fires inside the dialog's modal
    // loop, which is what lets the answer arrive while the command is waiting for it.
    explicit PromptTyper(QStringList answers, Look look = {})
        : m_answers(std::move(answers))
        , m_look(std::move(look))
    {
        connect(&m_poll, &QTimer::timeout, this, [this] { Poll(); });
        m_poll.start(30);
    }
    QStringList Titles() const { return m_titles; }

private:
    void Poll()
    {
        // Gives null for any other kind of modal window, which is then left alone.
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || dialog == m_last)
            return;
        // Remembered before typing, so a timer tick during the steps below does not answer the
        // same dialog twice.
        m_last = dialog;
        // Cancelled dialogs are listed too, so a prompt too many shows up when a test compares the
        // titles.
        m_titles.append(dialog->windowTitle());
        if (m_answers.isEmpty()) {
            dialog->reject();
            return;
        }
        auto* line = dialog->findChild<QLineEdit*>();
        if (!line) {
            dialog->reject();
            return;
        }
        line->setFocus();
        QTest::keyClicks(line, m_answers.takeFirst());
        // Called for the first dialog only, after the text is typed and before OK, so a screenshot
        // shows the filled prompt.
        if (m_look && m_titles.size() == 1)
            m_look(dialog);
        dialog->accept();
    }

    QStringList m_answers;
    Look m_look;
    QStringList m_titles;
    QTimer m_poll;
    // Only compared and not dereferenced, so it may outlive the dialog it points to.
    QInputDialog* m_last = nullptr;
};

// Builds the real main window for each test over a temporary storage. A test calls Open with the
// developer mode it wants, places a PromptTyper and then triggers the console; SetUp alone creates
// no window.
class ConsoleWindow : public ::testing::Test
{
protected:
    // As start-up does, before any settings group is read.
    static void SetUpTestSuite() { ASSERT_TRUE(LoadBuiltInDefaults()); }
    void SetUp() override
    {
        ModeHistory::Global().Reset();
        UserSettings::Instance()->SetValue(QStringLiteral("FirstLaunch"), false);
        // Old output is removed because tests wait for files in this folder, and a leftover would
        // end the wait at once.
        QDir(vdeveloper::DeveloperFolder()).removeRecursively();
        // The Test subfolder is put back, since one of the commands writes its file there.
        ASSERT_TRUE(QDir().mkpath(vdeveloper::DeveloperFolder() + QStringLiteral("/Test")));
        ASSERT_TRUE(m_dir.isValid());
        const QString root = m_dir.filePath(QStringLiteral("storage"));
        m_storage = std::make_shared<TemporaryStorage>([root] { return root; });
        ASSERT_TRUE(m_storage->Create());
        ConsoleLines::Instance().Clear();
    }
    void TearDown() override
    {
        // Lets queued work finish while the window it refers to still exists.
        QApplication::processEvents();
        // Empty when a test stopped before Open created the window.
        if (m_window) {
            m_window->Clear();
            m_window.reset();
        }
        ModeHistory::Global().Reset();
        // The settings group is shared by the whole process, so the mode is switched off for
        // whatever runs next.
        Settings::General().DeveloperMode = false;
    }
    void Open(bool developer)
    {
        // Set before the window is built, which then decides whether the developer button and
        // action are available.
        Settings::General().DeveloperMode = developer;
        m_window = std::make_unique<Revidovuz>(m_storage);
        m_window->Ready();
        m_window->resize(1280, 800);
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        // The operator clicks into the window until it is the active one.
        ASSERT_TRUE(WaitUntil([this] {
            m_window->raise();
            m_window->activateWindow();
            return QApplication::activeWindow() == m_window.get();
        }));
    }
    void PressShortcut()
    {
        // An empty shortcut would press nothing, and the test without developer mode would then
        // pass for no reason.
        ASSERT_FALSE(Settings::HotKey().KeyDeveloper.isEmpty());
        QTest::keySequence(m_window.get(), QKeySequence(Settings::HotKey().KeyDeveloper, QKeySequence::PortableText));
    }

    // Declared first, so the folder is removed only after the window and the storage are gone.
    QTemporaryDir m_dir;
    std::shared_ptr<TemporaryStorage> m_storage;
    std::unique_ptr<Revidovuz> m_window;
};

} // namespace

TEST_F(ConsoleWindow, TheShortcutOpensThePromptAndRunsTheTypedCommand)
{
    Open(true);
    ASSERT_TRUE(m_window->GetCommonActions()->DeveloperConsole());
    EXPECT_FALSE(m_window->Ui()->btnDev->isHidden());
    EXPECT_FALSE(m_window->Ui()->groupInfoBox->isHidden());

    QImage shot;
    // Two answers for two dialogs: the command name, then the text to hash.
    PromptTyper typer({QStringLiteral("HashTest"), QStringLiteral("Velmora 3D")}, [&shot](QInputDialog* dialog) {
        shot = choosertest::GrabPage(dialog, ShotFolder(), QStringLiteral("developer_console_prompt"));
    });
    PressShortcut();
    // The second title is noted before its answer is accepted, so the printed hash needs a wait of
    // its own.
    ASSERT_TRUE(WaitUntil([&] { return typer.Titles().size() == 2; }));
    EXPECT_EQ(typer.Titles(), (QStringList{QStringLiteral("Enter command"), QStringLiteral("text")}));
    // Any line of 32 upper-case hex digits ends the wait; the exact value is compared afterwards.
    ASSERT_TRUE(WaitUntil([] { return !ConsoleLines::Instance().Lines().filter(QRegExp("^[0-9A-F]{32}$")).isEmpty(); }));
    // The expected hash comes from the md5sum tool. The printf adds no line break, so just the ten
    // typed characters are hashed, and the result is put in upper case to match the console's
    // output.
    const QString expected = QString::fromStdString(
        velmora_test::RunCommand("printf 'Velmora 3D' | md5sum | cut -c1-32")).trimmed().toUpper();
    EXPECT_TRUE(ConsoleLines::Instance().Lines().contains(expected));
    EXPECT_FALSE(shot.isNull());
}

TEST_F(ConsoleWindow, TheDeveloperButtonRunsACommandWritingIntoTheDeveloperFolder)
{
    Open(true);
    PromptTyper typer({QStringLiteral("teststring")});
    // The click is queued instead of made directly, because the prompt's modal loop would
    // otherwise hold up this line until the command had ended.
    QTimer::singleShot(0, m_window->Ui()->btnDev, &QPushButton::click);
    // A missing file has size 0, so the wait covers both its creation and its complete 26 bytes.
    ASSERT_TRUE(WaitUntil([&] { return QFileInfo(vdeveloper::DeveloperFolder() + "/Test/outfile.bin").size() == 26; }));
    EXPECT_EQ(typer.Titles(), QStringList{QStringLiteral("Enter command")});
    // Nothing was written to the working folder.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("Test/outfile.bin")));
}

TEST_F(ConsoleWindow, TheButtonRunsAnImageCommandThatDrawsTheCharucoBoard)
{
    Open(true);
    QImage shot;
    PromptTyper typer({QStringLiteral("printCharucoBoard")}, [&shot](QInputDialog* dialog) {
        shot = choosertest::GrabPage(dialog, ShotFolder(), QStringLiteral("developer_console_charuco_prompt"));
    });
    QTimer::singleShot(0, m_window->Ui()->btnDev, &QPushButton::click);
    const QString board = vdeveloper::DeveloperFolder() + QStringLiteral("/deskCharUcoA3.png");
    // The image is loaded anew on each try; a missing or half-written file gives another size and
    // the wait goes on.
    ASSERT_TRUE(WaitUntil([&] { return QImage(board).size() == QSize(2100, 1500); }));
    EXPECT_EQ(typer.Titles(), QStringList{QStringLiteral("Enter command")});
    EXPECT_FALSE(shot.isNull());
}

// The quality grade of the empty cache, then the desk board drawn over the
// depth camera's colour frame in OpenCV's window "desk".
TEST_F(ConsoleWindow, TheButtonGradesTheCacheAndShowsTheDeskBoardOfTheDepthCamera)
{
    velmoratest::TempDir dir;
    const QString recording = developertest::WriteRecording(dir, 64, 48);
    ASSERT_FALSE(recording.isEmpty());
    Open(true);
    // After start-up, which searches the devices afresh.
    ASSERT_TRUE(developertest::RegisterRecordingAsDepthDevice(recording));

    {
        // The inner scope ends this typer before the next one starts. Two live typers would both
        // poll for the next prompt, and this one, out of answers, would cancel it.
        PromptTyper typer({QStringLiteral("sapquality")});
        QTimer::singleShot(0, m_window->Ui()->btnDev, &QPushButton::click);
        ASSERT_TRUE(WaitUntil([] { return ConsoleLines::Instance().Count(QStringLiteral("Quality 1")) == 1; }));
    }
    PromptTyper typer({QStringLiteral("CDTransformationTest")});
    QTimer::singleShot(0, m_window->Ui()->btnDev, &QPushButton::click);
    QWidget* desk = nullptr;
    // The window is found by its title among this application's own top-level widgets, and only
    // once it is visible.
    ASSERT_TRUE(WaitUntil([&desk] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->windowTitle() == QLatin1String("desk"))
                desk = top;
        return desk != nullptr;
    })) << ConsoleLines::Instance().Lines().join('\n').toStdString();
    const QImage shot = choosertest::GrabPage(desk, ShotFolder(), QStringLiteral("developer_console_desk"));
    EXPECT_FALSE(shot.isNull());
    EXPECT_EQ(typer.Titles(), QStringList{QStringLiteral("Enter command")});
    desk->close();
    // The device manager is process-wide, so the recorded device must not stay registered for
    // later tests.
    RecDeviceManager::Instance().ClearDevices();
}

TEST_F(ConsoleWindow, WithoutDeveloperModeNeitherTheShortcutNorTheButtonOpensAnything)
{
    Open(false);
    EXPECT_FALSE(m_window->GetCommonActions()->DeveloperConsole());
    EXPECT_TRUE(m_window->Ui()->btnDev->isHidden());
    EXPECT_TRUE(m_window->Ui()->groupInfoBox->isHidden());
    // Would answer a prompt if one opened, so a fault leads to a failed check rather than a
    // hanging dialog.
    PromptTyper typer({QStringLiteral("teststring")});
    PressShortcut();
    // The signal is emitted directly, since the button is hidden, and reaches whatever is
    // connected to it.
    emit m_window->Ui()->btnDev->clicked();
    // Whatever the shortcut and the button queued has run.
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    EXPECT_TRUE(typer.Titles().isEmpty());
    // Second proof beside the empty titles: the command's output file was not written either.
    EXPECT_FALSE(QFileInfo::exists(vdeveloper::DeveloperFolder() + "/Test/outfile.bin"));
}

TEST_F(ConsoleWindow, ShowViewModeThenReturnToMainModeFromTheMainWindowsConsole)
{
    Open(true);
    {
        PromptTyper typer({QStringLiteral("ShowViewMode")});
        QTimer::singleShot(0, m_window->Ui()->btnDev, &QPushButton::click);
        // Mode 12 is the state the next two blocks start from.
        ASSERT_TRUE(WaitUntil([] { return GetCurrentViewModeId() == 12; }));
        EXPECT_EQ(typer.Titles(), QStringList{QStringLiteral("Enter command")});
    }
    QApplication::processEvents();
    EXPECT_FALSE(choosertest::GrabPage(m_window.get(), ShotFolder(), QStringLiteral("developer_console_show_view_mode"))
                     .isNull());
    // A console whose owner is not the main window leaves the modes alone.
    {
        // Declared before the console it owns, so the console is destroyed first.
        QWidget tool;
        VexaDeveloper other(&tool);
        auto prompts = std::make_shared<developertest::ScriptedPrompts>();
        prompts->texts.push_back(QStringLiteral("returntomainmode"));
        other.SetPrompts(prompts);
        other.RunCommand();
        // Runs anything the command queued, so that an unchanged mode really means it did nothing.
        QApplication::processEvents();
        EXPECT_EQ(GetCurrentViewModeId(), 12);
    }
    {
        PromptTyper typer({QStringLiteral("returntomainmode")});
        QTimer::singleShot(0, m_window->Ui()->btnDev, &QPushButton::click);
        // The same command as above, now from the main window's own console, does lead back to
        // mode 0.
        ASSERT_TRUE(WaitUntil([] { return GetCurrentViewModeId() == 0; }));
    }
    QApplication::processEvents();
    EXPECT_FALSE(choosertest::GrabPage(m_window.get(), ShotFolder(), QStringLiteral("developer_console_main_mode"))
                     .isNull());
}
