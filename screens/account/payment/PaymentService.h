#pragma once

#include "Module/Cloud/Common/NetworkServiceBase.h"
#include "Module/Cloud/Common/OrbError.h"
#include "Module/Cloud/Common/VexaNetworkStatus.h"
#include "Sources/Utils/RegService/PlanData.h"
#include "Sources/Utils/RegService/UserInfo.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <vector>

// The payments part of the cloud API: plans, plan switches, purchases of
// extra models and of print orders, the transactions list and invoice
// addresses. Each caller makes its own short-lived instance, gives it the
// current user and asks on the spot; the requests block the calling thread
// (which keeps processing events) until answered, retried or stopped.
class PaymentService : public NetworkServiceBase
{
    Q_OBJECT
public:
    PaymentService();
    ~PaymentService() override;

    void SetUserInfo(SharedUserInfo user);

    // The plans, smallest monthly amount first. The first call (or any call
    // with clear) asks the cloud; later calls answer from the cache. A failed
    // request leaves the cache empty and the error readable.
    std::vector<SharedPlanData> RequestPlans(bool clear);
    // The cached plan whose monthly or yearly id is the identifier, asking
    // for the plans first when none are cached; empty when none has it.
    SharedPlanData FindPlan(const QString& identifier);

    // Purchases. On success the approval address becomes the reply's
    // payment page (empty when it has none or it is no web link); on
    // failure it stays as it was and GetLastError tells why. A payment page
    // that is not on the payment service's own host (IsOnPaymentHost) is a
    // failure: the page would be opened with the user's session.
    bool SwitchPlan(const QString& planId, QString& approvalUrl);
    bool BuyExtraModels(int count, QString& approvalUrl);
    bool PayPrintOrder(const QString& cartId, const QString& shippingType, float shippingPrice, float printingPrice,
                       float servicePrice, float userPrice, QString& approvalUrl);

    // Every page of the owner's transactions whose status is the filter
    // (Unknown: any status), in the server's order. A failing page ends the
    // list where it got to, with the error kept; so does a next page that
    // would not move forward.
    std::vector<SharedTransactionData> RequestTransactions(const SharedUserInfo& owner, PaymentStatus filter);
    // The invoice document's address of the transaction; empty on failure
    // or when the answer is no web link.
    QString RequestInvoiceUrl(const QString& transactionId);

    // The last print order sale's token (its "meta"."token"), for the
    // payment's follow-up; kept in memory only, never logged or stored.
    QString GetSaleToken() const { return m_saleToken; }

    orbqApi::OrbError GetLastError() const { return m_lastError; }
    void HandleErrorReply(const QByteArray& body, const VexaNetworkStatus& status);

    // The plans of a plans reply body (possibly compressed), smallest
    // monthly amount first; none for a body that is not a plans document.
    static std::vector<SharedPlanData> ParsePlans(const QByteArray& body);
    // One plan resource object: empty for a hidden plan or one without id
    // or alias (the records' ParsePlan).
    static SharedPlanData ParsePlan(const QJsonObject& plan);

    // One transactions page (possibly compressed): the transactions that
    // pass the filter are appended; the next page's address comes back,
    // empty on the last page or for a body that is no such page.
    static QString ParseTransactionsPage(const QByteArray& body, PaymentStatus filter,
                                         std::vector<SharedTransactionData>& transactions);
    // The offset asked for by a next-page address: 0 when it names none or
    // no integer, never below 0.
    static int OffsetOfPage(const QString& nextUrl);
    // "data"."meta"."token" of a print order sale's reply; empty when none.
    static QString ParseSaleToken(const QByteArray& body);
    // True when the link has the scheme, host and port of the address the
    // payment requests go to (the cloud API of the current endpoints).
    static bool IsOnPaymentHost(const QString& link);
    // "data"."links"."approve" of a purchase reply, when it is a web link.
    static QString ParseApprovalUrl(const QByteArray& body);

    // The compact JSON bodies of the purchases. Prices are written as the
    // shortest decimal that reads back as the same float.
    static QByteArray SwitchBody(const QString& planId);
    static QByteArray SaleBody(int count);
    static QByteArray PrintOrderBody(const QString& cartId, const QString& shippingType, float shippingPrice,
                                     float printingPrice, float servicePrice, float userPrice);

private:
    using Call = std::function<VexaNetworkStatus(const QString& token, const QString& tokenType, QByteArray& reply)>;
    // One request through the retry loop; on success the reply is inflated,
    // on failure the error is kept.
    bool Send(const Call& call, QByteArray& reply);
    bool Purchase(const Call& call, QString& approvalUrl, QByteArray* replyOut = nullptr);

    orbqApi::OrbError m_lastError;
    SharedUserInfo m_user;
    std::vector<SharedPlanData> m_plans;
    QString m_saleToken;
};
