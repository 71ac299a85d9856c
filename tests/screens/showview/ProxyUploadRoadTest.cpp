// The player's upload behind the proxy the operator sets in the Internet
// Options dialog (the sign-in dialog's proxy options): a loopback HTTP
// CONNECT or SOCKS5 proxy with a user and password, and the loopback cloud
// under names only the proxy reaches. Every file arrives byte-exact with
// each part on a tunnel of its own; a proxy that refuses the storage or
// asks for credentials the settings do not hold ends the upload with the
// proxy named in the regional edition's language, and the model the cloud
// had created is removed. A proxy turned or ended at any step of the upload
// is named as well, and leaves no half model once the next upload has run.
// Screenshots below the build folder.
#include "screens/account/internetoptions/InternetOptionsPresenter.h"
#include "screens/account/internetoptions/InternetOptionsView.h"
#include "screens/cloud/upload/CloudDialogsInstall.h"
#include "screens/cloud/upload/UploadDialogView.h"
#include "screens/showview/VexaShowView.h"

#include "Module/Cloud/Common/CloudWaitingDialog.h"
#include "Module/Cloud/Common/Model3DView/Uploading.h"
#include "Module/Cloud/Common/ModelStatus/CheckingClock.h"
#include "Module/Cloud/Common/Proxy.h"
#include "Module/Filtering/Processors/ImgProcFactory.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/RegService/RegService.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/Translator/Translator.h"
#include "Sources/Utils/vstreams/TempFolder.h"
#include "formats/session/photo/Photo3DSessionHandler.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "tests/Module/Cloud/Common/CloudDialogFixture.h"
#include "tests/Module/Filtering/Processors/ProcessorFixture.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/screens/showview/PlayerUploadRig.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/support/CloudPeer.h"
#include "tests/support/LoopbackProxy.h"
#include "tests/support/ModelUploadPeer.h"
#include "tests/support/ProxiedRequests.h"
#include "tests/support/ProxyProcess.h"
#include "tests/support/TempDir.h"
#include "viewmodes/host/TransmittedSessionContainer.h"
#include "widgets/messagebox/VexaMessageBox.h"
#include "widgets/waiting/VexaWaitingDialog.h"
#include "widgets/waiting/WaitingDialogPresenter.h"
#include "widgets/waiting/WaitingDialogService.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QNetworkProxy>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTranslator>
#include <QTimer>
#include <QtTest/QTest>

#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <set>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace {

using cloud::CheckingClock;
using cloud::SteadyCheckingClock;
using cloud::model3dview::Uploading;
using velmoratest::CloudPeer;
using velmoratest::LoopbackProxy;
using velmoratest::ModelUploadPeer;

velmoratest::SandboxHome g_home;

const bool kNoNativeDialogs = [] {
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    return true;
}();

const char kUser[] = "operator";
const char kPassword[] = "tunnel-s3cret";

std::mutex g_logMutex;
QStringList g_logLines;
void RecordLog(const QString& text, bool)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_logLines << text;
}

QByteArray Md5Hex(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
}

// The waiting-for-connection box as the operator meets it: each time it
// comes up, and whether it is up when the upload's result box comes. With
// pressCancel it presses the box's Cancel, once, the first time it is up.
class WaitingBoxes : public QObject
{
public:
    explicit WaitingBoxes(bool pressCancel = false) : m_pressCancel(pressCancel) { qApp->installEventFilter(this); }
    ~WaitingBoxes() override { qApp->removeEventFilter(this); }

    int Shown() const { return m_shown; }
    int ShownAfterCancel() const { return m_shownAfterCancel; }
    bool Cancelled() const { return m_cancelled; }
    // When Cancel was pressed (milliseconds since the epoch), or 0.
    qint64 CancelledAt() const { return m_cancelledAt; }
    static bool IsUp()
    {
        const WaitingDialogPresenter* presenter = WaitingDialogPresenter::Instance();
        return presenter && presenter->IsShown();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<VexaWaitingDialog*>(watched)) {
            ++m_shown;
            if (m_cancelled)
                ++m_shownAfterCancel;
            if (m_pressCancel && !m_cancelled) {
                m_cancelled = true;
                QPointer<VexaWaitingDialog> dialog(static_cast<VexaWaitingDialog*>(watched));
                QTimer::singleShot(0, this, [this, dialog] {
                    if (!dialog)
                        return;
                    m_cancelledAt = QDateTime::currentMSecsSinceEpoch();
                    dialog->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
                });
            }
        }
        return false;
    }

