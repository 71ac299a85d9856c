#pragma once

#include "tests/support/SocialPeer.h"
#include "tests/support/TempDir.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/RegService/RegService.h"
#include "Sources/Utils/RegService/UserInfo.h"

#include <QApplication>
#include <QNetworkProxy>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QWebEngineView>
#include <QtTest/QTest>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include <gtest/gtest.h>

// The social clients' flows sign in inside web pages: they run in a child
// on an Xvfb of its own (the web engine needs an X server and, as root, no
// sandbox), with a private home, so the web profile starts empty.
namespace socialtest {

inline const char* const kChildMarker = "VELMORA_TEST_SOCIAL_CHILD";

inline bool InChild()
{
    return !qEnvironmentVariableIsEmpty(kChildMarker);
}

// Runs every test that matches the filter in one child; all must pass.
inline void ExpectChildTestsPassed(const QString& filter)
{
    const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfbRun.isEmpty())
        GTEST_SKIP() << "xvfb-run is missing";
    velmoratest::TempDir home;
    const QString folder = QString::fromStdString(home.Path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    environment.insert(QStringLiteral("HOME"), folder);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), folder + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), folder + QStringLiteral("/cache"));
    environment.insert(QString::fromLatin1(kChildMarker), QStringLiteral("1"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(xvfbRun, {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1920x1080x24"),
                          QCoreApplication::applicationFilePath(), QStringLiteral("--gtest_filter=") + filter});
    const bool finished = child.waitForFinished(600000);
    const QString output = QString::fromLocal8Bit(child.readAll());
    ASSERT_TRUE(finished) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ]"))) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("[  FAILED  ]"))) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("[  SKIPPED ]"))) << output.toStdString();
}

// Every log line of the process since the first call.
inline std::vector<QString>& LogLines(std::mutex*& mutex)
{
    static std::mutex lock;
    static std::vector<QString> lines;
    mutex = &lock;
    return lines;
}

inline void CollectLog(const QString& text, bool)
{
    std::mutex* mutex = nullptr;
    std::vector<QString>& lines = LogLines(mutex);
    std::lock_guard<std::mutex> guard(*mutex);
    lines.push_back(text);
}

inline void StartCollectingLog()
{
    static const bool added = [] {
        LogHub::AddLogListener(&CollectLog);
        return true;
    }();
    (void)added;
}

inline void ExpectNoLineHolds(const QStringList& secrets)
{
    std::mutex* mutex = nullptr;
    std::vector<QString>& lines = LogLines(mutex);
    std::lock_guard<std::mutex> guard(*mutex);
    for (const QString& line : lines) {
        for (const QString& secret : secrets)
            EXPECT_FALSE(line.contains(secret)) << line.toStdString();
    }
}

// The sign-in or share window on screen, if any.
inline QWebEngineView* VisibleWebView()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* view = qobject_cast<QWebEngineView*>(widget)) {
            if (view->isVisible())
                return view;
        }
    }
    return nullptr;
}

// Closes the visible web window, as a user would, once the condition holds
// (checked every 100 ms while the client waits in its loop).
class WindowCloser
{
public:
    explicit WindowCloser(std::function<bool()> when)
        : m_when(std::move(when))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWebEngineView* view = VisibleWebView();
            if (view && m_when()) {
                m_timer.stop();
                closed = true;
                view->close();
            }
        });
        m_timer.start(100);
    }
    bool closed = false;

private:
    std::function<bool()> m_when;
    QTimer m_timer;
};

// The peer installed, a signed-in cloud user and the log collected.
class SocialEngineTest : public ::testing::Test
{
protected:
    static constexpr const char* kJwt = "JWT-SECRET-1";

    void SetUp() override
    {
        if (!InChild())
            GTEST_SKIP() << "runs in the child of the social flows' launcher";
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        StartCollectingLog();
        ASSERT_TRUE(peer.Start());
        peer.Install();
        auto user = std::make_shared<UserInfo>();
        user->jwt = QString::fromLatin1(kJwt);
        RegService::Instance().SetCurrentUser(user);
    }

    void TearDown() override
    {
        if (!InChild())
            return;
        ExpectNoLineHolds({QString::fromLatin1(kJwt), QStringLiteral("FB-TOKEN"), QStringLiteral("RT-1"),
                           QStringLiteral("RS-1"), QStringLiteral("AT-1"), QStringLiteral("AS-1"),
                           QStringLiteral("VF-1"), QStringLiteral("consumer-secret"), QStringLiteral("access_token"),
                           QStringLiteral("oauth_")});
    }

    // Requests whose path starts with the prefix, on either server.
    std::vector<velmoratest::LoopbackWebServer::Request> ApiRequests(const QString& method, const QString& prefix)
    {
        return velmoratest::SocialPeer::RequestsTo(peer.Api(), method.toUtf8(), prefix.toUtf8());
    }
    std::vector<velmoratest::LoopbackWebServer::Request> PageRequests(const QString& prefix)
    {
        return velmoratest::SocialPeer::RequestsTo(peer.Pages(), "GET", prefix.toUtf8());
    }

    velmoratest::SocialPeer peer;
    velmoratest::TempDir files;
};

} // namespace socialtest
