#include "Module/Cloud/Common/OrbApiRequests.h"
#include "Module/Cloud/Common/ReplyInflater.h"
#include "tests/support/CloudPeer.h"
#include "tests/support/QtPrinters.h"

#include <QNetworkProxy>

#include <gtest/gtest.h>

using velmoratest::CloudPeer;

// The loopback cloud peer answers every route it scripts, in every body
// encoding, and keeps each request as sent.
TEST(CloudPeer, RoutesAnswerAndRecord)
{
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    CloudPeer peer;
    ASSERT_TRUE(peer.Start());
    peer.Install();
    const QByteArray document = R"({"data":{"id":"m1"}})";
    peer.ScriptFiles({CloudPeer::Json(201, document, CloudPeer::Body::Zlib)});
    peer.ScriptDownload("m 1", {CloudPeer::Json(200, document, CloudPeer::Body::Gzip)});
    peer.ScriptProcess({CloudPeer::Json(202, document)});
    peer.ScriptUpdate({CloudPeer::Json(200, document)});
    peer.ScriptAccess({CloudPeer::Json(200, document)});
    peer.ScriptDelete("m1", {CloudPeer::Json(204, QByteArray())});
    peer.ScriptMail({CloudPeer::ApiError(429, "Too many mails", 429)});

    struct Call
    {
        const char* method;
        QByteArray path;
        int code;
        std::function<VexaNetworkStatus(QByteArray&)> send;
    };
    const QString t = QStringLiteral("t");
    const Call calls[] = {
        {"POST", "/api/files", 201, [&](QByteArray& r) { return orbqApi::CreateFile("{}", t, {}, r); }},
        {"GET", "/api/files/download/m%201", 200, [&](QByteArray& r) { return orbqApi::GetDownloadUrls("m 1", t, {}, r); }},
        {"POST", "/api/files/process", 202, [&](QByteArray& r) { return orbqApi::ProcessModel("{}", t, {}, r); }},
        {"PATCH", "/api/files/update", 200, [&](QByteArray& r) { return orbqApi::UpdateModel("{}", t, {}, r); }},
        {"PUT", "/api/files/access", 200, [&](QByteArray& r) { return orbqApi::SetModelAccess("{}", t, {}, r); }},
        {"DELETE", "/api/files/m1", 204, [&](QByteArray& r) { return orbqApi::DeleteModel("m1", t, {}, r); }},
        {"POST", "/api/mails/send", 429, [&](QByteArray& r) { return orbqApi::SendMail("{}", t, {}, r); }},
    };
    for (const Call& call : calls) {
        QByteArray reply;
        const VexaNetworkStatus status = call.send(reply);
        EXPECT_EQ(status.HttpCode(), call.code) << call.path.toStdString();
        if (call.code != 204 && call.code != 429) {
            EXPECT_EQ(cloud::UncompressReply(reply), document) << call.path.toStdString();
        }
        const auto seen = peer.RequestsTo(call.method, call.path);
        ASSERT_EQ(seen.size(), 1u) << call.path.toStdString();
        EXPECT_EQ(seen[0].headers.value("authorization"), QByteArray("JWT t"));
    }

    // A dropped answer is a failure, a slow one arrives late.
    peer.ScriptInfo("u", "dropped", {CloudPeer::Dropped("{\"data\"")});
    QByteArray reply;
    EXPECT_FALSE(orbqApi::GetModelInfo("u", "dropped", t, {}, reply).IsOk());
    peer.ScriptInfo("u", "slow", {CloudPeer::Slow(CloudPeer::ModelStatus("processed"), 300)});
    EXPECT_TRUE(orbqApi::GetModelInfo("u", "slow", t, {}, reply).IsOk());
    EXPECT_TRUE(peer.ErrorReportDsn().startsWith(QStringLiteral("https://public:secret@127.0.0.1:")));
}
