/*
 * Drives FacebookApi against local servers and checks the exact requests that arrive as well as
 * the tokens, addresses and error texts that come back. The tests needing a web engine run in a
 * child process started by the first test, while the one without a cloud user runs in the parent.
 * A test usually scripts a reply at the peer, calls the client and then reads the recorded
 * requests. Sign-in passes through a web page: the relay redirects it, and the client takes the
 * token from the address where the page ends up. Where no token will come, a WindowCloser plays
 * the user who gives up.
 */
#include "screens/share/FacebookApi.h"
#include "screens/share/SocialEndpoints.h"
#include "screens/share/WebCookies.h"

#include "tests/screens/share/support/SocialEngineTest.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QNetworkCookie>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>

#include <gtest/gtest.h>

namespace {

using socialtest::SocialEngineTest;
using socialtest::WindowCloser;
using velmoratest::LoopbackWebServer;
using velmoratest::ParseForm;
using velmoratest::QueryNames;
using velmoratest::QueryValue;
using velmoratest::SocialPeer;

// The content type is a parameter so that the failure cases can send HTML, or HTML under a success
// status, through the same helper.
LoopbackWebServer::Response Json(int status, const QByteArray& body, const QByteArray& type = "application/json")
{
    LoopbackWebServer::Response response;
    response.status = status;
    response.body = body;
    response.contentType = type;
    return response;
}

TEST(FacebookFlows, RunInAWebEngineChild)
{
    socialtest::ExpectChildTestsPassed(QStringLiteral("FacebookInEngine.*"));
}

// Before any cloud sign-in of the run the relay has no user to speak for.
TEST(FacebookWithoutCloudUser, FailsOpeningNothingAndSendingNothing)
{
    // The child process is signed in to the cloud, so the precondition asserted below could not
    // hold there.
    if (socialtest::InChild())
        GTEST_SKIP() << "the child has a cloud user";
    SocialPeer peer;
    ASSERT_TRUE(peer.Start());
    // The peer is running and installed although no request is expected; otherwise the empty
    // request lists at the end would prove nothing.
    peer.Install();
    ASSERT_FALSE(RegService::Instance().GetCurrentUser());
    FacebookApi facebook;
    EXPECT_FALSE(facebook.login());
    EXPECT_EQ(facebook.lastError(), QStringLiteral("Authorization required"));
    SharingData data;
    data.filePath = QStringLiteral("/nonexistent.jpg");
    EXPECT_FALSE(facebook.shareImage(data));
    EXPECT_TRUE(peer.Api().Requests().empty());
    EXPECT_TRUE(peer.Pages().Requests().empty());
    EXPECT_EQ(socialtest::VisibleWebView(), nullptr);
}

// Adds file helpers and one client per test to the engine fixture, which supplies the peer, the
// request filters and the temporary files. As gtest builds a new fixture object for each test,
// every test starts with a newly constructed client.
class FacebookInEngine : public SocialEngineTest
{
protected:
    // The size of 64 by 48 is checked again after the upload, when the received bytes are
    // identified.
    QString WriteJpeg(const char* name)
    {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(QColor(30, 120, 200));
        const QString path = QString::fromStdString(files.File(name));
        EXPECT_TRUE(image.save(path, "JPEG"));
        return path;
    }

