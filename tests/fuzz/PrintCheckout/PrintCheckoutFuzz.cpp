// Arbitrary bytes as the print service's order reply: a read that succeeds
// holds no error and a warning code only beside a "warning" key; never a
// crash.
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
    MatCheckout checkout;
    if (!checkout.FromReply(body))
        return 0;
    if (checkout.errorCode != -1)
        __builtin_trap();
    const bool hasWarning = QJsonDocument::fromJson(body).object().contains(QStringLiteral("warning"));
    if (!hasWarning && (checkout.warningCode != -1 || !checkout.warningMessage.isEmpty()))
        __builtin_trap();
    return 0;
}
