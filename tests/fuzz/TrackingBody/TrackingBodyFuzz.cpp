#include "screens/batch/productiontracking/TrackingEventShooter.h"

#include <QJsonDocument>
#include <QString>

#include <cstddef>
#include <cstdint>

// A request body template and a SKU (a scanner's or typed text), split at
// the first zero byte: filling a template that was a JSON document in must
// give a JSON document out, whatever the SKU holds.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const int split = bytes.indexOf('\0');
    QString body = QString::fromUtf8(split < 0 ? bytes : bytes.left(split));
    const QString sku = split < 0 ? QString() : QString::fromUtf8(bytes.mid(split + 1));
    QString filled = body;
    const bool wasJson = !QJsonDocument::fromJson(QString(body).replace(QStringLiteral("{sku}"), QStringLiteral("x"))
                                                      .toUtf8())
                              .isNull();
    TrackingEventShooter::PrepareBody(filled, sku);
    if (wasJson && QJsonDocument::fromJson(filled.toUtf8()).isNull())
        __builtin_trap();
    return 0;
}
