/*
 * Sends the payment requests of the cloud API and turns their JSON replies into plans,
 * transactions and links. Requests go through Send, which adds the user's token, retries, keeps
 * the error and inflates the reply; purchases add Purchase on top, which checks the approval page
 * before handing it out. SetUserInfo has to come first, since without a user the token strings are
 * empty. The static parsers and body builders touch no member state and can be used without a
 * request. Plans, the last error and the last sale token stay in the instance between calls.
 */
#include "screens/account/payment/PaymentService.h"

#include "Module/Cloud/Common/CloudEndpoints.h"
#include "Module/Cloud/Common/OrbApiRequestBuilders.h"
#include "Module/Cloud/Common/OrbApiRequests.h"
#include "Module/Cloud/Common/ReplyErrors/ReplyErrors.h"
#include "Module/Cloud/Common/ReplyInflater.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/WebLinks/LinkMarkup.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <cmath>

namespace {

// Where approval pages may be: the provider's address when the build names
// one, otherwise the payment requests' own.
QUrl PaymentPages()
{
    const QString provider = CloudEndpoints::Current().paymentPages;
    return QUrl(provider.isEmpty() ? orbqApi::PaymentsUrl() : provider);
}

// The waiting notice comes after this many failed attempts.
constexpr int kAttemptsBeforeWaiting = 5;

// The cloud answered, but with an approval page this program does not
// follow: told as a failed answer, not as a failed connection.
constexpr int kRefusedPageCode = 502;

QByteArray JsonText(const QString& text)
{
    // A one-element array is the shortest way to have Qt escape a string.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    // Removing the first and last byte strips the brackets but keeps the quotes: a"b becomes
    // ["a\"b"] and then "a\"b". Callers must not add quotes of their own.
    return array.mid(1, array.size() - 2);
}

// QJsonDocument writes a float widened to double with 17 digits (19.99
// becomes 19.989999771118164); the shortest decimal that reads back as the
// same float is what the price was.
QByteArray JsonFloat(float value)
{
    // JSON has no form for infinity or NaN; writing one would make the whole body unreadable.
    if (!std::isfinite(value))
        return "0";
    // For 19.99 the tries are 2e+01, 20, 20 and then 19.99, which reads back as the same float and
    // is returned. Exponent forms such as 2e+01 are valid JSON numbers too.
    for (int digits = 1; digits < 10; ++digits) {
        const QByteArray text = QByteArray::number(static_cast<double>(value), 'g', digits);
        if (text.toFloat() == value)
            return text;
    }
    // Nine significant digits are enough to restore a float, so the loop normally returns before
    // this line.
    return QByteArray::number(static_cast<double>(value), 'g', 9);
}

QString WebLinkOrEmpty(const QString& link)
{
    return LinkMarkup::IsWebLink(link) ? link : QString();
}

} // namespace

PaymentService::PaymentService() = default;

PaymentService::~PaymentService() = default;

void PaymentService::SetUserInfo(SharedUserInfo user)
{
    m_user = std::move(user);
}

SharedPlanData PaymentService::ParsePlan(const QJsonObject& object)
{
    // The leading :: picks the free function; without it the call would find this member again and
    // recurse without end.
    return ::ParsePlan(object);
}

void PaymentService::HandleErrorReply(const QByteArray& body, const VexaNetworkStatus& status)
{
    // Nothing resets this on a later success, so the error is meaningful only right after a call
    // that failed.
    m_lastError = cloud::MakeLastError(body, status);
}

// Returns true only for an answered request, with the reply already uncompressed. On failure the
// reply is used to build the error and is left as it came.
bool PaymentService::Send(const Call& call, QByteArray& reply)
{
    // The token is read once, before the loop, so all attempts of one request carry the same one.
    const QString token = m_user ? m_user->jwt : QString();
    const QString tokenType = m_user ? m_user->tokenType : QString();
    const VexaNetworkStatus status = RetryWithWaiting(
        [&] {
            // Each attempt starts with an empty body, so nothing from a failed attempt can mix
            // with the next answer.
            reply.clear();
            return call(token, tokenType, reply);
        },
        false, kAttemptsBeforeWaiting);
    if (!status.IsOk()) {
        HandleErrorReply(reply, status);
        return false;
    }
    // The static parsers call UncompressReply again because they also accept bodies that did not
    // pass through here.
    reply = cloud::UncompressReply(reply);
    return true;
}

std::vector<SharedPlanData> PaymentService::RequestPlans(bool clear)
{
    if (clear)
        m_plans.clear();
    // An empty cache counts as not loaded: after a failure, or an answer without usable plans, the
    // next call asks the cloud again.
    if (!m_plans.empty())
        return m_plans;

    QByteArray reply;
    const bool ok = Send(
        [](const QString& token, const QString& tokenType, QByteArray& body) {
            return orbqApi::GetPlans(QByteArray(), token, tokenType, body);
        },
        reply);
    if (ok)
        m_plans = ParsePlans(reply);
    return m_plans;
}

