// Arbitrary bytes as the print service's cart reply, read twice into one
// cart as the client does: a read that succeeds holds no error, and the
// checkout of its first service names that service; never a crash.
#include "Module/Print/Records/MatCart.h"
#include "Module/Print/Records/MatCheckout.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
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
    MatCart cart;
    for (int pass = 0; pass < 2; ++pass) {
        if (!cart.FromReply(body))
            continue;
        if (cart.errorCode != -1 || cart.billingInfo.billingErrorCode != -1)
            __builtin_trap();
        const auto service = cart.shipmentCost.GetService(0);
        if (!service)
            continue;
        const QJsonDocument checkout =
            QJsonDocument::fromJson(BuildCheckoutRequest(cart, service.get(), MatCheckoutOptions()));
        if (checkout.object().value(QStringLiteral("shipmentService")).toString() != service->name)
            __builtin_trap();
    }
    return 0;
}
