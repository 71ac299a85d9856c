#include "screens/share/WebCookies.h"

#include "tests/support/TempDir.h"
#include "tests/widgets/support/ChildTest.h"

#include "Sources/Utils/WebLinks/Cookies.h"

#include <QGuiApplication>
#include <QList>
#include <QNetworkCookie>
#include <QUrl>
#include <QtTest/QTest>

#if VELMORA_HAS_WEBENGINE
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>
#include <QWebEnginePage>
#include <QDebug>
#endif

#include <gtest/gtest.h>

namespace {

const char* const kChildMarker = "VELMORA_TEST_WEBENGINE_CHILD";

// The web engine needs an X server and, as root, no sandbox; it runs in a
// child on the xcb platform with its profile in a private folder.
TEST(WebCookies, AreDeletedFromTheDefaultProfile)
{
    if (!HasWebEngine())
        GTEST_SKIP() << "built without Qt WebEngine";
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "the web engine needs an X server (DISPLAY is not set)";
    velmoratest::TempDir home;
    const QString folder = QString::fromStdString(home.Path());
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    environment.insert(QStringLiteral("HOME"), folder);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), folder + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), folder + QStringLiteral("/cache"));
    environment.insert(QString::fromLatin1(kChildMarker), QStringLiteral("1"));
    velmoratest::ExpectChildPassed(
        velmoratest::RunChildTest(QStringLiteral("WebCookiesInEngine.*"), environment));
}

#if VELMORA_HAS_WEBENGINE
bool HasCookie(const QList<QNetworkCookie>& cookies, const QByteArray& name)
{
    for (const QNetworkCookie& cookie : cookies) {
        if (cookie.name() == name)
            return true;
    }
    return false;
}
#endif

// Installed as the links library's clearer, as start-up does. The first
// clearing comes before any page exists: it must bring the engine's cookie
// side up itself (the store is unreachable until then), or it would only be
// queued.
TEST(WebCookiesInEngine, ClearCookiesEmptiesTheStore)
{
    if (qEnvironmentVariableIsEmpty(kChildMarker))
        GTEST_SKIP() << "runs as the child of WebCookies.AreDeletedFromTheDefaultProfile";
#if VELMORA_HAS_WEBENGINE
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QWebEngineCookieStore* store = QWebEngineProfile::defaultProfile()->cookieStore();
    QList<QNetworkCookie> added;
    QList<QNetworkCookie> removed;
    QObject::connect(store, &QWebEngineCookieStore::cookieAdded,
                     [&](const QNetworkCookie& cookie) { added.append(cookie); });
    QObject::connect(store, &QWebEngineCookieStore::cookieRemoved,
                     [&](const QNetworkCookie& cookie) { removed.append(cookie); });

    SetWebCookieClearer(&ClearWebCookies);
    ClearCookies();

    const QUrl origin(QStringLiteral("https://accounts.velmora.example/"));
    for (const char* name : {"session", "remember"}) {
        QNetworkCookie cookie(name, "value");
        cookie.setDomain(QStringLiteral("accounts.velmora.example"));
        cookie.setPath(QStringLiteral("/"));
        store->setCookie(cookie, origin);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return HasCookie(added, "session") && HasCookie(added, "remember"); }, 20000));

    ClearCookies();
    SetWebCookieClearer(nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return HasCookie(removed, "session") && HasCookie(removed, "remember"); }, 20000));

    // Reading the store back finds neither.
    added.clear();
    store->loadAllCookies();
    QTest::qWait(500);
    EXPECT_FALSE(HasCookie(added, "session"));
    EXPECT_FALSE(HasCookie(added, "remember"));
#endif
}

} // namespace