// Searches the cache itself, not the result of RequestPlans. After a failed request the loop has
// nothing to visit and null comes back, so null can mean either an unknown identifier or a
// failure.
SharedPlanData PaymentService::FindPlan(const QString& identifier)
{
    if (m_plans.empty())
        RequestPlans(true);
    for (const SharedPlanData& plan : m_plans)
        if (plan->monthId == identifier || plan->yearId == identifier)
            return plan;
    return nullptr;
}

std::vector<SharedPlanData> PaymentService::ParsePlans(const QByteArray& body)
{
    std::vector<SharedPlanData> plans;
    // A body that is not JSON gives an empty document here, and the missing "data" then reads as
    // an empty array, so no separate error check is needed.
    const QJsonObject document = QJsonDocument::fromJson(cloud::UncompressReply(body)).object();
    for (const QJsonValue& entry : document.value(QStringLiteral("data")).toArray())
        if (SharedPlanData plan = ParsePlan(entry.toObject()))
            plans.push_back(std::move(plan));
    // Amounts are finite (AmountOf), so the order is strict and weak.
    std::sort(plans.begin(), plans.end(), [](const SharedPlanData& a, const SharedPlanData& b) {
        // Plans with equal monthly amounts come out in no fixed order, as std::sort is not stable.
        return a->monthAmount < b->monthAmount;
    });
    return plans;
}

bool PaymentService::IsOnPaymentHost(const QString& link)
{
    // A link without a host, such as a relative path, fails the test below and counts as not on
    // the payment host.
    const QUrl page(link.trimmed(), QUrl::TolerantMode);
    const QUrl payments = PaymentPages();
    if (!page.isValid() || page.host().isEmpty() || !payments.isValid())
        return false;
    // Scheme, host and port together: another port of the same machine is
    // another service, and a plain page beside an https API could be read
    // or changed on the way.
    const auto defaultPort = [](const QUrl& url) { return url.scheme() == QLatin1String("https") ? 443 : 80; };
    return page.scheme() == payments.scheme() &&
           page.host().compare(payments.host(), Qt::CaseInsensitive) == 0 &&
           page.port(defaultPort(page)) == payments.port(defaultPort(payments));
}

// Shared path of the three purchases. The outputs are written only after both checks pass, so a
// failure leaves them untouched. Success may still mean an empty approvalUrl, which the caller has
// to test before opening anything.
bool PaymentService::Purchase(const Call& call, QString& approvalUrl, QByteArray* replyOut)
{
    QByteArray reply;
    if (!Send(call, reply))
        return false;
    const QString page = ParseApprovalUrl(reply);
    // The page is opened with the user's session: only where the payment
    // requests themselves go.
    if (!page.isEmpty() && !IsOnPaymentHost(page)) {
        LogHub::Log(QStringLiteral("Payment page refused: %1 is not on the payment service's host %2")
                        .arg(QUrl(page, QUrl::TolerantMode).host(), PaymentPages().host()),
                    false);
        // Send succeeded and stored no error, so it is set here; otherwise GetLastError would
        // still show an earlier one.
        m_lastError = orbqApi::OrbError(QString(), TranslatorMessage::Tr(QStringLiteral("#PaymentPageNotOnPaymentHost")),
                                        kRefusedPageCode);
        return false;
    }
    approvalUrl = page;
    if (replyOut)
        *replyOut = reply;
    return true;
}

bool PaymentService::SwitchPlan(const QString& planId, QString& approvalUrl)
{
    // The body is built once outside the lambda, so each retry sends the same bytes. Capturing it
    // by reference works because Purchase returns only after the retry loop has ended.
    const QByteArray body = SwitchBody(planId);
    return Purchase(
        [&](const QString& token, const QString& tokenType, QByteArray& reply) {
            return orbqApi::SwitchPlan(body, token, tokenType, reply);
        },
        approvalUrl);
}

bool PaymentService::BuyExtraModels(int count, QString& approvalUrl)
{
    const QByteArray body = SaleBody(count);
    return Purchase(
        [&](const QString& token, const QString& tokenType, QByteArray& reply) {
            return orbqApi::CreateSale(body, token, tokenType, reply);
        },
        approvalUrl);
}

bool PaymentService::PayPrintOrder(const QString& cartId, const QString& shippingType, float shippingPrice,
                                   float printingPrice, float servicePrice, float userPrice, QString& approvalUrl)
{
    const QByteArray body =
        PrintOrderBody(cartId, shippingType, shippingPrice, printingPrice, servicePrice, userPrice);
    QByteArray reply;
    const bool ok = Purchase(
        [&](const QString& token, const QString& tokenType, QByteArray& answer) {
            return orbqApi::CreateCustomSale(body, token, tokenType, answer);
        },
        approvalUrl, &reply);
    // The token comes from the same reply as the approval page. A failed order leaves the token of
    // an earlier one in place, and a successful reply without a token empties it.
    if (ok)
        m_saleToken = ParseSaleToken(reply);
    return ok;
}

