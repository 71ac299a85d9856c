// Arbitrary bytes as the print service's cart-item reply: a read that
// succeeds holds no error, and the cart made from its items is one JSON
// object with a line per item; never a crash.
#include "Module/Print/Records/MatCart.h"
#include "Module/Print/Records/MatCartItems.h"

#include <QByteArray>
#include <QJsonArray>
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
    MatCartItems items;
    if (!items.FromReply(body))
        return 0;
    if (items.errorCode != -1)
        __builtin_trap();
    const QByteArray cart = BuildCartRequest(MatShipmentInfo(), MatBillingInfo(), items, QString(), QString());
    if (items.items.empty()) {
        if (!cart.isEmpty())
            __builtin_trap();
        return 0;
    }
    const QJsonDocument document = QJsonDocument::fromJson(cart);
    if (!document.isObject()
        || document.object().value(QStringLiteral("CartItems")).toArray().size() != static_cast<int>(items.items.size()))
        __builtin_trap();
    return 0;
}
