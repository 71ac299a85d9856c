// The reply records, as the uploader's sender fills them, against a real
// loopback HTTP server.
#include "Module/Cloud/Common/MultiPart/MultiPartExchanges.h"
#include "Module/Cloud/Common/MultiPart/MultiPartHttp.h"
#include "tests/Module/Cloud/Common/MultiPart/PartPutRuns.h"
#include "tests/support/LoopbackWebServer.h"

#include <QNetworkProxy>

#include <gtest/gtest.h>

namespace {

using namespace multipart::internal;
using velmoratest::LoopbackWebServer;

// Each test gets its own server, so the last recorded request is the one that test sent.
class MultiPartSender : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.Start());
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    }

    // Sends as the uploader sends (a part's sender) and waits for the
    // reply record.
    HttpResponse Exchange(const HttpRequest& request)
    {
        // Despite its name, Put sends the request's own method; the GET and POST tests rely on
        // that. The head and the body bytes arrive apart, and WithBody joins them into one record.
        multiparttest::Answered answered = multiparttest::Put(request);
        return WithBody(std::move(answered.head), std::move(answered.bytes));
    }

    // Covers the common fields only. Tests that need a cut connection or extra header lines set
    // them on the returned value before scripting it.
    LoopbackWebServer::Response Answer(int status, QByteArray contentType, QByteArray body)
    {
        LoopbackWebServer::Response response;
        response.status = status;
        response.contentType = std::move(contentType);
        response.body = std::move(body);
        return response;
    }

    LoopbackWebServer m_server;
};

TEST_F(MultiPartSender, ContentTypeDecidesWhetherABodyIsJsonText)
{
    struct Case { QByteArray contentType; bool json; };
    // Case and parameters such as the charset do not matter, and a "+json" suffix counts as JSON
    // as well as the plain JSON types.
    const Case cases[] = {
        {"Application/JSON; charset=utf-8", true},
        {"application/vnd.api+json", true},
        {"text/json", true},
        {"text/plain", false},
        {"application/octet-stream", false},
    };
    for (const Case& c : cases) {
        m_server.Script("GET", "/reply", Answer(200, c.contentType, "{\"a\":1}"));
        // The method is left at its default, which has to be GET for the scripted answer to match.
        HttpRequest request;
        request.url = m_server.Url(QStringLiteral("/reply"));
        const HttpResponse response = Exchange(request);
        SCOPED_TRACE(c.contentType.constData());
        EXPECT_TRUE(response.Succeeded());
        EXPECT_EQ(response.isJson, c.json);
        ASSERT_TRUE(response.body.has_value());
        EXPECT_EQ(*response.body, QByteArray("{\"a\":1}"));
        // The raw bytes are kept for both kinds of body, but the text is set only for JSON, so it
        // must be tested before it is dereferenced.
        EXPECT_EQ(response.text.has_value(), c.json);
        if (c.json) {
            EXPECT_EQ(*response.text, QStringLiteral("{\"a\":1}"));
        }
    }
}

TEST_F(MultiPartSender, Only200And201Succeed)
{
    struct Case { int status; bool ok; };
    // 202 and 204 are successes in HTTP's terms but not here: only 200 and 201 count as a finished
    // step of the upload.
    const Case cases[] = {{200, true}, {201, true}, {202, false}, {204, false}, {404, false}, {500, false}};
    for (const Case& c : cases) {
        // HTTP allows no body with a 204, so that answer is scripted empty.
        m_server.Script("GET", "/status", Answer(c.status, "text/plain", c.status == 204 ? "" : "x"));
        HttpRequest request;
        request.url = m_server.Url(QStringLiteral("/status"));
        const HttpResponse response = Exchange(request);
        EXPECT_EQ(response.statusCode, c.status);
        EXPECT_EQ(response.Succeeded(), c.ok) << c.status;
    }
}

TEST_F(MultiPartSender, AConnectionFailureHasNoStatusAndAnErrorText)
{
    HttpRequest request;
    // No server answers at this URL, so there is no HTTP status and 0 stands for that. The body
    // stays unset, which is different from a reply with an empty body.
    request.url = velmoratest::RefusingUrl();
    const HttpResponse response = Exchange(request);
    EXPECT_EQ(response.statusCode, 0);
    EXPECT_NE(response.networkError, 0);
    EXPECT_FALSE(response.errorString.isEmpty());
    EXPECT_FALSE(response.Succeeded());
    EXPECT_FALSE(response.body.has_value());
}

