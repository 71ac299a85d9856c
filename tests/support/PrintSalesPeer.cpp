/*
 * Answers the sale of a print order by recomputing its amounts from what the print peer knows of
 * the cart. Start hooks Answer into the cloud peer; Answer reads the request, then either hands it
 * to Refuse or numbers it and replies with an approve link. Sold and refused requests both end up
 * in m_sales, in the order they were settled. m_mutex guards the settings, that list and the
 * counter, since requests may be answered while a test calls the setters or Sales.
 */
#include "tests/support/PrintSalesPeer.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace velmoratest {

namespace {

// The client sends single-precision amounts: they are compared as such.
bool SameAmount(double sent, double expected)
{
    return static_cast<float>(sent) == static_cast<float>(expected);
}

double MarkedUp(double quoted, double markupPercent)
{
    // Adding 0.5 before floor rounds to the nearest cent. A quote of 10.37 at 20 percent gives
    // 12.444, then 1244.9, then 1244 cents, so 12.44. The result is held at zero or above.
    const double cents = std::floor((quoted * markupPercent / 100.0 + quoted) * 100.0 + 0.5);
    return std::max(cents / 100.0, 0.0);
}

} // namespace

PrintSalesPeer::PrintSalesPeer(CloudPeer& cloud, PrintServicePeer& print, double markupPercent)
    : m_cloud(cloud)
    , m_print(print)
    , m_markup(markupPercent)
{
}

void PrintSalesPeer::SetAuthorization(const QByteArray& authorization)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_authorization = authorization;
}

void PrintSalesPeer::SetApproveLink(const QString& link)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_approveLink = link;
}

bool PrintSalesPeer::Start()
{
    LoopbackWebServer::Response page;
    page.contentType = "text/html";
    page.body = QByteArray("<html><body style=\"font-family: sans-serif\"><h1>") + PageHeading()
                + "</h1><p>Card details are entered on this page only.</p></body></html>";
    m_cloud.Server().Script("GET", "/print-order", page);
    // The handler keeps a pointer to this object, so the object must outlive the requests the
    // cloud peer may still pass on.
    m_cloud.Route("POST", Path(), [this](const LoopbackWebServer::Request& request) { return Answer(request); });
    return true;
}

std::vector<PrintSalesPeer::Sale> PrintSalesPeer::Sales() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sales;
}

QString PrintSalesPeer::PageUrl(int sale) const
{
    return m_cloud.Server().Url(QStringLiteral("/print-order?sale=%1").arg(sale));
}

LoopbackWebServer::Response PrintSalesPeer::Refuse(Sale sale, int status, const QByteArray& reason)
{
    // The sale came in by value, so the outcome is written to a copy and then stored. The lock is
    // taken here, so a caller must not hold m_mutex.
    sale.status = status;
    sale.refusal = reason;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sales.push_back(sale);
    return CloudPeer::ApiError(status, reason, status == 401 ? 3 : 21);
}

LoopbackWebServer::Response PrintSalesPeer::Answer(const LoopbackWebServer::Request& request)
{
    Sale sale;
    const QJsonObject attributes = QJsonDocument::fromJson(request.body)
                                       .object()
                                       .value(QStringLiteral("data"))
                                       .toObject()
                                       .value(QStringLiteral("attributes"))
                                       .toObject();
    const QJsonObject cart = attributes.value(QStringLiteral("cart")).toObject();
    sale.cartId = cart.value(QStringLiteral("id")).toString().toUtf8();
    sale.shippingType = cart.value(QStringLiteral("shipping_type")).toString();
    // A missing or non-numeric amount is recorded as -1, which cannot equal an expected price, so
    // it is refused below and can still be recognised in Sales.
    sale.amount = attributes.value(QStringLiteral("amount")).toDouble(-1.0);
    sale.shippingPrice = cart.value(QStringLiteral("shipping_price")).toDouble(-1.0);
    sale.printingPrice = cart.value(QStringLiteral("printing_price")).toDouble(-1.0);
    sale.servicePrice = cart.value(QStringLiteral("service_price")).toDouble(-1.0);
    sale.userPrice = cart.value(QStringLiteral("user_price")).toDouble(-1.0);

    QByteArray authorization;
    {
        // The value is copied and the lock dropped at once, because Refuse locks the same mutex.
        std::lock_guard<std::mutex> lock(m_mutex);
        authorization = m_authorization;
    }
    // While no authorization has been set, every sale is refused, even one that sends an empty
    // header.
    if (authorization.isEmpty() || request.headers.value("authorization") != authorization)
        return Refuse(sale, 401, "Not authorized");
    if (attributes.value(QStringLiteral("type")).toInt(-1) != 2)
        return Refuse(sale, 422, "A print order sale has type 2");

    double subTotal = 0.0;
    double shipping = 0.0;
    if (!m_print.CartSubTotal(sale.cartId, subTotal))
        return Refuse(sale, 422, "Unknown cart");
    if (!PrintServicePeer::ServicePrice(sale.shippingType, shipping))
        return Refuse(sale, 422, "Unknown shipping type");
    // The markup applies to the subtotal and not to the shipping. With a subtotal of 100, shipping
    // of 10 and 20 percent, the service price is 110 and the user price 130.
    const double user = shipping + MarkedUp(subTotal, m_markup);
    if (!SameAmount(sale.shippingPrice, shipping) || !SameAmount(sale.printingPrice, subTotal)
        || !SameAmount(sale.servicePrice, shipping + subTotal) || !SameAmount(sale.userPrice, user)
        || !SameAmount(sale.amount, user))
        return Refuse(sale, 422, "The amounts do not match the cart");

    sale.status = 201;
    QString link;
    int number = 0;
    {
        // One lock covers the number and the record, so the nth sold entry in m_sales is the sale
        // numbered n. Refusals do not use up a number.
        std::lock_guard<std::mutex> lock(m_mutex);
        number = ++m_sold;
        link = m_approveLink;
        m_sales.push_back(sale);
    }
    if (link.isEmpty())
        link = PageUrl(number);
    const QJsonObject reply{
        {QStringLiteral("data"),
         QJsonObject{{QStringLiteral("type"), QStringLiteral("sale")},
                     {QStringLiteral("id"), QStringLiteral("print-sale-%1").arg(number)},
                     {QStringLiteral("links"), QJsonObject{{QStringLiteral("approve"), link}}},
                     {QStringLiteral("meta"), QJsonObject{{QStringLiteral("token"), QStringLiteral("EC-%1").arg(number)}}}}},
    };
    return CloudPeer::Json(201, QJsonDocument(reply).toJson(QJsonDocument::Compact));
}

} // namespace velmoratest
