/*
 * Calls the cloud request functions against a loopback HTTPS server and compares what arrived
 * there with what each call should have sent. The fixture starts a new server for a test, points
 * the API addresses at it, and puts the built-in addresses, the staging flag and the Qt message
 * handler back afterwards. A test then makes a call, looks at the returned status and reply, and
 * reads the request from the server's record. Endpoints, settings, proxy and message handler are
 * process-wide, so these tests cannot run side by side in one process.
 */
#include "Module/Cloud/Common/CloudEndpoints.h"
#include "Module/Cloud/Common/OrbApiRequestBuilders.h"
#include "Module/Cloud/Common/OrbApiRequests.h"
#include "Sources/Utils/AppVersion/AppVersion.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "tests/Module/Cloud/Common/CloudTestEnvironment.h"
#include "tests/support/LoopbackWebServer.h"
#include "tests/support/QtPrinters.h"

#include <QElapsedTimer>
#include <QNetworkProxy>

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <vector>

namespace {

using velmoratest::LoopbackWebServer;
using namespace orbqApi;

// Guards g_messages, because Qt calls the message handler on whichever thread logs.
std::mutex g_messagesMutex;
// Grows over the whole run and is not emptied between tests, so the log test also sees messages
// kept during earlier fixture tests.
QStringList g_messages;

// Qt takes a plain function pointer with no user data, so the text has to go to globals. While
// this is installed, messages are kept and not printed.
void KeepMessage(QtMsgType, const QMessageLogContext&, const QString& text)
{
    std::lock_guard<std::mutex> lock(g_messagesMutex);
    g_messages.append(text);
}

// Starts from the current endpoints so that addresses other than these four keep their values.
// World and regional get the same base, so the region in force makes no difference to where a
// request goes.
void PointApiAt(const QString& base, const QString& stagingBase)
{
    CloudEndpoints endpoints = CloudEndpoints::Current();
    endpoints.worldApi = endpoints.regionalApi = base;
    endpoints.worldStagingApi = endpoints.regionalStagingApi = stagingBase;
    CloudEndpoints::Install(endpoints);
}

// GoogleTest builds a new fixture object for each test, so the server and its list of requests
// start empty each time.
class CloudApiRequests : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A proxy set for the application could otherwise take the loopback requests, and the
        // server would not see them.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        ASSERT_TRUE(m_server.UseTestCertificate());
        ASSERT_TRUE(m_server.Start());
        // Both bases lie on one server and differ by path alone: a request made in staging mode
        // shows up with "/staging" in front of its target.
        PointApiAt(m_server.Url(QStringLiteral("/")), m_server.Url(QStringLiteral("/staging/")));
        Settings::General().StagingMode = false;
        velmoratest::TakeLogLines();
        m_previousHandler = qInstallMessageHandler(&KeepMessage);
    }
    // Runs even when an ASSERT in SetUp() fails, so it must cope with a half-finished set-up.
    void TearDown() override
    {
        qInstallMessageHandler(m_previousHandler);
        CloudEndpoints::Install(CloudEndpoints::BuiltIn());
        Settings::General().StagingMode = false;
    }

    // Needs at least one request on record, as back() of an empty list is undefined. After a call
    // that was refused locally it still gives the request before it, so such tests compare the
    // number of requests instead.
    const LoopbackWebServer::Request& Last() const { return m_server.Requests().back(); }

    LoopbackWebServer m_server;
    // Stays null if SetUp() stops early; qInstallMessageHandler() takes null as Qt's default
    // handler.
    QtMessageHandler m_previousHandler = nullptr;
};

// A whole header line, name included, to be looked up in headerLines. It is built during static
// initialisation, before any test runs.
const QByteArray kUserAgent = "User-Agent: OBQT-Desktop-WIN/" + AppVersion::String().toUtf8();
const QString kToken = QStringLiteral("tok-SECRET-42");