private:
    const bool m_pressCancel;
    int m_shown = 0;
    int m_shownAfterCancel = 0;
    bool m_cancelled = false;
    qint64 m_cancelledAt = 0;
};

// A walk of the rows by hand, outside the suite's run: with
// VELMORA_PROXYROAD_SHIPPED=1 every delay is the shipped one (nothing runs
// faster), VELMORA_PROXYROAD_PROXY=tinyproxy or microsocks puts Debian's
// proxy in the place of the suite's own, and VELMORA_PROXYROAD_LANGUAGE
// picks the language (the regional edition's by default). Each row then
// prints its time from the proxy's end to the result box and saves the
// box's screenshot.
bool ShippedDelays()
{
    return qEnvironmentVariableIntValue("VELMORA_PROXYROAD_SHIPPED") == 1;
}
QString OutsideProxyProgram()
{
    return qEnvironmentVariable("VELMORA_PROXYROAD_PROXY");
}
QString WalkLanguage()
{
    const QString language = qEnvironmentVariable("VELMORA_PROXYROAD_LANGUAGE");
    return language.isEmpty() ? QStringLiteral("ru") : language;
}

// The proxy of one row, ended or turned by a signal: SIGTERM and SIGKILL
// end it, SIGUSR1 turns it to refusing the credentials, SIGUSR2 to
// refusing the port.
class RowProxy
{
public:
    virtual ~RowProxy() = default;
    virtual bool Start() = 0;
    virtual quint16 Port() const = 0;
    virtual bool Socks5() const { return false; }
    // Back once the signal has taken effect; false when this proxy cannot
    // be turned so.
    virtual bool Send(int signal) = 0;
    // The asks it has refused since it turned; -1 when it cannot tell.
    virtual int TurnedAwayAsks() { return -1; }
};

class OwnRowProxy : public RowProxy
{
public:
    bool Start() override { return m_process.Start(VELMORA_PROXY_PROCESS, kUser, kPassword); }
    quint16 Port() const override { return m_process.Port(); }
    bool Send(int signal) override { return m_process.Send(signal); }
    int TurnedAwayAsks() override { return m_process.TurnedAwayAsks(); }

private:
    velmoratest::ProxyProcess m_process;
};

// tinyproxy (HTTP CONNECT, Basic authentication) or microsocks (SOCKS5),
// in a mount namespace of its own whose hosts file gives the cloud's
// names this machine's address. Turned, it is restarted on its port with
// the rule that stops the studio, as an operator restarts a proxy.
class OutsideRowProxy : public RowProxy
{
public:
    explicit OutsideRowProxy(QString program) : m_program(std::move(program)) {}
    ~OutsideRowProxy() override { End(SIGKILL); }

    bool Start() override
    {
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, 0))
            return false;
        m_port = probe.serverPort();
        probe.close();
        QFile hosts(QString::fromStdString(m_dir.File("hosts")));
        if (!hosts.open(QIODevice::WriteOnly))
            return false;
        hosts.write("127.0.0.1 localhost " + velmoratest::ProxiedApiHost().toUtf8() + ' ' +
                    velmoratest::ProxiedStorageHost().toUtf8() + '\n');
        hosts.close();
        return Spawn(QString::fromLatin1(kPassword), false);
    }
    quint16 Port() const override { return m_port; }
    bool Socks5() const override { return m_program == QLatin1String("microsocks"); }
    bool Send(int signal) override
    {
        if (signal == SIGTERM || signal == SIGKILL)
            return End(signal);
        if (signal == SIGUSR2 && Socks5())
            return false; // microsocks has no rules for ports
        End(SIGTERM);
        return Spawn(signal == SIGUSR1 ? QStringLiteral("not-the-studios") : QString::fromLatin1(kPassword),
                     signal == SIGUSR2);
    }

