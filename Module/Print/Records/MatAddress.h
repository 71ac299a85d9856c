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

private:
    std::shared_ptr<Record> m_record;
    mutable std::mutex m_mutex;
};

using SharedShipmentInfo = std::shared_ptr<MatPersonalInfo<MatShipmentInfo>>;
using SharedBillingInfo = std::shared_ptr<MatPersonalInfo<MatBillingInfo>>;
