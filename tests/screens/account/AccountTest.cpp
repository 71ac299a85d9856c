/*
 * Checks the saved accounts file, the sign-in dialog and the gate that decides whether to show it.
 * The store tests write into a temporary folder and read back through a new store object, or a
 * second process, so that what they see came from disk and not from memory. The dialog tests queue
 * their answer before the modal loop starts, because the call returns only once something inside
 * that loop closes the dialog. The gate and the user settings are shared by the whole process, so
 * state set in one test is still there in the next.
 */
#include "screens/account/SavedAccounts.h"
#include "screens/account/SignInGate.h"
#include "screens/account/SignInPresenter.h"
#include "screens/account/SignInView.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDir.h"

#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/Hashing/SymmetricCipher.h"
#include "Sources/Utils/UserSettings/UserSettings.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Overwrites accounts.xml in the folder, so a second call in one test replaces the file that a
// store wrote there. The text ends at its first zero byte.
QString WriteAccounts(const velmoratest::TempDir& dir, const char* text)
{
    const QString path = QString::fromStdString(dir.File("accounts.xml"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text);
    return path;
}

// A file that cannot be opened and an empty file both give an empty string.
QString ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The name is fixed within a folder: stores that are to open each other's secrets must be given
// the same key file.
QString KeyFile(const velmoratest::TempDir& dir)
{
    return QString::fromStdString(dir.File("secrets.key"));
}

} // namespace

TEST(SavedAccounts, CredentialsSurviveANewStoreAndOpenOnlyUnderTheirName)
{
    velmoratest::TempDir dir;
    const QString path = QString::fromStdString(dir.File("accounts.xml"));
    {
        SavedAccounts accounts(path, KeyFile(dir));
        // Names are compared with their case, so Ann and ann are two users. The third call repeats
        // the first exactly and adds nothing, which leaves two entries.
        accounts.AddUser(QStringLiteral("Ann"));
        accounts.AddUser(QStringLiteral("ann"));
        accounts.AddUser(QStringLiteral("Ann"));
        // Also makes ann the current user; no other call here chooses her, yet the saved file
        // names her.
        accounts.SetCredentials(QStringLiteral("ann"), QStringLiteral("s3cret-pw"), QStringLiteral("jwt.ann.1"));
        ASSERT_TRUE(accounts.Save());
    }
    const QString text = ReadAll(path);
    EXPECT_FALSE(text.contains(QLatin1String("s3cret-pw")));
    EXPECT_FALSE(text.contains(QLatin1String("jwt.ann.1")));
    EXPECT_EQ(QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);

    // The next run of the program: another process reads the password.
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Both paths travel in one variable, parted by a line feed, and the child splits them there.
    environment.insert(QStringLiteral("VELMORA_ACCOUNTS_CHILD"), path + QLatin1Char('\n') + KeyFile(dir));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    // The child is this same test program, narrowed by the filter to the one test that reads the
    // file.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=SavedAccountsChild.*")});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString childOutput = QString::fromUtf8(child.readAllStandardOutput());
    EXPECT_EQ(child.exitCode(), 0) << childOutput.toStdString();
    // The exit code alone proves too little, since a skipped test also ends with 0. The OK line
    // shows that the child's checks really ran.
    EXPECT_TRUE(childOutput.contains(QLatin1String("[       OK ] SavedAccountsChild."))) << childOutput.toStdString();

    // A store built anew in this process has to find everything on disk as well, including the
    // current user.
    SavedAccounts next(path, KeyFile(dir));
    next.Load();
    EXPECT_EQ(next.GetUsers(), (QStringList{"Ann", "ann"}));
    EXPECT_EQ(next.GetCurrentUser(), QStringLiteral("ann"));
    EXPECT_EQ(next.GetPassword(), QStringLiteral("s3cret-pw"));
    EXPECT_EQ(next.GetJwt(), QStringLiteral("jwt.ann.1"));

    // The current user changed by hand: the secrets do not open.
    QString edited = text;
    edited.replace(QLatin1String("<CurrentUser>ann</CurrentUser>"), QLatin1String("<CurrentUser>bob</CurrentUser>"));
    // replace changes nothing when the text is not found, so this makes sure the file really
    // differs before the secrets are expected to stay shut.
    ASSERT_NE(edited, text);
    // The key file is the right one and only the current user's name differs, so a failure to open
    // shows that the secrets are bound to the name they were saved under.
    SavedAccounts forged(WriteAccounts(dir, edited.toUtf8().constData()), KeyFile(dir));
    forged.Load();
    EXPECT_EQ(forged.GetCurrentUser(), QStringLiteral("bob"));
    EXPECT_EQ(forged.GetPassword(), QString());
    EXPECT_EQ(forged.GetJwt(), QString());
}

