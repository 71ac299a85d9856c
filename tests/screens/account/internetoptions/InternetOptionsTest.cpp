/*
 * Runs the proxy settings dialog through its presenter and checks what it stores, which proxy
 * becomes active and whether the connection check was made. A loopback web server stands in for
 * the site that the check asks, so its request list tells if a check took place. Most steps run
 * inside the dialog's modal loop and have to close it themselves. Settings, endpoints, application
 * proxy and collected log are shared by the whole process, and the fixture resets them around each
 * test. The last test sends the check through a real tinyproxy with a user name and password.
 */
#include "Module/Cloud/Common/CloudEndpoints.h"
#include "Module/Cloud/Common/Proxy.h"
#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "screens/account/internetoptions/InternetOptionsInteractor.h"
#include "screens/account/internetoptions/InternetOptionsPresenter.h"
#include "screens/account/internetoptions/InternetOptionsView.h"
#include "tests/support/LoopbackWebServer.h"
#include "tests/support/TempDir.h"
#include "tests/support/QtPrinters.h"
#include "tests/widgets/messagebox/MessageBoxTestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QHostInfo>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <QLineEdit>
#include <QNetworkProxy>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <mutex>

namespace {

using velmoratest::LoopbackWebServer;

// Guards g_log, so that Record may be called from any thread while a test reads the list.
std::mutex g_logMutex;
QStringList g_log;

// Collects the lines until TearDown() searches and empties the list.
void Record(const QString& text, bool)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_log.append(text);
}

// Each test starts with blank proxy settings and a probe server of its own. The search of the log
// sits in TearDown(), so every test here also checks that the password stays out of it.
class InternetOptions : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Static, so the folder lasts until the process ends and not just for this call. The
        // variable is set before DataRoot() is first asked for here, which puts the settings into
        // this folder and not into the user's own.
        static QTemporaryDir dataHome;
        qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
        QDir().mkpath(FixedDataPaths::DataRoot());
        // Registered once for the suite; the tests only empty the list that it fills.
        LogHub::AddLogListener(&Record);
    }

    void SetUp() override
    {
        // Blank values stand for nothing stored. The type then reads as 2, the disabled choice,
        // which the tests of refused input rely on when they expect 2 afterwards.
        for (const char* key : {"ProxyType", "ProxyAddress", "ProxyPort", "ProxyUser", "ProxyPassword"})
            ASSERT_TRUE(UserSettings::Instance()->SetValue(QString::fromLatin1(key), QString()));
        ASSERT_TRUE(m_probe.Start());
        ProbeAt(m_probe.Url(QStringLiteral("/probe")));
    }

    void TearDown() override
    {
        CloudEndpoints::Install(CloudEndpoints::BuiltIn());
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        // Held to the end of the function, so no line can slip in between the search and the
        // clearing.
        std::lock_guard<std::mutex> lock(g_logMutex);
        // Looks for the password that Manual() fills in. The one in the tinyproxy test begins with
        // the same text, so it is caught here too.
        for (const QString& line : g_log)
            EXPECT_FALSE(line.contains(QLatin1String("hunter2"))) << line.toStdString();
        g_log.clear();
    }

    // Starts from the built-in endpoints on each call and replaces the probe address alone, so a
    // second call in a test simply overrides the first.
    static void ProbeAt(const QString& url)
    {
        CloudEndpoints endpoints = CloudEndpoints::BuiltIn();
        endpoints.probeSite = url;
        CloudEndpoints::Install(endpoints);
    }

    // Type 3 is the HTTP choice. Tests pass port 0 or an empty address on purpose to get settings
    // that the dialog must refuse.
    static ProxySettings Manual(const QString& address, int port)
    {
        ProxySettings settings;
        settings.type = 3;
        settings.address = address;
        settings.port = port;
        settings.user = QStringLiteral("operator");
        settings.password = QStringLiteral("hunter2");
        return settings;
    }

    // Shows the dialog and, inside its modal loop, runs the steps.
    int RunDialog(InternetOptionsPresenter& presenter, const std::function<void(InternetOptionsView*)>& steps)
    {
        presenter.Create(nullptr);
        InternetOptionsView* view = presenter.View();
        // Queued before the modal loop starts and run inside it. The view is the timer's context,
        // so the steps are dropped if it goes first. They must end the dialog, or ShowView() does
        // not return.
        QTimer::singleShot(0, view, [view, steps] { steps(view); });
        return presenter.ShowView();
    }

    // Finds a button by its visible caption, so the tests depend on the texts of the current
    // language. The result is null when no button carries the caption.
    static QPushButton* Button(InternetOptionsView* view, const QString& text)
    {
        for (QPushButton* button : view->findChildren<QPushButton*>()) {
            if (button->text() == text)
                return button;
        }
        return nullptr;
    }

    // A new server for each test, so its request counts start at zero.
    LoopbackWebServer m_probe;
};

