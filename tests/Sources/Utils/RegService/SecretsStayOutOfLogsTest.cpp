// Every password, token and code the account service handles goes only to
// the peer: none reaches the log file, the debug output or the data folder.
#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/LogFile/LogFileManager.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "tests/Sources/Utils/RegService/AccountPeerFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using velmoratest::AccountPeerTest;

// Qt runs a message handler on whichever thread logs, so the collected text is appended and copied
// only under this lock.
QMutex g_outputMutex;
QString g_debugOutput;

void CollectOutput(QtMsgType, const QMessageLogContext&, const QString& text)
{
    QMutexLocker lock(&g_outputMutex);
    g_debugOutput += text + QLatin1Char('\n');
}

class SecretsStayOut : public AccountPeerTest
{
protected:
    // The order matters. The data root is moved into the temporary home before the log opens
    // there, and the collector is installed before the base SetUp, so output from the base's own
    // start is collected too.
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        qputenv("XDG_DATA_HOME", m_home.path().toLocal8Bit());
        m_dataRoot = FixedDataPaths::DataRoot();
        // Ends the set-up before a folder or log file is made outside the temporary home.
        ASSERT_TRUE(m_dataRoot.startsWith(m_home.path())) << m_dataRoot.toStdString();
        ASSERT_TRUE(QDir().mkpath(m_dataRoot));
        ASSERT_TRUE(LogFileManager::Instance()->Open(m_dataRoot + QStringLiteral("/revidovuz_log.txt")));
        m_previousHandler = qInstallMessageHandler(&CollectOutput);
        AccountPeerTest::SetUp();
    }

    // The base is torn down while the collector is still installed. When the test body ran to its
    // end the log is already closed and this is a second Close; it counts when an ASSERT left the
    // body early.
    void TearDown() override
    {
        AccountPeerTest::TearDown();
        qInstallMessageHandler(m_previousHandler);
        LogFileManager::Instance()->Close();
    }

    // Every file under the data folder, its path with its contents.
    QString DataFolderText() const
    {
        QString text;
        // Hidden files and subfolders are included, so a secret in a dot file or a nested folder
        // is found as well.
        QDirIterator files(m_dataRoot, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            // The path goes in even when the file cannot be opened, so a secret used as a file
            // name is also caught.
            text += file.fileName() + QLatin1Char('\n');
            if (file.open(QIODevice::ReadOnly))
                text += QString::fromUtf8(file.readAll()) + QLatin1Char('\n');
        }
        return text;
    }

    QTemporaryDir m_home;
    QString m_dataRoot;
    // Stays null when SetUp stops early; handing null to qInstallMessageHandler brings back Qt's
    // default handler.
    QtMessageHandler m_previousHandler = nullptr;
};

TEST_F(SecretsStayOut, OfTheLogFileDebugOutputAndDataFolder)
{
    QStringList secrets;
    const auto keep = [&secrets](const QString& secret) {
        // The ASSERT leaves only this lambda: a secret of five characters fails the test and is
        // not added to the list, but the steps after it still run.
        ASSERT_GE(secret.size(), 6) << "a short secret would match by chance";
        secrets << secret;
    };
    LogHub::Log(QStringLiteral("account secrets check begins"), false);

    // Sign-up, activation and sign-in of a new account.
    const QString boPassword = QStringLiteral("Bo-pass-9191");
    keep(boPassword);
    auto bo = SignInRecord(QStringLiteral("bo@x.org"), boPassword);
    ASSERT_TRUE(Service().Register(bo, true));
    const QString activation = Users().ActivationToken(QStringLiteral("bo@x.org"));
    keep(activation);
    ASSERT_TRUE(Service().Activate(activation));
    EXPECT_FALSE(Service().Activate(activation)) << "already active";
    ASSERT_TRUE(Service().Login(bo, QString()));
    keep(bo->jwt);

    // The two-factor road, with a wrong code first.
    auto tia = SignInRecord(kTia, kTiaPassword);
    keep(kTiaPassword);
    // The password is right but the code is empty, so the account must refuse.
    EXPECT_FALSE(Service().Login(tia, QString()));
    // A code computed for a clock value 900 further on: it has the form of a real code but is
    // refused at kClock.
    const QString wrong = velmoratest::OathtoolCode(kSecret, kClock + 900);
    const QString code = velmoratest::OathtoolCode(kSecret, kClock);
    keep(wrong);
    keep(code);
    EXPECT_FALSE(Service().Login(tia, wrong));
    ASSERT_TRUE(Service().Login(tia, code));
    keep(tia->jwt);

    // Password changes, a reset, a failed guess, settings and refreshes.
    const QString changed = QStringLiteral("Tia-changed-3131");
    keep(changed);
    // A copy takes the wrong password, so that tia still holds the right one for the successful
    // change below.
    auto wrongCurrent = std::make_shared<UserInfo>(*tia);
    wrongCurrent->password = QStringLiteral("Wrong-current-2");
    keep(wrongCurrent->password);
    EXPECT_FALSE(Service().ChangePassword(wrongCurrent, changed));
    ASSERT_TRUE(Service().ChangePassword(tia, changed));
    const QString reset = Users().ResetToken(kAnn);
    const QString resetPassword = QStringLiteral("Ann-reset-6464");
    keep(reset);
    keep(resetPassword);
    ASSERT_TRUE(Service().ResetPassword(reset, resetPassword));
    const QString guess = QStringLiteral("Wrong-guess-4242");
    keep(guess);
    EXPECT_FALSE(Service().Login(SignInRecord(kAnn, guess), QString()));
    keep(kAnnPassword);
    EXPECT_FALSE(Service().Login(SignInRecord(kAnn, kAnnPassword), QString())) << "replaced by the reset";
    tia->settings = QStringLiteral("{\"secret\":false}");
    ASSERT_TRUE(Service().UpdateSettings(tia));
    // The token is recorded first and expired afterwards, so the failing refresh carries a token
    // that was really issued.
    const auto expired = Authorized(kAnn, QStringLiteral("Bearer"));
    keep(expired->jwt);
    Users().ExpireToken(expired->jwt);
    EXPECT_FALSE(Service().RefreshUser(expired));
    Service().SetCurrentUser(tia);
    ASSERT_TRUE(Service().UpdateCurrentUser());
    Service().Logout();

    LogHub::Log(QStringLiteral("account secrets check ends"), false);
    LogFileManager::Instance()->Close();

    QFile logFile(m_dataRoot + QStringLiteral("/revidovuz_log.txt"));
    ASSERT_TRUE(logFile.open(QIODevice::ReadOnly));
    const QString log = QString::fromUtf8(logFile.readAll());
    ASSERT_TRUE(log.contains(QStringLiteral("account secrets check ends"))) << "the log file was written";
    QString output;
    {
        // Copied under the lock, so the searches below work on text that no longer changes.
        QMutexLocker lock(&g_outputMutex);
        output = g_debugOutput;
    }
    const QString data = DataFolderText();
    // Finding the opening line shows that the folder walk reached the log. Without it, an empty
    // walk would pass every absence check below.
    ASSERT_TRUE(data.contains(QStringLiteral("account secrets check begins")));
    for (const QString& secret : secrets) {
        EXPECT_FALSE(log.contains(secret)) << secret.toStdString();
        EXPECT_FALSE(output.contains(secret)) << secret.toStdString();
        EXPECT_FALSE(data.contains(secret)) << secret.toStdString();
    }
}

} // namespace
