// Arbitrary bytes as the cloud's transactions reply: inflated when
// compressed, each element of "data" read as a transaction record with a
// finite amount and a known status; never a crash.
#include "Module/Cloud/Common/ReplyInflater.h"
#include "Sources/Utils/RegService/PlanData.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtGlobal>

#include <cmath>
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
    const QJsonObject document = QJsonDocument::fromJson(cloud::UncompressReply(body)).object();
    for (const QJsonValue& entry : document.value(QStringLiteral("data")).toArray()) {
        const SharedTransactionData transaction = ParseTransaction(entry.toObject());
        if (!transaction || !std::isfinite(transaction->amount))
            __builtin_trap();
        const int status = static_cast<int>(transaction->status);
        if (status < 0 || status > 9)
            __builtin_trap();
    }
    return 0;
}