std::vector<SharedTransactionData> PaymentService::RequestTransactions(const SharedUserInfo& owner,
                                                                       PaymentStatus filter)
{
    std::vector<SharedTransactionData> transactions;
    // The owner only chooses whose transactions are listed; the request is still authorised with
    // the token of the user given to SetUserInfo.
    const QByteArray ownerId = owner ? owner->id.toUtf8() : QByteArray();
    int offset = 0;
    for (;;) {
        QByteArray reply;
        const bool ok = Send(
            [&](const QString& token, const QString& tokenType, QByteArray& body) {
                return orbqApi::GetTransactions(ownerId, token, tokenType, offset, body);
            },
            reply);
        if (!ok)
            return transactions;
        // The page's entries are appended before the next link is looked at, so the last page is
        // included.
        const QString next = ParseTransactionsPage(reply, filter, transactions);
        if (next.isEmpty())
            return transactions;
        // A next page that does not move forward would be asked for ever.
        const int nextOffset = OffsetOfPage(next);
        // With offset 0, a next link with offset=20 is followed; if that page names offset=20
        // again, 20 <= 20 ends the loop. A link without a usable offset reads as 0 and ends it
        // too.
        if (nextOffset <= offset)
            return transactions;
        offset = nextOffset;
    }
}

QString PaymentService::ParseTransactionsPage(const QByteArray& body, PaymentStatus filter,
                                              std::vector<SharedTransactionData>& transactions)
{
    const QJsonObject document = QJsonDocument::fromJson(cloud::UncompressReply(body)).object();
    for (const QJsonValue& entry : document.value(QStringLiteral("data")).toArray()) {
        SharedTransactionData transaction = ParseTransaction(entry.toObject());
        if (filter == PaymentStatus::Unknown || transaction->status == filter)
            transactions.push_back(std::move(transaction));
    }
    // A missing or null link converts to an empty string, which the caller takes as the last page.
    return document.value(QStringLiteral("links")).toObject().value(QStringLiteral("next")).toString();
}

int PaymentService::OffsetOfPage(const QString& nextUrl)
{
    if (nextUrl.isEmpty())
        return 0;
    const QUrlQuery query(QUrl(nextUrl).query());
    bool isNumber = false;
    const int offset = query.queryItemValue(QStringLiteral("offset")).toInt(&isNumber);
    // "offset=40" gives 40, while "offset=abc" and "offset=-5" both give 0.
    return isNumber ? std::max(offset, 0) : 0;
}

QString PaymentService::ParseSaleToken(const QByteArray& body)
{
    // Each missing level reads as an empty object, so a reply without the token falls through to
    // an empty string.
    const QJsonObject document = QJsonDocument::fromJson(cloud::UncompressReply(body)).object();
    return document.value(QStringLiteral("data"))
        .toObject()
        .value(QStringLiteral("meta"))
        .toObject()
        .value(QStringLiteral("token"))
        .toString();
}

QString PaymentService::ParseApprovalUrl(const QByteArray& body)
{
    const QJsonObject document = QJsonDocument::fromJson(cloud::UncompressReply(body)).object();
    const QJsonObject links =
        document.value(QStringLiteral("data")).toObject().value(QStringLiteral("links")).toObject();
    // This checks only that the value is a web link; the comparison with the payment host is done
    // in Purchase.
    return WebLinkOrEmpty(links.value(QStringLiteral("approve")).toString());
}

QString PaymentService::RequestInvoiceUrl(const QString& transactionId)
{
    QByteArray reply;
    const QByteArray id = transactionId.toUtf8();
    const bool ok = Send(
        [&](const QString& token, const QString& tokenType, QByteArray& body) {
            return orbqApi::GetInvoice(id, token, tokenType, body);
        },
        reply);
    // The invoice reply is read as plain text, not JSON. Trimming removes a trailing line break
    // before the link test.
    return ok ? WebLinkOrEmpty(QString::fromUtf8(reply).trimmed()) : QString();
}

QByteArray PaymentService::SwitchBody(const QString& planId)
{
    // JsonText supplies the quotes around the value: for P1 the body is
    // {"data":{"type":"switch","attributes":{"plan":"P1"}}}.
    return R"({"data":{"type":"switch","attributes":{"plan":)" + JsonText(planId) + "}}}";
}

QByteArray PaymentService::SaleBody(int count)
{
    return R"({"data":{"type":"sale","attributes":{"amount":)" + QByteArray::number(count) + "}}}";
}

QByteArray PaymentService::PrintOrderBody(const QString& cartId, const QString& shippingType, float shippingPrice,
                                          float printingPrice, float servicePrice, float userPrice)
{
    // The user price is written twice, as the sale's amount and as the cart's "user_price", and
    // both must stay the same value. The four closing braces end cart, attributes, data and the
    // document.
    return R"({"data":{"type":"sale","attributes":{"amount":)" + JsonFloat(userPrice) + R"(,"type":2,"cart":{"id":)" +
           JsonText(cartId) + R"(,"shipping_type":)" + JsonText(shippingType) +
           R"(,"shipping_price":)" + JsonFloat(shippingPrice) + R"(,"printing_price":)" + JsonFloat(printingPrice) +
           R"(,"service_price":)" + JsonFloat(servicePrice) + R"(,"user_price":)" + JsonFloat(userPrice) + "}}}}";
}
