/*
 * Builds the settings screen on its own, without the main window, and presses its rows to see what
 * they open, store or delete. The third constructor argument chooses the regional (true) or the
 * world (false) edition. A typical test prepares the stored settings, constructs the screen,
 * installs scripts that answer the boxes and dialogs, clicks a row's action button and then checks
 * the texts, files or settings left behind. The scripts have to be installed before the click,
 * since the dialogs are answered while it is being handled. User settings, translator, sign-in
 * state and view mode are shared by the whole process, so a test sets the ones it depends on
 * itself.
 */
#include "screens/settings/settingsscreen/VexaSettings.h"

#include "Module/Filtering/Profiles/Widgets/VexaProfilesManagement.h"
#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/FileLocks/VexaLockFile.h"
#include "Sources/Utils/LinksTable/LinksTable.h"
#include "Sources/Utils/RegService/RegService.h"
#include "Sources/Utils/SettingsStore/SettingsStore.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/Translator/Translator.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "screens/account/SignInGate.h"
#include "screens/account/accountinfo/VexaAccountInfo.h"
#include "screens/batch/productiontracking/ProductionTracking.h"
#include "screens/batch/productiontracking/ProductionTrackingSettings.h"
#include "screens/settings/items/VexaSettingsItem.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/Sources/Utils/WebLinks/UrlRecorder.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/support/QtPrinters.h"
#include "viewmodes/core/ModeHistory.h"
#include "widgets/controls/ComboBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace {

const velmoratest::SandboxHome g_home;

using screentest::DialogScript;
using screentest::ScriptedBoxes;

// Reads the kinds in the order the screen lists its rows, so comparing the result checks the order
// as well as the selection.
std::vector<int> Kinds(const VexaSettings& screen)
{
    std::vector<int> kinds;
    for (VexaSettingsItem* row : screen.Rows())
        kinds.push_back(row->Kind());
    return kinds;
}

TEST(VexaSettings, TheRowsAndTheSizeFollowTheEditionAndTheViewMode)
{
    struct Case
    {
        bool regional;
        bool in3DView;
        std::vector<int> kinds;
        QSize size;
    };
    // The regional edition has six rows; the 3D view adds kind 3 to either edition, and the world
    // edition adds 0, 5, 6 and 10. Only the edition changes the height, 300 or 900, so a row added
    // by the view mode must not alter the preferred size.
    const Case cases[] = {
        {true, false, {1, 2, 4, 7, 8, 9}, QSize(790, 300)},
        {true, true, {1, 2, 3, 4, 7, 8, 9}, QSize(790, 300)},
        {false, false, {0, 1, 2, 4, 5, 6, 7, 8, 9, 10}, QSize(790, 900)},
        {false, true, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, QSize(790, 900)},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(testing::Message() << row.regional << row.in3DView);
        // The mode is in force only while the screen is constructed and is popped right after, so
        // the rows have to be chosen in the constructor. Popping at once also gives the next case
        // a clean mode stack.
        if (row.in3DView)
            PushViewModeId(15);
        VexaSettings screen(nullptr, nullptr, row.regional);
        if (row.in3DView)
            PopViewModeId();
        // A language the world screen applies reaches it as a posted event.
        QCoreApplication::processEvents();
        EXPECT_EQ(Kinds(screen), row.kinds);
        EXPECT_EQ(screen.PreferredSize(), row.size);
        // The screen is never shown here, so isVisible() would be false for every child;
        // isHidden() tells whether the chooser itself was hidden.
        EXPECT_EQ(screen.Form().cmbLanguages->isHidden(), row.regional);
        // The world screen applies the saved language, so the title is the
        // catalogue's text of the form's own.
        EXPECT_EQ(screen.windowTitle(), QCoreApplication::translate("VexaSettings", "Help & Options"));
        // The comparison above would also hold if both texts were empty.
        EXPECT_FALSE(screen.windowTitle().isEmpty());
    }
}

