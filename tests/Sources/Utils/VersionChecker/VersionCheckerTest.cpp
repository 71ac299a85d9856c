#include "Module/Cloud/Common/CloudWaitingDialog.h"
#include "Module/Cloud/Common/Crc32.h"
#include "Module/Cloud/Common/NetworkRetryManager.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/VersionChecker/UpdateFiles.h"
#include "Sources/Utils/VersionChecker/VersionChecker.h"
#include "screens/settings/updatedownload/DownloadNewVersion.h"
#include "screens/settings/updatedownload/DownloadNewVersionView.h"
#include "tests/support/LateCancel.h"
#include "tests/support/LoopbackWebServer.h"
#include "tests/Sources/Utils/VersionChecker/OpenedUrls.h"
#include "tests/support/QtPrinters.h"
#include "tests/widgets/messagebox/MessageBoxTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <sys/stat.h>

namespace {

using velmoratest::Answer;
using velmoratest::LoopbackWebServer;
using velmoratest::ScopedAnswerer;

// The installer the server hands out: a script that would leave a mark if
// anything ran it.
QByteArray InstallerBytes(const QString& markPath)
{
    QByteArray script = "#!/bin/sh\ntouch '" + QFile::encodeName(markPath) + "'\n";
    script += QByteArray(200000, '#'); // large enough for several progress reports
    return script + "\n";
}

quint32 CrcOf(const QByteArray& bytes)
{
    return static_cast<quint32>(Crc32(bytes.constData(), bytes.size()));
}

unsigned Mode(const QString& path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

std::mutex g_logMutex;
QStringList g_logLines;

void RecordLine(const QString& text, bool)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_logLines << text;
}

class VersionCheckerTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The checker's private folder goes below the temporary root: keep
        // it inside a folder of the test.
        static QTemporaryDir temporaryRoot;
        qputenv("TMPDIR", QFile::encodeName(temporaryRoot.path()));
        LogHub::AddLogListener(&RecordLine);
        // As start-up does: the download runs in the settings screen's window.
        InstallDownloadNewVersionView();
    }

    void SetUp() override
    {
        m_installer = InstallerBytes(m_markDir.filePath(QStringLiteral("installer-ran")));
        ASSERT_TRUE(m_server.Start());
        m_checker.SetVersionListUrl(m_server.Url(QStringLiteral("/velmora/versions.csv")));
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_opened, "Open");
    }

    void TearDown() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        CloudWaitingDialog::Install(nullptr, nullptr);
    }

    LoopbackWebServer::Response Serve(const LoopbackWebServer::Request& request)
    {
        LoopbackWebServer::Response response;
        if (request.target.startsWith("/velmora/versions.csv")) {
            response.status = m_listStatus;
            response.body = m_list;
        } else if (request.target == "/setup.exe") {
            response = m_installerResponse;
            response.body = m_installer;
        } else {
            response.status = 404;
        }
        return response;
    }

    QByteArray ListOffering(const QByteArray& version, quint32 crc)
    {
        return version + ";" + QByteArray::number(crc) + ";" + m_server.Url(QStringLiteral("/setup.exe")).toUtf8()
               + ";\n";
    }

    int InstallerRequests() const
    {
        int count = 0;
        for (const auto& request : m_server.Requests())
            count += request.target == "/setup.exe";
        return count;
    }

    QStringList Texts(const velmoratest::BoxAnswerer& answerer) const
    {
        QStringList texts;
        for (const velmoratest::SeenBox& box : answerer.Seen())
            texts << box.text;
        return texts;
    }

    // The checker's outcome lines since the last call; the lines about its
    // files and the list's entries are left out.
    static QStringList TakeLog()
    {
        std::lock_guard<std::mutex> lock(g_logMutex);
        QStringList lines;
        lines.swap(g_logLines);
        return lines.filter(QRegularExpression(QStringLiteral("^VersionChecker: ")));
    }

    QTemporaryDir m_markDir;
    QByteArray m_installer;
    QByteArray m_list;
    int m_listStatus = 200;
    LoopbackWebServer::Response m_installerResponse;
    LoopbackWebServer m_server{[this](const LoopbackWebServer::Request& request) { return Serve(request); }};
    velmoratest::OpenedUrls m_opened;
    VersionChecker m_checker;
};

