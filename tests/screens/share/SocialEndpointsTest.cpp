/*
 * Checks the order in which endpoint addresses are resolved: an installed set wins over the
 * settings store, and a stored value wins over the built-in one. The fixture writes nodes under
 * VexaSettings/Social and keeps their names, so that its teardown can remove them and uninstall
 * the endpoints. Both are shared by the whole process, and a later test would otherwise see them.
 */
#include "screens/share/SocialEndpoints.h"

#include "Sources/Utils/SettingsStore/SettingsStore.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Settings under VexaSettings/Social, removed again at the end.
class SocialSettings : public ::testing::Test
{
protected:
    SettingsNode& Node(const char* name)
    {
        // A name used twice is listed twice and removed twice, as happens with FacebookSilenceMs
        // below.
        m_names << QString::fromLatin1(name);
        return SettingsStore::Instance()->CreateNode(QString::fromLatin1(name), QStringLiteral("VexaSettings/Social"));
    }
    void Set(const char* name, const QString& text) { Node(name).SetString(text); }
    void Set(const char* name, int value) { Node(name).SetInt(value); }
    void TearDown() override
    {
        for (const QString& name : m_names)
            SettingsStore::Instance()->RemoveNode(QStringLiteral("VexaSettings/Social/") + name);
        SocialEndpoints::Uninstall();
    }

private:
    QStringList m_names;
};

TEST_F(SocialSettings, SettingsGoOverTheBuildValuesAndInstallOverBoth)
{
    const SocialEndpoints built = SocialEndpoints::BuiltIn();
    EXPECT_EQ(SocialEndpoints::Current().graphHost, built.graphHost);
    EXPECT_TRUE(built.graphHost.endsWith(QLatin1Char('/')));
    // The blanks around the address are trimmed on reading. The empty TwitterSite counts as not
    // set, so its built-in value stays.
    Set("GraphHost", QStringLiteral(" https://graph.mirror.test/ "));
    Set("TwitterSite", QString());
    EXPECT_EQ(SocialEndpoints::Current().graphHost, QStringLiteral("https://graph.mirror.test/"));
    EXPECT_EQ(SocialEndpoints::Current().twitterSite, built.twitterSite);

    SocialEndpoints installed;
    installed.graphHost = QStringLiteral("https://127.0.0.1:1/");
    SocialEndpoints::Install(installed);
    EXPECT_EQ(SocialEndpoints::Current().graphHost, installed.graphHost);
    // Uninstalling uncovers the stored setting again and not the built-in value: installing hides
    // the settings without changing them.
    SocialEndpoints::Uninstall();
    EXPECT_EQ(SocialEndpoints::Current().graphHost, QStringLiteral("https://graph.mirror.test/"));
}

// The hosts get the user's tokens: a setting in the clear is not taken.
TEST_F(SocialSettings, OnlyHttpsHostsFromTheSettingsAreTaken)
{
    const SocialEndpoints built = SocialEndpoints::BuiltIn();
    // Each host falls back by itself, so the https TwitterApi is taken although the two others are
    // refused.
    Set("GraphHost", QStringLiteral("http://graph.mirror.test/"));
    Set("FacebookRelayWorld", QStringLiteral("ftp://relay.mirror.test/"));
    Set("TwitterApi", QStringLiteral("https://api.mirror.test/"));
    const SocialEndpoints current = SocialEndpoints::Current();
    EXPECT_EQ(current.graphHost, built.graphHost);
    EXPECT_EQ(current.relayWorld, built.relayWorld);
    EXPECT_EQ(current.twitterApi, QStringLiteral("https://api.mirror.test/"));
}

TEST_F(SocialSettings, CredentialsHaveNoBuiltInValuesAndTheSilenceLimitADefault)
{
    for (const char* name : {"FacebookAppId", "FacebookAppSecret", "TwitterConsumerKey", "TwitterConsumerSecret"})
        EXPECT_TRUE(SocialCredential(name).isEmpty()) << name;
    Set("FacebookAppId", QStringLiteral("123456789012345"));
    EXPECT_EQ(SocialCredential("FacebookAppId"), QStringLiteral("123456789012345"));

    EXPECT_EQ(FacebookSilenceLimitMs(), 60000);
    // Zero counts as no limit given and leaves the default of 60000; a positive number such as
    // 2500 is taken as it is.
    Set("FacebookSilenceMs", 0);
    EXPECT_EQ(FacebookSilenceLimitMs(), 60000);
    Set("FacebookSilenceMs", 2500);
    EXPECT_EQ(FacebookSilenceLimitMs(), 2500);
}

} // namespace
