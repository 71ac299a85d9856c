// Start-up's connection step on this machine's own routing tables, with the
// cloud API played by a loopback server.
#include "Module/Cloud/Common/CloudEndpoints.h"
#include "Sources/Utils/Connectivity/RouteTables.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/Translator/Translator.h"
#include "Sources/Utils/VexaInit/Status/StartupStatus.h"
#include "Sources/Utils/VexaInit/VexaInitializer.h"
#include "tests/support/LoopbackWebServer.h"
#include "tests/support/QtPrinters.h"
#include "tests/widgets/messagebox/MessageBoxTestSupport.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

// Read the plain C++ way, apart from the reader under test.
bool MachineHasDefaultRoute()
{
    std::ifstream v4("/proc/net/route");
    std::ifstream v6("/proc/net/ipv6_route");
    const std::string ipv4((std::istreambuf_iterator<char>(v4)), std::istreambuf_iterator<char>());
    const std::string ipv6((std::istreambuf_iterator<char>(v6)), std::istreambuf_iterator<char>());
    return RouteTables::HasDefaultRouteV4(QByteArray::fromStdString(ipv4))
           || RouteTables::HasDefaultRouteV6(QByteArray::fromStdString(ipv6));
}

TEST(StartupConnection, AMachineWithADefaultRouteAsksTheApiAndShowsNoBox)
{
    if (!MachineHasDefaultRoute())
        GTEST_SKIP() << "this machine has no default route";
    velmoratest::LoopbackWebServer api;
    ASSERT_TRUE(api.Start());
    CloudEndpoints endpoints = CloudEndpoints::BuiltIn();
    endpoints.worldApi = endpoints.worldStagingApi = api.Url(QStringLiteral("/api/"));
    endpoints.regionalApi = endpoints.regionalStagingApi = api.Url(QStringLiteral("/api/"));
    CloudEndpoints::Install(endpoints);

    velmoratest::ScopedAnswerer boxes(velmoratest::Answer::FirstButton);
    VexaInitializer initializer(qApp, 0);
    EXPECT_EQ(initializer.CheckConnection(), StartupStatus::Success);
    EXPECT_EQ(api.Requests().size(), 1u) << "the API check was reached";
    EXPECT_TRUE(boxes->Seen().empty()) << boxes->Seen().front().text.toStdString();
    CloudEndpoints::Install(CloudEndpoints::BuiltIn());
}

// The API does not answer at start-up: the box says what kept it, in the
// edition's language. A refused connection may be a firewall's doing; a
// name no name server knows (no DNS) and a server that stays silent are not.
TEST(StartupConnection, TheBoxNamesWhatKeptTheApiFromAnswering)
{
    if (!MachineHasDefaultRoute())
        GTEST_SKIP() << "this machine has no default route";
    ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru")));
    velmoratest::SilentPort silent;
    ASSERT_TRUE(silent.IsOpen());
    const auto tr = [](const char* key) { return TranslatorMessage::Tr(QString::fromLatin1(key)); };
    struct Case
    {
        const char* name;
        QString api;
        QString shown;
    };
    const Case cases[] = {
        {"refused", velmoratest::RefusingUrl(), tr("#CloudNotReached") + QLatin1Char('\n') + tr("#AppMightBeBlocked")},
        {"host not found", QStringLiteral("https://velmora-api.invalid/api/"), tr("#CloudHostNotFound")},
        {"silent", silent.Url(QStringLiteral("/api/")), tr("#CloudNoAnswer")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CloudEndpoints endpoints = CloudEndpoints::BuiltIn();
        endpoints.worldApi = endpoints.worldStagingApi = endpoints.regionalApi = endpoints.regionalStagingApi = c.api;
        CloudEndpoints::Install(endpoints);
        velmoratest::ScopedAnswerer boxes(velmoratest::Answer::FirstButton);
        VexaInitializer initializer(qApp, 0);
        EXPECT_EQ(initializer.CheckConnection(), StartupStatus::NetworkFailed);
        ASSERT_EQ(boxes->Seen().size(), 1u);
        EXPECT_EQ(boxes->Seen().front().text, c.shown);
        EXPECT_FALSE(c.shown.startsWith(QLatin1Char('#'))) << "a text of the catalogue";
    }
    CloudEndpoints::Install(CloudEndpoints::BuiltIn());
}

} // namespace