// Shown on a screen lower than its rows (the world edition's are taller
// than 720 px), the screen still closes without scrolling: the Close
// button is on the screen and nothing lies on it.
TEST(VexaSettings, TheCloseButtonIsInSightOnAScreenLowerThanTheRows)
{
    for (const bool regional : {true, false}) {
        SCOPED_TRACE(regional ? "regional" : "world");
        VexaSettings screen(nullptr, nullptr, regional);
        screen.show();
        QCoreApplication::processEvents();
        const QRect available = screen.screen()->availableGeometry();
        // Checked first, because a window taller than the available area could contain its button
        // and still have it below the edge of the screen.
        ASSERT_LE(screen.height(), available.height());
        QPushButton* close = screen.Form().btnClose;
        // The button may sit inside nested containers, so its centre is converted to the window's
        // coordinates before it is compared with the window's rectangle.
        const QPoint middle = close->mapTo(&screen, close->rect().center());
        EXPECT_TRUE(screen.rect().contains(middle)) << middle.x() << "," << middle.y();
        // childAt() returns the topmost child at the point. A row or scroll area lying over the
        // button would be returned in its place, even though the button's position were right.
        EXPECT_EQ(screen.childAt(middle), close) << middle.x() << "," << middle.y();
        EXPECT_TRUE(available.contains(close->mapToGlobal(close->rect().center())));
        screen.close();
    }
}

TEST(VexaSettings, TheVersionTextNamesVersionAndYear)
{
    VexaSettings screen(nullptr, nullptr, true);
    const QStringList lines = screen.Form().lblVersion->text().split(QLatin1Char('\n'));
    // Fatal, because the lines are indexed right below.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains(QStringLiteral(". "))) << lines[0].toStdString();
    const QString version = TranslatorMessage::Tr(QStringLiteral("#Version"));
    // The translated text decides the form: with a "%1" the version number is put into it, and
    // without one the line has to end with the text as it stands.
    EXPECT_TRUE(version.contains(QLatin1String("%1")) ? lines[0].contains(QStringLiteral("1.2.0"))
                                                      : lines[0].endsWith(version));
    EXPECT_FALSE(screen.Form().lblOrbqUrl->text().isEmpty());
}

// Every button of a column shares one width, whatever its text.
TEST(VexaSettings, TheRowColumnsLineUp)
{
    VexaSettings screen(nullptr, nullptr, false);
    // The widths are read from the maximum, which is set on the button itself, and not from its
    // geometry, which is not settled before the screen has been shown and laid out.
    const int width = screen.Rows().front()->Form().btnAction->maximumWidth();
    for (VexaSettingsItem* row : screen.Rows())
        EXPECT_EQ(row->Form().btnAction->maximumWidth(), width);
}

// A language change refills every row and keeps the website link.
TEST(VexaSettings, ALanguageChangeRefillsTheRowsAndKeepsTheLink)
{
    VexaSettings screen(nullptr, nullptr, false);
    // Delivers a language change already queued by the constructor. Left pending, it could refill
    // the title later and hide a missing reaction to the event sent below.
    QCoreApplication::processEvents();
    const QString link = screen.Form().lblOrbqUrl->text();
    QLabel* title = screen.Row(DataFolders)->Form().lblTitle;
    const QString titleText = title->text();
    ASSERT_FALSE(titleText.isEmpty());
    // The language stays the same, so the refilled text equals the old one. Only an emptied label
    // shows that the row was really filled again.
    title->clear();
    QEvent change(QEvent::LanguageChange);
    // sendEvent() calls the handler directly, so the results can be checked at once without
    // running the event loop, and the event may live on the stack.
    QCoreApplication::sendEvent(&screen, &change);
    EXPECT_EQ(title->text(), titleText);
    EXPECT_EQ(screen.Form().lblOrbqUrl->text(), link);
    const int width = screen.Rows().front()->Form().btnAction->maximumWidth();
    for (VexaSettingsItem* row : screen.Rows())
        EXPECT_EQ(row->Form().btnAction->maximumWidth(), width);
}

