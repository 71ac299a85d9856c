/*
 * Converts between the program's removal records and the service's formats: parameters become text
 * parts of a multipart form, and JSON replies become account and error records. The parsers report
 * no failure of their own; a malformed body leaves default values, so it looks the same as an
 * account without credits.
 */
#include "screens/arfactory/removebg/RemoveBGTypes.h"

#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>

#include <cmath>
#include <limits>

QString RemoveBGParams::SizeText() const
{
    switch (size) {
    case RemoveBGSizePreview:
        return QStringLiteral("preview");
    case RemoveBGSizeFull:
        return QStringLiteral("full");
    default:
        return QStringLiteral("auto");
    }
}

QString RemoveBGParams::FormatText() const
{
    switch (format) {
    case RemoveBGFormatJpg:
        return QStringLiteral("jpg");
    case RemoveBGFormatPng:
        return QStringLiteral("png");
    case RemoveBGFormatZip:
        return QStringLiteral("zip");
    default:
        return QStringLiteral("auto");
    }
}

QString RemoveBGParams::TypeText() const
{
    switch (type) {
    case RemoveBGTypePerson:
        return QStringLiteral("person");
    case RemoveBGTypeProduct:
        return QStringLiteral("product");
    case RemoveBGTypeCar:
        return QStringLiteral("car");
    default:
        return QStringLiteral("auto");
    }
}

QString RemoveBGParams::SemitransparencyText() const
{
    // Any nonzero value counts as on, so 5 is sent as "1".
    return semitransparency ? QStringLiteral("1") : QStringLiteral("0");
}

// Differs from FormatText for auto and unknown formats: the request says "auto", while the file
// gets ".png".
QString RemoveBGParams::ReplyExtension() const
{
    switch (format) {
    case RemoveBGFormatJpg:
        return QStringLiteral(".jpg");
    case RemoveBGFormatZip:
        return QStringLiteral(".zip");
    default:
        return QStringLiteral(".png");
    }
}

void RemoveBGParams::AppendParts(QHttpMultiPart& body) const
{
    body.append(MakeFormPart(QStringLiteral("format"), FormatText()));
    body.append(MakeFormPart(QStringLiteral("size"), SizeText()));
    body.append(MakeFormPart(QStringLiteral("type"), TypeText()));
    body.append(MakeFormPart(QStringLiteral("semitransparency"), SemitransparencyText()));
}

QHttpPart MakeFormPart(const QString& name, const QString& value)
{
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QVariant(QStringLiteral("form-data; name=\"%1\"").arg(name)));
    part.setBody(value.toUtf8());
    return part;
}

namespace removeBG {
namespace {

// The JSON number 12 gives 12, while 12.5, the string "12" and 3000000000 all give 0.
int WholeNumber(const QJsonValue& value)
{
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    // The range test has to come before the cast, because converting a double that does not fit an
    // int is undefined behaviour.
    if (!std::isfinite(number) || number != std::floor(number) || number < std::numeric_limits<int>::min()
        || number > std::numeric_limits<int>::max())
        return 0;
    return static_cast<int>(number);
}

} // namespace

RemoveBGAccountInfo ParseAccountJson(const QByteArray& body)
{
    RemoveBGAccountInfo info;
    // Each toObject returns an empty object when the key is missing or has another type, so the
    // chain needs no checks and ends in zeros.
    const QJsonObject attributes =
        QJsonDocument::fromJson(body).object().value(QStringLiteral("data")).toObject().value(QStringLiteral("attributes")).toObject();
    const QJsonObject credits = attributes.value(QStringLiteral("credits")).toObject();
    const QJsonObject api = attributes.value(QStringLiteral("api")).toObject();
    info.subscription = WholeNumber(credits.value(QStringLiteral("subscription")));
    info.payg = WholeNumber(credits.value(QStringLiteral("payg")));
    info.total = WholeNumber(credits.value(QStringLiteral("total")));
    // The flag is read as a number: 1 gives true, while a JSON true is not a number and gives
    // false.
    info.enterprise = WholeNumber(credits.value(QStringLiteral("enterprise"))) != 0;
    info.freeCalls = WholeNumber(api.value(QStringLiteral("free_calls")));
    return info;
}

RemoveBGError ParseErrorJson(const QByteArray& body, int httpCode)
{
    RemoveBGError error;
    error.code = httpCode;
    const QJsonArray errors = QJsonDocument::fromJson(body).object().value(QStringLiteral("errors")).toArray();
    // Only the first entry is used. Code 402 with an empty array stays 402 with no title or
    // detail, and an entry that is not an object also leaves both empty.
    if (!errors.isEmpty()) {
        const QJsonObject first = errors.first().toObject();
        error.title = first.value(QStringLiteral("title")).toString();
        error.detail = first.value(QStringLiteral("detail")).toString();
    }
    return error;
}

} // namespace removeBG