TEST_F(InternetOptions, StoredSettingsFillTheDialogWithAMaskedPassword)
{
    InternetOptionsInteractor().Save(Manual(QStringLiteral("proxy.lan"), 3128));
    InternetOptionsPresenter presenter;
    presenter.Create(nullptr);
    const ProxySettings shown = presenter.View()->GetSettings();
    EXPECT_EQ(shown.type, 3);
    EXPECT_EQ(shown.address, QStringLiteral("proxy.lan"));
    EXPECT_EQ(shown.port, 3128);
    EXPECT_EQ(shown.user, QStringLiteral("operator"));
    EXPECT_EQ(shown.password, QStringLiteral("hunter2"));
    QLineEdit* password = presenter.View()->findChild<QLineEdit*>(QStringLiteral("txtPsw"));
    ASSERT_NE(password, nullptr);
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    // The dialog gives the password back in the clear while the raw setting holds something else,
    // so the protection is applied between the interactor and the stored value.
    EXPECT_NE(UserSettings::Instance()->GetString(QStringLiteral("ProxyPassword"), QString()), QStringLiteral("hunter2"));
}

TEST_F(InternetOptions, OkWithDisabledSavesAppliesAndChecksNothing)
{
    // A manual proxy is stored first, so that the type 2 found at the end can only come from
    // pressing Ok.
    InternetOptionsInteractor().Save(Manual(QStringLiteral("proxy.lan"), 3128));
    InternetOptionsPresenter presenter;
    const int result = RunDialog(presenter, [](InternetOptionsView* view) {
        view->findChildren<QRadioButton*>()[0]->click(); // "Disabled"
        Button(view, QStringLiteral("Ok"))->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(Proxy::Type(), 2);
    EXPECT_EQ(QNetworkProxy::applicationProxy().type(), QNetworkProxy::NoProxy);
    // Without a proxy there is nothing to check, so the probe is not asked.
    EXPECT_TRUE(m_probe.Requests().empty());
}

TEST_F(InternetOptions, OkWithSystemProxySkipsValidationButChecks)
{
    InternetOptionsPresenter presenter;
    const int result = RunDialog(presenter, [](InternetOptionsView* view) {
        ProxySettings system;
        system.type = 0; // address and port left empty: not validated
        view->SetSettings(system);
        Button(view, QStringLiteral("Ok"))->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(Proxy::Type(), 0);
    // Exactly one request, where the disabled choice makes none.
    EXPECT_EQ(m_probe.Requests().size(), 1u);
}

TEST_F(InternetOptions, FailedCheckRestoresThePreviousSettingsAndKeepsTheDialogOpen)
{
    InternetOptionsInteractor().Save(Manual(QStringLiteral("old.proxy.lan"), 8080));
    // Points the check at an address that refuses connections, so it fails whatever the proxy
    // settings are.
    ProbeAt(velmoratest::RefusingUrl());
    // Has to exist before the dialog runs: the error message is shown inside the click on Ok and
    // waits for an answer.
    velmoratest::ScopedAnswerer answerer(velmoratest::Answer::FirstButton);
    InternetOptionsPresenter presenter;
    bool stillOpen = false;
    QImage shot;
    const int result = RunDialog(presenter, [&](InternetOptionsView* view) {
        view->SetSettings(Manual(QStringLiteral("new.proxy.lan"), 3128));
        Button(view, QStringLiteral("Ok"))->click(); // returns after the check and its message
        // Taken inside the modal loop, because the dialog is gone once RunDialog() returns. The
        // picture is grabbed here for the same reason.
        stillOpen = view->isVisible() && view->isEnabled();
        shot = view->grab().toImage();
        // Cancel now re-applies what is stored: the previous settings.
        Button(view, QStringLiteral("Cancel"))->click();
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(answerer->Seen().size(), 1u);
    EXPECT_EQ(answerer->Seen()[0].text, QStringLiteral("#ProxyConnectionError"));
    // The new address had been entered and Ok pressed, yet both the stored settings and the active
    // application proxy must be those from before.
    EXPECT_EQ(Proxy::Address(), QStringLiteral("old.proxy.lan"));
    EXPECT_EQ(Proxy::Port(), 8080);
    EXPECT_EQ(Proxy::Password(), QStringLiteral("hunter2"));
    EXPECT_EQ(QNetworkProxy::applicationProxy().hostName(), QStringLiteral("old.proxy.lan"));

    ASSERT_FALSE(shot.isNull());
    const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(shot.save(folder + QStringLiteral("/internet-options-after-failed-check.png")));
}

TEST_F(InternetOptions, ManualProxyWithoutAPortIsRefusedBeforeAnythingIsStored)
{
    velmoratest::ScopedAnswerer answerer(velmoratest::Answer::FirstButton);
    InternetOptionsPresenter presenter;
    RunDialog(presenter, [](InternetOptionsView* view) {
        view->SetSettings(Manual(QStringLiteral("proxy.lan"), 0));
        Button(view, QStringLiteral("Ok"))->click();
        // A refused Ok leaves the dialog open, so the steps have to end the modal loop themselves.
        view->Dismiss();
    });
    EXPECT_EQ(answerer->Seen().size(), 1u); // the validation message
    // Still the value that blank settings give; the manual type 3 was not stored.
    EXPECT_EQ(Proxy::Type(), 2);
    EXPECT_TRUE(m_probe.Requests().empty());
}

TEST_F(InternetOptions, ClosingWhileBusyIsIgnored)
{
    InternetOptionsPresenter presenter;
    presenter.Create(nullptr);
    InternetOptionsView* view = presenter.View();
    // Shown without a modal loop, so the test can go on calling the view directly.
    view->show();
    view->SetWaiting(true);
    EXPECT_TRUE(view->findChild<QLabel*>(QStringLiteral("lblCheckConnection"))->isVisible());
    view->reject();
    // close() returns false when the widget turns down the close event, which is how the refusal
    // shows here.
    EXPECT_FALSE(view->close()) << "the title bar's close button is refused too";
    EXPECT_TRUE(view->isVisible());
    view->SetWaiting(false);
    // The same call that was ignored during the wait closes the dialog now, so the wait was the
    // only thing that blocked it.
    view->reject();
    EXPECT_FALSE(view->isVisible());
}

} // namespace

TEST_F(InternetOptions, StoredTypesSelectTheirChoiceAndOnlyManualOnesOpenTheFields)
{
    // Types 0 to 3 each have a choice of their own. A stored value outside that range, such as 7
    // or -1, falls back to the disabled choice and reads back as 2.
    const std::vector<std::pair<int, const char*>> cases{
        {0, "rbDefault"}, {1, "rbSocks5"}, {2, "rbDisabled"}, {3, "rbHttp"}, {7, "rbDisabled"}, {-1, "rbDisabled"}};
    for (const auto& [type, choice] : cases) {
        InternetOptionsPresenter presenter;
        presenter.Create(nullptr);
        InternetOptionsView* view = presenter.View();
        // Address and port are filled in every round, so whether the fields are open depends on
        // the type alone.
        ProxySettings settings = Manual(QStringLiteral("proxy.lan"), 3128);
        settings.type = type;
        view->SetSettings(settings);
        EXPECT_TRUE(view->findChild<QRadioButton*>(QString::fromLatin1(choice))->isChecked()) << type;
        EXPECT_EQ(view->GetProxyType(), type == 7 || type == -1 ? 2 : type);
        EXPECT_EQ(view->findChild<QWidget*>(QStringLiteral("frTxt"))->isEnabled(), type == 1 || type == 3) << type;
    }
}

TEST_F(InternetOptions, PortsAndAddressesAreCheckedAsTheyAreTyped)
{
    velmoratest::ScopedAnswerer answerer(velmoratest::Answer::FirstButton);
    InternetOptionsPresenter presenter;
    presenter.Create(nullptr);
    InternetOptionsView* view = presenter.View();
    // Port 0 leaves the field empty, which the typing below needs: a character already there would
    // become part of the number.
    view->SetSettings(Manual(QStringLiteral("proxy.lan"), 0));
    QLineEdit* port = view->findChild<QLineEdit*>(QStringLiteral("txtPort"));
    QLineEdit* address = view->findChild<QLineEdit*>(QStringLiteral("txtAddress"));

    // Only digits can be typed, and a number above the largest port becomes
    // the largest when the field is left; the largest passes.
    QTest::keyClicks(port, QStringLiteral("7a0000"));
    // The letter is dropped and the digits remain, so 7a0000 arrives as 70000. That is above the
    // limit and is still accepted while typing.
    EXPECT_EQ(port->text(), QStringLiteral("70000"));
    // Emitted by hand, because simulated typing neither presses Enter nor moves the focus. The
    // handler then brings 70000 down to 65535.
    emit port->editingFinished();
    EXPECT_EQ(port->text(), QStringLiteral("65535"));
    port->setText(QStringLiteral("65535"));
    EXPECT_EQ(view->GetPort(), 65535);
    EXPECT_TRUE(view->Validate());

    struct Case
    {
        QString address;
        QString port;
        QString message;
    };
    // A port of 0 and an empty port get the same message, and a good port does not make up for a
    // missing address.
    const std::vector<Case> refused{
        {QStringLiteral("proxy.lan"), QStringLiteral("0"), QStringLiteral("#EnterProxyPort")},
        {QStringLiteral("proxy.lan"), QString(), QStringLiteral("#EnterProxyPort")},
        {QString(), QStringLiteral("3128"), QStringLiteral("#EnterProxyAddress")},
    };
    for (const Case& c : refused) {
        address->setText(c.address);
        port->setText(c.port);
        // The answerer keeps the messages of all rounds, so each round compares with the count it
        // started from.
        const size_t before = answerer->Seen().size();
        EXPECT_FALSE(view->Validate()) << c.message.toStdString();
        ASSERT_EQ(answerer->Seen().size(), before + 1);
        EXPECT_EQ(answerer->Seen().back().text, c.message);
    }

    // Blanks around an address go when the field is left.
    address->setText(QStringLiteral("  proxy.lan "));
    emit address->editingFinished();
    EXPECT_EQ(address->text(), QStringLiteral("proxy.lan"));
}

TEST_F(InternetOptions, HttpWithoutAnAddressSavesNothing)
{
    velmoratest::ScopedAnswerer answerer(velmoratest::Answer::FirstButton);
    InternetOptionsPresenter presenter;
    RunDialog(presenter, [](InternetOptionsView* view) {
        view->SetSettings(Manual(QString(), 3128));
        Button(view, QStringLiteral("Ok"))->click();
        view->Dismiss();
    });
    // The port is valid here, so the one message has to be about the address.
    ASSERT_EQ(answerer->Seen().size(), 1u);
    EXPECT_EQ(answerer->Seen()[0].text, QStringLiteral("#EnterProxyAddress"));
    EXPECT_EQ(Proxy::Type(), 2);
    EXPECT_TRUE(m_probe.Requests().empty());
}

namespace {

// tinyproxy on a loopback port, ended with the test.
class Tinyproxy
{
public:
    // Kills the process and waits up to five seconds for it to end, so that the QProcess member is
    // not destroyed while its process is still running.
    ~Tinyproxy()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }

    // True only once the port accepts a connection, since a started process may not be listening
    // yet. A missing program, a failed start, an early exit and twenty seconds without an answer
    // all give false.
    bool Start(const QString& configPath, quint16 port)
    {
        if (QStandardPaths::findExecutable(QStringLiteral("tinyproxy")).isEmpty())
            return false;
        // Errors go through to the test's own output, while standard output is thrown away.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        // The -d option keeps tinyproxy in the foreground. As a daemon it would leave the process
        // started here, and the state check below would take that for a failure.
        m_process.start(QStringLiteral("tinyproxy"), {QStringLiteral("-d"), QStringLiteral("-c"), configPath});
        if (!m_process.waitForStarted(5000))
            return false;
        QElapsedTimer clock;
        clock.start();
        // Each round uses a new socket, waits up to 200 ms for the connection and rests 20 ms
        // before the next one.
        while (clock.elapsed() < 20000) {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, port);
            if (probe.waitForConnected(200))
                return true;
            // Ends the wait early when tinyproxy has already quit, for example over its
            // configuration.
            if (m_process.state() != QProcess::Running)
                return false;
            QThread::msleep(20);
        }
        return false;
    }

private:
    QProcess m_process;
};

// Listening on port 0 lets the system choose a port. The server closes on return, which frees the
// number for tinyproxy to bind. If listening fails the result is 0.
quint16 FreePort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

} // namespace

TEST_F(InternetOptions, AnHttpProxyWithBasicAuthPassesTheCheckAndThePasswordRestsProtected)
{
    const char user[] = "velmora";
    // Kept as plain bytes because the same value goes into the configuration, is typed into the
    // dialog and is searched for in the stored files.
    const char password[] = "hunter2-basic";
    // The configuration in this folder holds the password in the clear, so it must stay outside
    // the data folder that is searched at the end.
    velmoratest::TempDir folder;
    const quint16 port = FreePort();
    const QString config = QString::fromStdString(folder.File("tinyproxy.conf"));
    QFile file(config);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Port " + QByteArray::number(port) + "\nListen 127.0.0.1\nTimeout 30\nMaxClients 20\n"
               "Allow 127.0.0.1\nLogLevel Critical\nBasicAuth " + QByteArray(user) + " " + QByteArray(password) +
               "\n");
    // Closing writes out the buffered text; tinyproxy reads the file as soon as it starts below.
    file.close();
    Tinyproxy tinyproxy;
    ASSERT_TRUE(tinyproxy.Start(config, port)) << "tinyproxy (scripts/install-deps.sh installs it)";
    // Qt never sends loopback addresses through a proxy: the probe answers
    // under this machine's own name.
    const QString name = QHostInfo::localHostName();
    QString address;
    // Takes the first IPv4 address that the machine's name resolves to. IPv6 entries are passed
    // over, and without a match the address stays empty and the test is skipped.
    for (const QHostAddress& candidate : QHostInfo::fromName(name).addresses()) {
        if (candidate.protocol() == QAbstractSocket::IPv4Protocol) {
            address = candidate.toString();
            break;
        }
    }
    if (name.isEmpty() || address.isEmpty() || name == QLatin1String("localhost"))
        GTEST_SKIP() << "this machine's name does not resolve to a local IPv4 address";
    LoopbackWebServer probe;
    ASSERT_TRUE(probe.Start(address, name));
    // Replaces the probe address from SetUp(), so the check now asks for the machine's name, a
    // request that Qt does hand to the proxy.
    ProbeAt(probe.Url(QStringLiteral("/probe")));

    velmoratest::ScopedAnswerer answerer(velmoratest::Answer::FirstButton);
    InternetOptionsPresenter presenter;
    const int result = RunDialog(presenter, [&](InternetOptionsView* view) {
        // Comes first because the text fields are open only for a manual type, and typing into
        // disabled fields would be lost.
        view->findChild<QRadioButton*>(QStringLiteral("rbHttp"))->click();
        QTest::keyClicks(view->findChild<QLineEdit*>(QStringLiteral("txtAddress")), QStringLiteral("127.0.0.1"));
        QTest::keyClicks(view->findChild<QLineEdit*>(QStringLiteral("txtPort")), QString::number(port));
        QTest::keyClicks(view->findChild<QLineEdit*>(QStringLiteral("txtUser")), QString::fromLatin1(user));
        QTest::keyClicks(view->findChild<QLineEdit*>(QStringLiteral("txtPsw")), QString::fromLatin1(password));
        Button(view, QStringLiteral("Ok"))->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    // No message means that the check passed, including the user name and password that tinyproxy
    // demands.
    EXPECT_TRUE(answerer->Seen().empty());
    ASSERT_FALSE(probe.Requests().empty());
    // A proxy adds the Via header to what it forwards, so its presence shows that the request did
    // not go straight to the probe.
    EXPECT_TRUE(probe.Requests()[0].headers.contains("via")) << "the check went through tinyproxy";
    EXPECT_EQ(Proxy::Type(), 3);
    EXPECT_EQ(Proxy::Password(), QString::fromLatin1(password));

    // At rest only the protected form: neither the setting nor any file of
    // the data folder holds the password.
    EXPECT_NE(UserSettings::Instance()->GetString(QStringLiteral("ProxyPassword"), QString()),
              QString::fromLatin1(password));
    // Walks the whole data folder with its subfolders, so a copy of the password in some other
    // file than the settings would be found as well.
    QDirIterator files(FixedDataPaths::DataRoot(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile stored(files.next());
        if (stored.open(QIODevice::ReadOnly)) {
            EXPECT_FALSE(stored.readAll().contains(password)) << stored.fileName().toStdString();
        }
    }
}
