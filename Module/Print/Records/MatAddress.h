#pragma once

// The shipment and billing addresses of an order, and the holder through
// which threads share one of them.

#include <QJsonObject>
#include <QString>

#include <memory>
#include <mutex>

struct MatShipmentInfo
{
    QString firstName;
    QString lastName;
    QString email;
    QString phone;
    QString company = QStringLiteral("No company");
    QString line1;
    QString line2;
    QString countryCode;
    QString stateCode;
    QString zipCode;
    QString city;
    QString errorMessage;
    int errorCode = -1;

    // Reads a "shippingInfo" object, or the address part of a "billingInfo"
    // one. It empties every field first, so a read record has an empty
    // company where the reply gives none.
    bool FromJson(const QJsonObject& object);
};

struct MatBillingInfo : MatShipmentInfo
{
    QString vatNumber;
    QString billingErrorMessage;
    int billingErrorCode = -1;

    // Reads a "billingInfo" object: its address part first, then its own
    // error and VAT number. An address failure is copied into the billing
    // error fields.
    bool FromJson(const QJsonObject& object);
};

// What the print service accepts in an address field.
namespace matfield {
// 1 to 100 characters: names, zip code, city, first address line.
bool RequiredText(const QString& text);
// At most 100 characters: company, second address line, VAT number.
bool OptionalText(const QString& text);
// 1 to 255 characters.
bool Email(const QString& text);
// 1 to 100 characters on one line.
bool Phone(const QString& text);
// Exactly two characters: country and state codes.
bool Code(const QString& text);
} // namespace matfield

// One shared record with the mutex that whoever fills or reads it while
// other threads may use it takes first.
template <class Record>
class MatPersonalInfo
{
public:
    explicit MatPersonalInfo(std::shared_ptr<Record> record = std::make_shared<Record>())
        : m_record(std::move(record))
    {
    }

    const std::shared_ptr<Record>& GetRecord() const { return m_record; }
    std::mutex& Mutex() const { return m_mutex; }

    // The order form's setters: each stores the text under the lock, also
    // when it is invalid (the next attempt overwrites it), and answers
    // whether the service would take it.
    bool SetFirstName(const QString& text) { return Store(&Record::firstName, text, matfield::RequiredText(text)); }
    bool SetLastName(const QString& text) { return Store(&Record::lastName, text, matfield::RequiredText(text)); }
    bool SetEmail(const QString& text) { return Store(&Record::email, text, matfield::Email(text)); }
    bool SetPhone(const QString& text) { return Store(&Record::phone, text, matfield::Phone(text)); }
    bool SetCountryCode(const QString& text) { return Store(&Record::countryCode, text, matfield::Code(text)); }
    bool SetStateCode(const QString& text) { return Store(&Record::stateCode, text, matfield::Code(text)); }
    bool SetZipCode(const QString& text) { return Store(&Record::zipCode, text, matfield::RequiredText(text)); }
    bool SetCity(const QString& text) { return Store(&Record::city, text, matfield::RequiredText(text)); }
    bool SetAddressLine1(const QString& text) { return Store(&Record::line1, text, matfield::RequiredText(text)); }
    bool SetAddressLine2(const QString& text) { return Store(&Record::line2, text, matfield::OptionalText(text)); }
    bool SetCompany(const QString& text) { return Store(&Record::company, text, matfield::OptionalText(text)); }
    // Billing records only.
    bool SetVatNumber(const QString& text) { return Store(&Record::vatNumber, text, matfield::OptionalText(text)); }

private:
    bool Store(QString Record::*field, const QString& text, bool valid)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        (*m_record).*field = text;
        return valid;
    }

    std::shared_ptr<Record> m_record;
    mutable std::mutex m_mutex;
};

using SharedShipmentInfo = std::shared_ptr<MatPersonalInfo<MatShipmentInfo>>;
using SharedBillingInfo = std::shared_ptr<MatPersonalInfo<MatBillingInfo>>;