TEST_F(VersionCheckerTest, UpToDateWhenNothingNewerIsListed)
{
    m_list = "1.2.0;1;https://cdn.example/setup.exe;\n1.1.0;2;https://cdn.example/old.exe;\n";
    ScopedAnswerer answerer(Answer::FirstButton);
    EXPECT_EQ(m_checker.CheckUpdates(), 1);
    EXPECT_EQ(Texts(*answerer), QStringList({"#VersionIsUpToDate"}));
    ASSERT_EQ(m_server.Requests().size(), 1u);
    // The list is asked for with the current time appended.
    const QByteArray target = m_server.Requests()[0].target;
    ASSERT_TRUE(target.startsWith("/velmora/versions.csv?"));
    EXPECT_GT(target.mid(int(sizeof("/velmora/versions.csv?")) - 1).toLongLong(), 1600000000);
    EXPECT_EQ(m_checker.Entries().size(), 2u);
    EXPECT_EQ(m_checker.Selected(), -1);
}

TEST_F(VersionCheckerTest, ShortLineMeansUpToDateEvenAfterANewerEntry)
{
    m_list = ListOffering("9.0.0", CrcOf(m_installer)) + "9.1.0;1;https://cdn.example/x.exe\n";
    ScopedAnswerer answerer(Answer::FirstButton);
    EXPECT_EQ(m_checker.CheckUpdates(), 1);
    EXPECT_EQ(Texts(*answerer), QStringList({"#VersionIsUpToDate"}));
    EXPECT_EQ(InstallerRequests(), 0);
}

TEST_F(VersionCheckerTest, NewerVersionIsDownloadedVerifiedAndShownNeverStarted)
{
    m_list = "1.1.0;1;https://cdn.example/old.exe;\n" + ListOffering("1.3.0", CrcOf(m_installer))
             + "1.3.0;1;https://cdn.example/second.exe;\n";
    ScopedAnswerer answerer(Answer::FirstButton);
    EXPECT_EQ(m_checker.CheckUpdates(), 0);
    EXPECT_EQ(m_checker.Selected(), 1);
    EXPECT_EQ(InstallerRequests(), 1);

    const QString installer = m_checker.DownloadedInstaller();
    ASSERT_FALSE(installer.isEmpty());
    EXPECT_EQ(installer, UpdateFiles::InstallerFile());
    QFile file(installer);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), m_installer);
    // Private, and nothing made it executable or ran it.
    EXPECT_EQ(Mode(installer), 0600u);
    EXPECT_EQ(Mode(QFileInfo(installer).absolutePath()), 0700u);
    EXPECT_TRUE(QFileInfo(installer).absolutePath().startsWith(QString::fromLocal8Bit(qgetenv("TMPDIR"))));

    // The question, then where the installer is; its folder is opened.
    const QStringList texts = Texts(*answerer);
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0], QStringLiteral("#NewVersionIsAvailable"));
    EXPECT_TRUE(texts[1].contains(installer)) << texts[1].toStdString();
    EXPECT_EQ(m_opened.Urls(), QList<QUrl>({QUrl::fromLocalFile(QFileInfo(installer).absolutePath())}));

    // The dialog showed the download and is hidden again.
    const auto dialogs = QApplication::topLevelWidgets();
    for (QWidget* widget : dialogs)
        EXPECT_FALSE(qobject_cast<DownloadNewVersion*>(widget) && widget->isVisible());

    QEventLoop settle;
    QTimer::singleShot(500, &settle, &QEventLoop::quit);
    settle.exec();
    EXPECT_FALSE(QFile::exists(m_markDir.filePath(QStringLiteral("installer-ran"))));
}

TEST_F(VersionCheckerTest, InstallerIsWrittenToItsFileAsItArrives)
{
    // The installer may be large: it is never gathered in memory first. The
    // server sends it in parts, so that progress is reported while only some
    // of it has arrived (an idle loopback may otherwise deliver it at once).
    m_installer += QByteArray(16 << 20, '#');
    m_installerResponse.dripBytes = 1 << 20;
    m_installerResponse.dripIntervalMs = 10;
    m_list = ListOffering("1.3.0", CrcOf(m_installer));
    qint64 largestPartOnDisk = 0;
    QObject::connect(&m_checker, &VersionChecker::signalProgress, [&](qint64 received, qint64 total) {
        if (received > 0 && received < total)
            largestPartOnDisk = std::max(largestPartOnDisk, QFileInfo(UpdateFiles::InstallerFile()).size());
    });
    ScopedAnswerer answerer(Answer::FirstButton);
    ASSERT_EQ(m_checker.CheckUpdates(), 0);
    EXPECT_GT(largestPartOnDisk, 0);
    EXPECT_LT(largestPartOnDisk, m_installer.size());
}

