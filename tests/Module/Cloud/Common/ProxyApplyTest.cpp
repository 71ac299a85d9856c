/*
 * Checks the way from stored proxy keys to live requests: Proxy::ApplySettings turns the keys, or
 * the environment, into Qt's application proxy, and requests then travel through tinyproxy and
 * microsocks run as child processes. The keys, the environment variables, the application proxy
 * and the collected log are shared by the whole process, so the ProxySettings fixture resets them
 * before a test; RealProxy adds a web server for the proxies to reach. A stored key takes effect
 * with the next ApplySettings, so tests store first, then apply, then look or fetch. Waiting for a
 * proxy's port reads /proc and needs Linux.
 */
#include "Module/Cloud/Common/Proxy.h"
#include "Module/Cloud/Common/ProxyFailure.h"
#include "Module/Cloud/Common/VexaNetworkManager.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "tests/Module/Cloud/Common/CloudTestEnvironment.h"
#include "tests/support/LoopbackWebServer.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QNetworkProxy>
#include <QNetworkRequest>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

#include <signal.h>

namespace {

using velmoratest::LoopbackWebServer;

const char kProxyUser[] = "velmora";
const char kProxyPassword[] = "pr0xy-s3cret";

// ASSERT_TRUE returns from the function it stands in, so this helper has to be void, and a failure
// here does not by itself stop the caller. The tests take an empty value as nothing stored.
void ClearProxyKeys()
{
    for (const char* key : {"ProxyType", "ProxyAddress", "ProxyPort", "ProxyUser", "ProxyPassword"})
        ASSERT_TRUE(UserSettings::Instance()->SetValue(QString::fromLatin1(key), QString()));
}

// Port 0 lets the system choose. The server closes on return, so the number is free but not
// reserved: another process can take it before the caller's program binds it.
quint16 FreePort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

// An outside proxy program on a loopback port, ended with the test.
class ProxyProgram
{
public:
    // Waiting after the kill reaps the child, so it does not outlive the test; after End has
    // succeeded both calls have nothing left to do.
    ~ProxyProgram()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }

    // Ends it as the system would (SIGTERM) or at once (SIGKILL).
    bool End(int signal)
    {
        // The state is checked first because processId is 0 once the process is gone, and kill(0,
        // signal) would signal the test's whole process group.
        if (m_process.state() != QProcess::Running || ::kill(static_cast<pid_t>(m_process.processId()), signal) != 0)
            return false;
        return m_process.waitForFinished(10000);
    }

    // False means the program is not installed, did not start, ended early or was not listening
    // within ten seconds.
    bool Start(const QString& program, const QStringList& arguments, quint16 port)
    {
        if (QStandardPaths::findExecutable(program).isEmpty())
            return false;
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.start(program, arguments);
        if (!m_process.waitForStarted(5000))
            return false;
        // Ready once it listens on the port itself: a port free a moment
        // ago may have gone to another run's listener, which would answer
        // in its place (this one then cannot bind and ends).
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 10000) {
            if (m_process.state() != QProcess::Running)
                return false;
            if (ListensOn(m_process.processId(), port))
                return true;
            QThread::msleep(20);
        }
        return false;
    }

    // Starts it on a free port, as arguments(port) give; another port when
    // the one chosen was taken meanwhile.
    bool StartOnAFreePort(const QString& program, const std::function<QStringList(quint16)>& arguments)
    {
        for (int attempt = 0; attempt < 5; ++attempt) {
            // The arguments are built again for each new port, so a config file written by the
            // callback names the port in use.
            m_port = FreePort();
            if (Start(program, arguments(m_port), m_port))
                return true;
            // QProcess will not start again while it is running, so a program that is up but not
            // listening is ended before the next attempt.
            m_process.kill();
            m_process.waitForFinished(5000);
        }
        return false;
    }
    // Set by StartOnAFreePort alone; after a direct Start it stays 0, as there the caller chose
    // the port.
    quint16 Port() const { return m_port; }