private:
    bool Spawn(const QString& password, bool refusePorts)
    {
        QStringList arguments;
        if (Socks5()) {
            arguments << QStringLiteral("-i") << QStringLiteral("127.0.0.1") << QStringLiteral("-p")
                      << QString::number(m_port) << QStringLiteral("-u") << QString::fromLatin1(kUser)
                      << QStringLiteral("-P") << password;
        } else {
            const QString config = QString::fromStdString(m_dir.File("tinyproxy.conf"));
            QFile file(config);
            if (!file.open(QIODevice::WriteOnly))
                return false;
            file.write("Port " + QByteArray::number(m_port) +
                       "\nListen 127.0.0.1\nTimeout 600\nMaxClients 100\nLogLevel Critical\nBasicAuth " +
                       QByteArray(kUser) + ' ' + password.toUtf8() + '\n' +
                       (refusePorts ? QByteArray("ConnectPort 1\n") : QByteArray()));
            file.close();
            arguments << QStringLiteral("-d") << QStringLiteral("-c") << config;
        }
        const QString command = QStringLiteral("mount --bind %1 /etc/hosts && exec %2 %3")
                                    .arg(QString::fromStdString(m_dir.File("hosts")), m_program, arguments.join(' '));
        std::string shell = command.toStdString();
        char unshare[] = "unshare";
        char mount[] = "-m";
        char sh[] = "sh";
        char dashC[] = "-c";
        char* argv[] = {unshare, mount, sh, dashC, &shell[0], nullptr};
        if (::posix_spawnp(&m_pid, "unshare", nullptr, nullptr, argv, environ) != 0) {
            m_pid = -1;
            return false;
        }
        // Ready once it accepts a connection (a restart may wait for its port).
        for (int i = 0; i < 500; ++i) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, m_port);
            if (socket.waitForConnected(100))
                return true;
            QThread::msleep(20);
        }
        return false;
    }
    bool End(int signal)
    {
        if (m_pid <= 0)
            return false;
        ::kill(m_pid, signal);
        int status = 0;
        while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
        m_pid = -1;
        return true;
    }

    const QString m_program;
    velmoratest::TempDir m_dir;
    quint16 m_port = 0;
    pid_t m_pid = -1;
};

std::shared_ptr<RowProxy> MakeRowProxy()
{
    const QString program = OutsideProxyProgram();
    if (program.isEmpty())
        return std::make_shared<OwnRowProxy>();
    return std::make_shared<OutsideRowProxy>(program);
}

class ProxiedPlayer : public KeptBuild
{
protected:
    void SetUp() override
    {
        KeptBuild::SetUp();
        if (IsSkipped())
            return;
        InstallCloudDialogs();
        // As start-up does: the network services' waits show the waiting box.
        WaitingDialogPresenter::Instance();
        CloudWaitingDialog::Install([] { ShowWaitingDialog(); }, [] { HideWaitingDialog(); });
        CloudWaitingDialog::InstallCancelRegistration(&AddWaitingDialogObserver, &RemoveWaitingDialogObserver);
        ASSERT_TRUE(kNoNativeDialogs);
        LogHub::AddLogListener(&RecordLog);
        // The regional edition's language, in which the operator is told why
        // an upload ended; a walk in the world edition's puts its catalogue
        // over it, as that edition's build embeds it.
        if (WalkLanguage() == QLatin1String("en")) {
            ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru")));
            static QTranslator english;
            if (english.isEmpty()) {
                ASSERT_TRUE(english.load(QStringLiteral(VELMORA_EN_CATALOGUE)));
                ASSERT_TRUE(QCoreApplication::installTranslator(&english));
            }
        } else {
            ASSERT_TRUE(Translator::Instance()->SetLanguage(WalkLanguage()));
        }
        if (!ShippedDelays())
            CheckingClock::Install(std::make_shared<SteadyCheckingClock>(1000.0));
        // The uploads' tries follow each other at once: a row that meets a
        // proxy gone away ends in its seven tries, not in a minute.
        Uploading::SetDefaultRetryDelayUnit(ShippedDelays() ? 1000 : 1);
        m_player.Prepare(m_dir);
        if (HasFatalFailure())
            return;

        // The cloud under its names; the upload dialog's connection check
        // and the proxy options' check ask its probe.
        ASSERT_TRUE(m_peer.StartProxied());
        m_peer.Install();
        m_peer.NumberModels();
        m_peer.Server().Script("GET", "/probe", CloudPeer::Json(200, "ok"));
        CloudEndpoints endpoints = CloudEndpoints::Current();
        endpoints.probeSite = m_peer.Server().Url(QStringLiteral("/probe"));
        CloudEndpoints::Install(endpoints);
        auto user = std::make_shared<UserInfo>();
        user->id = QStringLiteral("user-7");
        user->jwt = QStringLiteral("api-token-7f3a");
        user->tokenType = QStringLiteral("JWT");
        user->username = QStringLiteral("ann");
        user->alias = QStringLiteral("ann-scans");
        RegService::Instance().SetCurrentUser(user);
        {
            std::lock_guard<std::mutex> lock(g_logMutex);
            g_logLines.clear();
        }
    }
    void TearDown() override
    {
        RegService::Instance().SetCurrentUser(nullptr);
        CheckingClock::Install(std::make_shared<SteadyCheckingClock>());
        Uploading::SetDefaultRetryDelayUnit(1000);
        Proxy::SetType(2);
        Proxy::ApplySettings();
        CloudWaitingDialog::Install(nullptr, nullptr);
        CloudWaitingDialog::InstallCancelRegistration(nullptr, nullptr);
        HideWaitingDialog();
        {
            std::lock_guard<std::mutex> lock(g_logMutex);
            for (const QString& line : g_logLines)
                EXPECT_FALSE(line.contains(QLatin1String(kPassword))) << line.toStdString();
        }
        KeptBuild::TearDown();
    }