// One table covers the request functions that share the API headers. An identifier with reserved
// characters shows the escaping: the owner "o/w n" must arrive as "o%2Fw%20n", and the invoice id
// "77&x=1" as "77%26x%3D1", so that it does not add a query parameter.
TEST_F(CloudApiRequests, EachFunctionSendsItsVerbTargetHeadersAndBody)
{
    // The scheme expected in Authorization; None means that the header must be missing.
    enum Auth { Jwt, Bearer, None };
    struct Case
    {
        const char* name;
        std::function<VexaNetworkStatus(QByteArray&)> call;
        QByteArray requestLine;
        Auth auth;
        // Empty for the GET calls even where the function is given doc: the document must not be
        // sent with them.
        QByteArray body;
    };
    const QByteArray doc = "{\"data\":{\"type\":\"user\"}}";
    const QString bearer = QStringLiteral("Bearer");
    // Left null on purpose: with no token type given, the requests must fall back to "JWT".
    const QString jwt;
    const std::vector<Case> cases = {
        {"SendMail", [&](QByteArray& r) { return SendMail(doc, kToken, jwt, r); }, "POST /api/mails/send", Jwt, doc},
        {"GetPlans", [&](QByteArray& r) { return GetPlans(doc, kToken, jwt, r); }, "GET /api/payments/plans", Jwt, ""},
        {"CreateSale", [&](QByteArray& r) { return CreateSale(doc, kToken, bearer, r); }, "POST /api/payments/sales",
         Bearer, doc},
        {"CreateCustomSale", [&](QByteArray& r) { return CreateCustomSale(doc, kToken, jwt, r); },
         "POST /api/payments/sales-custom", Jwt, doc},
        {"SwitchPlan", [&](QByteArray& r) { return SwitchPlan(doc, kToken, jwt, r); },
         "POST /api/payments/plans/switch", Jwt, doc},
        {"OrderPlan", [&](QByteArray& r) { return OrderPlan("P-1", kToken, jwt, r); },
         "POST /api/payments/plans/P-1", Jwt, ""},
        {"ExecuteAgreement", [&](QByteArray& r) { return ExecuteAgreement("A 1", kToken, jwt, r); },
         "POST /api/payments/agreements/A%201/execute", Jwt, ""},
        {"GetTransactions", [&](QByteArray& r) { return GetTransactions("o/w n", kToken, jwt, 200, r); },
         "GET /api/payments/transactions?limit=100&offset=200&owner=o%2Fw%20n", Jwt, ""},
        {"GetInvoice", [&](QByteArray& r) { return GetInvoice("77&x=1", kToken, jwt, r); },
         "GET /api/cp/billing/invoice?id=77%26x%3D1", Jwt, ""},
        {"RegisterUser", [&](QByteArray& r) { return RegisterUser(doc, r); }, "POST /api/users", None, doc},
        {"ActivateUser", [&](QByteArray& r) { return ActivateUser("act-9", r); },
         "POST /api/users/activate/token=act-9", None, "act-9"},
        {"RequestChallenge", [&](QByteArray& r) { return RequestChallenge(doc, r); }, "POST /api/users/challenge",
         None, doc},
        {"RequestPasswordReset", [&](QByteArray& r) { return RequestPasswordReset(doc, r); }, "POST /api/users/reset",
         None, doc},
        {"SetNewPassword", [&](QByteArray& r) { return SetNewPassword(doc, r); }, "PATCH /api/users/reset", None, doc},
        {"ChangePassword", [&](QByteArray& r) { return ChangePassword(doc, kToken, jwt, r); },
         "PATCH /api/users/reset", Jwt, doc},
        {"GetMe", [&](QByteArray& r) { return GetMe(doc, kToken, bearer, r); }, "GET /api/users/me?includePlan",
         Bearer, ""},
        {"GetUser", [&](QByteArray& r) { return GetUser("u1", kToken, jwt, r); }, "GET /api/users/u1", Jwt, ""},
        {"UpdateMe", [&](QByteArray& r) { return UpdateMe(doc, kToken, jwt, r); }, "PATCH /api/users/me", Jwt, doc},
        {"SetAlias", [&](QByteArray& r) { return SetAlias(doc, kToken, jwt, r); }, "PATCH /api/users/me/alias", Jwt,
         doc},
        {"CheckRegionalUser", [&](QByteArray& r) { return CheckRegionalUser(r); }, "GET /api/webworkers/is-rus", None,
         ""},
        {"CreateFile", [&](QByteArray& r) { return CreateFile(doc, kToken, jwt, r); }, "POST /api/files", Jwt, doc},
        {"MarkUploaded", [&](QByteArray& r) { return MarkUploaded("up\"1", kToken, jwt, r); }, "PATCH /api/files",
         Jwt, "{\"data\":{\"id\":\"up\\\"1\",\"type\":\"upload\"}}"},
        {"ListModels", [&](QByteArray& r) { return ListModels("a b", kToken, jwt, 20, 10, QString(), r); },
         "GET /api/files?limit=10&offset=20&owner=a%20b&shallow=1&sortBy=uploadedAt&order=desc", Jwt, ""},
        {"ListModels filter",
         [&](QByteArray& r) { return ListModels("me", kToken, jwt, 0, 5, QStringLiteral("chair"), r); },
         "GET /api/files?limit=5&offset=0&owner=me&shallow=1&sortBy=uploadedAt&order=desc&filter=chair", Jwt, ""},
        {"FindModel",
         [&](QByteArray& r) {
             // JSON as a filter must be escaped as a whole, braces, quotes and "#" included; a
             // bare "#" would cut the address off and a bare "&" would split the filter. Unlike
             // ListModels, this query has no sort order.
             return FindModel("me", kToken, jwt, QStringLiteral("{\"#multi\":{\"match\":\"a&b\"}}"), r);
         },
         "GET /api/files?limit=1&offset=0&owner=me&shallow=1"
         "&filter=%7B%22%23multi%22%3A%7B%22match%22%3A%22a%26b%22%7D%7D",
         Jwt, ""},
        {"GetModelInfo", [&](QByteArray& r) { return GetModelInfo("m1", kToken, jwt, r); }, "GET /api/files/info/m1",
         Jwt, ""},
        {"GetDownloadUrls", [&](QByteArray& r) { return GetDownloadUrls("m 1", kToken, jwt, r); },
         "GET /api/files/download/m%201", Jwt, ""},
        {"SetModelAccess", [&](QByteArray& r) { return SetModelAccess(doc, kToken, jwt, r); },
         "PUT /api/files/access", Jwt, doc},
        {"GetEmbedCode", [&](QByteArray& r) { return GetEmbedCode(doc, kToken, jwt, r); }, "POST /api/files/embed",
         Jwt, doc},
        {"ProcessModel", [&](QByteArray& r) { return ProcessModel(doc, kToken, jwt, r); }, "POST /api/files/process",
         Jwt, doc},
        {"UpdateModel", [&](QByteArray& r) { return UpdateModel(doc, kToken, jwt, r); }, "PATCH /api/files/update",
         Jwt, doc},
        {"DeleteModel", [&](QByteArray& r) { return DeleteModel("m1", kToken, jwt, r); }, "DELETE /api/files/m1", Jwt,
         ""},
        {"GetModelsHistory", [&](QByteArray& r) { return GetModelsHistory(doc, kToken, jwt, r); },
         "GET /api/history/models", Jwt, ""},
    };
    for (const Case& c : cases) {
        // Filled beforehand to show that a call replaces the old content and does not append to
        // it.
        QByteArray reply = "stale";
        const VexaNetworkStatus status = c.call(reply);
        EXPECT_TRUE(status.IsOk()) << c.name << " " << status.ToString().toStdString();
        EXPECT_EQ(reply, QByteArray("ok")) << c.name;
        const LoopbackWebServer::Request& seen = Last();
        // Compares the complete line, so the order of the query parameters counts as well as the
        // escaping.
        EXPECT_EQ(seen.requestLine, c.requestLine + " HTTP/1.1") << c.name;
        EXPECT_EQ(seen.body, c.body) << c.name;
        // These lines are matched with the spelling and case in which they were sent, while the
        // headers map is asked by lower-case name.
        for (const QByteArray& line :
             {QByteArray("Accept-Version: *"), QByteArray("Accept: application/vnd.api+json"),
              QByteArray("Accept-Encoding: gzip, deflate"), QByteArray("Content-Type: application/vnd.api+json"),
              kUserAgent})
            EXPECT_TRUE(seen.headerLines.contains(line)) << c.name << " lacks " << line.constData();
        // For None the expected value is empty, which is also what value() returns for a header
        // that did not arrive.
        const QByteArray expectedAuth = c.auth == Jwt      ? "JWT " + kToken.toUtf8()
                                        : c.auth == Bearer ? "Bearer " + kToken.toUtf8()
                                                           : QByteArray();
        EXPECT_EQ(seen.headers.value("authorization"), expectedAuth) << c.name;
        EXPECT_FALSE(seen.headers.contains("x-auth-totp")) << c.name;
    }
}