private:
    // Whether the process holds the socket listening on 127.0.0.1:port.
    static bool ListensOn(qint64 pid, quint16 port)
    {
        QFile table(QStringLiteral("/proc/net/tcp"));
        if (!table.open(QIODevice::ReadOnly))
            return false;
        const QByteArray local = "0100007F:" + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
        QSet<QString> sockets;
        for (const QByteArray& line : table.readAll().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            // Field 1 is the local address, 3 the state (0A is listening) and 9 the socket's
            // inode. The size check passes over the empty last line.
            if (fields.size() > 9 && fields[1] == local && fields[3] == "0A")
                sockets.insert(QStringLiteral("socket:[%1]").arg(QString::fromLatin1(fields[9])));
        }
        // Sockets are not regular files, so QDir::Files alone would leave them out.
        const QDir descriptors(QStringLiteral("/proc/%1/fd").arg(pid));
        for (const QFileInfo& descriptor : descriptors.entryInfoList(QDir::Files | QDir::System)) {
            // The link reads "socket:[inode]", taken as a name in the folder.
            if (sockets.contains(descriptor.symLinkTarget().section(QLatin1Char('/'), -1)))
                return true;
        }
        return false;
    }

    QProcess m_process;
    quint16 m_port = 0;
};

class ProxySettings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClearProxyKeys();
        for (const char* name : {"http_proxy", "https_proxy", "all_proxy", "no_proxy", "HTTP_PROXY", "HTTPS_PROXY",
                                 "ALL_PROXY", "NO_PROXY"})
            qunsetenv(name);
        // A leftover proxy that no test expects: ApplySettings has to replace it even when the
        // outcome is no proxy.
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("stale"), 1));
        // Earlier lines are dropped because a test compares the whole list.
        velmoratest::TakeLogLines();
    }
    void TearDown() override
    {
        // No line of any test shows the password.
        for (const QString& line : velmoratest::TakeLogLines())
            EXPECT_FALSE(line.contains(QLatin1String(kProxyPassword))) << line.toStdString();
        // The application proxy outlives the fixture, so it is cleared for the tests that follow.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    }

    // Only stores the values; the caller still has to run ApplySettings. Callers here pass type 3
    // for HTTP and 1 for SOCKS5.
    static void StoreManual(int type, const QString& address, quint16 port, const QString& user = QString(),
                            const QString& password = QString())
    {
        ASSERT_TRUE(Proxy::SetType(type));
        ASSERT_TRUE(Proxy::SetAddress(address));
        ASSERT_TRUE(Proxy::SetPort(port));
        ASSERT_TRUE(Proxy::SetUser(user));
        ASSERT_TRUE(Proxy::SetPassword(password));
    }
};

