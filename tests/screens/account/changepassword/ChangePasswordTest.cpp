// The change password dialog at the loopback users peer: the field rules,
// the request it sends, the saved accounts after a change (read again by a
// new process, never holding a password in the clear), a refused change
// and the reset request.
#include "screens/account/changepassword/VexaChangePassword.h"

#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/LogFile/LogFileManager.h"
#include "Sources/Utils/Secrets/SecretStore.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "screens/account/SavedAccounts.h"
#include "tests/Module/Cloud/Common/CloudTestEnvironment.h"
#include "tests/screens/account/support/AccountTestSupport.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "widgets/validation/FieldRules.h"

#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using screentest::BoxAnswer;
using screentest::ScriptedBoxes;
using velmoratest::CloudPeer;

const QString kUser = QStringLiteral("ann@example.org");
// Both passwords are long enough for the field rules, and unusual enough that finding one in a
// file can't be chance.
const QString kOld = QStringLiteral("old-secret-1");
const QString kNew = QStringLiteral("Brand-new-Pw-42");

// A file that can't be opened reads as empty, just like an empty one. A caller that looks for
// missing text must first make sure there is content, as the saving test does.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every test starts signed in at a peer of its own, with one account saved on disk under the old
// password. The services reached through Instance() outlive the fixture, so what a test leaves in
// them has to be undone in TearDown().
class ChangePasswordTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        ASSERT_TRUE(m_peer.Start());
        // The peer has to be running and installed before the sign-in below, which takes place at
        // it.
        m_peer.Install();
        m_user = accounttest::SignInAtPeer(m_peer, kUser, QJsonObject(), QStringLiteral("free"), 0);
        SavedAccounts& accounts = SavedAccounts::Instance();
        accounts.AddUser(kUser);
        // Saved with the token that the sign-in just produced, so file and session agree. The
        // tests of a refused change and of a reset compare the file with this state byte for byte.
        accounts.SetCredentials(kUser, kOld, m_user->jwt);
        ASSERT_TRUE(accounts.Save());
    }
    void TearDown() override
    {
        // The session and the gate belong to the whole process; left as they are, the next test
        // would start with them.
        RegService::Instance().Logout();
        SignInGate::Instance().SetState(0);
    }
    static void Fill(VexaChangePassword& dialog, const QString& current, const QString& next, const QString& repeat)
    {
        dialog.CurrentPasswordField()->setText(current);
        dialog.NewPasswordField()->setText(next);
        dialog.RepeatPasswordField()->setText(repeat);
    }
    // A change and a reset request share one path and differ in the method: PATCH is counted here,
    // while the reset test looks for POST.
    size_t Changes() const { return m_peer.RequestsTo("PATCH", "/api/users/reset").size(); }

    accounttest::EnglishTexts m_english;
    CloudPeer m_peer;
    SharedUserInfo m_user;
};

TEST_F(ChangePasswordTest, FieldRulesStopTheRequest)
{
    using namespace fieldvalidation;
    struct Case
    {
        const char* current;
        const char* next;
        const char* repeat;
        FieldMask failure;
    };
    // Each row breaks one rule and keeps the others: five characters where the current password
    // needs six, seven where the new one needs eight, and a repeat that differs in its last
    // letter. That way the expected message belongs to a single field.
    const Case cases[] = {
        {"12345", "abcdefgh", "abcdefgh", OldPassword},
        {"123456", "abcdefg", "abcdefg", Password},
        {"123456", "abcdefgh", "abcdefgX", RepeatPassword},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current + std::string(" ") + c.next);
        VexaChangePassword dialog(nullptr);
        Fill(dialog, QString::fromLatin1(c.current), QString::fromLatin1(c.next), QString::fromLatin1(c.repeat));
        // Installed before the click, since the message is shown inside click() and needs an
        // answer for it to return.
        auto boxes = ScriptedBoxes::Install();
        dialog.ChangeButton()->click();
        ASSERT_EQ(boxes->Texts().size(), 1u);
        EXPECT_EQ(boxes->Texts()[0], ErrorMessage(c.failure));
        EXPECT_EQ(Changes(), 0u);
    }
    // Six and eight characters pass the form; the peer refuses the wrong
    // current password.
    VexaChangePassword dialog(nullptr);
    Fill(dialog, QStringLiteral("123456"), QStringLiteral("abcdefgh"), QStringLiteral("abcdefgh"));
    auto boxes = ScriptedBoxes::Install();
    dialog.ChangeButton()->click();
    // The peer's list covers the whole test, so exactly one request also confirms that the three
    // rows above sent none.
    EXPECT_EQ(Changes(), 1u);
}