    // The operator picks the proxy in the Internet Options dialog; Ok
    // stores it, applies it and checks the probe through it.
    void ChooseProxy(LoopbackProxy::Protocol protocol, quint16 port, const QString& password)
    {
        auto boxes = screentest::ScriptedBoxes::Install();
        InternetOptionsPresenter presenter;
        presenter.Create(nullptr);
        InternetOptionsView* view = presenter.View();
        QTimer::singleShot(0, view, [view, protocol, port, password] {
            view->findChild<QRadioButton*>(protocol == LoopbackProxy::Protocol::Socks5 ? QStringLiteral("rbSocks5")
                                                                                      : QStringLiteral("rbHttp"))
                ->click();
            for (const char* field : {"txtAddress", "txtPort", "txtUser", "txtPsw"})
                view->findChild<QLineEdit*>(QString::fromLatin1(field))->clear();
            QTest::keyClicks(view->findChild<QLineEdit*>(QStringLiteral("txtAddress")), QStringLiteral("127.0.0.1"));
            QTest::keyClicks(view->findChild<QLineEdit*>(QStringLiteral("txtPort")), QString::number(port));
            QTest::keyClicks(view->findChild<QLineEdit*>(QStringLiteral("txtUser")), QString::fromLatin1(kUser));
            QTest::keyClicks(view->findChild<QLineEdit*>(QStringLiteral("txtPsw")), password);
            view->findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
        });
        EXPECT_EQ(presenter.ShowView(), QDialog::Accepted) << "the check through the proxy answered";
        EXPECT_TRUE(boxes->Texts().empty());
        EXPECT_EQ(QNetworkProxy::applicationProxy().port(), port);
    }

    // The file bar's upload, the dialog's Upload, and the box that tells the end.
    QString Upload(const QString& title)
    {
        m_boxes = m_player.Upload(title, [this] { m_waitingUpAtResult = WaitingBoxes::IsUp(); });
        return m_boxes.empty() ? QString() : m_boxes.back();
    }

    // The files the last upload request described.
    int StoredFileCount()
    {
        if (m_peer.UploadBodies().empty())
            return 0;
        return m_peer.UploadBodies().back().object().value("data").toObject().value("attributes").toObject()
            .value("files").toArray().size();
    }

    void SaveBox(const QString& text, const QString& name)
    {
        const QString shots = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
        QDir().mkpath(shots);
        VexaMessageBox box(QString(), text);
        box.show();
        QApplication::processEvents();
        EXPECT_TRUE(box.grab().toImage().save(shots + QLatin1Char('/') + name));
    }

    std::vector<QString> m_boxes; // every box the last upload showed, in order
    bool m_waitingUpAtResult = false;
    velmoratest::TempDir m_dir;
    velmoratest::PlayerUploadRig m_player;
    ModelUploadPeer m_peer;
};

