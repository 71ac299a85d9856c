/*
 * Drives the Twitter service against a local peer that records its requests, so a test makes a
 * call and then checks what arrived. Cases without a sign-in window run directly in
 * TwitterOffline. Those in TwitterInEngine need the web engine, and TwitterFlows runs them in a
 * child process. Signatures are checked by computing them again with oauthlib from the received
 * target, using the token secret of that step: an empty one for the request token, RS-1 for the
 * access token and AS-1 for the calls after it.
 */
#include "screens/share/TwitterService.h"

#include "tests/screens/share/support/SocialEngineTest.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using socialtest::SocialEngineTest;
using socialtest::WindowCloser;
using velmoratest::LoopbackWebServer;
using velmoratest::OAuthLibSignature;
using velmoratest::ParseForm;
using velmoratest::QueryNames;
using velmoratest::QueryValue;
using velmoratest::SocialPeer;

const char* const kConsumerKey = "ck25lettersanddigits00001";
const char* const kConsumerSecret = "consumer-secret-50-letters-and-digits-000000000001";

// Writes a file of exactly the given size, as the limit is tested to the byte. The bytes follow i
// * 31 cut to eight bits, so byte 9 holds 279 - 256 = 23. The size must stay below about 69
// million, or i * 31 no longer fits an int. The QFile closes on return, which flushes the data
// before the caller hands the path on.
QString WriteBytes(const velmoratest::TempDir& folder, const char* name, qint64 size)
{
    const QString path = QString::fromStdString(folder.File(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray bytes(static_cast<int>(size), '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 31);
    file.write(bytes);
    return path;
}

// The signature the client sent equals the one oauthlib computes from what
// the peer received.
void ExpectSignedAsOAuthLib(const LoopbackWebServer& server, const LoopbackWebServer::Request& request,
                            const QString& tokenSecret, QString* baseString = nullptr)
{
    // OAuth signs the address without its query and takes the query parameters separately, so the
    // path is cut off here while the whole target is passed as well.
    const QByteArray path = request.target.left(request.target.indexOf('?'));
    QString error;
    const QByteArray expected = OAuthLibSignature(request.method, server.Url(QString::fromUtf8(path)), request.target,
                                                  QString::fromLatin1(kConsumerSecret), tokenSecret, baseString, &error);
    // This assert leaves only the helper; the calling test goes on with its next line.
    ASSERT_FALSE(expected.isEmpty()) << error.toStdString();
    EXPECT_EQ(QueryValue(request.target, QStringLiteral("oauth_signature")).toUtf8(), expected) << request.target.constData();
    // OAuth sorts the parameters before signing, so an equal signature says nothing about their
    // order in the query. The place of the signature is therefore checked apart.
    EXPECT_EQ(QueryNames(request.target).last(), QStringLiteral("oauth_signature"));
}

TEST(TwitterFlows, RunInAWebEngineChild)
{
    socialtest::ExpectChildTestsPassed(QStringLiteral("TwitterInEngine.*"));
}

// What needs no sign-in window runs here.
class TwitterOffline : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Skipping in SetUp also keeps the test body from running, so in the child nothing is
        // started for these tests.
        if (socialtest::InChild())
            GTEST_SKIP() << "runs in the launcher";
        // Keeps requests for the local peer from going through a proxy; the setting holds for the
        // whole process.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        ASSERT_TRUE(peer.Start());
        peer.Install();
        twitter.setCredentials(QString::fromLatin1(kConsumerKey), QString::fromLatin1(kConsumerSecret));
    }

    // Members are destroyed in reverse order, so the service goes first, while the files and the
    // peer it talks to still exist.
    SocialPeer peer;
    velmoratest::TempDir files;
    TwitterService twitter;
};

TEST_F(TwitterOffline, RequestTokenIsSignedAsOAuthLibSigns)
{
    ASSERT_TRUE(twitter.fetchRequestToken());
    const auto requests = SocialPeer::RequestsTo(peer.Api(), "GET", "/twitter/oauth/request_token?");
    ASSERT_EQ(requests.size(), 1u);
    // No token exists yet at this step, so the key is made from the consumer secret and an empty
    // token secret.
    ExpectSignedAsOAuthLib(peer.Api(), requests[0], QString());
    EXPECT_TRUE(requests[0].target.contains("oauth_nonce=%7B"));
    EXPECT_EQ(QueryValue(requests[0].target, QStringLiteral("oauth_consumer_key")), QString::fromLatin1(kConsumerKey));
}

TEST_F(TwitterOffline, TokenReplyWithoutTokenFailsWithAClearError)
{
    LoopbackWebServer::Response reply;
    // The reply carries a secret and confirms the callback, but without oauth_token it cannot be
    // used.
    reply.body = "oauth_token_secret=RS-1&oauth_callback_confirmed=true";
    peer.Api().Script("GET", "/twitter/oauth/request_token", reply);
    EXPECT_FALSE(twitter.fetchRequestToken());
    EXPECT_EQ(twitter.lastError(), QStringLiteral("Twitter sent no token"));
    // Nor does a whole sign-in start.
    EXPECT_FALSE(twitter.login());
    // The sign-in gives up on the missing token before the authorize page is asked for.
    EXPECT_TRUE(peer.Pages().Requests().empty());
}

TEST_F(TwitterOffline, ImageOverFiveMebibytesIsRefusedAndVideoIsNotOffered)
{
    SharingData data;
    // One byte over the limit. The engine test posts exactly kMaxImageBytes, so the two together
    // pin both sides of the edge.
    data.filePath = WriteBytes(files, "big.png", TwitterService::kMaxImageBytes + 1);
    EXPECT_FALSE(twitter.shareImage(data));
    EXPECT_EQ(twitter.lastError(), QStringLiteral("Too large file"));
    // Not offered: nothing is sent, and no success is claimed.
    EXPECT_FALSE(twitter.shareVideo(data));
    // The file is still the oversized one, yet the error is not about size: video is refused
    // whatever the file is.
    EXPECT_EQ(twitter.lastError(), QStringLiteral("Videos are not posted to Twitter"));
    EXPECT_TRUE(peer.Api().Requests().empty());
    EXPECT_TRUE(peer.Pages().Requests().empty());
}

class TwitterInEngine : public SocialEngineTest
{
protected:
    void SetUp() override
    {
        SocialEngineTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function only, so it has to
        // be asked for here before going on.
        if (IsSkipped() || HasFatalFailure())
            return;
        twitter.setCredentials(QString::fromLatin1(kConsumerKey), QString::fromLatin1(kConsumerSecret));
    }

    TwitterService twitter;
};

// A single shareImage call signs in, uploads the file and then posts a status naming the upload.
// The steps are checked afterwards from the peer's record, each expected exactly once.
TEST_F(TwitterInEngine, SignsInAndPostsAnImageOfExactlyTheLimit)
{
    SharingData data;
    data.description = QStringLiteral("Fresh scan of the caf\u00e9 front");
    data.filePath = WriteBytes(files, "shot 1.png", TwitterService::kMaxImageBytes);
    ASSERT_TRUE(twitter.shareImage(data)) << twitter.lastError().toStdString();

    // request token, authorize, callback, access token
    ASSERT_EQ(ApiRequests(QStringLiteral("GET"), QStringLiteral("/twitter/oauth/request_token")).size(), 1u);
    const auto authorize = PageRequests(QStringLiteral("/twitter/oauth/authenticate"));
    ASSERT_EQ(authorize.size(), 1u);
    EXPECT_EQ(QueryValue(authorize[0].target, QStringLiteral("oauth_token")), QString::fromLatin1(SocialPeer::kRequestToken));
    EXPECT_EQ(PageRequests(QStringLiteral("/site/twitter-callback")).size(), 1u);
    const auto access = ApiRequests(QStringLiteral("GET"), QStringLiteral("/twitter/oauth/access_token"));
    ASSERT_EQ(access.size(), 1u);
    // The header holds the bare scheme name; the oauth_ parameters travel in the query, which is
    // why the signature is looked for in the target.
    EXPECT_EQ(access[0].headers.value("authorization"), QByteArray("OAuth"));
    EXPECT_EQ(QueryValue(access[0].target, QStringLiteral("oauth_verifier")), QString::fromLatin1(SocialPeer::kVerifier));
    QString base;
    ExpectSignedAsOAuthLib(peer.Api(), access[0], QStringLiteral("RS-1"), &base);
    // The base string has its parameters sorted by name, so the token and the verifier come before
    // the version: "veri" sorts before "vers".
    EXPECT_LT(base.indexOf(QStringLiteral("oauth_token%3D")), base.indexOf(QStringLiteral("oauth_version%3D")));
    EXPECT_LT(base.indexOf(QStringLiteral("oauth_verifier%3D")), base.indexOf(QStringLiteral("oauth_version%3D")));
    // The nonce's brace is encoded twice, first to %7B in the query and then to %257B in the base
    // string. The equals sign is encoded once, to %3D.
    EXPECT_TRUE(base.contains(QStringLiteral("oauth_nonce%3D%257B")));

    const auto uploads = ApiRequests(QStringLiteral("POST"), SocialPeer::UploadPath());
    ASSERT_EQ(uploads.size(), 1u);
    // The image travels in a multipart body, which OAuth leaves out of the signature, so method,
    // address and query are enough to compute it here too.
    ExpectSignedAsOAuthLib(peer.Api(), uploads[0], QStringLiteral("AS-1"));
    const auto parts = ParseForm(uploads[0]);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].body.size(), TwitterService::kMaxImageBytes);
    EXPECT_EQ(parts[0].contentType, QByteArray("application/octet-stream"));
    EXPECT_EQ(parts[0].disposition, QByteArray("form-data; name=\"media\"; filename=\"shot 1.png\""));

    const auto statuses = ApiRequests(QStringLiteral("POST"), QStringLiteral("/twitter/1.1/statuses/update.json"));
    ASSERT_EQ(statuses.size(), 1u);
    ExpectSignedAsOAuthLib(peer.Api(), statuses[0], QStringLiteral("AS-1"));
    // Blanks are sent as %20 and not as a plus sign, and the accented letter as its two UTF-8
    // bytes, C3 and A9. This is the encoding OAuth prescribes for signing.
    EXPECT_TRUE(statuses[0].target.contains("status=Fresh%20scan%20of%20the%20caf%C3%A9%20front"))
        << statuses[0].target.constData();
    EXPECT_EQ(QueryValue(statuses[0].target, QStringLiteral("media_ids")), QStringLiteral("7001"));
}