TEST_F(ProxySettings, StoredKeysTurnIntoTheApplicationProxy)
{
    // Nothing stored: no proxy.
    EXPECT_EQ(Proxy::Type(), 2);
    Proxy::ApplySettings();
    EXPECT_EQ(QNetworkProxy::applicationProxy().type(), QNetworkProxy::NoProxy);
    EXPECT_EQ(velmoratest::TakeLogLines(), QStringList({QStringLiteral("Proxy settings: No proxy")}));

    struct Case
    {
        QString type;
        QString address;
        QString port;
        QNetworkProxy::ProxyType expected;
    };
    // Types 7 and 3 give an HTTP proxy, 1 a SOCKS5 one. Port 0, an empty address or a type that is
    // not a number ends in no proxy. 68664 - 65536 = 3128, so that port is still usable after the
    // cut.
    for (const Case& c : {Case{"7", "proxy.lan", "3128", QNetworkProxy::HttpProxy},
                          Case{"3", "proxy.lan", "8080", QNetworkProxy::HttpProxy},
                          Case{"1", "socks.lan", "1080", QNetworkProxy::Socks5Proxy},
                          Case{"3", "proxy.lan", "0", QNetworkProxy::NoProxy},
                          Case{"3", "", "3128", QNetworkProxy::NoProxy},
                          Case{"seven", "proxy.lan", "3128", QNetworkProxy::NoProxy},
                          Case{"3", "proxy.lan", "68664", QNetworkProxy::HttpProxy}}) {
        ASSERT_TRUE(UserSettings::Instance()->SetValue(QStringLiteral("ProxyType"), c.type));
        ASSERT_TRUE(UserSettings::Instance()->SetValue(QStringLiteral("ProxyAddress"), c.address));
        ASSERT_TRUE(UserSettings::Instance()->SetValue(QStringLiteral("ProxyPort"), c.port));
        Proxy::ApplySettings();
        const QNetworkProxy applied = QNetworkProxy::applicationProxy();
        EXPECT_EQ(applied.type(), c.expected) << c.type.toStdString() << " " << c.address.toStdString() << ":" << c.port.toStdString();
        if (c.expected != QNetworkProxy::NoProxy) {
            EXPECT_EQ(applied.hostName(), c.address);
            EXPECT_EQ(applied.port(), static_cast<quint16>(c.port.toInt())); // 68664 is cut to 16 bits: 3128
        } else {
            EXPECT_EQ(velmoratest::TakeLogLines(), QStringList({QStringLiteral("Proxy settings: No proxy")}));
        }
        // Removes what an applied proxy logged, which would otherwise turn up in the next exact
        // comparison.
        velmoratest::TakeLogLines();
    }
}

