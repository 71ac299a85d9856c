/*
 * Selects and orders the payments for the history and names their invoices. Each request uses a
 * fresh PaymentService given the stored user, so no plans, tokens or errors carry over between
 * calls.
 */
#include "screens/account/paymenthistory/PaymentHistoryInteractor.h"

#include "screens/account/payment/PaymentService.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>

namespace {

// Suspended, unknown and any newly added statuses stay hidden until they are listed here.
bool IsShown(PaymentStatus status)
{
    switch (status) {
    case PaymentStatus::Approved:
    case PaymentStatus::Canceled:
    case PaymentStatus::Completed:
    case PaymentStatus::Reactivated:
    case PaymentStatus::Refunded:
    case PaymentStatus::PartiallyRefunded:
        return true;
    default:
        return false;
    }
}

} // namespace

PaymentHistoryInteractor::PaymentHistoryInteractor(SharedUserInfo user)
    : m_user(std::move(user))
{
}

bool PaymentHistoryInteractor::LoadTransactions(std::vector<SharedTransactionData>& transactions)
{
    {
        // The inner block destroys the service before the message box can open.
        PaymentService payments;
        payments.SetUserInfo(m_user);
        transactions = payments.RequestTransactions(m_user, PaymentStatus::Unknown);
    }
    // Filtering happens here because RequestTransactions accepts a single status or all of them.
    transactions.erase(std::remove_if(transactions.begin(), transactions.end(),
                                      [](const SharedTransactionData& t) { return !IsShown(t->status); }),
                       transactions.end());
    if (transactions.empty()) {
        VexaMessageBox box(QString(), QStringLiteral("#NoPaymentTransactions"));
        ExecMessageBox(&box);
        return false;
    }
    std::sort(transactions.begin(), transactions.end(),
              [](const SharedTransactionData& a, const SharedTransactionData& b) { return a->date > b->date; });
    return true;
}

QString PaymentHistoryInteractor::GetInvoiceUrl(const QString& transactionId) const
{
    PaymentService payments;
    payments.SetUserInfo(m_user);
    return payments.RequestInvoiceUrl(transactionId);
}

QString PaymentHistoryInteractor::MakeInvoiceFileName(const TransactionData& transaction)
{
    // The local date decides the month, so a payment near midnight at a month's end can fall in
    // either month depending on the time zone.
    QDate date = QDateTime::fromMSecsSinceEpoch(transaction.date).toLocalTime().date();
    if (!date.isValid())
        date = QDate::currentDate();
    // A payment in March 2024 ends in "_March2024" on an English system. Payments of the same
    // month share one name, and no file extension is added.
    return QStringLiteral("Orbiquant_Invoice") +
           QStringLiteral("_%1%2").arg(QLocale::system().monthName(date.month()), QString::number(date.year()));
}
