#include "screens/share/instagram/InstagramConfig.h"
#include "screens/share/instagram/InstagramWire.h"

#include "Sources/Utils/SettingsStore/SettingsStore.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

using namespace insta_api;

// The hosts get the user's password: a setting naming one in the clear is
// not taken.
TEST(InstagramConfigHosts, OnlyHttpsHostsFromTheSettingsAreTaken)
{
    SettingsStore* store = SettingsStore::Instance();
    store->CreateNode(QStringLiteral("InstagramApiHost"), QStringLiteral("VexaSettings/Social"))
        .SetString(QStringLiteral("http://i.mirror.test"));
    store->CreateNode(QStringLiteral("InstagramWebHost"), QStringLiteral("VexaSettings/Social"))
        .SetString(QStringLiteral("https://w.mirror.test"));
    const InstagramConfig config = InstagramConfig::Current();
    EXPECT_EQ(config.apiHost, InstagramConfig::Defaults().apiHost);
    EXPECT_EQ(config.webHost, QStringLiteral("https://w.mirror.test"));
    store->RemoveNode(QStringLiteral("VexaSettings/Social/InstagramApiHost"));
    store->RemoveNode(QStringLiteral("VexaSettings/Social/InstagramWebHost"));
}

TEST(InstagramWire, CookiesKeepPairsAndValuedAttributesButNotExpiryOrPath)
{
    struct Case
    {
        QString setCookie;
        QString cookie;
    };
    const Case cases[] = {
        {QStringLiteral("csrftoken=AbC; Path=/; Max-Age=31449600; secure"), QStringLiteral("csrftoken=AbC")},
        {QStringLiteral("sessionid=S-1; Path=/; HttpOnly\nds_user_id=42; expires=Tue, 01 Jan 2030 00:00:00 GMT"),
         QStringLiteral("sessionid=S-1;ds_user_id=42")},
        {QStringLiteral("mid=M; Domain=.instagram.com; EXPIRES=x; PATH=/"),
         QStringLiteral("mid=M;Domain=.instagram.com")},
        {QStringLiteral("a=1\r\n\tb=2;;"), QStringLiteral("a=1;b=2")},
        {QStringLiteral("secure; HttpOnly"), QString()},
        {QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseCookies(c.setCookie), c.cookie) << c.setCookie.toStdString();
}

TEST(InstagramWire, CsrfTokenNeedsAValueClosedBySemicolon)
{
    EXPECT_EQ(CsrfTokenFrom(QStringLiteral("csrftoken=AbC; Path=/; Max-Age=31449600; secure")), QStringLiteral("AbC"));
    EXPECT_EQ(CsrfTokenFrom(QStringLiteral("mid=1; csrftoken=T2;")), QStringLiteral("T2"));
    EXPECT_TRUE(CsrfTokenFrom(QStringLiteral("mid=1; csrftoken=AbC")).isEmpty());
    EXPECT_TRUE(CsrfTokenFrom(QStringLiteral("csrftoken=; Path=/")).isEmpty());
    EXPECT_TRUE(CsrfTokenFrom(QStringLiteral("sessionid=1; Path=/")).isEmpty());
}

TEST(InstagramWire, ReplyMessageIsTheJsonMessageElseTheBody)
{
    EXPECT_EQ(ReplyMessage("{\"message\":\"checkpoint_required\",\"status\":\"fail\"}"),
              QStringLiteral("checkpoint_required"));
    EXPECT_EQ(ReplyMessage("{\"message\":\"\"}"), QStringLiteral("{\"message\":\"\"}"));
    EXPECT_EQ(ReplyMessage("{\"message\":7}"), QStringLiteral("{\"message\":7}"));
    EXPECT_EQ(ReplyMessage("<html>502</html>"), QStringLiteral("<html>502</html>"));
}

TEST(InstagramWire, IdentityTextsHaveTheirFormats)
{
    const QRegularExpression uuid(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    QSet<QString> seen;
    for (int i = 0; i < 50; ++i) {
        const QString text = MakeUuid();
        EXPECT_TRUE(uuid.match(text).hasMatch()) << text.toStdString();
        seen.insert(text);
    }
    EXPECT_GT(seen.size(), 45);

    // md5sum of "1545000000", its first 16 digits; the same second gives the same id.
    const QString device = MakeDeviceId(1545000000);
    EXPECT_EQ(device, QStringLiteral("android-bf699ad35ab43a9f"));
    EXPECT_EQ(device, MakeDeviceId(1545000000));
    EXPECT_NE(device, MakeDeviceId(1545000001));
}

TEST(InstagramWire, TwoFactorCodeLosesEverySpace)
{
    EXPECT_EQ(CleanCode(QStringLiteral(" 12 34 ")), QStringLiteral("1234"));
    EXPECT_EQ(CleanCode(QStringLiteral("\t5 6\n")), QStringLiteral("56"));
}

TEST(InstagramWire, RepliesAreReadOnlyWhenTheyHoldWhatIsAsked)
{
    EXPECT_EQ(UserIdFrom("{\"logged_in_user\":{\"pk\":1234567890123}}"), QStringLiteral("1234567890123"));
    EXPECT_TRUE(UserIdFrom("{\"logged_in_user\":{\"pk\":\"12\"}}").isEmpty());
    EXPECT_TRUE(UserIdFrom("{\"logged_in_user\":{\"pk\":1.5}}").isEmpty());
    EXPECT_TRUE(UserIdFrom("{\"logged_in_user\":{}}").isEmpty());
    EXPECT_TRUE(UserIdFrom("not json").isEmpty());
    EXPECT_TRUE(StatusIsOk("{\"status\":\"OK\"}"));
    EXPECT_FALSE(StatusIsOk("{\"status\":\"fail\"}"));
    QString url;
    QString job;
    EXPECT_FALSE(VideoUploadTarget("{\"video_upload_urls\":[{},{},{\"url\":\"u\",\"job\":\"j\"}]}", url, job));
    EXPECT_FALSE(VideoUploadTarget("{\"video_upload_urls\":[{},{},{},{\"url\":\"u\"}]}", url, job));
    EXPECT_TRUE(VideoUploadTarget("{\"video_upload_urls\":[{},{},{},{\"url\":\"u\",\"job\":\"j\"}]}", url, job));
    EXPECT_EQ(url, QStringLiteral("u"));
    EXPECT_EQ(job, QStringLiteral("j"));
    EXPECT_FALSE(MediaTaken("{\"media\":{\"taken_at\":null}}"));
    EXPECT_TRUE(MediaTaken("{\"media\":{\"taken_at\":0}}"));
    EXPECT_TRUE(MediaCode("{\"media\":{\"taken_at\":0}}").isEmpty());
}

} // namespace