// Run only as the child process of the test above.
TEST(SavedAccountsChild, ReadsThePasswordSavedByAnotherProcess)
{
    // An unset variable gives an empty string, which splits into one part and not two, so an
    // ordinary run of the suite ends in the skip.
    const QStringList files = qEnvironmentVariable("VELMORA_ACCOUNTS_CHILD").split(QLatin1Char('\n'));
    if (files.size() != 2)
        GTEST_SKIP() << "runs as the child of CredentialsSurviveANewStoreAndOpenOnlyUnderTheirName";
    SavedAccounts accounts(files[0], files[1]);
    accounts.Load();
    EXPECT_EQ(accounts.GetPassword(), QStringLiteral("s3cret-pw"));
    EXPECT_EQ(accounts.GetJwt(), QStringLiteral("jwt.ann.1"));
}

TEST(SavedAccounts, ClearingKeepsTheUsersAndForgettingOnlyThePassword)
{
    velmoratest::TempDir dir;
    const QString path = QString::fromStdString(dir.File("accounts.xml"));
    SavedAccounts accounts(path, KeyFile(dir));
    accounts.AddUser(QStringLiteral("ann"));
    accounts.AddUser(QStringLiteral("bob"));
    accounts.SetCredentials(QStringLiteral("bob"), QStringLiteral("pw-bob"), QStringLiteral("jwt-bob"));
    // No Save follows, yet the new store below must find the password gone and the token still
    // there. Both calls therefore have to write the file themselves.
    accounts.ForgetPassword();
    SavedAccounts forgot(path, KeyFile(dir));
    forgot.Load();
    EXPECT_EQ(forgot.GetPassword(), QString());
    EXPECT_EQ(forgot.GetJwt(), QStringLiteral("jwt-bob"));

    accounts.ClearCurrent();
    ASSERT_TRUE(accounts.Save());
    const QString text = ReadAll(path);
    EXPECT_TRUE(text.contains(QLatin1String("<User>ann</User>")));
    EXPECT_TRUE(text.contains(QLatin1String("<User>bob</User>")));
    for (const char* empty : {"CurrentUser", "Credentials", "Jwt"}) {
        // The three elements must stay in the file as an empty start and end pair, neither left
        // out nor shortened to a self-closing tag.
        const QString element = QLatin1String(empty);
        EXPECT_TRUE(text.contains(QLatin1Char('<') + element + QStringLiteral("></") + element + QLatin1Char('>'))) << empty;
    }
}

TEST(SavedAccounts, AnEarlierFileIsReadAndWrittenAgainProtected)
{
    velmoratest::TempDir dir;
    // Earlier versions: hex of the settings cipher under the user name and
    // the built-in pass phrase.
    const QString phrase = QStringLiteral("Rv_saved_accounts_7Kq2mW9xT4bN8pL3vZ6cH1");
    QString failure;
    // The user name goes into the encryption, so the values can be opened only for ann, who is
    // also the current user in the file built below.
    const QString password = SymmetricCipher::EncryptText(QStringLiteral("old-pw"), QStringLiteral("ann"), phrase, failure);
    const QString jwt = SymmetricCipher::EncryptText(QStringLiteral("old.jwt"), QStringLiteral("ann"), phrase, failure);
    const QByteArray old = "<?xml version=\"1.0\"?>\n<Accounts><User>ann</User><CurrentUser>ann</CurrentUser><Credentials>"
                           + password.toLatin1() + "</Credentials><Jwt>" + jwt.toLatin1() + "</Jwt></Accounts>";
    const QString path = WriteAccounts(dir, old.constData());

    // The folder is new and holds no key file yet, so loading has to manage without one and still
    // store the secrets in the new form.
    SavedAccounts accounts(path, KeyFile(dir));
    accounts.Load();
    EXPECT_EQ(accounts.GetPassword(), QStringLiteral("old-pw"));
    EXPECT_EQ(accounts.GetJwt(), QStringLiteral("old.jwt"));
    // No Save is called before this read: Load itself replaces the file once it has opened the old
    // values.
    const QString rewritten = ReadAll(path);
    EXPECT_FALSE(rewritten.contains(password));
    EXPECT_FALSE(rewritten.contains(jwt));
    // The prefix marks the form in which a value is stored and tells it apart from the bare hex
    // above.
    EXPECT_TRUE(rewritten.contains(QLatin1String("<Credentials>v3:")));
}