// Starts from "RU", which is not the catalogue's spelling, and expects "ru" in three places: the
// chooser's data, the translator and the stored setting. A screen that merely displayed the
// language would leave "RU" in the settings.
TEST(VexaSettings, TheWorldChooserShowsAndAppliesTheSavedLanguage)
{
    // A choice saved in another spelling: only selecting the language after
    // filling the chooser applies it and stores its catalogue code.
    ASSERT_TRUE(QDir().mkpath(FixedDataPaths::DataRoot()));
    ASSERT_TRUE(UserSettings::Instance()->SetValue(QStringLiteral("Locale"), QStringLiteral("RU")));
    VexaSettings screen(nullptr, nullptr, false);
    const QComboBox* chooser = screen.Form().cmbLanguages;
    ASSERT_GT(chooser->count(), 0);
    EXPECT_EQ(chooser->currentData().toString(), QStringLiteral("ru"));
    EXPECT_EQ(chooser->currentText(), QString::fromUtf8("Русский"));
    EXPECT_EQ(Translator::Instance()->CurrentLanguage(), QStringLiteral("ru"));
    EXPECT_EQ(UserSettings::Instance()->GetString(QStringLiteral("Locale"), QString()), QStringLiteral("ru"));

    // The regional screen has no chooser and leaves the choice alone.
    ASSERT_TRUE(UserSettings::Instance()->SetValue(QStringLiteral("Locale"), QStringLiteral("RU")));
    // The setting is put back to "RU" just before, so the check would notice if this screen
    // normalised it as the world one does.
    VexaSettings regional(nullptr, nullptr, true);
    EXPECT_EQ(UserSettings::Instance()->GetString(QStringLiteral("Locale"), QString()), QStringLiteral("RU"));
}

// The world edition's Help & Options with no language ever chosen: the
// chooser shows the language in force and stores nothing; the user's own
// choice is stored and shown at the next opening. The regional screen has
// no chooser and stores nothing either.
TEST(VexaSettings, NothingIsStoredAsLocaleUntilTheUserChooses)
{
    ASSERT_TRUE(QDir().mkpath(FixedDataPaths::DataRoot()));
    Translator* translator = Translator::Instance();
    translator->ReloadCatalogueList();
    ASSERT_TRUE(translator->AvailableLanguages().contains(QStringLiteral("en")));
    ASSERT_TRUE(translator->AvailableLanguages().contains(QStringLiteral("ru")));
    const QString locale = QStringLiteral("Locale");
    // Passed as the default to GetString, so getting it back means that no value is stored. An
    // empty default could not be told from a stored empty text.
    const QString none = QStringLiteral("<none>");
    // Other tests store a language in the same process, so the node is removed to return to the
    // state before any choice.
    SettingsStore::Instance()->RemoveNode(QStringLiteral("UserSettings/Locale"));
    ASSERT_EQ(UserSettings::Instance()->GetString(locale, none), none);
    {
        VexaSettings regional(nullptr, nullptr, true);
        EXPECT_EQ(UserSettings::Instance()->GetString(locale, none), none);
    }
    {
        VexaSettings world(nullptr, nullptr, false);
        const QComboBox* chooser = world.Form().cmbLanguages;
        // With exactly two languages the indexes are 0 and 1, which the block below relies on when
        // it computes the other one as 1 - russian.
        ASSERT_EQ(chooser->count(), 2);
        EXPECT_EQ(chooser->currentData().toString(), translator->CurrentLanguage());
        EXPECT_EQ(UserSettings::Instance()->GetString(locale, none), none) << "shown, not chosen";
    }
    {
        VexaSettings world(nullptr, nullptr, false);
        QComboBox* chooser = world.Form().cmbLanguages;
        const int russian = chooser->findData(QStringLiteral("ru"));
        ASSERT_GE(russian, 0);
        // Choosing the entry that is already current emits no change signal. If Russian is entry 1
        // and current, this goes to 0 first and the next line comes back to 1, which is a real
        // change. If another entry is current, this line already selects Russian and the next one
        // does nothing.
        chooser->setCurrentIndex(russian == chooser->currentIndex() ? 1 - russian : russian);
        chooser->setCurrentIndex(russian);
        EXPECT_EQ(UserSettings::Instance()->GetString(locale, none), QStringLiteral("ru"));
        EXPECT_EQ(translator->CurrentLanguage(), QStringLiteral("ru"));
    }
    // Both earlier world screens have been destroyed at the end of their blocks, so this one can
    // take the language only from the stored setting and the translator.
    VexaSettings reopened(nullptr, nullptr, false);
    EXPECT_EQ(reopened.Form().cmbLanguages->currentData().toString(), QStringLiteral("ru"));
    EXPECT_EQ(UserSettings::Instance()->GetString(locale, none), QStringLiteral("ru"));
}

