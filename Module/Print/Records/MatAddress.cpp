/*
 * Holds the field checks behind the order form's setters and the readers that fill address records
 * from a reply. The billing reader runs the shipment reader on the same object and then adds its
 * own fields. Neither reader takes a lock, so a caller filling a record shared through
 * MatPersonalInfo holds its mutex meanwhile.
 */
#include "Module/Print/Records/MatAddress.h"

#include "Module/Print/Records/MatJson.h"

#include <QRegularExpression>

namespace matfield {

bool RequiredText(const QString& text)
{
    // size() counts UTF-16 units, so a character outside the basic plane uses two of the 100.
    return !text.isEmpty() && text.size() <= 100;
}

bool OptionalText(const QString& text)
{
    return text.size() <= 100;
}

bool Email(const QString& text)
{
    return !text.isEmpty() && text.size() <= 255;
}

bool Phone(const QString& text)
{
    // "." stops at line breaks, so a pasted second line is refused.
    static const QRegularExpression oneLine(QRegularExpression::anchoredPattern(QStringLiteral("(.)*")));
    // RequiredText is needed beside the pattern, which by itself would match an empty text and set
    // no length limit.
    return RequiredText(text) && oneLine.match(text).hasMatch();
}

bool Code(const QString& text)
{
    return text.size() == 2;
}

} // namespace matfield

bool MatShipmentInfo::FromJson(const QJsonObject& object)
{
    for (QString* field : {&firstName, &lastName, &email, &phone, &company, &line1, &line2, &countryCode,
                           &stateCode, &zipCode, &city, &errorMessage})
        field->clear();
    errorCode = -1;
    // The fields are already empty at this point, so a reported error leaves no address from an
    // earlier read.
    if (ReadErrorObject(object.value(QStringLiteral("shippingInfoError")), errorMessage, errorCode)) {
        MatDiagnostic("Could not read shipment info");
        return false;
    }
    // Only the two names are required to be strings; a missing key gives an undefined value and
    // fails as well. An empty string passes, since the form's length checks are not applied to
    // replies.
    if (!object.value(QStringLiteral("firstName")).isString() || !object.value(QStringLiteral("lastName")).isString()) {
        MatDiagnostic("Could not create shipment info");
        return false;
    }
    firstName = JsonToString(object.value(QStringLiteral("firstName")));
    lastName = JsonToString(object.value(QStringLiteral("lastName")));
    email = JsonToString(object.value(QStringLiteral("email")));
    phone = JsonToString(object.value(QStringLiteral("phone")));
    line1 = JsonToString(object.value(QStringLiteral("line1")));
    countryCode = JsonToString(object.value(QStringLiteral("countryCode")));
    zipCode = JsonToString(object.value(QStringLiteral("zipCode")));
    city = JsonToString(object.value(QStringLiteral("city")));
    if (object.contains(QStringLiteral("company")))
        company = JsonToString(object.value(QStringLiteral("company")));
    if (object.contains(QStringLiteral("line2")))
        line2 = JsonToString(object.value(QStringLiteral("line2")));
    if (object.contains(QStringLiteral("stateCode")))
        stateCode = JsonToString(object.value(QStringLiteral("stateCode")));
    return true;
}

bool MatBillingInfo::FromJson(const QJsonObject& object)
{
    vatNumber.clear();
    billingErrorMessage.clear();
    billingErrorCode = -1;
    // The base reader is named explicitly because this method hides it; a plain FromJson(object)
    // would call itself without end.
    if (!MatShipmentInfo::FromJson(object)) {
        billingErrorMessage = errorMessage;
        billingErrorCode = errorCode;
        return false;
    }
    // The address part has been read by now, so a billing error returns false with the address
    // fields filled.
    if (ReadErrorObject(object.value(QStringLiteral("billingInfoError")), billingErrorMessage, billingErrorCode)) {
        MatDiagnostic("Could not read billing info");
        return false;
    }
    if (object.contains(QStringLiteral("vatNumber")))
        vatNumber = JsonToString(object.value(QStringLiteral("vatNumber")));
    return true;
}