TEST(SavedAccounts, AFailedSaveKeepsTheOldFileAndAHugeFileIsNotRead)
{
    velmoratest::TempDir dir;
    const QString folder = QString::fromStdString(dir.File("locked"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/accounts.xml");
    {
        SavedAccounts accounts(path, KeyFile(dir));
        accounts.AddUser(QStringLiteral("ann"));
        ASSERT_TRUE(accounts.Save());
    }
    const QString before = ReadAll(path);
    // A read-only folder stops a normal user at the temporary file. Root
    // passes it; the file-size limit then refuses the new bytes half way
    // (the new file, with one user more, is longer than the old one).
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // Loads the one saved user; adding a second gives Save something new to write.
    SavedAccounts accounts(path, KeyFile(dir));
    accounts.Load();
    accounts.AddUser(QStringLiteral("bob"));
    // Starts as true, so only a Save that reports failure can satisfy the check below.
    bool saved = true;
    {
        // With an old file of 300 bytes, writing would stop at 150. The limit ends with this
        // scope, before the test writes anything else.
        const velmoratest::FileSizeLimit limit(static_cast<rlim_t>(QFileInfo(path).size() / 2));
        EXPECT_TRUE(limit.Active());
        saved = accounts.Save();
    }
    // Write permission comes back before the checks, because the file is rewritten below and the
    // folder has to be removable when the test ends.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadAll(path), before);
    // Hidden entries are listed too, so a leftover temporary file with a leading dot would also be
    // noticed.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("accounts.xml")}); // no cut-short temporary left

    QFile huge(path);
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    huge.write("<Accounts><User>eve</User>");
    // Blanks between elements are valid XML, so the file is well formed and only its size, just
    // over a megabyte, can explain the empty user list.
    huge.write(QByteArray(1024 * 1024, ' '));
    huge.write("</Accounts>");
    huge.close();
    SavedAccounts big(path, KeyFile(dir));
    big.Load();
    EXPECT_TRUE(big.GetUsers().isEmpty());
}

TEST(SavedAccounts, TheAccountFolderIsTheUpperCaseSha256OfTheId)
{
    auto user = std::make_shared<UserInfo>();
    user->id = QStringLiteral("5f1c-ann");
    // The process-wide store is used here, since the folder's place comes from DataPaths and not
    // from an accounts file given by the test.
    SavedAccounts& accounts = SavedAccounts::Instance();
    ASSERT_TRUE(accounts.EnsureAccountFolder(user));
    // toHex writes small letters, hence toUpper. The 32 bytes of the hash become 64 digits.
    const QString digits =
        QString::fromLatin1(QCryptographicHash::hash(user->id.toUtf8(), QCryptographicHash::Sha256).toHex()).toUpper();
    const QString folder = DataPaths::AccountDir(user->id);
    EXPECT_TRUE(folder.endsWith(QStringLiteral("/accounts/") + digits));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    accounts.RemoveAccountFolder(user);
    EXPECT_FALSE(QFileInfo(folder).exists());
    // No id: no folder, and never the working folder.
    EXPECT_FALSE(accounts.EnsureAccountFolder(std::make_shared<UserInfo>()));
    EXPECT_FALSE(accounts.EnsureAccountFolder(nullptr));
}

TEST(SavedAccounts, ReadsEveryUserAndTheCurrentOne)
{
    velmoratest::TempDir dir;
    // Loading keeps the list as written: ann appears twice in the file and twice in the result,
    // whereas AddUser drops an exact repeat.
    SavedAccounts accounts(WriteAccounts(dir, "<?xml version=\"1.0\"?>\n<Accounts><User>ann</User><User>Ann</User>"
                                              "<User>ann</User><CurrentUser>Ann</CurrentUser><Credentials>00</Credentials>"
                                              "<Jwt/></Accounts>"));
    accounts.Load();
    EXPECT_EQ(accounts.GetUsers(), (QStringList{"ann", "Ann", "ann"}));
    EXPECT_EQ(accounts.GetCurrentUser(), QStringLiteral("Ann"));
}

TEST(SavedAccounts, ADamagedFileKeepsWhatCameBeforeTheDamageAndAMissingOneNothing)
{
    velmoratest::TempDir dir;
    // The doubled bracket after bob is the damage. Bob's element was complete by then and is kept;
    // eve comes later and is lost.
    SavedAccounts damaged(WriteAccounts(dir, "<Accounts><User>bob</User><<User>eve</User></Accounts>"));
    damaged.Load();
    EXPECT_EQ(damaged.GetUsers(), QStringList{"bob"});

    SavedAccounts missing(QString::fromStdString(dir.File("none.xml")));
    missing.Load();
    EXPECT_TRUE(missing.GetUsers().isEmpty());
    EXPECT_TRUE(missing.GetCurrentUser().isEmpty());
}

TEST(SignInPresenter, WorkingOfflineAnswersOneAndClosingZero)
{
    // No proxy: the dialog does not test the connection when it opens.
    UserSettings::Instance()->SetValue(QStringLiteral("ProxyType"), 2);
    {
        SignInPresenter presenter;
        presenter.SetConnectDevicesVisible(true);
        // A zero timer fires only once an event loop runs, so the click lands inside Exec and not
        // before it.
        QTimer::singleShot(0, presenter.View()->WorkOfflineButton(), &QPushButton::click);
        EXPECT_EQ(presenter.Exec(), 1);
        // isHidden reports whether the button itself was hidden, so it still answers after the
        // dialog has closed, when isVisible would be false either way.
        EXPECT_FALSE(presenter.View()->ConnectDevicesButton()->isHidden());
    }
    {
        SignInPresenter presenter;
        QTimer::singleShot(0, presenter.View(), &QDialog::reject);
        EXPECT_EQ(presenter.Exec(), 0);
        EXPECT_TRUE(presenter.View()->ConnectDevicesButton()->isHidden()) << "hidden unless a caller shows it";
    }
}

namespace {

// The sign-in dialog on screen, if any.
QDialog* VisibleSignInView()
{
    // The list of top-level widgets can hold closed windows that still exist, so being visible
    // counts as well as the name.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->objectName() == QLatin1String("VexaSignIn"))
            return qobject_cast<QDialog*>(widget);
    return nullptr;
}

} // namespace

TEST(SignInGate, AsksOnlyWhileNobodyIsSignedInAndRunsTheDialogOnlyWhenAccepted)
{
    UserSettings::Instance()->SetValue(QStringLiteral("ProxyType"), 2);
    SignInGate& gate = SignInGate::Instance();
    QWidget parent;

    // Signed in: no question, the state comes back.
    gate.SetState(2);
    {
        // No answers are scripted, and a box that appeared anyway would be recorded and fail the
        // check on Texts.
        auto boxes = screentest::ScriptedBoxes::Install({}, screentest::BoxAnswer::Escape);
        EXPECT_EQ(gate.EnsureSignedIn(&parent, true, false), 2);
        EXPECT_TRUE(boxes->Texts().empty());
    }

    // Declined: no dialog, still nobody.
    gate.SetState(0);
    {
        // Escape declines the question, which must be asked exactly once.
        auto boxes = screentest::ScriptedBoxes::Install({}, screentest::BoxAnswer::Escape);
        // (A sign-in dialog here would wait for an answer nobody gives.)
        EXPECT_EQ(gate.EnsureSignedIn(&parent, true, false), 0);
        EXPECT_EQ(boxes->Texts().size(), 1u);
    }

    // Accepted: the sign-in dialog runs, always as a top-level window;
    // whoever it signs in is the answer.
    auto boxes = screentest::ScriptedBoxes::Install();
    // Starts as the parent, so the null check at the end holds only if the timer really found the
    // dialog and read its parent.
    QWidget* dialogParent = &parent;
    QTimer answer;
    answer.setInterval(10);
    // EnsureSignedIn does not return while the dialog is open, so the answer has to come from a
    // timer firing inside its modal loop. It looks every 10 ms until the dialog is visible, then
    // stops itself so that the answer is given once.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (QDialog* view = VisibleSignInView()) {
            answer.stop();
            dialogParent = view->parentWidget();
            // Set before accept, because the gate answers with the state it finds once the dialog
            // has closed.
            gate.SetState(1);
            view->accept();
        }
    });
    answer.start();
    EXPECT_EQ(gate.EnsureSignedIn(&parent, true, false), 1);
    EXPECT_EQ(dialogParent, nullptr);
    // The gate outlives this test, so it is left with nobody signed in.
    gate.SetState(0);
}
