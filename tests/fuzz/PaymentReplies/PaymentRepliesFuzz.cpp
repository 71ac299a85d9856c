// Arbitrary bytes as the cloud's transactions page and purchase reply (a
// print order sale's token read too): the
// transactions that come back pass the filter, a next page's offset is never
// negative, and an approval address is a web link or nothing; never a crash.
#include "screens/account/payment/PaymentService.h"

#include "Sources/Utils/WebLinks/LinkMarkup.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>

namespace {

void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QtMessageHandler previous = qInstallMessageHandler(&Quiet);
    (void)previous;
    const QByteArray body(reinterpret_cast<const char*>(data), static_cast<int>(size));

    std::vector<SharedTransactionData> all;
    const QString next = PaymentService::ParseTransactionsPage(body, PaymentStatus::Unknown, all);
    std::vector<SharedTransactionData> completed;
    PaymentService::ParseTransactionsPage(body, PaymentStatus::Completed, completed);
    if (completed.size() > all.size())
        __builtin_trap();
    for (const SharedTransactionData& transaction : completed)
        if (!transaction || transaction->status != PaymentStatus::Completed)
            __builtin_trap();
    if (PaymentService::OffsetOfPage(next) < 0)
        __builtin_trap();

    (void)PaymentService::ParseSaleToken(body);
    const QString approval = PaymentService::ParseApprovalUrl(body);
    if (!approval.isEmpty() && !LinkMarkup::IsWebLink(approval))
        __builtin_trap();
    return 0;
}