TEST_F(ChangePasswordTest, AChangeIsSentWithTheTokenAndSavedForTheNextStart)
{
    const QString logPath = velmoratest::SuiteDataHome() + QStringLiteral("/change-password.log");
    // Opened before the dialog works and closed right after the click, so that everything logged
    // during the change is in the file when it is searched below.
    ASSERT_TRUE(LogFileManager::Instance()->Open(logPath));
    VexaChangePassword dialog(nullptr);
    Fill(dialog, kOld, kNew, kNew);
    auto boxes = ScriptedBoxes::Install();
    dialog.ChangeButton()->click();
    LogFileManager::Instance()->Close();
    ASSERT_EQ(boxes->Texts().size(), 1u);
    EXPECT_EQ(boxes->Texts()[0], TranslatorMessage::Tr(QStringLiteral("reg_password_changed")));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    const auto sent = m_peer.RequestsTo("PATCH", "/api/users/reset");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].headers.value("authorization"), "JWT " + m_user->jwt.toUtf8());
    const QJsonObject attributes =
        QJsonDocument::fromJson(sent[0].body).object().value("data").toObject().value("attributes").toObject();
    EXPECT_EQ(attributes.value("currentPassword").toString(), kOld);
    EXPECT_EQ(attributes.value("password").toString(), kNew);
    EXPECT_EQ(attributes.value("passwordRepeat").toString(), kNew);
    // The peer's own record has changed, which shows that the request was accepted and not merely
    // sent.
    EXPECT_EQ(m_peer.Users().AccountOf(kUser).password, kNew);

    // A new process of the studio reads the accounts file.
    QProcess reader;
    // Starts from the system environment so that the child runs under the same conditions, and
    // adds the paths of the accounts file and of the key file it is read with.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VELMORA_READ_ACCOUNTS"), FixedDataPaths::AccountsFile());
    environment.insert(QStringLiteral("VELMORA_READ_ACCOUNTS_KEY"), SecretStore::DefaultKeyFile());
    reader.setProcessEnvironment(environment);
    // The test program starts itself again, narrowed to the one reading test. That test skips
    // itself unless the accounts path is set.
    reader.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=SavedAccountsReader.PrintsTheSavedLogin")});
    // False when the process could not start as well as when the two minutes run out.
    ASSERT_TRUE(reader.waitForFinished(120000));
    const QString output = QString::fromUtf8(reader.readAllStandardOutput());
    // User, password and token in this order with single spaces, exactly as the reading test
    // prints them; both places have to change together.
    EXPECT_TRUE(output.contains(QStringLiteral("saved login: ") + kUser + QLatin1Char(' ') + kNew + QLatin1Char(' ') +
                                m_user->jwt))
        << output.toStdString();

    // Without content the searches below would pass on nothing.
    ASSERT_FALSE(ReadAll(FixedDataPaths::AccountsFile()).isEmpty());
    // Looks for the old and the new password in both files, each as plain text, as base64 and as
    // hex, so a mere re-encoding is caught too.
    for (const QString& path : {FixedDataPaths::AccountsFile(), logPath}) {
        const QByteArray bytes = ReadAll(path);
        for (const QString& secret : {kOld, kNew})
            for (const QByteArray& form : {secret.toUtf8(), secret.toUtf8().toBase64(), secret.toUtf8().toHex()})
                EXPECT_FALSE(bytes.contains(form)) << path.toStdString() << " holds " << form.constData();
    }
}