TEST_F(ProxiedPlayer, EveryFileGoesThroughTheProxyByteExactOnTheLanesKeptTunnels)
{
    for (const LoopbackProxy::Protocol protocol : {LoopbackProxy::Protocol::HttpConnect, LoopbackProxy::Protocol::Socks5}) {
        const bool socks = protocol == LoopbackProxy::Protocol::Socks5;
        SCOPED_TRACE(socks ? "SOCKS5" : "HTTP CONNECT");
        LoopbackProxy proxy(protocol, kUser, kPassword);
        ASSERT_TRUE(proxy.Start());
        ChooseProxy(protocol, proxy.Port(), QString::fromLatin1(kPassword));
        const QByteArray model = socks ? "model-9-2" : "model-9-1";
        m_peer.Server().Script("GET", CloudPeer::InfoPath("user-7", model), CloudPeer::ModelStatus("processed"));
        const size_t before = m_peer.Server().Requests().size();
        const size_t bodies = m_peer.UploadBodies().size();

        const QString shown = Upload(QStringLiteral("Proxied"));
        EXPECT_TRUE(shown.contains(QStringLiteral("ann-scans/") + QString::fromLatin1(model))) << shown.toStdString();

        // Every file the upload request described is stored as described.
        ASSERT_EQ(m_peer.UploadBodies().size(), bodies + 1);
        const QJsonArray files = m_peer.UploadBodies().back().object().value("data").toObject().value("attributes")
                                     .toObject().value("files").toArray();
        ASSERT_GE(files.size(), 2);
        int parts = 0;
        for (int i = 0; i < files.size(); ++i) {
            const QByteArray stored = m_peer.MultiPart().Object(QStringLiteral("key-%1").arg(i));
            EXPECT_EQ(stored.size(), files[i].toObject().value("contentLength").toInt()) << i;
            EXPECT_EQ(Md5Hex(stored), files[i].toObject().value("md5Hash").toString().toLatin1()) << i;
            parts += (stored.size() + velmoratest::MultiPartStore::kDefaultPartSize - 1) /
                     velmoratest::MultiPartStore::kDefaultPartSize;
        }
        // Everything the cloud received came through the proxy, the parts
        // on the tunnels to the storage's name that the part lanes keep.
        int puts = 0;
        std::set<quint16> partConnections;
        const auto& requests = m_peer.Server().Requests();
        for (size_t i = before; i < requests.size(); ++i) {
            EXPECT_TRUE(velmoratest::CameThroughTheProxy(proxy, requests[i])) << requests[i].requestLine.toStdString();
            if (requests[i].method == "PUT") {
                ++puts;
                partConnections.insert(requests[i].peerPort);
            }
        }
        EXPECT_EQ(puts, parts);
        // Judged once the proxy has served every connection to its end; one
        // the studio closed before the proxy answered is no tunnel.
        ASSERT_TRUE(proxy.WaitUntilServed(10000));
        int storageTunnels = 0;
        for (const LoopbackProxy::Connection& c : proxy.Log()) {
            const velmoratest::ProxyOutcome outcome = velmoratest::OutcomeOf(c);
            EXPECT_NE(outcome, velmoratest::ProxyOutcome::refusal) << c.target;
            if (outcome != velmoratest::ProxyOutcome::tunnel)
                continue;
            EXPECT_EQ(c.user, kUser);
            storageTunnels += c.target.rfind(velmoratest::ProxiedStorageHost().toStdString(), 0) == 0 ? 1 : 0;
        }
        EXPECT_EQ(storageTunnels, static_cast<int>(partConnections.size()));
        // One for each of the four parts in flight, kept across the parts.
        EXPECT_GE(storageTunnels, 1);
        EXPECT_LE(storageTunnels, std::min(parts, 4));
    }
}

TEST_F(ProxiedPlayer, AProxyThatStopsThePartsIsNamedAndTheHalfModelGoes)
{
    struct Case
    {
        const char* name;
        std::function<void(LoopbackProxy&)> arrange;
        const char* key;
        const char* shot;
    };
    // The proxy lets the cloud's API through and stops the storage: it
    // refuses the tunnel, or it asks for credentials there and the settings
    // hold a wrong password.
    const std::vector<Case> cases = {
        {"storage refused",
         [](LoopbackProxy& p) { p.Refuse(velmoratest::ProxiedStorageHost().toStdString(), 403, "Blocked by policy"); },
         "#ProxyRefusedTheCloud", "proxy-road-refused-box.png"},
        {"credentials for the storage",
         [](LoopbackProxy& p) { p.AskCredentialsFor(velmoratest::ProxiedStorageHost().toStdString()); },
         "#ProxyAsksForCredentials", "proxy-road-credentials-box.png"},
    };
    int model = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackProxy proxy(LoopbackProxy::Protocol::HttpConnect, kUser, kPassword);
        c.arrange(proxy);
        ASSERT_TRUE(proxy.Start());
        const bool credentials = std::string(c.key) == "#ProxyAsksForCredentials";
        ChooseProxy(LoopbackProxy::Protocol::HttpConnect, proxy.Port(),
                    credentials ? QStringLiteral("wrong") : QString::fromLatin1(kPassword));

        const QString shown = Upload(QStringLiteral("Stopped"));
        const QString expected = TranslatorStatus::Tr(QStringLiteral("#UploadingFailed")) + QLatin1Char('\n') +
                                 TranslatorMessage::Tr(QString::fromLatin1(c.key))
                                     .arg(QStringLiteral("127.0.0.1:%1").arg(proxy.Port()));
        EXPECT_EQ(shown, expected);
        EXPECT_FALSE(shown.contains(QLatin1Char('#'))) << "every word translated: " << shown.toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("Прокси-сервер"))) << shown.toStdString();
        EXPECT_FALSE(shown.contains(QLatin1String(kPassword)));
        ++model;
        const QByteArray id = "model-9-" + QByteArray::number(model);
        EXPECT_EQ(m_peer.RequestsTo("DELETE", "/api/files/" + id).size(), 1u) << id.constData();
        EXPECT_TRUE(m_peer.Models().empty()) << "no half model is left";
        EXPECT_TRUE(m_peer.RequestsTo("PUT", "/multipart/store/").empty()) << "no part passed the proxy";
        SaveBox(shown, QString::fromLatin1(c.shot));
    }
}

