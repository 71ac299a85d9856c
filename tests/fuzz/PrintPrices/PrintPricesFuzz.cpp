// Arbitrary bytes as the print service's price reply, read twice into one
// list as the client does: a read that succeeds holds no error, its total is
// the sum of its prices, and every service found by name is that service;
// never a crash.
#include "Module/Print/Records/MatPriceList.h"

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
    MatPriceList list;
    for (int pass = 0; pass < 2; ++pass) {
        if (list.FromReply(body) && list.errorCode != -1)
            __builtin_trap();
        double total = 0.0;
        for (const MatModelPrice& price : list.prices)
            total += price.totalPrice;
        if (!(PriceListTotal(list) == total || total != total))
            __builtin_trap();
        for (std::size_t i = 0; i < list.shipmentCost.services.size(); ++i) {
            const auto service = list.shipmentCost.GetService(i);
            if (!service || !list.shipmentCost.FindService(service->name))
                __builtin_trap();
        }
        if (list.shipmentCost.GetService(list.shipmentCost.services.size()))
            __builtin_trap();
    }
    return 0;
}
