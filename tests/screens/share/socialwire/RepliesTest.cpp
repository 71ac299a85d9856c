/*
 * Feeds literal reply bodies to the Facebook and Twitter readers and checks what they extract.
 * Members that are missing or of the wrong type read as empty strings, and malformed JSON is
 * refused or falls back to the raw text, so callers can test for emptiness.
 */
#include "screens/share/socialwire/FacebookReplies.h"
#include "screens/share/socialwire/TwitterReplies.h"

#include <gtest/gtest.h>

namespace {

TEST(SocialReplies, GraphErrorTextIsTheMessageElseTheWholeBody)
{
    struct Case
    {
        QByteArray body;
        QString text;
    };
    // The body itself is returned when the message is empty, when "error" is no object, when the
    // body is no JSON and when the JSON is cut off. An empty body gives an empty text.
    const Case cases[] = {
        {"{\"error\":{\"message\":\"Invalid OAuth access token.\",\"code\":190}}",
         QStringLiteral("Invalid OAuth access token.")},
        {"{\"error\":{\"message\":\"\"}}", QStringLiteral("{\"error\":{\"message\":\"\"}}")},
        {"{\"error\":\"flat\"}", QStringLiteral("{\"error\":\"flat\"}")},
        {"<html><body>Internal Server Error</body></html>",
         QStringLiteral("<html><body>Internal Server Error</body></html>")},
        {"{\"error\":{\"message\":", QStringLiteral("{\"error\":{\"message\":")},
        {"", QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(socialwire::GraphErrorText(c.body), c.text) << c.body.constData();
}

TEST(SocialReplies, AccountsGroupsAndPictureAreReadInOrder)
{
    QJsonObject object;
    ASSERT_TRUE(socialwire::ReadGraphObject(
        "{\"data\":[{\"id\":\"1\",\"name\":\"Shop\",\"access_token\":\"PT\"},{\"id\":2},\"junk\"]}", object));
    const auto pages = socialwire::ReadPageAccounts(object);
    // One entry per array element, usable or not: the numeric id 2 is not converted and "junk"
    // yields a blank entry, so callers have to check the id.
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(pages[0].id, QStringLiteral("1"));
    EXPECT_EQ(pages[0].accessToken, QStringLiteral("PT"));
    EXPECT_TRUE(pages[1].id.isEmpty());

    ASSERT_TRUE(socialwire::ReadGraphObject(
        "{\"data\":[{\"id\":\"g\",\"name\":\"Club\",\"cover\":{\"source\":\"https://img/c.jpg\"}}]}", object));
    const auto groups = socialwire::ReadGroups(object);
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups[0].pictureUrl, QStringLiteral("https://img/c.jpg"));
    // The reply for groups carries no token, and the field stays empty.
    EXPECT_TRUE(groups[0].accessToken.isEmpty());

    ASSERT_TRUE(socialwire::ReadGraphObject("{\"data\":{\"url\":\"https://img/p.jpg\"}}", object));
    EXPECT_EQ(socialwire::ReadPictureUrl(object), QStringLiteral("https://img/p.jpg"));
    // An array is valid JSON but no object, so it is refused like the cut text below.
    EXPECT_FALSE(socialwire::ReadGraphObject("[1,2]", object));
    EXPECT_FALSE(socialwire::ReadGraphObject("{\"id\":\"cut", object));
}

TEST(SocialReplies, TokenRepliesNeedBothValues)
{
    // Values are decoded (%2B becomes "+"), unknown names are skipped, and the trailing line break
    // does no harm.
    const auto full = socialwire::ReadTokenReply("oauth_token=T%2B1&oauth_token_secret=S&x=1\n");
    EXPECT_EQ(full.token, QStringLiteral("T+1"));
    EXPECT_EQ(full.secret, QStringLiteral("S"));
    EXPECT_TRUE(socialwire::ReadTokenReply("oauth_token_secret=S").token.isEmpty());
    EXPECT_TRUE(socialwire::ReadTokenReply("<html>Bad</html>").token.isEmpty());
    EXPECT_EQ(socialwire::ReadJsonString("{\"id_str\":\"9\"}", QStringLiteral("id_str")), QStringLiteral("9"));
    // The number 9 is not turned into "9"; just a JSON string counts.
    EXPECT_TRUE(socialwire::ReadJsonString("{\"id_str\":9}", QStringLiteral("id_str")).isEmpty());
    EXPECT_TRUE(socialwire::ReadJsonString("nope", QStringLiteral("id_str")).isEmpty());
}

} // namespace