    QString WriteFile(const char* name, const QByteArray& bytes)
    {
        const QString path = QString::fromStdString(files.File(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    static QByteArray ReadFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The user token the client sends, learnt from a node request.
    QString TokenInUse(FacebookApi& facebook)
    {
        // The client is not asked for its token; a harmless node request is made and the token is
        // read from its query. The reply has to be scripted before the call.
        peer.Api().Script("GET", peer.GraphPath(QStringLiteral("me")).toUtf8(), Json(200, "{\"name\":\"Ann\"}"));
        QString json;
        if (!facebook.GetNodeInfo(QStringLiteral("me"), json))
            return QString();
        // The question mark keeps requests such as me/accounts out of the match. Requests pile up
        // over the cases of a test, so the last one is the one just made.
        const auto requests = ApiRequests(QStringLiteral("GET"), peer.GraphPath(QStringLiteral("me?")));
        return requests.empty() ? QString() : QueryValue(requests.back().target, QStringLiteral("access_token"));
    }

    FacebookApi facebook;
};

TEST_F(FacebookInEngine, SignInSendsTheRelayHeadersAndPostsThePhoto)
{
    // Before the first call the error already has a default text. Later tests rely on it to tell a
    // real message from one that was not set.
    EXPECT_EQ(facebook.lastError(), QStringLiteral("Unknown error"));
    ASSERT_TRUE(facebook.login());
    const auto relay = PageRequests(QString::fromLatin1(SocialPeer::kRelayPath));
    ASSERT_EQ(relay.size(), 1u);
    // The relay learns the cloud user from this header, which has to be on the very first page
    // request.
    EXPECT_EQ(relay[0].headers.value("authorization"), QByteArray("JWT ") + kJwt);
    EXPECT_EQ(relay[0].headers.value("accept-version"), QByteArray("*"));
    EXPECT_EQ(socialtest::VisibleWebView(), nullptr);

    peer.Api().Script("POST", peer.GraphPath(QStringLiteral("me/photos")).toUtf8(), Json(200, "{\"id\":\"P-1\"}"));
    const QString photo = WriteJpeg("scan shot.jpg");
    SharingData data;
    // The text holds characters with a meaning of their own in a query. Left unescaped, the
    // ampersand would end the message after "My scan " and the plus could be read as a space.
    data.description = QStringLiteral("My scan & more + caf\u00e9");
    data.filePath = photo;
    QStringList progress;
    QObject::connect(&facebook, &SocialServiceApi::ProgressStatus,
                     [&](const QString& status, float) { progress << status; });
    ASSERT_TRUE(facebook.shareImage(data)) << facebook.lastError().toStdString();
    EXPECT_TRUE(progress.contains(QStringLiteral("Sharing to Facebook finished")));

    const auto posts = ApiRequests(QStringLiteral("POST"), peer.GraphPath(QStringLiteral("me/photos")));
    ASSERT_EQ(posts.size(), 1u);
    // The list is compared in order, so the message has to stand before the token in the address.
    EXPECT_EQ(QueryNames(posts[0].target), (QStringList{QStringLiteral("message"), QStringLiteral("access_token")}));
    EXPECT_EQ(QueryValue(posts[0].target, QStringLiteral("message")), data.description);
    EXPECT_EQ(QueryValue(posts[0].target, QStringLiteral("access_token")), QStringLiteral("FB-TOKEN"));
    const auto parts = ParseForm(posts[0]);
    // One part means that the description travels in the query alone and is not repeated in the
    // form.
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].contentType, QByteArray("image/jpeg"));
    EXPECT_EQ(parts[0].disposition, QByteArray("form-data; name=\"image\"; filename=\"scan shot.jpg\""));
    EXPECT_EQ(parts[0].body, ReadFile(photo));
    // ImageMagick reads what arrived as the JPEG it is.
    const QString received = WriteFile("received", parts[0].body);
    QProcess identify;
    identify.start(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%m %wx%h"), received});
    // The wait also fails when the program cannot be started, so ImageMagick has to be installed
    // wherever this test runs.
    ASSERT_TRUE(identify.waitForFinished(60000));
    EXPECT_EQ(identify.readAllStandardOutput().trimmed(), QByteArray("JPEG 64x48"));
}

TEST_F(FacebookInEngine, TokenIsTakenFromTheRelayOrSiteOnly)
{
    LoopbackWebServer stranger;
    ASSERT_TRUE(stranger.Start());
    struct Case
    {
        QString end;
        QString token;
    };
    // A token counts when it is the first parameter of the fragment and the page is on the
    // expected site. T1 is cut at the ampersand, so expires_in does not become part of it. T3 is
    // refused because x=1 stands before it, and T4 because the page is on another host.
    const Case cases[] = {
        {peer.SiteUrl(QStringLiteral("?#access_token=T1&expires_in=60")), QStringLiteral("T1")},
        {peer.SiteUrl(QStringLiteral("#access_token=T2")), QStringLiteral("T2")},
        {peer.SiteUrl(QStringLiteral("#x=1&access_token=T3")), QString()},
        {stranger.Url(QStringLiteral("/#access_token=T4")), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end.toStdString());
        // Each case has to earn its own token; without the logout, T1 could still be in use when
        // the T2 case is judged.
        facebook.logout();
        // The handler is stored in the peer, so it captures its own copy of the address rather
        // than a reference to the loop variable.
        const QString end = c.end;
        peer.SetRelay([end](const SocialPeer::Request&) { return SocialPeer::RedirectTo(end); });
        // Both servers keep their requests over all the cases, so the closer has to look for
        // growth. Counts above zero would already be true from an earlier case and could close the
        // window too soon.
        const size_t siteBefore = PageRequests(QStringLiteral("/site/")).size();
        const size_t strangerBefore = stranger.Requests().size();
        // Without a token only the user ends the wait, once the page arrived.
        const bool expectToken = !c.token.isEmpty();
        WindowCloser closer([&] {
            return !expectToken
                && (PageRequests(QStringLiteral("/site/")).size() > siteBefore
                    || stranger.Requests().size() > strangerBefore);
        });
        const bool signedIn = facebook.login();
        EXPECT_EQ(signedIn, !c.token.isEmpty());
        if (c.token.isEmpty()) {
            EXPECT_TRUE(closer.closed);
            EXPECT_EQ(facebook.lastError(), QStringLiteral("Authorization required"));
        } else {
            // A successful login alone would not show which token was taken, so the one actually
            // sent is compared.
            EXPECT_EQ(TokenInUse(facebook), c.token);
        }
    }
}

// The relay may send the page on to another host: the cloud token goes to
// the relay only.
TEST_F(FacebookInEngine, TheCloudTokenNeverFollowsARedirectToAnotherHost)
{
    LoopbackWebServer stranger;
    ASSERT_TRUE(stranger.Start());
    const QString end = stranger.Url(QStringLiteral("/elsewhere"));
    peer.SetRelay([end](const SocialPeer::Request&) { return SocialPeer::RedirectTo(end); });
    // The stranger's page brings no token, so the sign-in would go on waiting. Closing once the
    // stranger has been asked makes sure that the redirect was really followed.
    WindowCloser closer([&] { return !stranger.Requests().empty(); });
    EXPECT_FALSE(facebook.login());
    // Without this the loop below could pass by having nothing to look at.
    ASSERT_FALSE(stranger.Requests().empty());
    for (const auto& request : stranger.Requests()) {
        EXPECT_TRUE(request.headers.value("authorization").isEmpty()) << request.target.toStdString();
        // The token is searched for in every header value, since it might travel under a name
        // other than authorization.
        for (const QByteArray& value : request.headers.values())
            EXPECT_FALSE(value.contains(kJwt)) << request.target.toStdString();
    }
    const auto relay = PageRequests(QString::fromLatin1(SocialPeer::kRelayPath));
    ASSERT_FALSE(relay.empty());
    // The counterpart of the checks above: the token does exist and does reach the relay, so its
    // absence at the stranger means something.
    EXPECT_EQ(relay[0].headers.value("authorization"), QByteArray("JWT ") + kJwt);
}

// An account picture's address from the Graph is fetched only over https
// (or from this machine).
TEST_F(FacebookInEngine, AccountPicturesComeOnlyFromHttpsAddresses)
{
    const QString path = peer.GraphPath(QStringLiteral("P-7/picture"));
    // An https address is handed on unchanged, while plain http to another host and a file address
    // both give an empty string.
    const struct
    {
        QByteArray url;
        QString expected;
    } cases[] = {{"https://pictures.example/p.jpg", QStringLiteral("https://pictures.example/p.jpg")},
                 {"http://pictures.example/p.jpg", QString()},
                 {"file:///etc/passwd", QString()}};
    for (const auto& c : cases) {
        // The reply is scripted anew for each case, with the address under data.url, where the
        // client is expected to look for it.
        peer.Api().Script("GET", path.toUtf8(), Json(200, "{\"data\":{\"url\":\"" + c.url + "\"}}"));
        EXPECT_EQ(facebook.GetPictureUrl(QStringLiteral("P-7"), QStringLiteral("PAGE-TOKEN")), c.expected)
            << c.url.constData();
    }
}

TEST_F(FacebookInEngine, LinkPostAndVideoPostAsTheGraphWants)
{
    ASSERT_TRUE(facebook.login());
    peer.Api().Script("POST", peer.GraphPath(QStringLiteral("me/feed")).toUtf8(), Json(200, "{\"id\":\"L-1\"}"));
    SharingData link;
    link.description = QStringLiteral("Look");
    link.filePath = QStringLiteral("https://img.example.test/p.jpg?size=2");
    ASSERT_TRUE(facebook.shareUrl(link)) << facebook.lastError().toStdString();
    const auto feed = ApiRequests(QStringLiteral("POST"), peer.GraphPath(QStringLiteral("me/feed")));
    ASSERT_EQ(feed.size(), 1u);
    EXPECT_EQ(QueryNames(feed[0].target), (QStringList{QStringLiteral("access_token"), QStringLiteral("message"),
                                                       QStringLiteral("link"), QStringLiteral("picture")}));
    // The link is the site's own address, while the shared address goes into the picture. Its own
    // "?size=2" has to come back whole, which shows that the value was escaped.
    EXPECT_EQ(QueryValue(feed[0].target, QStringLiteral("link")), peer.SiteUrl());
    EXPECT_EQ(QueryValue(feed[0].target, QStringLiteral("picture")), link.filePath);
    EXPECT_EQ(feed[0].headers.value("content-type"), QByteArray("some/type"));
    // Everything travels in the query, so the body is empty although a content type is sent.
    EXPECT_TRUE(feed[0].body.isEmpty());

    peer.Api().Script("POST", peer.VideoPath(QStringLiteral("PAGE-9/videos")).toUtf8(), Json(200, "{\"id\":\"V-1\"}"));
    // The length of 12 is given because the header starts with zero bytes, at which a plain C
    // string would end at once. The literal is split so that the "f" of ftyp is not read as
    // another digit of the escape \x18. The file comes to 70012 bytes.
    const QByteArray videoBytes = QByteArray("\x00\x00\x00\x18" "ftypmp42", 12) + QByteArray(70000, 'v');
    SharingData video;
    video.title = QStringLiteral("Turn");
    video.description = QStringLiteral("A turntable scan");
    // The name has no extension, so the video/mp4 expected below cannot have been derived from it.
    video.filePath = WriteFile("clip", videoBytes);
    ASSERT_TRUE(facebook.ShareVideoTo(video, QStringLiteral("PAGE-9"), QString())) << facebook.lastError().toStdString();
    // The result address is the site followed by the id in the server's reply.
    EXPECT_EQ(facebook.lastResultUrl(), peer.FacebookSite() + QStringLiteral("V-1"));
    const auto videos = ApiRequests(QStringLiteral("POST"), peer.VideoPath(QStringLiteral("PAGE-9/videos")));
    ASSERT_EQ(videos.size(), 1u);
    EXPECT_EQ(QueryNames(videos[0].target), (QStringList{QStringLiteral("message"), QStringLiteral("access_token"),
                                                         QStringLiteral("privacy")}));
    // An empty target token posts with the user's.
    EXPECT_EQ(QueryValue(videos[0].target, QStringLiteral("access_token")), QStringLiteral("FB-TOKEN"));
    // The privacy value is compared as text, so the indentation, the order of the keys and the
    // final newline all count, not just the JSON content.
    EXPECT_EQ(QueryValue(videos[0].target, QStringLiteral("privacy")),
              QStringLiteral("{\n    \"allow\": \"\",\n    \"deny\": \"\",\n    \"value\": \"EVERYONE\"\n}\n"));
    const auto parts = ParseForm(videos[0]);
    // The parts are read by position: the file first, then title and description, which carry no
    // file name.
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].contentType, QByteArray("video/mp4"));
    EXPECT_EQ(parts[0].disposition, QByteArray("form-data; name=\"video\"; filename=\"clip\""));
    EXPECT_EQ(parts[0].body, videoBytes);
    EXPECT_EQ(parts[1].disposition, QByteArray("form-data; name=\"title\""));
    EXPECT_EQ(parts[1].body, QByteArray("Turn"));
    EXPECT_EQ(parts[2].disposition, QByteArray("form-data; name=\"description\""));
    EXPECT_EQ(parts[2].body, QByteArray("A turntable scan"));
}

TEST_F(FacebookInEngine, AccountsStartWithTheUsersTimeline)
{
    ASSERT_TRUE(facebook.login());
    const QByteArray accounts = peer.GraphPath(QStringLiteral("me/accounts")).toUtf8();
    const QByteArray me = peer.GraphPath(QStringLiteral("me")).toUtf8();
    struct Case
    {
        QByteArray node;
        QByteArray pages;
        QStringList names;
    };
    // The first case has a user without pages, the second a node without a name, for which "User
    // Account" steps in, and the third a page that has to follow the user.
    const Case cases[] = {
        {"{\"name\":\"Ann\",\"id\":\"1\"}", "{\"data\":[]}", {QStringLiteral("Ann")}},
        {"{\"id\":\"1\"}", "{\"data\":[]}", {QStringLiteral("User Account")}},
        {"{\"name\":\"Ann\"}", "{\"data\":[{\"id\":\"77\",\"name\":\"Shop\",\"access_token\":\"PAGE-TOKEN\"}]}",
         {QStringLiteral("Ann"), QStringLiteral("Shop")}},
    };
    for (const Case& c : cases) {
        peer.Api().Script("GET", me, Json(200, c.node));
        peer.Api().Script("GET", accounts, Json(200, c.pages));
        // The list starts with an old entry to show that GetAccounts replaces the contents rather
        // than adding to them.
        QList<FacebookAccount> list{{QStringLiteral("stale"), QString(), QString(), QString()}};
        ASSERT_TRUE(facebook.GetAccounts(list));
        QStringList names;
        for (const FacebookAccount& account : list)
            names << account.name;
        EXPECT_EQ(names, c.names);
        // The user's own entry is addressed as "me" even when the node reports the id 1. It
        // carries the user's token, whereas a page brings its own.
        EXPECT_EQ(list[0].id, QStringLiteral("me"));
        EXPECT_EQ(list[0].accessToken, QStringLiteral("FB-TOKEN"));
        if (list.size() > 1) {
            EXPECT_EQ(list[1].accessToken, QStringLiteral("PAGE-TOKEN"));
        }
    }
}

TEST_F(FacebookInEngine, FailedRepliesGiveClearErrors)
{
    ASSERT_TRUE(facebook.login());
    const QByteArray feed = peer.GraphPath(QStringLiteral("me/feed")).toUtf8();
    // Promises more than it sends, then hangs up.
    LoopbackWebServer::Response cut = Json(200, "{\"id\":\"L-1\", \"more\": \"");
    cut.declaredLength = 500;
    cut.closeAfter = true;
    LoopbackWebServer::Response html = Json(500, "<html><body>Internal Server Error</body></html>", "text/html");
    struct Case
    {
        LoopbackWebServer::Response answer;
        QString error; // empty: any text but the body and the default
    };
    // A Graph error gives its message, an error status without JSON gives the body as it is, and a
    // success status with an unreadable body gives a fixed text. The wording for the cut reply is
    // left open, so just its limits are checked.
    const Case cases[] = {
        {Json(400, "{\"error\":{\"message\":\"(#200) Permissions error\",\"code\":200}}"),
         QStringLiteral("(#200) Permissions error")},
        {html, QStringLiteral("<html><body>Internal Server Error</body></html>")},
        {Json(200, "<html>maintenance</html>", "text/html"), QStringLiteral("The reply of Facebook could not be read")},
        {cut, QString()},
    };
    SharingData link;
    link.description = QStringLiteral("x");
    for (const Case& c : cases) {
        peer.Api().Script("POST", feed, c.answer);
        EXPECT_FALSE(facebook.shareUrl(link));
        if (!c.error.isEmpty()) {
            EXPECT_EQ(facebook.lastError(), c.error);
        } else {
            EXPECT_FALSE(facebook.lastError().isEmpty());
            // The cut body begins with an id, so finding that key in the error would mean that
            // half a reply was shown to the user.
            EXPECT_FALSE(facebook.lastError().contains(QStringLiteral("\"id\"")));
            EXPECT_NE(facebook.lastError(), QStringLiteral("Unknown error"));
        }
        // The token is part of the request's address, and network error texts often quote the
        // address, so each failure is checked for it.
        EXPECT_FALSE(facebook.lastError().contains(QStringLiteral("FB-TOKEN")));
    }

    // A server silent both ways fails at the silence limit, as a network error.
    facebook.SetSilenceLimitMs(1500);
    LoopbackWebServer::Response never;
    never.never = true;
    peer.Api().Script("POST", feed, never);
    EXPECT_FALSE(facebook.shareUrl(link));
    EXPECT_TRUE(facebook.lastError().startsWith(QStringLiteral("Network error"))) << facebook.lastError().toStdString();

    // An untrusted certificate: nothing is sent.
    LoopbackWebServer stranger;
    ASSERT_TRUE(stranger.UseTls(QStringLiteral(VELMORA_TEST_DATA_DIR "/Sources/Utils/Raven/loopback-cert.pem"),
                                QStringLiteral(VELMORA_TEST_DATA_DIR "/Sources/Utils/Raven/loopback-key.pem")));
    ASSERT_TRUE(stranger.Start());
    // A copy of the current set is changed in one place, so the other endpoints stay with the
    // peer. This step stands last because calls made after Install go to the stranger.
    SocialEndpoints endpoints = SocialEndpoints::Current();
    endpoints.graphHost = stranger.Url(QStringLiteral("/graph/"));
    SocialEndpoints::Install(endpoints);
    EXPECT_FALSE(facebook.shareUrl(link));
    // The certificate is rejected during the handshake, before any HTTP request could carry the
    // token.
    EXPECT_TRUE(stranger.Requests().empty());
    EXPECT_FALSE(facebook.lastError().contains(QStringLiteral("FB-TOKEN")));
}

TEST_F(FacebookInEngine, ClosingEndsTheWaitAndClearedCookiesBringTheFormBack)
{
    // The relay remembers a signed-in browser by its cookie.
    peer.SetRelay([this](const SocialPeer::Request& request) {
        // With the cookie the relay redirects straight to a token; without it the browser gets the
        // form page, which sets the cookie for an hour. How a sign-in ends therefore shows whether
        // the cookie was sent.
        if (request.headers.value("cookie").contains("fbsession=1"))
            return SocialPeer::RedirectTo(peer.SiteUrl(QStringLiteral("#access_token=FB-TOKEN")));
        return SocialPeer::FormPage("fbsession=1; Max-Age=3600; Path=/");
    });
    const QString relayPath = QString::fromLatin1(SocialPeer::kRelayPath);
    auto relayCount = [&] { return PageRequests(relayPath).size(); };
    bool cookieStored = false;
    // The engine stores cookies asynchronously and reports them by this signal. Closing the window
    // as soon as the page had arrived could be too early for the cookie to be there at the next
    // sign-in.
    QObject::connect(QWebEngineProfile::defaultProfile()->cookieStore(), &QWebEngineCookieStore::cookieAdded,
                     [&](const QNetworkCookie& cookie) { cookieStored = cookieStored || cookie.name() == "fbsession"; });

    {
        // The block confines the closer to this sign-in. Its condition stays true from now on, so
        // a closer still at work could shut the next window as well.
        WindowCloser closer([&] { return cookieStored; });
        EXPECT_FALSE(facebook.login());
        EXPECT_TRUE(closer.closed);
        EXPECT_EQ(facebook.lastError(), QStringLiteral("Authorization required"));
    }
    // No user is needed this time: the cookie from the abandoned attempt makes the relay answer
    // with a token.
    EXPECT_TRUE(facebook.login());
    ASSERT_EQ(relayCount(), 2u);
    EXPECT_FALSE(PageRequests(relayPath)[0].headers.contains("cookie"));
    EXPECT_TRUE(PageRequests(relayPath)[1].headers.value("cookie").contains("fbsession=1"));

    // The sign-ins' cookies are kept on disk, where only the user may look.
    const QString folder = QWebEngineProfile::defaultProfile()->persistentStoragePath();
    EXPECT_EQ(QWebEngineProfile::defaultProfile()->persistentCookiesPolicy(),
              QWebEngineProfile::ForcePersistentCookies);
    // The mask picks the read and execute bits of group and others, and none of them may be set. A
    // folder with mode 0700 gives zero, while 0755 would leave four bits.
    EXPECT_EQ(QFileInfo(folder).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                                  QFileDevice::ExeGroup | QFileDevice::ExeOther),
              QFileDevice::Permissions());

    // The page cookies and the client's own sign-in are reset separately, and both have to go
    // before the relay can be expected to show its form again.
    ClearWebCookies();
    facebook.logout();
    {
        // The third relay request is the sign that the form was asked for again; no token follows,
        // so the closer has to end the wait.
        WindowCloser closer([&] { return relayCount() == 3; });
        EXPECT_FALSE(facebook.login());
        EXPECT_TRUE(closer.closed);
    }
    ASSERT_EQ(relayCount(), 3u);
    // The reply to this request sets the cookie again, but the headers examined here were sent
    // before that.
    EXPECT_FALSE(PageRequests(relayPath)[2].headers.value("cookie").contains("fbsession"));
}

} // namespace