TEST_F(TwitterInEngine, VerifierCountsOnlyWithTheRequestToken)
{
    // The callback brings a verifier, but beside a token that is not the one this sign-in asked
    // for.
    peer.SetAuthorize([this](const SocialPeer::Request&) {
        return SocialPeer::RedirectTo(peer.SiteUrl(QStringLiteral("twitter-callback?oauth_token=OTHER&oauth_verifier=EVIL")));
    });
    // The closer has to exist before login is called, as that call returns only when the sign-in
    // is over. Its condition holds once the callback page has been requested.
    WindowCloser closer([this] { return !PageRequests(QStringLiteral("/site/twitter-callback")).empty(); });
    twitter.login();
    EXPECT_TRUE(closer.closed);
    const auto access = ApiRequests(QStringLiteral("GET"), QStringLiteral("/twitter/oauth/access_token"));
    ASSERT_EQ(access.size(), 1u);
    // The access token is still asked for, but the verifier that came with the foreign token is
    // not passed on.
    EXPECT_TRUE(QueryValue(access[0].target, QStringLiteral("oauth_verifier")).isEmpty());
}

TEST_F(TwitterInEngine, IntentEndsOnItsCompletionAddressOnly)
{
    twitter.SetWaitLimits(30000, 60000, 3000);
    SharingData data;
    data.description = QStringLiteral("See this");
    data.filePath = QStringLiteral("https://models.example.test/m/1");
    // The peer's own intent reply leads to success here. The sign-in made on the way is kept by
    // the service and used by the later calls.
    EXPECT_TRUE(twitter.shareUrl(data)) << twitter.lastError().toStdString();
    const auto intents = PageRequests(QStringLiteral("/tw/intent/tweet?"));
    ASSERT_EQ(intents.size(), 1u);
    EXPECT_EQ(QueryValue(intents[0].target, QStringLiteral("text")), data.description);
    EXPECT_EQ(QueryValue(intents[0].target, QStringLiteral("url")), data.filePath);

    peer.SetIntent([this](const SocialPeer::Request&) {
        return SocialPeer::RedirectTo(peer.Pages().Url(QStringLiteral("/tw/intent/tweet/complete?x=1")));
    });
    // The completion path is reached this time, but with x=1 as its query the share fails, and
    // that query becomes the error text.
    EXPECT_FALSE(twitter.shareUrl(data));
    EXPECT_EQ(twitter.lastError(), QStringLiteral("x=1"));

    // A page naming the completion address in its own address is not it; the
    // wait ends at the limit.
    peer.SetIntent([this](const SocialPeer::Request&) {
        // The completion address sits percent-encoded in the query of another page, with a status
        // id in it. Reaching that page must not count as a finished post.
        return SocialPeer::RedirectTo(peer.SiteUrl(QStringLiteral("next?to=") +
            QString::fromUtf8(QUrl::toPercentEncoding(peer.Pages().Url(QStringLiteral("/tw/intent/tweet/complete?latest_status_id=1"))))));
    });
    EXPECT_FALSE(twitter.shareUrl(data));
    peer.SetIntent([](const SocialPeer::Request&) { return SocialPeer::FormPage(); });
    EXPECT_FALSE(twitter.shareUrl(data));
    // One sign-in served all four.
    EXPECT_EQ(ApiRequests(QStringLiteral("GET"), QStringLiteral("/twitter/oauth/access_token")).size(), 1u);
}

} // namespace
