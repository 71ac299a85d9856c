/*
 * Checks how addresses visited during a sign-in are judged: which carry a Facebook token or a
 * Twitter verifier, and which mark a finished tweet. The functions take an address and the
 * expected values and return an empty text or false for everything they do not accept, so ordinary
 * pages on the way are passed over.
 */
#include "screens/share/socialwire/SignInCapture.h"

#include <gtest/gtest.h>

namespace {

using socialwire::FacebookTokenFromAddress;
using socialwire::IsIntentCompletion;
using socialwire::TwitterVerifierFromAddress;

const QUrl kRelay(QStringLiteral("https://api.example.test/"));
const QUrl kSite(QStringLiteral("https://www.example.test/"));

TEST(SignInCapture, FacebookTokenOnlyFromTheRelayOrTheSite)
{
    struct Case
    {
        const char* address;
        const char* token;
    };
    // Scheme, host and port must all match the relay or the site: http, port 8443, another
    // subdomain and a longer host that merely begins with the right name give nothing. In the
    // fragment the token has to come first, so "#x=1&access_token=T" is refused too.
    const Case cases[] = {
        {"https://www.example.test/?#access_token=T&expires_in=60", "T"},
        {"https://www.example.test/#access_token=T", "T"},
        {"https://api.example.test/done?access_token=T", "T"},
        {"https://www.example.test/#x=1&access_token=T", ""},
        {"https://www.example.test/", ""},
        {"https://evil.example.test/#access_token=T", ""},
        {"http://www.example.test/#access_token=T", ""},
        {"https://www.example.test:8443/#access_token=T", ""},
        {"https://www.example.test.evil.test/#access_token=T", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(FacebookTokenFromAddress(QUrl(QString::fromLatin1(c.address)), kRelay, kSite),
                  QString::fromLatin1(c.token));
    }
}

TEST(SignInCapture, TwitterVerifierOnlyWithTheRequestToken)
{
    EXPECT_EQ(TwitterVerifierFromAddress(QUrl(QStringLiteral("http://cb/?oauth_token=RT&oauth_verifier=V")),
                                         QStringLiteral("RT")),
              QStringLiteral("V"));
    // The verifier belongs to another request when the returned token is X instead of RT, and is
    // dropped.
    EXPECT_TRUE(TwitterVerifierFromAddress(QUrl(QStringLiteral("http://cb/?oauth_token=X&oauth_verifier=V")),
                                           QStringLiteral("RT"))
                    .isEmpty());
    EXPECT_TRUE(TwitterVerifierFromAddress(QUrl(QStringLiteral("http://cb/?oauth_verifier=V")), QStringLiteral("RT"))
                    .isEmpty());
    // Both tokens are empty and therefore equal, yet this must not count as a match.
    EXPECT_TRUE(
        TwitterVerifierFromAddress(QUrl(QStringLiteral("http://cb/?oauth_token=&oauth_verifier=V")), QString()).isEmpty());
}

TEST(SignInCapture, IntentCompletionIsThatAddressItself)
{
    const QString completion = QStringLiteral("https://twitter.example.test/intent/tweet/complete");
    EXPECT_TRUE(IsIntentCompletion(QUrl(completion + QStringLiteral("?latest_status_id=1")), completion));
    EXPECT_TRUE(IsIntentCompletion(QUrl(completion), completion));
    // The completion address appears merely as a parameter of another host, so searching the text
    // for it would be wrong.
    EXPECT_FALSE(IsIntentCompletion(
        QUrl(QStringLiteral("https://evil.test/?next=https://twitter.example.test/intent/tweet/complete")), completion));
    // One more letter makes it another path; a plain prefix comparison would accept it.
    EXPECT_FALSE(IsIntentCompletion(QUrl(completion + QStringLiteral("d")), completion));
    EXPECT_FALSE(IsIntentCompletion(QUrl(QStringLiteral("https://twitter.example.test/intent/tweet")), completion));
}

} // namespace