TEST_F(VersionCheckerTest, VerifiedInstallerOutlivesTheChecker)
{
    m_list = ListOffering("2.0.0", CrcOf(m_installer));
    QString installer;
    {
        VersionChecker checker;
        checker.SetVersionListUrl(m_server.Url(QStringLiteral("/velmora/versions.csv")));
        ScopedAnswerer answerer(Answer::FirstButton);
        ASSERT_EQ(checker.CheckUpdates(), 0);
        installer = checker.DownloadedInstaller();
    }
    EXPECT_TRUE(QFile::exists(installer));
    EXPECT_FALSE(QFile::exists(UpdateFiles::VersionListFile()));
}

TEST_F(VersionCheckerTest, DeclinedUpdateDownloadsNothing)
{
    m_list = ListOffering("1.3.0", CrcOf(m_installer));
    ScopedAnswerer answerer(Answer::SecondButton);
    EXPECT_EQ(m_checker.CheckUpdates(), 1);
    EXPECT_EQ(Texts(*answerer), QStringList({"#NewVersionIsAvailable"}));
    EXPECT_EQ(InstallerRequests(), 0);
}

TEST_F(VersionCheckerTest, ChecksumMismatchIsADownloadProblem)
{
    for (const QByteArray& checksum : {QByteArray::number(CrcOf(m_installer) ^ 1u), QByteArray("not-a-number")}) {
        m_list = "1.3.0;" + checksum + ";" + m_server.Url(QStringLiteral("/setup.exe")).toUtf8() + ";\n";
        ScopedAnswerer answerer(Answer::FirstButton);
        EXPECT_EQ(m_checker.CheckUpdates(), -1);
        EXPECT_EQ(Texts(*answerer), QStringList({"#NewVersionIsAvailable", "#DownloadProblem"}));
        EXPECT_FALSE(QFile::exists(UpdateFiles::InstallerFile()));
        EXPECT_TRUE(m_checker.DownloadedInstaller().isEmpty());
        EXPECT_TRUE(m_opened.Urls().isEmpty());
    }
}

TEST_F(VersionCheckerTest, InstallerWithoutAKnownSizeIsADownloadProblem)
{
    m_list = ListOffering("1.3.0", CrcOf(m_installer));
    m_installerResponse.sendLength = false; // the body ends when the server closes
    ScopedAnswerer answerer(Answer::FirstButton);
    EXPECT_EQ(m_checker.CheckUpdates(), -1);
    EXPECT_EQ(Texts(*answerer), QStringList({"#NewVersionIsAvailable", "#DownloadProblem"}));
    // The checker asks once; Qt itself sends the request again when the
    // kept-alive connection it picked was closed by the server first.
    EXPECT_GE(InstallerRequests(), 1);
    EXPECT_LE(InstallerRequests(), 2);
    EXPECT_FALSE(QFile::exists(UpdateFiles::InstallerFile()));
}

TEST_F(VersionCheckerTest, TruncatedInstallerIsADownloadProblem)
{
    m_list = ListOffering("1.3.0", CrcOf(m_installer));
    m_installerResponse.declaredLength = m_installer.size() + 1000;
    m_installerResponse.closeAfter = true; // the connection drops before the end
    ScopedAnswerer answerer(Answer::FirstButton);
    EXPECT_EQ(m_checker.CheckUpdates(), -1);
    // Qt reports the dropped connection either as a reply error (then its
    // reason text is shown, the status carrying HTTP 200) or as a reply that
    // ended short (then the size check fails): both are a download problem.
    const QStringList texts = Texts(*answerer);
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0], "#NewVersionIsAvailable");
    EXPECT_TRUE(texts[1] == "#DownloadProblem" || texts[1] == "Connection closed") << texts[1].toStdString();
    EXPECT_FALSE(QFile::exists(UpdateFiles::InstallerFile()));
}