TEST_F(ProxySettings, SystemTypeTakesTheProxyOfTheEnvironment)
{
    ASSERT_TRUE(Proxy::SetType(0));
    qputenv("http_proxy", "http://127.0.0.1:3128");
    Proxy::ApplySettings();
    EXPECT_EQ(QNetworkProxy::applicationProxy().type(), QNetworkProxy::HttpProxy);
    EXPECT_EQ(QNetworkProxy::applicationProxy().hostName(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(QNetworkProxy::applicationProxy().port(), 3128);

    // With the variable gone, a second ApplySettings must drop the proxy: the environment is read
    // anew and the earlier answer not kept.
    qunsetenv("http_proxy");
    Proxy::ApplySettings();
    EXPECT_EQ(QNetworkProxy::applicationProxy().type(), QNetworkProxy::NoProxy);
}

// Requests really travel through an outside proxy with its password, and
// a wrong password gets nowhere.
class RealProxy : public ProxySettings
{
protected:
    // Qt never sends loopback addresses or "localhost" through a proxy, so
    // the peer is reached under this machine's own name, which the proxy
    // resolves to a local address.
    void SetUp() override
    {
        ProxySettings::SetUp();
        const QString name = QHostInfo::localHostName();
        const QHostInfo resolved = QHostInfo::fromName(name);
        QString address;
        // The first IPv4 address is taken and the server listens there, so the name the proxy
        // resolves can lead to it.
        for (const QHostAddress& candidate : resolved.addresses()) {
            if (candidate.protocol() == QAbstractSocket::IPv4Protocol) {
                address = candidate.toString();
                break;
            }
        }
        // A skip in SetUp keeps the test body from running; TearDown still runs.
        if (name.isEmpty() || address.isEmpty() || name == QLatin1String("localhost"))
            GTEST_SKIP() << "this machine's name does not resolve to a local IPv4 address";
        ASSERT_TRUE(m_server.Start(address, name));
        m_server.Script("GET", "/via", LoopbackWebServer::Response());
    }

    // tinyproxy with Basic authentication that opens tunnels to the peer's
    // port only.
    bool StartTinyproxy(ProxyProgram& tinyproxy)
    {
        const QString config = QString::fromStdString(m_folder.File("tinyproxy.conf"));
        return tinyproxy.StartOnAFreePort(QStringLiteral("tinyproxy"), [this, config](quint16 port) {
            // The file is flushed and closed when the lambda returns, before Start runs the
            // program that reads it. ConnectPort limits tunnels to the web server's port, and the
            // case with another port depends on that.
            QFile file(config);
            if (file.open(QIODevice::WriteOnly)) {
                file.write("Port " + QByteArray::number(port) + "\nListen 127.0.0.1\nTimeout 30\nMaxClients 20\n"
                           "Allow 127.0.0.1\nLogLevel Critical\nBasicAuth " + QByteArray(kProxyUser) + " " +
                           QByteArray(kProxyPassword) + "\nConnectPort " + QByteArray::number(m_server.serverPort()) +
                           "\n");
            }
            // With -d tinyproxy stays in the foreground. In the background it would listen under
            // another process id than the one ProxyProgram watches.
            return QStringList{QStringLiteral("-d"), QStringLiteral("-c"), config};
        });
    }
    bool StartMicrosocks(ProxyProgram& microsocks)
    {
        return microsocks.StartOnAFreePort(QStringLiteral("microsocks"), [](quint16 port) {
            return QStringList{QStringLiteral("-i"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"),
                               QString::number(port), QStringLiteral("-u"), QString::fromLatin1(kProxyUser),
                               QStringLiteral("-P"), QString::fromLatin1(kProxyPassword)};
        });
    }

    // Builds a new manager for each call, so a fetch after a password change does not go through
    // the object that used the old one.
    VexaNetworkStatus Fetch()
    {
        return VexaNetworkManager(10000).Get(QNetworkRequest(QUrl(m_server.Url(QStringLiteral("/via")))))->GetStatus();
    }

    LoopbackWebServer m_server;
    velmoratest::TempDir m_folder;
};

TEST_F(RealProxy, HttpProxyWithBasicAuth)
{
    // The port is chosen once, with no second try, and the config has no ConnectPort line: this
    // request is forwarded, not tunnelled, which lets tinyproxy add its header.
    const quint16 port = FreePort();
    const QString config = QString::fromStdString(m_folder.File("tinyproxy.conf"));
    QFile file(config);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Port " + QByteArray::number(port) + "\nListen 127.0.0.1\nTimeout 30\nMaxClients 20\n"
               "Allow 127.0.0.1\nLogLevel Critical\nBasicAuth " + QByteArray(kProxyUser) + " "
               + QByteArray(kProxyPassword) + "\n");
    file.close();
    ProxyProgram tinyproxy;
    ASSERT_TRUE(tinyproxy.Start(QStringLiteral("tinyproxy"), {QStringLiteral("-d"), QStringLiteral("-c"), config}, port));

    StoreManual(3, QStringLiteral("127.0.0.1"), port, QString::fromLatin1(kProxyUser), QString::fromLatin1(kProxyPassword));
    Proxy::ApplySettings();
    EXPECT_EQ(QNetworkProxy::applicationProxy().password(), QString::fromLatin1(kProxyPassword));
    const VexaNetworkStatus through = Fetch();
    EXPECT_TRUE(through.IsOk()) << through.ToString().toStdString();
    ASSERT_EQ(m_server.Requests().size(), 1u);
    EXPECT_TRUE(m_server.Requests()[0].headers.contains("via")); // tinyproxy's mark

    // The request count staying at one shows that the fetch with the wrong password never reached
    // the server.
    ASSERT_TRUE(Proxy::SetPassword(QStringLiteral("wrong")));
    Proxy::ApplySettings();
    EXPECT_FALSE(Fetch().IsOk());
    EXPECT_EQ(m_server.Requests().size(), 1u);
}

TEST_F(RealProxy, Socks5ProxyWithPassword)
{
    const quint16 port = FreePort();
    ProxyProgram microsocks;
    ASSERT_TRUE(microsocks.Start(QStringLiteral("microsocks"),
                                 {QStringLiteral("-i"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"),
                                  QString::number(port), QStringLiteral("-u"), QString::fromLatin1(kProxyUser),
                                  QStringLiteral("-P"), QString::fromLatin1(kProxyPassword)},
                                 port));

    StoreManual(1, QStringLiteral("127.0.0.1"), port, QString::fromLatin1(kProxyUser), QString::fromLatin1(kProxyPassword));
    Proxy::ApplySettings();
    const VexaNetworkStatus through = Fetch();
    EXPECT_TRUE(through.IsOk()) << through.ToString().toStdString();
    // A SOCKS proxy leaves no mark in the request, so this count alone does not show that the
    // proxy was used; the wrong password below, which stops the fetch, does.
    EXPECT_EQ(m_server.Requests().size(), 1u);

    ASSERT_TRUE(Proxy::SetPassword(QStringLiteral("wrong")));
    Proxy::ApplySettings();
    EXPECT_FALSE(Fetch().IsOk());
    EXPECT_EQ(m_server.Requests().size(), 1u);
}

// Through a tunnel the access manager tells a proxy that refuses the
// credentials, one that refuses the port and one that has gone alike (an
// unknown network error, with a translated text); what each proxy answered
// tells them apart, and only the one that has gone is worth another try.
TEST_F(RealProxy, EachWayAProxyStopsATunnelIsToldByItsOwnAnswer)
{
    struct Case
    {
        const char* name;
        bool socks;
        const char* password;
        bool otherPort; // one the proxy opens no tunnel to
        int endSignal;  // 0: it keeps running
        Proxy::Failure expected;
    };
    const std::vector<Case> cases = {
        {"tinyproxy, wrong password", false, "wrong", false, 0, Proxy::Failure::credentials},
        {"tinyproxy, port not allowed", false, kProxyPassword, true, 0, Proxy::Failure::refused},
        {"tinyproxy ended", false, kProxyPassword, false, SIGTERM, Proxy::Failure::gone},
        {"tinyproxy killed", false, kProxyPassword, false, SIGKILL, Proxy::Failure::gone},
        {"microsocks, wrong password", true, "wrong", false, 0, Proxy::Failure::credentials},
        {"microsocks ended", true, kProxyPassword, false, SIGTERM, Proxy::Failure::gone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProxyProgram proxy;
        ASSERT_TRUE(c.socks ? StartMicrosocks(proxy) : StartTinyproxy(proxy));
        const quint16 port = proxy.Port();
        StoreManual(c.socks ? 1 : 3, QStringLiteral("127.0.0.1"), port, QString::fromLatin1(kProxyUser),
                    QString::fromLatin1(c.password));
        Proxy::ApplySettings();
        // The proxy is ended only after it was seen listening and its settings applied, so the
        // request meets a port that worked a moment ago.
        if (c.endSignal != 0)
            ASSERT_TRUE(proxy.End(c.endSignal));
        // tinyproxy's ConnectPort names just the web server's port, so it answers a tunnel to this
        // one with a refusal.
        const quint16 target = c.otherPort ? FreePort() : m_server.serverPort();
        // An https address makes the access manager ask the HTTP proxy for a tunnel, where a plain
        // http request would be forwarded.
        const QUrl url(QStringLiteral("https://%1:%2/via").arg(QUrl(m_server.Url()).host()).arg(target));
        const VexaNetworkStatus status = VexaNetworkManager(10000).Get(QNetworkRequest(url))->GetStatus();
        // What the proxy answered must not pass for the cloud's reply, so no HTTP status is
        // reported.
        EXPECT_EQ(status.HttpCode(), 0);
        EXPECT_EQ(status.ProxyFailure(), c.expected) << status.ToString().toStdString();
        EXPECT_EQ(status.ProxyName(), QStringLiteral("127.0.0.1:%1").arg(port));
        // Final means not worth another try: true for credentials and refused, false for gone.
        EXPECT_EQ(status.IsFinal(), c.expected != Proxy::Failure::gone);
        // The server is shared by all cases, so this also shows that no earlier one got through.
        EXPECT_TRUE(m_server.Requests().empty());
    }
}

} // namespace