// One step of the upload, by the request the cloud sees for it.
struct Step
{
    const char* name;
    QByteArray method;
    QByteArray path;
    bool prefix; // the path starts so, else it is the path
};
const Step kSteps[] = {
    {"CreateRequest", "POST", "/multipart/api/files", false},
    {"Parts", "PUT", "/multipart/store/", true},
    {"Completion", "POST", "/multipart/api/files/multipart-complete", false},
    {"Checking", "GET", "/api/files/info/", true},
};

class ProxiedPlayerStep : public ProxiedPlayer, public ::testing::WithParamInterface<Step>
{
};

// The proxy is turned or ended the moment the cloud sees the request of one
// step of the upload (and the cloud leaves that request undone): it asks
// for credentials it takes from no one, it refuses the port, or the system
// ends it with SIGTERM or SIGKILL. A refusal is told at its first answer,
// with no wait; a proxy that has gone is waited for behind the waiting box
// (one wait, never a pause without it) and then named, or the operator's
// one Cancel on that box ends the upload and no box comes after it.
// Whatever the step, the box names the proxy by host and port in the
// edition's language and never shows the password, the waiting box is gone
// when the result comes, and the cloud holds no half model once the
// operator's next upload, through a proxy that works, has run.
TEST_P(ProxiedPlayerStep, AProxyTurnedOrEndedIsToldAtOnceOrWaitedForAndOneCancelEndsIt)
{
    m_peer.KeepSkus();
    const Step step = GetParam();
    const bool parts = step.path == "/multipart/store/";
    struct Ending
    {
        const char* name;
        int signal;
        bool pressCancel;
        const char* key; // the sentence naming the proxy; none after a cancel
    };
    const std::vector<Ending> endings = {
        {"credentials refused", SIGUSR1, false, "#ProxyAsksForCredentials"},
        {"port refused", SIGUSR2, false, "#ProxyRefusedTheCloud"},
        {"SIGTERM", SIGTERM, false, "#ProxyUnreachable"},
        {"SIGKILL", SIGKILL, false, "#ProxyUnreachable"},
        {"SIGTERM, one Cancel", SIGTERM, true, nullptr},
        {"SIGKILL, one Cancel", SIGKILL, true, nullptr},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(std::string(step.name) + ", " + ending.name);
        const bool refusal = ending.signal == SIGUSR1 || ending.signal == SIGUSR2;
        const std::vector<QByteArray> held = m_peer.Models();
        // Shared with the watch, which the peer's thread may still hold
        // for a moment after the row.
        const std::shared_ptr<RowProxy> proxy = MakeRowProxy();
        ASSERT_TRUE(proxy->Start());
        if (ending.signal == SIGUSR2 && proxy->Socks5()) {
            std::printf("ROW|%s|%s|n/a: no port rules\n", step.name, ending.name);
            continue;
        }
        ChooseProxy(proxy->Socks5() ? LoopbackProxy::Protocol::Socks5 : LoopbackProxy::Protocol::HttpConnect,
                    proxy->Port(), QString::fromLatin1(kPassword));
        const auto turned = std::make_shared<std::atomic<bool>>(false);
        const auto turnedAt = std::make_shared<std::atomic<qint64>>(0);
        m_peer.SetWatch([proxy, turned, turnedAt, step, ending](const ModelUploadPeer::Request& request, bool done) {
            if (done || *turned || request.method != step.method)
                return false;
            const int query = request.target.indexOf('?');
            const QByteArray path = query < 0 ? request.target : request.target.left(query);
            if (step.prefix ? !path.startsWith(step.path) : path != step.path)
                return false;
            *turned = true;
            *turnedAt = QDateTime::currentMSecsSinceEpoch();
            EXPECT_TRUE(proxy->Send(ending.signal));
            return true;
        });

        // The operator's Cancel lands while the upload waits: its tries
        // follow each other as the shipped upload's do.
        Uploading::SetDefaultRetryDelayUnit(ending.pressCancel || ShippedDelays() ? 1000 : 1);
        QString shown;
        int waits = 0;
        qint64 cancelledAt = 0;
        {
            WaitingBoxes waiting(ending.pressCancel);
            Upload(QStringLiteral("Turned"));
            waits = waiting.Shown();
            cancelledAt = waiting.CancelledAt();
            if (ending.pressCancel) {
                EXPECT_TRUE(waiting.Cancelled()) << "the upload waited behind the waiting box";
                EXPECT_EQ(waiting.ShownAfterCancel(), 0) << "one Cancel ends every wait of the upload";
            }
        }
        const qint64 resultAt = QDateTime::currentMSecsSinceEpoch();
        Uploading::SetDefaultRetryDelayUnit(ShippedDelays() ? 1000 : 1);
        if (ShippedDelays() || !OutsideProxyProgram().isEmpty()) {
            std::printf("ROW|%s|%s|%.1f s from the proxy's end to the result|%s|waiting box shown %d time(s)|%s\n",
                        step.name, ending.name, (resultAt - *turnedAt) / 1000.0,
                        cancelledAt > 0 ? QStringLiteral("%1 s from the Cancel").arg((resultAt - cancelledAt) / 1000.0, 0, 'f', 1)
                                              .toUtf8().constData()
                                        : "no Cancel",
                        waits, m_boxes.empty() ? "" : m_boxes.front().simplified().toUtf8().constData());
            std::fflush(stdout);
            if (!m_boxes.empty())
                SaveBox(m_boxes.front(), QStringLiteral("row-%1-%2-%3-%4.png")
                                             .arg(OutsideProxyProgram().isEmpty() ? QStringLiteral("own") : OutsideProxyProgram(),
                                                  WalkLanguage(), QString::fromLatin1(step.name),
                                                  QString::fromLatin1(ending.name).remove(QLatin1Char(',')).replace(QLatin1Char(' '), QLatin1Char('-'))));
        }
        m_peer.SetWatch(nullptr);
        EXPECT_TRUE(*turned) << "the step's request reached the cloud";
        EXPECT_FALSE(m_waitingUpAtResult) << "the waiting box is gone when the result comes";
        const QString name = QStringLiteral("127.0.0.1:%1").arg(proxy->Port());
        // The failure names the proxy; a box after it may say where the
        // stored model is.
        for (const QString& box : m_boxes) {
            shown += box + QLatin1Char('\n');
            EXPECT_FALSE(box.contains(QLatin1String(kPassword)));
        }
        if (ending.key) {
            EXPECT_TRUE(shown.contains(TranslatorMessage::Tr(QString::fromLatin1(ending.key)).arg(name)))
                << shown.toStdString();
        } else {
            EXPECT_TRUE(shown.contains(TranslatorStatus::Tr(QStringLiteral("Upload canceled by user"))))
                << shown.toStdString();
        }
        EXPECT_FALSE(QString(shown).remove(QRegularExpression(QStringLiteral("color:#[0-9a-fA-F]{6}")))
                         .contains(QLatin1Char('#')))
            << "every word translated: " << shown.toStdString();
        const bool completion = step.path == "/multipart/api/files/multipart-complete";
        if (refusal && !parts) {
            // A proxy that takes no credentials, or refuses the port,
            // answers every try the same: a request is asked through it
            // once (Qt's ask, then its ask with the credentials, or the
            // proxy's own answer read) and told, not tried again. The step's
            // one request, which Qt sends again on a new tunnel once the
            // turning proxy cut its own, is not waited for at all; the
            // completions of the other files may have been cut on their way
            // too, and are tried again until the proxy's first answer.
            // An outside proxy turns by a restart on its port, and is gone
            // meanwhile: that moment may be waited for, once.
            if (completion) {
                EXPECT_LE(proxy->TurnedAwayAsks(), 3 * StoredFileCount());
            } else if (OutsideProxyProgram().isEmpty()) {
                EXPECT_EQ(waits, 0) << "a refusal is told at its first answer, not waited for";
                EXPECT_LE(proxy->TurnedAwayAsks(), 2);
            } else {
                EXPECT_LE(waits, 1) << "the restart waited for once, then the refusal told at its first answer";
            }
        } else if (!refusal && !ending.pressCancel && !parts) {
            // The parts' own progress may hide the box between two parts'
            // waits; every other step waits once.
            EXPECT_LE(waits, 1) << "one wait, then the result: no pause without the box, no second wait";
        }
        // The model the failed upload had the cloud create, if any.
        QByteArray failed;
        for (const QByteArray& id : m_peer.Models())
            if (std::find(held.begin(), held.end(), id) == held.end())
                failed = id;
        const bool toldStored = !failed.isEmpty() && shown.contains(QStringLiteral("ann-scans/") + failed);

        // The operator's next upload, through a proxy that works.
        LoopbackProxy working(LoopbackProxy::Protocol::HttpConnect, kUser, kPassword);
        ASSERT_TRUE(working.Start());
        ChooseProxy(LoopbackProxy::Protocol::HttpConnect, working.Port(), QString::fromLatin1(kPassword));
        const QString next = Upload(QStringLiteral("Next"));
        std::vector<QByteArray> added;
        for (const QByteArray& id : m_peer.Models())
            if (std::find(held.begin(), held.end(), id) == held.end())
                added.push_back(id);
        if (toldStored)
            EXPECT_EQ(added.size(), 2u) << "the model the operator was told was stored stays";
        else
            EXPECT_EQ(added.size(), 1u) << "the half model " << failed.constData() << " is gone";
        ASSERT_FALSE(added.empty());
        EXPECT_TRUE(next.contains(QStringLiteral("ann-scans/") + QString::fromUtf8(added.back())))
            << next.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, ProxiedPlayerStep, ::testing::ValuesIn(kSteps),
                         [](const ::testing::TestParamInfo<Step>& info) { return std::string(info.param.name); });

// The proxy goes away half way through a part: the upload ends naming it,
// and the model it leaves cannot be removed while the proxy is gone; the
// next upload, through the proxy the operator sets then, removes it before
// it creates its own.
TEST_F(ProxiedPlayer, AProxyThatGoesAwayIsNamedAndItsHalfModelGoesBeforeTheNextUpload)
{
    m_peer.Server().Script("GET", CloudPeer::InfoPath("user-7", "model-9-2"), CloudPeer::ModelStatus("processed"));
    {
        LoopbackProxy proxy(LoopbackProxy::Protocol::Socks5, kUser, kPassword);
        proxy.GoAwayAfter(8 << 10, velmoratest::ProxiedStorageHost().toStdString());
        ASSERT_TRUE(proxy.Start());
        ChooseProxy(LoopbackProxy::Protocol::Socks5, proxy.Port(), QString::fromLatin1(kPassword));
        const QString shown = Upload(QStringLiteral("Cut off"));
        EXPECT_TRUE(proxy.GoneAway());
        EXPECT_EQ(shown, TranslatorStatus::Tr(QStringLiteral("#UploadingFailed")) + QLatin1Char('\n') +
                             TranslatorMessage::Tr(QStringLiteral("#ProxyUnreachable"))
                                 .arg(QStringLiteral("127.0.0.1:%1").arg(proxy.Port())));
        SaveBox(shown, QStringLiteral("proxy-road-gone-box.png"));
        EXPECT_EQ(m_peer.Models(), std::vector<QByteArray>{"model-9-1"}) << "the proxy took the removal with it";
    }
    LoopbackProxy replacement(LoopbackProxy::Protocol::HttpConnect, kUser, kPassword);
    ASSERT_TRUE(replacement.Start());
    ChooseProxy(LoopbackProxy::Protocol::HttpConnect, replacement.Port(), QString::fromLatin1(kPassword));
    const QString shown = Upload(QStringLiteral("Again"));
    EXPECT_TRUE(shown.contains(QStringLiteral("ann-scans/model-9-2"))) << shown.toStdString();
    EXPECT_EQ(m_peer.Models(), std::vector<QByteArray>{"model-9-2"});
    ASSERT_EQ(m_peer.RequestsTo("DELETE", "/api/files/model-9-1").size(), 1u);
    EXPECT_TRUE(velmoratest::CameThroughTheProxy(replacement, m_peer.RequestsTo("DELETE", "/api/files/model-9-1")[0]));
}

} // namespace