TEST_F(MultiPartSender, A200WithANetworkErrorFails)
{
    LoopbackWebServer::Response cut = Answer(200, "application/json", QByteArray(4096, 'x'));
    // The connection closes after 200 of the bytes, well short of the 4096 in the body. A good
    // status is therefore not enough: Succeeded also needs the transfer to end without a network
    // error.
    cut.closeAfterBytes = 200;
    m_server.Script("GET", "/cut", cut);
    HttpRequest request;
    request.url = m_server.Url(QStringLiteral("/cut"));
    const HttpResponse response = Exchange(request);
    EXPECT_NE(response.networkError, 0);
    EXPECT_FALSE(response.Succeeded());
}

TEST_F(MultiPartSender, PartPutCarriesOnlyItsBytesAndFindsTheEtagInAnyCase)
{
    // HTTP header names ignore case, so the tag must be found under each of these spellings.
    for (const QByteArray& name : {QByteArray("ETag"), QByteArray("Etag"), QByteArray("etag")}) {
        LoopbackWebServer::Response stored = Answer(200, "text/plain", "");
        // The quotes are part of the tag and must be kept, because the completing request sends
        // the value back as it was received.
        stored.headerLines = {name + ": \"0123abcd\""};
        m_server.Script("PUT", "/bucket/part", stored);
        const QByteArray bytes(70000, 'p');
        const HttpResponse response =
            Exchange(PartRequest(m_server.Url(QStringLiteral("/bucket/part?X-Sig=secret")), bytes));
        EXPECT_TRUE(response.Succeeded());
        EXPECT_EQ(EtagOf(response), QStringLiteral("\"0123abcd\"")) << name.constData();
        const LoopbackWebServer::Request& seen = m_server.Requests().back();
        EXPECT_EQ(seen.method, QByteArray("PUT"));
        // The query must arrive unchanged, since the signature is in it.
        EXPECT_EQ(seen.target, QByteArray("/bucket/part?X-Sig=secret"));
        EXPECT_EQ(seen.body, bytes);
        EXPECT_FALSE(seen.headers.contains("authorization"));
        EXPECT_FALSE(seen.headers.contains("content-type"));
    }
    m_server.Script("PUT", "/bucket/none", Answer(200, "text/plain", ""));
    // A reply without the header gives an empty tag although the upload itself succeeded, so a
    // caller has to test for it.
    EXPECT_TRUE(EtagOf(Exchange(PartRequest(m_server.Url(QStringLiteral("/bucket/none")), "x"))).isEmpty());
}

TEST_F(MultiPartSender, PostsSendTheStandardHeadersAndJsonFlagAddsOnlyAMissingContentType)
{
    // One scripted answer serves both exchanges of this test.
    m_server.Script("POST", "/api/files", Answer(201, "application/vnd.api+json", "{}"));
    HttpRequest request;
    request.method = HttpMethod::Post;
    request.url = m_server.Url(QStringLiteral("/api/files"));
    request.headers = StandardHeaders(QString(), QStringLiteral("tok-1"), QStringLiteral("Velmora/1.0"));
    request.body = "{\"data\":{}}";
    // The standard headers already name a content type, and the flag must not replace it with its
    // own.
    request.jsonFlag = true;
    EXPECT_TRUE(Exchange(request).Succeeded());
    const LoopbackWebServer::Request& seen = m_server.Requests().back();
    EXPECT_EQ(seen.headers.value("authorization"), QByteArray("JWT tok-1"));
    EXPECT_EQ(seen.headers.value("content-type"), QByteArray("application/vnd.api+json"));
    EXPECT_EQ(seen.headers.value("accept"), QByteArray("application/vnd.api+json"));
    // The caller passes only the token type, the token and the user agent; the language comes from
    // StandardHeaders itself.
    EXPECT_EQ(seen.headers.value("accept-language"), QByteArray("ru"));
    EXPECT_EQ(seen.headers.value("accept-version"), QByteArray("*"));
    EXPECT_EQ(seen.headers.value("user-agent"), QByteArray("Velmora/1.0"));
    EXPECT_EQ(seen.body, request.body);

    // With no headers left, the flag has to supply the content type, and it gives plain
    // application/json instead of the API's own type.
    request.headers.clear();
    EXPECT_TRUE(Exchange(request).Succeeded());
    EXPECT_EQ(m_server.Requests().back().headers.value("content-type"), QByteArray("application/json"));
}

} // namespace
