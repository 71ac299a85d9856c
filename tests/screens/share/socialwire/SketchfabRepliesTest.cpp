/*
 * Checks the readers for the Sketchfab sign-in and upload: the code taken from the redirect
 * address, the stored token file, and the token and processing replies. Input that does not fit
 * reads as empty text, not as an error, so that is what callers have to test for.
 */
#include "screens/share/socialwire/SketchfabReplies.h"

#include <gtest/gtest.h>

namespace {

using namespace socialwire;

TEST(SketchfabReplies, CodeOnlyAtTheRedirectAddressWithTheState)
{
    const QUrl redirect(QStringLiteral("http://www.maker.example/sketchfab/"));
    const struct
    {
        const char* address;
        const char* code;
    } cases[] = {
        {"http://www.maker.example/sketchfab/?code=C1&state=S1", "C1"},
        {"http://WWW.MAKER.EXAMPLE:80/sketchfab/?state=S1&code=C%2B1", "C+1"},
        {"http://www.maker.example/sketchfab/?code=C1&state=S2", ""},
        {"http://www.maker.example/sketchfab/?code=C1", ""},
        {"http://www.maker.example/other/?code=C1&state=S1", ""},
        {"https://www.maker.example/sketchfab/?code=C1&state=S1", ""},
        {"http://www.maker.example:8080/sketchfab/?code=C1&state=S1", ""},
        {"http://evil.example/sketchfab/?code=C1&state=S1", ""},
        {"not an address", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AuthorizationCodeFromAddress(QUrl(QString::fromLatin1(c.address)), redirect, QStringLiteral("S1")),
                  QString::fromLatin1(c.code))
            << c.address;
    // No state sent: nothing counts.
    EXPECT_TRUE(AuthorizationCodeFromAddress(QUrl(QStringLiteral("http://www.maker.example/sketchfab/?code=C1&state=")),
                                             redirect, QString())
                    .isEmpty());
}

TEST(SketchfabReplies, TokenFileRoundTripAndFirstElementCounts)
{
    // The characters <, & and > have a meaning in XML, so the round trip works only if writing
    // escapes them and reading undoes it.
    const QByteArray written = WriteTokenFileText(QStringLiteral("v3:ab<&>cd"));
    EXPECT_TRUE(written.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"));
    EXPECT_EQ(ReadTokenFileText(written), QStringLiteral("v3:ab<&>cd"));
    EXPECT_EQ(ReadTokenFileText("<?xml version=\"1.0\"?><root><apiToken>first</apiToken><apiToken>second</apiToken></root>"),
              QStringLiteral("first"));
    // Plain text without any element is no token file.
    EXPECT_TRUE(ReadTokenFileText("apiToken").isEmpty());
}

TEST(SketchfabReplies, RepliesWithoutTheMembersReadEmpty)
{
    const OAuthTokenReply token = ReadOAuthTokenReply(R"({"access_token":"A","token_type":"Bearer"})");
    EXPECT_EQ(token.accessToken, QStringLiteral("A"));
    EXPECT_EQ(token.tokenType, QStringLiteral("Bearer"));
    // Nothing, HTML, an array and a numeric token all end the same way, with an empty token.
    for (const QByteArray& body : {QByteArray(), QByteArray("<html/>"), QByteArray("[1]"), QByteArray(R"({"access_token":7})")})
        EXPECT_TRUE(ReadOAuthTokenReply(body).accessToken.isEmpty()) << body.constData();
    const ProcessingStatus status = ReadProcessingStatus(R"({"processing":"FAILED","error":"bad mesh"})");
    EXPECT_EQ(status.status, QStringLiteral("FAILED"));
    EXPECT_EQ(status.error, QStringLiteral("bad mesh"));
    // Cut off in the middle of the object, so no status can be read from it.
    EXPECT_TRUE(ReadProcessingStatus("{\"processing\":").status.isEmpty());
}

} // namespace