// Blanks inside the passcode go as well as those around it, tabs and line breaks included: "12\t
// 3\n4" is sent as "1234".
TEST_F(CloudApiRequests, LoginSendsThePasscodeWithoutBlanksAndNoAuthorization)
{
    QByteArray reply;
    struct Case
    {
        QString passcode;
        QByteArray header; // empty: no header
    };
    for (const Case& c : {Case{QStringLiteral(" 12 34 "), "1234"}, Case{QStringLiteral("12\t 3\n4"), "1234"},
                          Case{QString(), QByteArray()}}) {
        EXPECT_TRUE(Login("{}", c.passcode, reply).IsOk());
        EXPECT_EQ(Last().requestLine, QByteArray("POST /api/users/login HTTP/1.1"));
        EXPECT_EQ(Last().headers.value("x-auth-totp"), c.header);
        // value() gives an empty result both for a missing header and for an empty one; contains()
        // tells them apart, so a null passcode must send no header at all.
        EXPECT_EQ(Last().headers.contains("x-auth-totp"), !c.header.isEmpty());
        EXPECT_FALSE(Last().headers.contains("authorization"));
    }
}

// Looks at the built requests without sending them. Credentials are attached only if there is a
// token or passcode and the address is under the configured base: same scheme, host and path
// prefix.
TEST_F(CloudApiRequests, AuthorizationOnlyWithATokenAndOnlyToTheConfiguredHttpsBase)
{
    // A token type alone must not produce a header such as "Bearer " with nothing after it.
    const QNetworkRequest typedWithoutToken = MakeApiRequest(FilesUrl(), QString(), QStringLiteral("Bearer"));
    EXPECT_FALSE(typedWithoutToken.hasRawHeader("Authorization"));
    const QNetworkRequest elsewhere = MakeApiRequest(QStringLiteral("https://other.example/api/files"), kToken, {});
    EXPECT_FALSE(elsewhere.hasRawHeader("Authorization"));
    // The same host and port but plain HTTP, or outside the base's path.
    PointApiAt(m_server.Url(QStringLiteral("/base/")), m_server.Url(QStringLiteral("/base/")));
    // Taken from FilesUrl() after the base has changed, so that the scheme is the one thing wrong
    // with the address.
    QString plain = FilesUrl();
    plain.replace(QStringLiteral("https://"), QStringLiteral("http://"));
    EXPECT_FALSE(MakeApiRequest(plain, kToken, {}).hasRawHeader("Authorization"));
    // Right host and scheme, but "/other/" is not under "/base/". The passcode header follows the
    // same rule as the token.
    EXPECT_FALSE(MakeTotpRequest(m_server.Url(QStringLiteral("/other/login")), QStringLiteral("1"), kToken, {})
                     .hasRawHeader("X-Auth-TOTP"));
    // The counter-check: with the same token and base over HTTPS the header is there, so the
    // refusals above come from the address.
    EXPECT_EQ(MakeApiRequest(FilesUrl(), kToken, {}).rawHeader("Authorization"), "JWT " + kToken.toUtf8());
}