TEST_F(ChangePasswordTest, AWrongCurrentPasswordLeavesTheSavedAccountsAlone)
{
    const QByteArray before = ReadAll(FixedDataPaths::AccountsFile());
    VexaChangePassword dialog(nullptr);
    Fill(dialog, QStringLiteral("not-the-one"), kNew, kNew);
    auto boxes = ScriptedBoxes::Install();
    dialog.ChangeButton()->click();
    ASSERT_EQ(boxes->Texts().size(), 1u);
    EXPECT_EQ(boxes->Texts()[0], ServerErrorMessage(5, ServerErrorCode::WrongPassword));
    // The line above ties the message to the server's error code, this one to its text key, so a
    // changed mapping between the two shows up.
    EXPECT_EQ(boxes->Texts()[0], TranslatorMessage::Tr(QStringLiteral("#ServerErrorWrongPassword")));
    // The password in memory and the bytes on disk are checked apart, because either could change
    // without the other.
    EXPECT_EQ(SavedAccounts::Instance().GetPassword(), kOld);
    EXPECT_EQ(ReadAll(FixedDataPaths::AccountsFile()), before);
    EXPECT_TRUE(dialog.isEnabled());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

TEST_F(ChangePasswordTest, AResetAsksFirstThenForgetsThePasswordForThisRunOnly)
{
    const QByteArray before = ReadAll(FixedDataPaths::AccountsFile());
    VexaChangePassword dialog(nullptr);
    {
        // The second answer declines: one question is asked and no request leaves.
        auto boxes = ScriptedBoxes::Install({BoxAnswer::Second});
        dialog.ForgotButton()->click();
        EXPECT_EQ(boxes->Texts().size(), 1u);
        EXPECT_TRUE(m_peer.RequestsTo("POST", "/api/users/reset").empty());
    }
    // The first answer confirms the question, the other closes the note that follows, which is why
    // two texts are expected.
    auto boxes = ScriptedBoxes::Install({BoxAnswer::First, BoxAnswer::First});
    dialog.ForgotButton()->click();
    ASSERT_EQ(boxes->Texts().size(), 2u);
    EXPECT_EQ(boxes->Texts()[1], TranslatorMessage::Tr(QStringLiteral("reg_check_emal_for_password")));
    EXPECT_EQ(m_peer.RequestsTo("POST", "/api/users/reset").size(), 1u);
    EXPECT_TRUE(SavedAccounts::Instance().GetPassword().isEmpty());
    EXPECT_TRUE(SavedAccounts::Instance().GetJwt().isEmpty());
    EXPECT_TRUE(SavedAccounts::Instance().GetCurrentUser().isEmpty());
    // The login is dropped from memory but the file is not saved, so a new start would still read
    // the old one.
    EXPECT_EQ(ReadAll(FixedDataPaths::AccountsFile()), before);
}

TEST_F(ChangePasswordTest, Screenshot)
{
    for (const char* language : {"en", "ru"}) {
        // Only the second pass switches the language and nothing here switches back, so English
        // has to come first.
        if (QLatin1String(language) == QLatin1String("ru")) {
            ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru")));
        }
        VexaChangePassword dialog(nullptr);
        Fill(dialog, kOld, QString(), QString());
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        accounttest::ExpectNoKeysShown(&dialog);
        accounttest::SaveScreenshot(&dialog, QStringLiteral("change-password-%1").arg(QLatin1String(language)));
    }
}

// The other process of the saving test: prints what a fresh start reads.
TEST(SavedAccountsReader, PrintsTheSavedLogin)
{
    const QString path = qEnvironmentVariable("VELMORA_READ_ACCOUNTS");
    if (path.isEmpty())
        GTEST_SKIP() << "run by the saving test only";
    // Uses an object of its own with explicit paths instead of the shared instance, so that what
    // it prints can only come from the given file.
    SavedAccounts accounts(path, qEnvironmentVariable("VELMORA_READ_ACCOUNTS_KEY"));
    accounts.Load();
    std::printf("saved login: %s %s %s\n", qPrintable(accounts.GetCurrentUser()), qPrintable(accounts.GetPassword()),
                qPrintable(accounts.GetJwt()));
    // Pushes the line into the pipe at once instead of leaving it in the buffer.
    std::fflush(stdout);
}

} // namespace