TEST_F(VersionCheckerTest, CancelDuringTheDownloadEndsItWithoutAMessage)
{
    m_list = ListOffering("1.3.0", CrcOf(m_installer));
    // Half the installer arrives, the rest never does: only Cancel ends it.
    m_installerResponse.declaredLength = m_installer.size() * 2;
    // Cancel is pressed once the bar shows the half that arrived, as a user
    // would; a bar that never moves is pressed after a generous ceiling so
    // the check still ends.
    bool pressed = false;
    int barValue = -1;
    QString title;
    QElapsedTimer sinceShown;
    QTimer canceller;
    QObject::connect(&canceller, &QTimer::timeout, [&] {
        if (pressed || InstallerRequests() == 0)
            return;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<DownloadNewVersion*>(widget);
            if (!dialog || !dialog->isVisible())
                continue;
            if (!sinceShown.isValid())
                sinceShown.start();
            barValue = dialog->Form().progressBar->value();
            title = dialog->windowTitle();
            if (barValue < m_installer.size() && sinceShown.elapsed() < 60000)
                return;
            pressed = true;
            dialog->findChild<QAbstractButton*>(QStringLiteral("btnCancel"))->click();
        }
    });
    canceller.start(50);
    bool cancelSignalled = false;
    QObject::connect(&m_checker, &VersionChecker::signalCanceled, [&cancelSignalled] { cancelSignalled = true; });

    ScopedAnswerer answerer(Answer::FirstButton);
    EXPECT_EQ(m_checker.CheckUpdates(), -1);
    canceller.stop();
    EXPECT_TRUE(pressed);
    EXPECT_EQ(barValue, m_installer.size());
    EXPECT_TRUE(title.endsWith(QStringLiteral("50%"))) << title.toStdString();
    EXPECT_TRUE(cancelSignalled);
    EXPECT_EQ(Texts(*answerer), QStringList({"#NewVersionIsAvailable"}));
    EXPECT_EQ(InstallerRequests(), 1);
    EXPECT_FALSE(QFile::exists(UpdateFiles::InstallerFile()));

    // The next check starts afresh.
    m_installerResponse.declaredLength = -1;
    EXPECT_EQ(m_checker.CheckUpdates(), 0);
}

TEST_F(VersionCheckerTest, FailingDownloadWaitsForTheConnectionUntilCancelled)
{
    m_list = ListOffering("1.3.0", CrcOf(m_installer));
    m_installerResponse.status = 503;
    int waitingShown = 0;
    CloudWaitingDialog::Install(
        [&waitingShown] {
            ++waitingShown;
            NetworkRetryManager::Instance().Stop(); // the waiting dialog's Cancel
        },
        [] {});
    ScopedAnswerer answerer(Answer::FirstButton);
    EXPECT_EQ(m_checker.CheckUpdates(), -1);
    EXPECT_EQ(waitingShown, 1);
    EXPECT_EQ(InstallerRequests(), 5);
    EXPECT_EQ(Texts(*answerer), QStringList({"#NewVersionIsAvailable", "Service Unavailable"}));
}

TEST_F(VersionCheckerTest, RefusedInstallerAddressIsNotFetched)
{
    m_list = "1.3.0;0;file:///etc/passwd;\n";
    ScopedAnswerer answerer(Answer::FirstButton);
    EXPECT_EQ(m_checker.CheckUpdates(), -1);
    EXPECT_EQ(Texts(*answerer), QStringList({"#NewVersionIsAvailable", "#DownloadProblem"}));
    EXPECT_EQ(m_server.Requests().size(), 1u);
}

TEST_F(VersionCheckerTest, FinalListFailureShowsTheServersReason)
{
    m_listStatus = 404;
    ScopedAnswerer answerer(Answer::FirstButton);
    EXPECT_EQ(m_checker.CheckUpdates(), 1);
    EXPECT_EQ(Texts(*answerer), QStringList({"Not Found"}));
    EXPECT_EQ(m_server.Requests().size(), 1u);
}

TEST_F(VersionCheckerTest, SilentCheckLogsInsteadOfAsking)
{
    m_listStatus = 503;
    TakeLog();
    ScopedAnswerer answerer(Answer::FirstButton);
    EXPECT_EQ(m_checker.CheckUpdatesSilently(), 1);
    EXPECT_TRUE(answerer->Seen().empty());
    EXPECT_EQ(m_server.Requests().size(), 5u);
    EXPECT_EQ(TakeLog(), QStringList({"VersionChecker: Service Unavailable"}));

    m_listStatus = 200;
    m_list = "1.0.0;1;https://cdn.example/old.exe;\n";
    EXPECT_EQ(m_checker.CheckUpdatesSilently(), 1);
    EXPECT_EQ(TakeLog(), QStringList({"VersionChecker: #VersionIsUpToDate"}));
}