// The preview path is handed over already escaped and must go out as it is; escaping it again
// would turn "%20" into "%2520".
TEST_F(CloudApiRequests, GetPreviewCarriesOnlyThePlainHeaders)
{
    QByteArray reply;
    EXPECT_TRUE(GetPreview("/m1/w100-h80-cpad0/my%20chair.jpeg", reply).IsOk());
    const LoopbackWebServer::Request& seen = Last();
    EXPECT_EQ(seen.requestLine, QByteArray("GET /api/files/preview/m1/w100-h80-cpad0/my%20chair.jpeg HTTP/1.1"));
    EXPECT_EQ(seen.headers.value("accept-version"), QByteArray("*"));
    EXPECT_EQ(seen.headers.value("accept-encoding"), QByteArray("gzip, deflate"));
    EXPECT_TRUE(seen.headerLines.contains(kUserAgent));
    for (const QByteArray name : {"authorization", "content-type", "x-auth-totp"})
        EXPECT_FALSE(seen.headers.contains(name)) << name.constData();
    // Only the API's media type is ruled out here; another Accept value, or none, passes.
    EXPECT_NE(seen.headers.value("accept"), QByteArray("application/vnd.api+json"));
}

// An identifier must stay one path segment. Slashes, "?" and "#" are escaped, so "../x" becomes
// "..%2Fx" and cannot climb to another resource. What escaping cannot make harmless is refused
// before sending.
TEST_F(CloudApiRequests, IdentifiersNeverReshapeTheAddress)
{
    QByteArray reply;
    EXPECT_TRUE(DeleteModel("../x", kToken, {}, reply).IsOk());
    EXPECT_EQ(Last().requestLine, QByteArray("DELETE /api/files/..%2Fx HTTP/1.1"));
    EXPECT_TRUE(GetModelInfo("a?b#c", kToken, {}, reply).IsOk());
    EXPECT_EQ(Last().requestLine, QByteArray("GET /api/files/info/a%3Fb%23c HTTP/1.1"));
    EXPECT_TRUE(ActivateUser("a/../../b", reply).IsOk());
    EXPECT_EQ(Last().target, QByteArray("/api/users/activate/token=a%2F..%2F..%2Fb"));

    // Taken after the three requests that do go out, to prove at the end that the refused ones
    // sent nothing.
    const size_t sent = m_server.Requests().size();
    struct Refused
    {
        const char* name;
        std::function<VexaNetworkStatus()> call;
    };
    // Dots are not changed by percent-escaping, so "." and ".." would still be read as path steps,
    // and an empty id would address the collection itself. GetPreview takes a whole path, so there
    // dot segments, their "%2e" form in either case and a query are refused.
    const std::vector<Refused> refused = {
        {"DeleteModel ..", [&] { return DeleteModel("..", kToken, {}, reply); }},
        {"DeleteModel empty", [&] { return DeleteModel("", kToken, {}, reply); }},
        {"GetModelInfo .", [&] { return GetModelInfo(".", kToken, {}, reply); }},
        {"GetDownloadUrls ..", [&] { return GetDownloadUrls("..", kToken, {}, reply); }},
        {"GetUser empty", [&] { return GetUser("", kToken, {}, reply); }},
        {"GetInvoice ..", [&] { return GetInvoice("..", kToken, {}, reply); }},
        {"OrderPlan .", [&] { return OrderPlan(".", kToken, {}, reply); }},
        {"ExecuteAgreement empty", [&] { return ExecuteAgreement("", kToken, {}, reply); }},
        {"ActivateUser ..", [&] { return ActivateUser("..", reply); }},
        {"GetPreview climbing", [&] { return GetPreview("/m1/../../users/me", reply); }},
        {"GetPreview encoded dots", [&] { return GetPreview("/m1/%2e%2E/x.jpeg", reply); }},
        {"GetPreview query", [&] { return GetPreview("/m1/x.jpeg?a=1", reply); }},
    };
    for (const Refused& r : refused) {
        reply = "stale";
        const VexaNetworkStatus status = r.call();
        // This 400 is made locally, in the shape of a server answer, so callers need no separate
        // path for it. It is final and leaves no old reply behind.
        EXPECT_EQ(status.HttpCode(), 400) << r.name;
        EXPECT_EQ(status.Reason(), QStringLiteral("Invalid identifier")) << r.name;
        EXPECT_TRUE(status.IsFinal()) << r.name;
        EXPECT_TRUE(reply.isEmpty()) << r.name;
    }
    EXPECT_EQ(m_server.Requests().size(), sent);
}