// Three locks at three depths, 0, 1 and 2 folders below the root, must all go, while the scan
// beside them stays. The whole list of box texts is compared, so one message per deleted file
// would fail as much as none.
TEST(VexaSettings, ClearingLocksDeletesNestedOnesAndReportsOnce)
{
    const QString vxm = g_home.Home() + QStringLiteral("/locks");
    QDir().mkpath(vxm + QStringLiteral("/a/b"));
    const QStringList locks = {vxm + QStringLiteral("/one.vxm.lock"), vxm + QStringLiteral("/a/two.vxm.lock"),
                               vxm + QStringLiteral("/a/b/three.vxm.lock")};
    for (const QString& lock : locks) {
        // The file object closes at the end of each turn and leaves an empty file behind, which no
        // process holds.
        QFile file(lock);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QFile kept(vxm + QStringLiteral("/a/scan.vxm"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.close();
    // The search starts from this folder, so it is set before the screen is built and the row is
    // clicked.
    UserSettings::Instance()->SetValue(QStringLiteral("VXMDir"), vxm);
    VexaSettings screen(nullptr, nullptr, true);
    auto boxes = ScriptedBoxes::Install();
    screen.Row(LockedFiles)->Form().btnAction->click();
    for (const QString& lock : locks)
        EXPECT_FALSE(QFile::exists(lock)) << lock.toStdString();
    EXPECT_TRUE(QFile::exists(kept.fileName()));
    EXPECT_EQ(boxes->Texts(), std::vector<QString>{TranslatorMessage::Tr(QStringLiteral("#LocksHaveBeenDeleted"))});
    // The screen has to accept input again once the clearing is over.
    EXPECT_TRUE(screen.isEnabled());
}

// Only locks no running process holds go: one left by a process that has
// ended, and an empty one. The lock of a session open right now stays and
// is named with its holder.
TEST(VexaSettings, ClearingLocksKeepsAndNamesTheLiveOnes)
{
    const QString vxm = g_home.Home() + QStringLiteral("/live");
    ASSERT_TRUE(QDir().mkpath(vxm));
    const QString open = vxm + QStringLiteral("/open.vxm");
    // Held by the test process itself, which is certainly running while the row is clicked. The
    // lock's file is the given path with ".lock" added.
    lockfile::VexaLockFile session(open);
    ASSERT_TRUE(session.TryLock());
    const QString ended = vxm + QStringLiteral("/ended.vxm.lock");
    // A lock file records the process id of its holder. Taking it in a child that then ends leaves
    // a lock whose id belongs to no running process, as a crash would.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child must leave here through _exit: returning would run the rest of the test, and
    // exit() would run the parent's clean-up of static objects, the sandbox among them, a second
    // time.
    if (child == 0) {
        QLockFile left(ended);
        _exit(left.tryLock(0) ? 0 : 1); // no destructor: the lock stays behind
    }
    int status = -1;
    // Waiting also reaps the child. Until then its id still exists as a zombie, and its lock could
    // pass for a live one.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Exit code 0 means that the child got the lock; otherwise there would be no stale file to
    // clear.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(QFile::exists(ended));
    // An empty lock names no process at all, so nothing can be found to hold it.
    const QString empty = vxm + QStringLiteral("/empty.vxm.lock");
    ASSERT_TRUE(QFile(empty).open(QIODevice::WriteOnly));

    UserSettings::Instance()->SetValue(QStringLiteral("VXMDir"), vxm);
    VexaSettings screen(nullptr, nullptr, true);
    auto boxes = ScriptedBoxes::Install();
    screen.Row(LockedFiles)->Form().btnAction->click();
    EXPECT_FALSE(QFile::exists(ended));
    EXPECT_FALSE(QFile::exists(empty));
    // The file's presence and the session's own view are both checked: the session could believe
    // it is locked after its file had been deleted.
    EXPECT_TRUE(QFile::exists(open + QStringLiteral(".lock")));
    EXPECT_TRUE(session.IsLocked());
    ASSERT_EQ(boxes->Texts().size(), 1u);
    const QString text = boxes->Texts()[0];
    // The message names the document, without the ".lock" of the file found in the search, and
    // further on the id of the holding process.
    EXPECT_TRUE(text.startsWith(TranslatorMessage::Tr(QStringLiteral("#FileMightBeLocked")).arg(open)))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("pid = %1").arg(QCoreApplication::applicationPid()))) << text.toStdString();
    session.Unlock();
}

// Root deletes in a folder whatever its permission bits, but no one deletes
// a file by a name longer than the system's path limit. The search still
// lists such a lock: its folder's own name is short enough to be read.
TEST(VexaSettings, AnUndeletableLockSuppressesTheMessage)
{
    const QString vxm = g_home.Home() + QStringLiteral("/stuck");
    // With a PATH_MAX of 4096 the folder's path is 3996 characters long. That is short enough to
    // be opened and listed, but a slash and the 205 characters of the lock's name bring it to
    // 4202, beyond the limit.
    const int folderLength = PATH_MAX - 100;
    const QString level(200, QLatin1Char('d'));
    QString deep = vxm;
    // The path is built from many levels because a single name has a limit of its own, commonly
    // 255 bytes. A level takes 201 characters with its slash, and the loop stops when another
    // would pass the wanted length.
    while (deep.size() + 1 + level.size() <= folderLength)
        deep += QLatin1Char('/') + level;
    // Fills up to the exact length: at 3900 characters, a slash and 95 letters give 3996. When
    // only one character is missing, nothing is added, since a slash alone would name no folder.
    if (deep.size() + 1 < folderLength)
        deep += QLatin1Char('/') + QString(folderLength - deep.size() - 1, QLatin1Char('d'));
    ASSERT_TRUE(QDir().mkpath(deep));
    const QByteArray held = QByteArray(200, 'h') + ".lock";
    // Through this descriptor the file is created, examined and removed by its short name relative
    // to the folder, which avoids the length limit on the full path.
    const int folder = ::open(QFile::encodeName(deep).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    const int file = ::openat(folder, held.constData(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(file, 0);
    ::close(file);
    const QByteArray heldPath = QFile::encodeName(deep) + '/' + held;
    // Confirms the set-up: the file exists, yet its full path cannot be used, and for the expected
    // reason. errno has to be read right after the failed call, before another one changes it.
    ASSERT_NE(::access(heldPath.constData(), F_OK), 0);
    ASSERT_EQ(errno, ENAMETOOLONG);
    // An ordinary lock beside the stuck one shows that a failed deletion does not keep the others
    // from being deleted.
    QFile(vxm + QStringLiteral("/free.lock")).open(QIODevice::WriteOnly);

    UserSettings::Instance()->SetValue(QStringLiteral("VXMDir"), vxm);
    VexaSettings screen(nullptr, nullptr, true);
    auto boxes = ScriptedBoxes::Install();
    screen.Row(LockedFiles)->Form().btnAction->click();
    EXPECT_FALSE(QFile::exists(vxm + QStringLiteral("/free.lock")));
    struct stat info;
    // Looked up relative to the open folder; by its full path the file would seem missing whether
    // or not it had been deleted.
    EXPECT_EQ(::fstatat(folder, held.constData(), &info, 0), 0);
    EXPECT_TRUE(boxes->Texts().empty());
    ::unlinkat(folder, held.constData(), 0);
    ::close(folder);
}

// A folder linked into itself is not searched again and again.
TEST(VexaSettings, TheLockSearchDoesNotFollowLinks)
{
    const QString vxm = g_home.Home() + QStringLiteral("/cycle");
    QDir().mkpath(vxm);
    QFile(vxm + QStringLiteral("/x.lock")).open(QIODevice::WriteOnly);
    // The link leads back to its own folder, so a search that followed it would also find
    // self/x.lock, self/self/x.lock and so on. The exact list of one entry rules that out.
    ASSERT_TRUE(QFile::link(vxm, vxm + QStringLiteral("/self")));
    EXPECT_EQ(VexaSettings::FindLockFiles(vxm), QStringList{vxm + QStringLiteral("/x.lock")});
    // A folder that does not exist gives an empty list, not an error.
    EXPECT_TRUE(VexaSettings::FindLockFiles(vxm + QStringLiteral("/missing")).isEmpty());
}

TEST(VexaSettings, PageAndMailRowsOpenThroughTheLinkOpener)
{
    velmoratest::ScopedUrlRecorder urls;
    VexaSettings screen(nullptr, nullptr, false);
    screen.Row(PersonalData)->Form().btnAction->click();
    screen.Row(RemoveAccount)->Form().btnAction->click();
    screen.Row(Acknowledgements)->Form().btnAction->click();
    // Fatal, since the entries are indexed below. The addresses are recorded in the order of the
    // clicks: index 1 belongs to the account removal and index 2 to the acknowledgements.
    ASSERT_EQ(urls.Urls().size(), 3);
    EXPECT_EQ(urls.Urls()[1].scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(urls.Urls()[2].scheme(), QStringLiteral("file"));
}

TEST(VexaSettings, TheManualWithoutABrowserShowsItsAddress)
{
    const QString address = LinksTable::Instance()->HowTo();
    ASSERT_FALSE(address.isEmpty());
    VexaSettings screen(nullptr, nullptr, false);
    // Asserted once here, because the row is dereferenced in both halves of the test.
    ASSERT_TRUE(screen.Row(Manual));
    {
        // The desktop opens it: no box.
        velmoratest::ScopedUrlRecorder urls;
        auto boxes = ScriptedBoxes::Install();
        screen.Row(Manual)->Form().btnAction->click();
        ASSERT_EQ(urls.Urls().size(), 1);
        EXPECT_EQ(urls.Urls()[0], QUrl(address));
        EXPECT_TRUE(boxes->Texts().empty());
    }
    // No browser: the box names the address, shown as a link.
    velmoratest::ScopedUrlRecorder urls(false);
    auto boxes = ScriptedBoxes::Install();
    QString shown;
    // Runs while the box is still open, the only time its browser can be read. If no box or no
    // browser is found, the text stays empty and the check for the address fails.
    boxes->SetBeforeAnswer([&] {
        QWidget* box = QApplication::activeModalWidget();
        if (auto* browser = box ? box->findChild<QTextBrowser*>() : nullptr)
            shown = browser->toPlainText();
    });
    screen.Row(Manual)->Form().btnAction->click();
    ASSERT_EQ(boxes->Texts().size(), 1u);
    EXPECT_TRUE(shown.contains(address)) << shown.toStdString();
    // toPlainText() gives the text as the user sees it, so a '<' would mean that the link's markup
    // is shown literally, and a '#' that a message key was left untranslated.
    EXPECT_FALSE(shown.contains(QLatin1Char('<'))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QLatin1Char('#'))) << shown.toStdString();
}

TEST(VexaSettings, ThePresetManagerRowOpensThePresetManager)
{
    // The regional edition has this row only in the 3D view, and the mode is needed only while the
    // rows are being built.
    PushViewModeId(15);
    VexaSettings settings(nullptr, nullptr, true);
    PopViewModeId();
    ASSERT_TRUE(settings.Row(PresetManager));
    DialogScript script("VexaProfilesManagement", {[](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); }});
    settings.Row(PresetManager)->Form().btnAction->click();
    // Exactly one step shows that the dialog did open; without this count, a click that did
    // nothing would pass.
    EXPECT_EQ(script.StepsRun(), 1);
}

// Both account dialogs open for the signed-in user; nobody signed in gets
// the sign-in question first, and declining it opens nothing.
TEST(VexaSettings, TheAccountRowsOpenTheirDialogsForTheSignedInUser)
{
    VexaSettings settings(nullptr, nullptr, false);
    {
        // The second answer declines the question. The box script and the password script are
        // local to this block, so they are gone before the signed-in half installs its own.
        auto boxes = ScriptedBoxes::Install({screentest::BoxAnswer::Second});
        DialogScript password("VexaChangePassword", {[](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); }});
        settings.Row(ChangePassword)->Form().btnAction->click();
        EXPECT_EQ(boxes->Texts().size(), 1u);
        // The script waits for a dialog that must not come, so no step may have run.
        EXPECT_EQ(password.StepsRun(), 0);
    }
    auto user = std::make_shared<UserInfo>();
    user->username = QStringLiteral("ann@example.org");
    user->city = QStringLiteral("Oslo");
    // Signing in takes two parts here: the user whose details fill the form, and the gate's state,
    // which decides whether the question is asked.
    RegService::Instance().SetCurrentUser(user);
    SignInGate::Instance().SetState(1);
    QString city;
    DialogScript details("VexaAccountInfo", {[&](QWidget* dialog) {
                             // Copied out while the dialog is open, because its form is not
                             // available after the click has returned.
                             city = static_cast<VexaAccountInfo*>(dialog)->Form().txtCity->text();
                             static_cast<QDialog*>(dialog)->reject();
                         }});
    DialogScript password("VexaChangePassword", {[](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); }});
    settings.Row(AccountDetails)->Form().btnAction->click();
    settings.Row(ChangePassword)->Form().btnAction->click();
    EXPECT_EQ(details.StepsRun(), 1);
    EXPECT_EQ(city, QStringLiteral("Oslo"));
    EXPECT_EQ(password.StepsRun(), 1);
    // The gate is shared by the process, so it goes back to 0 for tests that expect nobody to be
    // signed in.
    SignInGate::Instance().SetState(0);
}

// The events row opens the production-tracking dialog, which stores what is
// saved in it; nobody signed in is asked to sign in first.
TEST(VexaSettings, TheEventsRowOpensTheProductionTrackingDialog)
{
    VexaSettings settings(nullptr, nullptr, true);
    {
        auto boxes = ScriptedBoxes::Install({screentest::BoxAnswer::Second});
        DialogScript events("ProductionTracking", {[](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); }});
        settings.Row(ShootingEvents)->Form().btnAction->click();
        EXPECT_EQ(boxes->Texts().size(), 1u);
        EXPECT_EQ(events.StepsRun(), 0);
    }
    // From here on the row opens the dialog without a question, which is why no box script is
    // installed for this half.
    SignInGate::Instance().SetState(1);
    QWidget* parent = nullptr;
    DialogScript events("ProductionTracking", {[&parent](QWidget* dialog) {
                            auto* tracking = static_cast<ProductionTracking*>(dialog);
                            // The parent is noted while the dialog exists and compared with the
                            // settings screen afterwards.
                            parent = tracking->parentWidget();
                            tracking->Form().checkActivateEvent->setChecked(true);
                            tracking->Form().cmbMethodStart->setCurrentIndex(0);
                            tracking->Form().cmbMethodSave->setCurrentIndex(0);
                            tracking->Form().txtURLStart->setText(QStringLiteral("http://mes/start"));
                            tracking->Form().txtURLSave->setText(QStringLiteral("http://mes/save"));
                            // Saving also ends the dialog, so unlike the other scripts this one
                            // needs no reject().
                            tracking->Form().btnSave->click();
                        }});
    settings.Row(ShootingEvents)->Form().btnAction->click();
    SignInGate::Instance().SetState(0);
    EXPECT_EQ(events.StepsRun(), 1);
    EXPECT_EQ(parent, &settings);
    // A new object made after the dialog has closed, so the values checked come from what was
    // stored and not from the dialog's fields.
    const ProductionTrackingSettings stored;
    EXPECT_TRUE(stored.TrackingOn());
    EXPECT_EQ(stored.StartMethod(), 0);
    EXPECT_EQ(stored.SaveUrl(), QStringLiteral("http://mes/save"));
}

TEST(VexaSettings, TheDataFoldersRowOpensTheDialog)
{
    VexaSettings settings(nullptr, nullptr, true);
    // Rejecting closes the dialog, which lets the click below return.
    DialogScript folders("VexaDataFolders", {[](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); }});
    settings.Row(DataFolders)->Form().btnAction->click();
    EXPECT_EQ(folders.StepsRun(), 1);
}

} // namespace
