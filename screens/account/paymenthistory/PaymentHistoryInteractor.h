#pragma once

#include "Sources/Utils/RegService/PlanData.h"
#include "Sources/Utils/RegService/UserInfo.h"

#include <QString>

#include <vector>

// The payment history's side of the payment service: which payments are
// shown and what their invoices are called.
class PaymentHistoryInteractor
{
public:
    explicit PaymentHistoryInteractor(SharedUserInfo user);

    // The user's settled payments (approved, cancelled, completed,
    // reactivated, refunded in whole or part), newest first. None (also a
    // failed request) shows "#NoPaymentTransactions" and gives false.
    bool LoadTransactions(std::vector<SharedTransactionData>& transactions);
    // The transaction's invoice address; empty when there is none.
    QString GetInvoiceUrl(const QString& transactionId) const;
    // "Orbiquant_Invoice_<full month><year>" of the payment's local date
    // (today's for a date that is none).
    static QString MakeInvoiceFileName(const TransactionData& transaction);

private:
    SharedUserInfo m_user;
};
