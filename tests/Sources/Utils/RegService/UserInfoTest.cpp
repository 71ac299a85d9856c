#include "Sources/Utils/RegService/RegService.h"
#include "Sources/Utils/Languages/Edition.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(UserInfo, ValidityAndNames)
{
    UserInfo user;
    EXPECT_EQ(user.tokenType, QStringLiteral("JWT"));
    EXPECT_FALSE(user.IsValid());
    user.username = QStringLiteral("ann");
    EXPECT_FALSE(user.IsValid());
    user.jwt = QStringLiteral("t");
    EXPECT_TRUE(user.IsValid());
    user.id = QStringLiteral("id-1");
    EXPECT_EQ(user.GetAliasOrUserName(), QStringLiteral("ann"));
    EXPECT_EQ(GetAliasOrFirst(user), QStringLiteral("id-1"));
    user.alias = QStringLiteral("ann-scans");
    EXPECT_EQ(user.GetAliasOrUserName(), QStringLiteral("ann-scans"));
    EXPECT_EQ(GetAliasOrFirst(user), QStringLiteral("ann-scans"));
}

TEST(UserInfo, ModelLinkFollowsTheEdition)
{
    WebSites sites;
    sites.world = QStringLiteral("https://w.test/");
    sites.regional = QStringLiteral("https://r.test/");
    sites.worldStaging = QStringLiteral("https://ws.test/");
    sites.regionalStaging = QStringLiteral("https://rs.test/");
    WebSites::Install(sites);
    UserInfo user;
    user.id = QStringLiteral("id-1");
    const QString expected = IsRegionalEdition() ? QStringLiteral("https://r.test/id-1/m\u00fc")
                                                 : QStringLiteral("https://w.test/u/id-1/m\u00fc");
    EXPECT_EQ(user.MakeModelLink(QByteArray("m\xc3\xbc")), expected);
    WebSites::Install(WebSites::BuiltIn());
}

TEST(RegService, HoldsTheSignedInUser)
{
    EXPECT_FALSE(RegService::Instance().GetCurrentUser());
    auto user = std::make_shared<UserInfo>();
    RegService::Instance().SetCurrentUser(user);
    EXPECT_EQ(RegService::Instance().GetCurrentUser(), user);
    RegService::Instance().SetCurrentUser(nullptr);
}