TEST_F(VersionCheckerTest, SlowListCountsAsAFailedAttemptAndIsAskedAgain)
{
    m_list = "1.0.0;1;https://cdn.example/old.exe;\n";
    int served = 0;
    LoopbackWebServer slow([this, &served](const LoopbackWebServer::Request& request) {
        LoopbackWebServer::Response response = Serve(request);
        response.never = served++ == 0; // the first answer never comes
        return response;
    });
    ASSERT_TRUE(slow.Start());
    m_checker.SetVersionListUrl(slow.Url(QStringLiteral("/velmora/versions.csv")));
    TakeLog();
    EXPECT_EQ(m_checker.CheckUpdatesSilently(), 1);
    EXPECT_EQ(slow.Requests().size(), 2u);
    EXPECT_EQ(TakeLog(), QStringList({"VersionChecker: #VersionIsUpToDate"}));
}

TEST_F(VersionCheckerTest, UnreachableListServerIsAConnectionProblem)
{
    // No waiting dialog is installed here, so the waiting retry gives up
    // after its five attempts.
    m_checker.SetVersionListUrl(velmoratest::RefusingUrl() + QStringLiteral("versions.csv"));
    ScopedAnswerer answerer(Answer::FirstButton);
    EXPECT_EQ(m_checker.CheckUpdates(), 1);
    EXPECT_EQ(Texts(*answerer), QStringList({"#ConnectionProblem"}));
}

TEST_F(VersionCheckerTest, AListThePeerNeverAnswersEndsWithAConnectionProblemWithinItsTimeLimit)
{
    LoopbackWebServer silent([](const LoopbackWebServer::Request&) {
        LoopbackWebServer::Response response;
        response.never = true;
        return response;
    });
    ASSERT_TRUE(silent.Start());
    m_checker.SetVersionListUrl(silent.Url(QStringLiteral("/velmora/versions.csv")));
    int shows = 0;
    int hides = 0;
    CloudWaitingDialog::Install([&shows] { ++shows; }, [&hides] { ++hides; });
    // Long after the list's own limit of ten seconds.
    const velmoratest::LateCancel cancel(40000);
    ScopedAnswerer answerer(Answer::FirstButton);
    EXPECT_EQ(m_checker.CheckUpdates(), 1);
    EXPECT_FALSE(cancel.Fired());
    EXPECT_EQ(Texts(*answerer), QStringList({"#ConnectionProblem"}));
    EXPECT_EQ(shows, hides);
}

TEST_F(VersionCheckerTest, UnusableListAddressIsAConnectionProblem)
{
    // Plain http is refused for any host but the loopback.
    for (const char* address : {"not a url", "http://updates.example/versions.csv"}) {
        m_checker.SetVersionListUrl(QString::fromLatin1(address));
        ScopedAnswerer answerer(Answer::FirstButton);
        EXPECT_EQ(m_checker.CheckUpdates(), 1) << address;
        EXPECT_EQ(Texts(*answerer), QStringList({"#ConnectionProblem"})) << address;
    }
    EXPECT_TRUE(m_server.Requests().empty());
}

TEST(DownloadNewVersion, TitleShowsThePercentage)
{
    DownloadNewVersion dialog;
    const QString name = dialog.windowTitle();
    dialog.SetMaximum(0);
    dialog.SetProgress(0);
    EXPECT_EQ(dialog.windowTitle(), name + QStringLiteral("0%"));
    dialog.SetMaximum(300);
    dialog.SetProgress(127);
    EXPECT_EQ(dialog.windowTitle(), name + QStringLiteral("42%"));
    dialog.SetMaximum(1024);
    dialog.SetProgress(512);
    EXPECT_EQ(dialog.windowTitle(), name + QStringLiteral("50%"));
    EXPECT_EQ(dialog.Form().progressBar->value(), 512);
    EXPECT_EQ(dialog.Form().progressBar->maximum(), 1024);
    EXPECT_FALSE(dialog.Form().progressBar->isTextVisible());

    int canceled = 0;
    QObject::connect(&dialog, &DownloadNewVersion::SignalCanceled, [&canceled] { ++canceled; });
    dialog.findChild<QAbstractButton*>(QStringLiteral("btnCancel"))->click();
    EXPECT_EQ(canceled, 1);
}

} // namespace
