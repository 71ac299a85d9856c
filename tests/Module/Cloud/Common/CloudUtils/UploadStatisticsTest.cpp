/*
 * Checks the event that reports a new upload, first as it arrives at the error report store and
 * then in its parts. The first test directs error reports to the peer, triggers events for several
 * accounts and pages, waits for them and compares them with page addresses built from WebSites.
 * The second calls the functions for the extra data and the message directly, with accounts filled
 * in by the test and nothing sent.
 */
#include "Module/Cloud/Common/CloudUtils/CloudUtils.h"
#include "Module/Cloud/Common/CloudUtils/UploadStatistics.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "tests/Module/Cloud/Common/CloudDialogFixture.h"

#include <QRegularExpression>

namespace {

using velmoratest::CloudDialogFixture;
using velmoratest::MakeCloudUser;
using velmoratest::TakeLogLines;
using velmoratest::WaitUntil;

using UploadStatisticsTest = CloudDialogFixture;

TEST_F(UploadStatisticsTest, EventsReachTheErrorReportStoreInBothEditionForms)
{
    // Has to come before the first event, so that the reports reach the peer the test reads from.
    ReportErrorsToPeer();
    WebSites sites = WebSites::Current();
    // The first argument picks the site: false for world, true for regional. The staging setting
    // is passed on, so the expected addresses follow the current mode.
    const QString world = sites.Base(false, Settings::IsStagingMode());
    const QString regional = sites.Base(true, Settings::IsStagingMode());

    // Nobody signed in: only the log line, nothing sent.
    RegService::Instance().SetCurrentUser(nullptr);
    cloud::CloudUtils::CollectUploadStatistics(m_user, QStringLiteral("m-none"));
    EXPECT_TRUE(TakeLogLines().contains(QStringLiteral("Can't collect upload statistics. Current account is empty.")));
    // Signed in again, so the null uploader is the only reason left for the next event to be
    // dropped.
    RegService::Instance().SetCurrentUser(m_user);
    cloud::CloudUtils::CollectUploadStatistics(nullptr, QStringLiteral("m-none"));
    // TakeLogLines emptied the list at the check above, so this finds a new line and not the first
    // one again.
    EXPECT_TRUE(TakeLogLines().contains(QStringLiteral("Can't collect upload statistics. Current account is empty.")));

    // The uploading account may differ from the signed-in one: the page is
    // the uploader's, the "user" the signed-in user's.
    const SharedUserInfo uploader = MakeCloudUser(QStringLiteral("u-9"), QString());
    cloud::CloudUtils::CollectUploadStatistics(uploader, QStringLiteral("m-world"), false);
    cloud::CloudUtils::CollectUploadStatistics(m_user, QStringLiteral("m-regional"), true);
    // Without the last argument the edition of the build decides the form of the page address;
    // buildForm below follows the same choice.
    cloud::CloudUtils::CollectUploadStatistics(m_user, QStringLiteral("m-build"));
    // The reports arrive some time after the calls return, so the test waits for all three before
    // it reads them.
    ASSERT_TRUE(WaitUntil([&] { return ErrorReports().size() >= 3; }));

    // Keyed by page address, so the checks do not depend on the order of arrival.
    std::map<QString, QJsonObject> byPage;
    for (const QJsonObject& event : ErrorReports()) {
        EXPECT_EQ(EventMessage(event), QStringLiteral("Check out new upload"));
        EXPECT_EQ(event.value(QStringLiteral("level")).toString(), QStringLiteral("info"));
        EXPECT_TRUE(event.value(QStringLiteral("culprit")).toString().contains(
            QStringLiteral(" in cloud::CloudUtils::CollectUploadStatistics at ")));
        const QJsonObject extra = event.value(QStringLiteral("extra")).toObject();
        EXPECT_EQ(extra.value(QStringLiteral("user")).toString(), QStringLiteral("ann-a"));
        // The pattern admits an exponent, since a large disc gives text such as "1.23457e+06 Mb".
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9.e+]+ Mb$"))
                        .match(extra.value(QStringLiteral("FreeDiscSpace")).toString())
                        .hasMatch());
        byPage[extra.value(QStringLiteral("upload")).toString()] = event;
    }
    // Two events with the same page would share one entry, so 3 means three different pages.
    EXPECT_EQ(byPage.size(), 3u);
    // The world form puts "u/" before the account id; the regional form below has the account
    // directly after the site.
    EXPECT_EQ(byPage.count(world + QStringLiteral("u/u-9/m-world")), 1u);
    EXPECT_EQ(byPage.count(regional + QStringLiteral("ann-a/m-regional")), 1u);
    const QString buildForm = IsRegionalEdition() ? regional + QStringLiteral("ann-a/m-build")
                                                  : world + QStringLiteral("u/ann-a/m-build");
    EXPECT_EQ(byPage.count(buildForm), 1u);
    for (const auto& entry : byPage)
        EXPECT_FALSE(entry.first.contains(QStringLiteral("m-none")));
}

TEST(UploadStatisticsParts, FreeSpaceHasSixSignificantDigitsAndKeyAccountsTheirMessage)
{
    UserInfo signedIn;
    signedIn.username = QStringLiteral("ann");
    UserInfo uploader;
    uploader.id = QStringLiteral("u-1");
    // Six significant digits: 123456.78 rounds to 123457, while 1234567 needs seven digits and
    // switches to the exponent form. Trailing zeros are dropped, so 0.5 stays "0.5".
    const std::pair<float, const char*> spaces[] = {
        {123456.78f, "123457 Mb"}, {1234567.0f, "1.23457e+06 Mb"}, {0.5f, "0.5 Mb"}, {0.0f, "0 Mb"}};
    for (const auto& space : spaces) {
        const QJsonObject extra =
            cloud::CloudUtils::UploadStatisticsExtra(signedIn, uploader, QStringLiteral("m"), true, space.first);
        EXPECT_EQ(extra.value(QStringLiteral("FreeDiscSpace")).toString(), QString::fromLatin1(space.second));
        EXPECT_EQ(extra.value(QStringLiteral("user")).toString(), QStringLiteral("ann"));
    }

    // The key accounts are shared by the whole process; they are kept here and put back below, so
    // later tests see them unchanged.
    const KeyAccounts before = KeyAccounts::Current();
    // The second marker is a null string, which a plain text search finds in every alias.
    // "shopkey" getting the ordinary message shows that such a marker is passed over.
    KeyAccounts::Install({{QStringLiteral("-KEY"), QString()}, QStringLiteral("Key account upload")});
    // The marker matches anywhere and in any case: "shop-key-1" and "SHOP-Key" both contain
    // "-KEY", whereas "shopkey" lacks the hyphen.
    const std::pair<const char*, const char*> aliases[] = {{"shop-key-1", "Key account upload"},
                                                           {"SHOP-Key", "Key account upload"},
                                                           {"shopkey", "Check out new upload"},
                                                           {"", "Check out new upload"}};
    for (const auto& alias : aliases) {
        signedIn.alias = QString::fromLatin1(alias.first);
        EXPECT_EQ(cloud::CloudUtils::UploadStatisticsMessage(signedIn), QString::fromLatin1(alias.second))
            << alias.first;
    }
    // Reached even when an alias fails, because the loop uses EXPECT, which does not leave the
    // test.
    KeyAccounts::Install(before);
    EXPECT_EQ(KeyAccounts::BuiltIn().markers.size(), 2);
    EXPECT_FALSE(KeyAccounts::BuiltIn().message.isEmpty());
}

} // namespace
