// Addresses from cloud replies: which ones a request may use, and what of
// them a log line or an error text may show.
#include "Module/Cloud/Common/DownloadService.h"
#include "Module/Cloud/Common/TransferLinks.h"
#include "Module/Cloud/Common/VexaNetworkManager.h"
#include "tests/support/LoopbackWebServer.h"

#include <QNetworkProxy>
#include <QNetworkRequest>

#include <gtest/gtest.h>

namespace {

using velmoratest::LoopbackWebServer;

TEST(TransferLinks, OnlyHttpsOrLoopbackHttpIsUsable)
{
    // Started without a certificate, so its own address is a plain http one with a port chosen at
    // run time.
    LoopbackWebServer server;
    ASSERT_TRUE(server.Start());
    const struct
    {
        QString link;
        bool usable;
    } cases[] = {
        {QStringLiteral("file:///home/user/photo.jpg"), false},
        {QStringLiteral("http://example.org/u"), false},
        {QStringLiteral("ftp://h/u"), false},
        {QStringLiteral("https://h/u"), true},
        {server.Url(QStringLiteral("/u")), true}, // http://127.0.0.1:port/u
        {QStringLiteral("http://localhost:8080/u"), true},
        {QStringLiteral("http://[::1]/u"), true},
        {QString(), false},
        {QStringLiteral("/relative/u"), false},
        {QStringLiteral("https:///no-host"), false},
        {QStringLiteral("HTTPS://H/u?X-Signature=abc"), true},
        {QStringLiteral("http://127.0.0.1.example.org/u"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cloudlinks::IsUsableLink(c.link), c.usable) << c.link.toStdString();
}

TEST(TransferLinks, ShownFormsKeepNeitherQueryNorUserInfo)
{
    // User info, query and fragment all go; scheme, host and path stay.
    EXPECT_EQ(cloudlinks::LoggableLink(QStringLiteral("https://u:pw@h/a/b?X-Signature=secret#f")),
              QStringLiteral("https://h/a/b"));
    EXPECT_EQ(cloudlinks::LoggableLink(QStringLiteral("file:///home/user/photo.jpg?x=secret")),
              QStringLiteral("file:///home/user/photo.jpg"));
    // Not an address Qt reads: still nothing after the marks.
    EXPECT_EQ(cloudlinks::LoggableLink(QStringLiteral("ht tp://u:pw@h/a?secret")), QStringLiteral("ht tp://h/a"));

    // The query is percent-encoded here, while the text below shows it decoded, with a bare space
    // in it. A cut that ended at the first space would leave "cret" behind, so the known address
    // is passed along to be matched in that form too. The second address is not known beforehand
    // and still loses its user info and query.
    const QUrl known(QStringLiteral("https://h/a?X-Signature=se%20cret"));
    const QString text = cloudlinks::WithoutLinkSecrets(
        QStringLiteral("Error transferring https://h/a?X-Signature=se cret - server replied: and "
                       "https://u:pw@o/p?k=secret2"),
        known);
    EXPECT_EQ(text, QStringLiteral("Error transferring https://h/a - server replied: and https://o/p"));
}

// A peer that sends no reason phrase: Qt's error text, which names the whole
// request address, stands in for it.
TEST(TransferLinks, AReasonMadeFromQtsTextHoldsNoSignedQuery)
{
    // A proxy set for the application could otherwise take the loopback requests.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    velmoratest::TrustTestCertificate();
    LoopbackWebServer server;
    ASSERT_TRUE(server.UseTestCertificate());
    ASSERT_TRUE(server.Start());
    LoopbackWebServer::Response nameless;
    // Nothing follows the space after 503, which makes the reason phrase empty.
    nameless.rawAnswer = "HTTP/1.1 503 \r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    server.Script("GET", "/signed", nameless);
    server.Script("PUT", "/signed", nameless);
    const QString url = server.Url(QStringLiteral("/signed?X-Signature=secret&user=me"));

    // Each manager is a temporary gone at the end of its statement, so a reply has to stay usable
    // without the manager that made it.
    const auto got = VexaNetworkManager(10000).Get(QNetworkRequest(QUrl(url)));
    const auto put = VexaNetworkManager(10000).Put(QNetworkRequest(QUrl(url)), "bytes");
    for (const auto& reply : {got, put}) {
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->GetStatus().HttpCode(), 503);
        // Proves that a substitute text was really filled in; with an empty reason the next check
        // would pass without showing anything.
        EXPECT_FALSE(reply->GetStatus().Reason().trimmed().isEmpty());
        EXPECT_FALSE(reply->GetStatus().Reason().contains(QLatin1String("secret")))
            << reply->GetStatus().Reason().toStdString();
        EXPECT_FALSE(reply->GetStatus().ToString().contains(QLatin1String("secret")));
    }

    // A final answer, so the download is not tried again.
    LoopbackWebServer::Response missing;
    missing.rawAnswer = "HTTP/1.1 404 \r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    server.Script("GET", "/gone", missing);
    DownloadService service;
    QByteArray output;
    EXPECT_FALSE(service.DownloadToBuffer(server.Url(QStringLiteral("/gone?X-Signature=secret")), output));
    // Shows that the scripted answer arrived, so the reason checked next belongs to it and not to
    // a failed connection.
    EXPECT_EQ(service.GetStatus().HttpCode(), 404);
    EXPECT_FALSE(service.GetStatus().Reason().contains(QLatin1String("secret")))
        << service.GetStatus().Reason().toStdString();
}

} // namespace
