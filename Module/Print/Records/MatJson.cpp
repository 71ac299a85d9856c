/*
 * Converts between JSON values and the plain types of the records, so that the readers need no
 * type checks for optional fields. The value converters answer a mismatch with a default, while
 * ReadErrorObject and ParseReplyObject answer with a bool and fill their output arguments just
 * when it is true.
 */
#include "Module/Print/Records/MatJson.h"

#include <QJsonDocument>
#include <QMessageLogger>

// The text is passed as an argument to "%s", so a percent sign in it is printed and not taken as a
// format.
void MatDiagnostic(const char* line)
{
    // A logger made without file, line and function carries no source
    // location, also in builds that record one for qDebug.
    QMessageLogger().debug("%s", line);
}

// Numbers and flags are not turned into text: 42 gives "" and a diagnostic line.
QString JsonToString(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    MatDiagnostic("Cannot convert to QString from QJsonValue");
    return QString();
}

double JsonToDouble(const QJsonValue& value)
{
    if (value.isDouble())
        return value.toDouble();
    MatDiagnostic("Cannot convert to double from QJsonValue");
    return 0.0;
}

int JsonToInt(const QJsonValue& value)
{
    if (value.isUndefined()) {
        MatDiagnostic("Cannot convert to int from QJsonValue");
        return 0;
    }
    // The 0 also covers numbers that are not whole or do not fit an int, so 2.5 reads as 0, not 2.
    return value.toInt(0);
}

bool JsonToBool(const QJsonValue& value)
{
    if (value.isBool())
        return value.toBool();
    MatDiagnostic("Cannot convert to bool from QJsonValue");
    return false;
}

QJsonObject JsonToObject(const QJsonValue& value)
{
    if (value.isObject())
        return value.toObject();
    MatDiagnostic("Cannot convert to QJsonObject from QJsonValue");
    return QJsonObject();
}

QJsonArray JsonToArray(const QJsonValue& value)
{
    if (value.isArray())
        return value.toArray();
    MatDiagnostic("Cannot convert to QJsonArray from QJsonValue");
    return QJsonArray();
}

// Object.value would give undefined for a missing key and so a diagnostic line; handing over null
// avoids it.
int JsonIntAt(const QJsonObject& object, const QString& key)
{
    const auto found = object.constFind(key);
    return JsonToInt(found == object.constEnd() ? QJsonValue(QJsonValue::Null) : found.value());
}

namespace {

// The position is the enum's number, so the order must follow MatCurrency and the count below must
// match.
const char* const kCurrencyCodes[] = {"EUR", "USD", "JPY", "GBP", "SGD"};
constexpr int kCurrencyCount = 5;

} // namespace

QString CurrencyToText(MatCurrency currency)
{
    const int code = static_cast<int>(currency);
    // The enum can hold numbers without a code; 7 gives "" here instead of reading past the table.
    if (code < 0 || code >= kCurrencyCount)
        return QString();
    return QString::fromLatin1(kCurrencyCodes[code]);
}

// "GBP" matches at index 3 and becomes GBP; "eur" matches nothing and ends as USD.
MatCurrency CurrencyFromText(const QString& text)
{
    for (int code = 0; code < kCurrencyCount; ++code) {
        if (text == QLatin1String(kCurrencyCodes[code]))
            return static_cast<MatCurrency>(code);
    }
    return MatCurrency::USD;
}

QString UnitsToText(FileUnits units)
{
    switch (units) {
    case FileUnits::Mm:
        return QStringLiteral("mm");
    case FileUnits::Inch:
        return QStringLiteral("inch");
    }
    // Reached when the enum holds a number other than its two named ones.
    return QString();
}

FileUnits UnitsFromText(const QString& text)
{
    return text == QLatin1String("inch") ? FileUnits::Inch : FileUnits::Mm;
}

// On false, message and code keep what the caller put there, which is why readers reset them
// beforehand.
bool ReadErrorObject(const QJsonValue& value, QString& message, int& code)
{
    if (!value.isObject())
        return false;
    const QJsonObject error = value.toObject();
    message = JsonToString(error.value(QStringLiteral("message")));
    code = JsonIntAt(error, QStringLiteral("code"));
    return true;
}

bool ParseReplyObject(const QByteArray& body, QJsonObject& object)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (document.isNull() || !document.isObject())
        return false;
    object = document.object();
    return true;
}

QByteArray WriteCompact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}
