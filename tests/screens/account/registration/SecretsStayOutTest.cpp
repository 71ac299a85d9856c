// After a booth sign-up with an instant sign-in, a quick sign-in and a full
// sign-up, none of the passwords or tokens used is in the log file, the
// error reports the peer received, or the data folder.
#include "tests/Module/Cloud/Common/CloudTestEnvironment.h"
#include "tests/Sources/Utils/RegService/AccountPeerFixture.h"
#include "tests/screens/account/registration/TokenAnswer.h"
#include "tests/screens/account/signin/TypedBoxes.h"
#include "tests/support/WaitUntil.h"

#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/LogFile/LogFileManager.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Raven/Raven.h"
#include "screens/account/SavedAccounts.h"
#include "screens/account/SignInGate.h"
#include "screens/account/SimpleRegistration.h"
#include "screens/account/SimpleSignIn.h"
#include "screens/account/VexaRegistrationDialog.h"
#include "screens/account/logout/VexaLogout.h"
#include "widgets/calendar/VexaCalendarWidget.h"
#include "widgets/controls/ComboBox.h"

#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using signintest::TypedBoxes;

namespace {

// Clicks the button once the dialog shows, then closes what stays open.
template <typename Dialog, typename Run>
int ClickThrough(Dialog& dialog, QPushButton* button, Run run)
{
    // The timer is set before run() enters the modal loop and fires inside it. The dialog is also
    // the timer's context, so the callback is dropped if the dialog dies first.
    QTimer::singleShot(0, &dialog, [&dialog, button] {
        button->click();
        // A click that succeeded has already closed the dialog. One that failed leaves it open,
        // and rejecting it here lets run() return.
        if (dialog.isVisible())
            dialog.reject();
    });
    // The caller passes the modal call as a lambda because the dialogs spell it differently,
    // exec() in two of them and Exec() in the full form.
    return run();
}

class SecretsStayOutTest : public velmoratest::AccountPeerTest
{
protected:
    void SetUp() override
    {
        AccountPeerTest::SetUp();
        m_dataRoot = FixedDataPaths::DataRoot();
        // Stops before a log is opened or a folder is read outside the suite's own data home.
        ASSERT_TRUE(m_dataRoot.startsWith(velmoratest::SuiteDataHome())) << m_dataRoot.toStdString();
        m_logPath = m_dataRoot + QStringLiteral("/revidovuz_log.txt");
        ASSERT_TRUE(LogFileManager::Instance()->Open(m_logPath));
        // Needs the base SetUp first, as the address comes from its peer; from here on the error
        // reports land where the test can read them.
        ASSERT_TRUE(Raven::Instance()->Initialize(m_peer.ErrorReportDsn()));
        // The gate and the saved accounts are process-wide, so a sign-in left by another test is
        // cleared before this one begins.
        SignInGate::Instance().SetState(0);
        SavedAccounts::Instance().ClearCurrent();
    }
    void TearDown() override
    {
        // The reporter is pointed away from the peer before the base fixture is torn down.
        Raven::Instance()->Initialize(QString());
        DoLogout(true);
        LogFileManager::Instance()->Close();
        AccountPeerTest::TearDown();
    }

    // Joins the path and the content of each file under the data root, hidden ones and subfolders
    // included, so a secret used as a file name is found as well. The log lies in this folder and
    // is therefore searched twice.
    QString DataFolderText() const
    {
        QString text;
        QDirIterator files(m_dataRoot, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            text += file.fileName() + QLatin1Char('\n');
            // A file that can't be opened still contributes its path, but its content is not
            // searched.
            if (file.open(QIODevice::ReadOnly))
                text += QString::fromUtf8(file.readAll()) + QLatin1Char('\n');
        }
        return text;
    }

    QString m_dataRoot;
    QString m_logPath;
};

} // namespace