// Both paths answer 429, but only the challenge is turned into a final 400 with its own reason.
// The password reset keeps the server's code.
TEST_F(CloudApiRequests, ChallengeRateLimitBecomesFinalOthersPassThrough)
{
    LoopbackWebServer::Response limited;
    limited.status = 429;
    limited.body = "{\"errors\":[]}";
    m_server.Script("POST", "/api/users/challenge", limited);
    m_server.Script("POST", "/api/users/reset", limited);
    QByteArray reply;
    const VexaNetworkStatus challenge = RequestChallenge("{}", reply);
    EXPECT_EQ(challenge.HttpCode(), 400);
    EXPECT_EQ(challenge.Reason(), QStringLiteral("Too Many Requests"));
    EXPECT_TRUE(challenge.IsFinal());
    // The server's body is still handed on, although the status has been rewritten.
    EXPECT_EQ(reply, limited.body);
    const VexaNetworkStatus reset = RequestPasswordReset("{}", reply);
    EXPECT_EQ(reset.HttpCode(), 429);
    // Rewriting touches the HTTP code, not the network error: both calls report the same non-zero
    // value.
    EXPECT_EQ(challenge.NetworkError(), reset.NetworkError());
    EXPECT_NE(challenge.NetworkError(), 0);
}

// The flag is read for each request and not once at start-up, so switching it takes effect without
// building anything anew.
TEST_F(CloudApiRequests, StagingModeIsSeenByTheNextRequest)
{
    QByteArray reply;
    EXPECT_TRUE(GetPlans({}, kToken, {}, reply).IsOk());
    EXPECT_EQ(Last().target, QByteArray("/api/payments/plans"));
    Settings::General().StagingMode = true;
    EXPECT_TRUE(GetPlans({}, kToken, {}, reply).IsOk());
    EXPECT_EQ(Last().target, QByteArray("/staging/api/payments/plans"));
    // The staging base counts as a configured one too, so the token goes along.
    EXPECT_EQ(Last().headers.value("authorization"), "JWT " + kToken.toUtf8());
}

