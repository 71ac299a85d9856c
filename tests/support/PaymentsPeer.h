#pragma once

#include "tests/support/CloudPeer.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace velmoratest {

// The payments routes of the cloud peer with the approval page beside them,
// and the same page on a plain-HTTP server of its own: a page off the
// payment host, which the studio must refuse. The web engine loads the
// cloud's page only when told to ignore certificate errors (it does not
// read the suites' certificate).
class PaymentsPeer
{
public:
    explicit PaymentsPeer(CloudPeer& cloud);

    bool Start();

    // One transaction resource object.
    static QByteArray Transaction(const QByteArray& id, qint64 dateMs, const QByteArray& amount,
                                  const QByteArray& status, const QByteArray& description = "Payment");
    // The transactions in pages of pageSize, each page's "links"."next"
    // naming the next offset (the last page has none).
    void ScriptTransactions(const std::vector<QByteArray>& transactions, int pageSize = 100);
    // POST api/payments/sales answering with the approval address.
    void ScriptSale(const QString& approvalUrl);
    // GET api/cp/billing/invoice answering with each address in turn.
    void ScriptInvoices(const std::vector<QString>& addresses);
    // A file served at the path under the cloud peer.
    void ServeFile(const QByteArray& path, const QByteArray& bytes, const QByteArray& contentType);

    // The approval page's address on the payment host, the same page's on
    // another host, and how often each was loaded.
    QString ApprovalPageUrl() const;
    QString OffHostPageUrl() const;
    int ApprovalPageLoads() const;
    int OffHostPageLoads() const;

    static const char* TransactionsPath() { return "/api/payments/transactions"; }

private:
    CloudPeer& m_cloud;
    LoopbackWebServer m_provider;
};

} // namespace velmoratest