TEST_F(SecretsStayOutTest, OfTheLogFileTheErrorStoreAndTheDataFolder)
{
    auto boxes = TypedBoxes::Install();
    QStringList secrets;
    LogHub::Log(QStringLiteral("booth secrets check begins"), false);

    // Booth sign-up whose answer signs the account in.
    QString boothToken;
    // FailNext queues the answer for the next request, here a successful one. Its argument is
    // built first, which fills boothToken before it is added to the secrets below.
    Users().FailNext(
        {registrationtest::CreatedWithToken(Users(), QStringLiteral("booth@x.org"), QStringLiteral("boothuser"), &boothToken)});
    secrets << boothToken;
    {
        SimpleRegistration dialog;
        dialog.FirstNameField()->setText(QStringLiteral("Bo"));
        dialog.LastNameField()->setText(QStringLiteral("Oth"));
        dialog.EmailField()->setText(QStringLiteral("booth@x.org"));
        dialog.RepeatEmailField()->setText(QStringLiteral("booth@x.org"));
        dialog.UserNameField()->setText(QStringLiteral("boothuser"));
        // Accepted is the result of the automatic sign-in; a sign-up that only mails a password
        // would end as Rejected.
        ASSERT_EQ(ClickThrough(dialog, dialog.SignUpButton(), [&] { return dialog.exec(); }), QDialog::Accepted);
        ASSERT_TRUE(RegService::Instance().GetCurrentUser());
        // The session's token is collected next to the one in the sign-up answer, so both are
        // covered whether or not they are equal.
        secrets << RegService::Instance().GetCurrentUser()->jwt;
    }

    // Quick sign-in with a wrong password first, then the right one.
    secrets << QStringLiteral("Wrong-booth-7171") << kAnnPassword;
    {
        SimpleSignIn dialog;
        dialog.LoginBox()->setEditText(kAnn);
        // The list holds the booth token at 0, the session token at 1, the wrong password at 2 and
        // the right one at 3, so inserting a secret earlier would shift this index.
        dialog.PasswordField()->setText(secrets.at(2));
        // The result is ignored: the point is only that a refused password passes through the
        // logging and reporting code.
        ClickThrough(dialog, dialog.SignInButton(), [&] { return dialog.exec(); });
    }
    {
        SimpleSignIn dialog;
        dialog.LoginBox()->setEditText(kAnn);
        dialog.PasswordField()->setText(kAnnPassword);
        ASSERT_EQ(ClickThrough(dialog, dialog.SignInButton(), [&] { return dialog.exec(); }), 1);
        ASSERT_TRUE(RegService::Instance().GetCurrentUser());
        secrets << RegService::Instance().GetCurrentUser()->jwt;
    }

    // Full sign-up with its password.
    const QString fullPassword = QStringLiteral("Full-form-pass-5858");
    // Recorded before the form is filled, though the check itself runs only at the end.
    secrets << fullPassword;
    {
        VexaRegistrationDialog dialog(nullptr);
        dialog.UserNameField()->setText(QStringLiteral("fullform"));
        dialog.Calendar()->DateField()->setText(QStringLiteral("1990.05.17"));
        dialog.FullNameField()->setText(QStringLiteral("Full Form"));
        dialog.EmailField()->setText(QStringLiteral("full@x.org"));
        dialog.PasswordField()->setText(fullPassword);
        dialog.RepeatPasswordField()->setText(fullPassword);
        dialog.PrivacyBox()->setChecked(true);
        ASSERT_EQ(ClickThrough(dialog, dialog.SignUpButton(), [&] { return dialog.Exec(); }), QDialog::Accepted);
    }

    // Both sign-ups reported their statistics.
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return m_peer.RequestsTo("POST", "/api/7/store/").size() >= 2; }));
    // Lets the reporter finish what it still has under way, so that no report arrives after the
    // bodies are collected.
    Raven::Instance()->waitForIdle();
    LogHub::Log(QStringLiteral("booth secrets check ends"), false);
    // Logging ends before the file is read, and the marker line above is the last thing this test
    // writes to it.
    LogFileManager::Instance()->Close();

    QFile log(m_logPath);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logText = QString::fromUtf8(log.readAll());
    // Guards against an empty pass: a missing or cut-off log would contain no secret either. The
    // marker comes last, so finding it shows the log reaches past all the sign-ins.
    ASSERT_TRUE(logText.contains(QStringLiteral("booth secrets check ends"))) << "the log file was written";
    QString storeText;
    for (const auto& report : m_peer.RequestsTo("POST", "/api/7/store/"))
        storeText += QString::fromUtf8(report.body) + QLatin1Char('\n');
    // The same guard for the reports: the booth address is expected in them, so its presence shows
    // real form data was searched.
    ASSERT_TRUE(storeText.contains(QStringLiteral("booth@x.org"))) << "the statistics reached the store";
    const QString dataText = DataFolderText();

    for (const QString& secret : secrets) {
        // Also rules out an empty entry, which QString::contains would find in every text.
        // "Wrong-booth-7171", for example, has 16 characters.
        ASSERT_GE(secret.size(), 6) << "a short secret would match by chance";
        EXPECT_FALSE(logText.contains(secret)) << "log file: " << secret.toStdString();
        EXPECT_FALSE(storeText.contains(secret)) << "error store: " << secret.toStdString();
        EXPECT_FALSE(dataText.contains(secret)) << "data folder: " << secret.toStdString();
    }
}
