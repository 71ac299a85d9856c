/*
 * Scripts ready-made answers on the cloud peer's web server for the payments, invoice and file
 * routes, and puts the approval page both there and on m_provider, a second server it owns. Start
 * places the page on both but starts only m_provider. The answers are built when a method is
 * called, not when a request comes in. The load counts are read back from the requests that the
 * servers recorded.
 */
#include "tests/support/PaymentsPeer.h"

#include <algorithm>

namespace velmoratest {

PaymentsPeer::PaymentsPeer(CloudPeer& cloud)
    : m_cloud(cloud)
{
}

bool PaymentsPeer::Start()
{
    LoopbackWebServer::Response page;
    page.contentType = "text/html";
    page.body = "<html><body><h1>Approve the payment</h1></body></html>";
    m_provider.Script("GET", "/approve", page);
    m_cloud.Server().Script("GET", "/approve", page);
    return m_provider.Start();
}

QByteArray PaymentsPeer::Transaction(const QByteArray& id, qint64 dateMs, const QByteArray& amount,
                                     const QByteArray& status, const QByteArray& description)
{
    // The arguments go into the JSON text unescaped, so a quote or backslash in one of them would
    // break the object. The date is a bare number, the amount a string.
    return R"({"id":")" + id + R"(","type":"transaction","attributes":{"date":)" + QByteArray::number(dateMs) +
           R"(,"amount":")" + amount + R"(","currency":"USD","payer":"p","description":")" + description +
           R"(","status":")" + status + R"("}})";
}

void PaymentsPeer::ScriptTransactions(const std::vector<QByteArray>& transactions, int pageSize)
{
    std::vector<CloudPeer::Response> pages;
    size_t offset = 0;
    // The body runs before the test, so an empty list still gives one page with empty data and no
    // next link. With 250 transactions and a pageSize of 100 the pages hold 100, 100 and 50.
    // pageSize must be positive, or offset would not move on.
    do {
        const size_t end = std::min(transactions.size(), offset + static_cast<size_t>(pageSize));
        QByteArray data;
        for (size_t i = offset; i < end; ++i)
            data += (i > offset ? "," : "") + transactions[i];
        QByteArray links;
        // The offset is the index of the next page's first transaction; limit stays 100 whatever
        // pageSize is.
        if (end < transactions.size())
            links = R"("next":")" + m_cloud.Server().Url(QString::fromLatin1(TransactionsPath())).toUtf8() +
                    "?limit=100&offset=" + QByteArray::number(static_cast<qulonglong>(end)) + R"(&owner=x")";
        pages.push_back(CloudPeer::Json(200, R"({"data":[)" + data + R"(],"links":{)" + links + R"(},"meta":{"pages":1}})"));
        offset = end;
    } while (offset < transactions.size());
    m_cloud.Server().Script("GET", TransactionsPath(), pages);
}

void PaymentsPeer::ScriptSale(const QString& approvalUrl)
{
    m_cloud.Server().Script("POST", "/api/payments/sales",
                            CloudPeer::Json(201, R"({"data":{"type":"sale","id":"s1","links":{"approve":")" +
                                                     approvalUrl.toUtf8() + R"("}}})"));
}

void PaymentsPeer::ScriptInvoices(const std::vector<QString>& addresses)
{
    std::vector<CloudPeer::Response> answers;
    for (const QString& address : addresses) {
        CloudPeer::Response answer;
        answer.body = address.toUtf8();
        answers.push_back(answer);
    }
    m_cloud.Server().Script("GET", "/api/cp/billing/invoice", answers);
}

void PaymentsPeer::ServeFile(const QByteArray& path, const QByteArray& bytes, const QByteArray& contentType)
{
    CloudPeer::Response file;
    file.body = bytes;
    file.contentType = contentType;
    m_cloud.Server().Script("GET", path, file);
}

QString PaymentsPeer::ApprovalPageUrl() const
{
    return m_cloud.Server().Url(QStringLiteral("/approve"));
}

QString PaymentsPeer::OffHostPageUrl() const
{
    return m_provider.Url(QStringLiteral("/approve"));
}

int PaymentsPeer::ApprovalPageLoads() const
{
    return static_cast<int>(m_cloud.RequestsTo("GET", "/approve").size());
}

int PaymentsPeer::OffHostPageLoads() const
{
    int loads = 0;
    // The prefix test also counts a load with a query after the path.
    for (const LoopbackWebServer::Request& request : m_provider.Requests())
        if (request.method == "GET" && request.target.startsWith("/approve"))
            ++loads;
    return loads;
}

} // namespace velmoratest
