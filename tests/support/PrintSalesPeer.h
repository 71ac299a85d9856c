#pragma once

#include "tests/support/CloudPeer.h"
#include "tests/support/LoopbackWebServer.h"
#include "tests/support/PrintServicePeer.h"

#include <QByteArray>
#include <QString>

#include <mutex>
#include <vector>

namespace velmoratest {

// The cloud's sale of a 3D print order ("api/payments/sales-custom") on the
// cloud peer, checked against the print peer as the cloud would: the
// user's Authorization, "type" 2, a cart the print service made, a
// shipment service it offers, and every amount recomputed from the cart's
// subtotal, the service's price and the markup. A sale that passes is
// answered with the payment page the cloud peer serves beside the payments
// API (the studio opens no other), and a sale token. The web engine loads
// it only when told to ignore certificate errors: it does not read the
// suites' certificate.
class PrintSalesPeer
{
public:
    struct Sale
    {
        QByteArray cartId;
        QString shippingType;
        double amount = 0.0;
        double shippingPrice = 0.0;
        double printingPrice = 0.0;
        double servicePrice = 0.0;
        double userPrice = 0.0;
        int status = 0;        // what the peer answered
        QByteArray refusal;    // why it refused, empty when it sold
    };

    PrintSalesPeer(CloudPeer& cloud, PrintServicePeer& print, double markupPercent = 20.0);

    // The Authorization a sale must carry, for instance "JWT <token>".
    void SetAuthorization(const QByteArray& authorization);
    // Answers each later sale with this link in place of the page's.
    void SetApproveLink(const QString& link);
    bool Start();

    std::vector<Sale> Sales() const;
    // The page of the nth sale that passed (1 for the first).
    QString PageUrl(int sale) const;
    // The page's heading, which a screenshot shows.
    static const char* PageHeading() { return "Pay for your 3D print"; }

    static const char* Path() { return "/api/payments/sales-custom"; }

private:
    LoopbackWebServer::Response Answer(const LoopbackWebServer::Request& request);
    LoopbackWebServer::Response Refuse(Sale sale, int status, const QByteArray& reason);

    CloudPeer& m_cloud;
    PrintServicePeer& m_print;
    const double m_markup;
    mutable std::mutex m_mutex;
    QByteArray m_authorization;
    QString m_approveLink;
    std::vector<Sale> m_sales;
    int m_sold = 0;
};

} // namespace velmoratest