// The reply stays compressed. Qt does not inflate a body when the request sets Accept-Encoding
// itself, as these do, so whoever reads the reply has to inflate it.
TEST_F(CloudApiRequests, CompressedBodiesArriveAsSent)
{
    LoopbackWebServer::Response zipped;
    zipped.body = "{\"data\":{}}";
    zipped.gzip = true;
    m_server.Script("GET", "/api/users/me", zipped);
    QByteArray reply;
    EXPECT_TRUE(GetMe({}, kToken, {}, reply).IsOk());
    EXPECT_EQ(reply, velmoratest::GzipBytes(zipped.body));
}

// Covers a passcode, a token that is sent and a token in a call refused locally. Both the
// application's log and Qt's messages are searched.
TEST_F(CloudApiRequests, NoLogLineHoldsATokenOrPasscode)
{
    QByteArray reply;
    Login("{}", QStringLiteral("98 7654"), reply);
    GetMe({}, kToken, {}, reply);
    DeleteModel("..", kToken, {}, reply);
    QStringList lines = velmoratest::TakeLogLines();
    {
        // Another thread may still be logging through KeepMessage().
        std::lock_guard<std::mutex> lock(g_messagesMutex);
        lines += g_messages;
    }
    for (const QString& line : lines) {
        EXPECT_FALSE(line.contains(kToken)) << line.toStdString();
        // The passcode is looked for in the form in which it is sent, with the blank removed.
        EXPECT_FALSE(line.contains(QStringLiteral("987654"))) << line.toStdString();
    }
}

// Stands outside the fixture, so it sets the proxy and endpoints itself and puts the endpoints
// back. It really waits the ten seconds.
TEST(CloudApiTimeLimits, SilentPeerEndsLoginAtTenSeconds)
{
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    velmoratest::SilentPort silent;
    // Comes before the endpoints are changed, so leaving here has nothing to undo.
    ASSERT_TRUE(silent.IsOpen());
    PointApiAt(silent.Url(QStringLiteral("/")), silent.Url(QStringLiteral("/")));
    QElapsedTimer clock;
    clock.start();
    QByteArray reply = "stale";
    const VexaNetworkStatus status = Login("{}", QString(), reply);
    const qint64 elapsed = clock.elapsed();
    CloudEndpoints::Install(CloudEndpoints::BuiltIn());
    // Running out of time yields neither an HTTP code nor a network error; a caller sees it by
    // both being 0.
    EXPECT_EQ(status.HttpCode(), 0);
    EXPECT_EQ(status.NetworkError(), 0);
    EXPECT_TRUE(reply.isEmpty());
    // The lower bound rules out a connection that failed at once; the upper one would be broken by
    // a second full wait, 10 s + 10 s.
    EXPECT_GE(elapsed, 10000);
    EXPECT_LT(elapsed, 20000);
}

} // namespace
