#include "Module/Print/Records/MatShipmentCost.h"

#include "Module/Print/Records/MatJson.h"

#include <QJsonArray>

namespace {

bool Fail()
{
    MatDiagnostic("Could not read service");
    return false;
}

} // namespace

bool MatShipmentCost::FromJson(const QJsonObject& object)
{
    services.clear();
    errorMessage.clear();
    errorCode = -1;
    const QJsonValue shipmentError = object.value(QStringLiteral("shipmentError"));
    // The service reports some failures as a bare text beside a message.
    if (shipmentError.isString()) {
        errorMessage = JsonToString(object.value(QStringLiteral("message")));
        errorCode = 0;
        return Fail();
    }
    if (ReadErrorObject(shipmentError, errorMessage, errorCode))
        return Fail();
    const QJsonValue list = object.value(QStringLiteral("services"));
    if (!list.isArray())
        return Fail();
    for (const QJsonValue& element : list.toArray()) {
        if (!element.isObject())
            return Fail();
        const QJsonObject serviceObject = element.toObject();
        auto service = std::make_shared<Service>();
        service->name = JsonToString(serviceObject.value(QStringLiteral("name")));
        service->value = JsonToDouble(serviceObject.value(QStringLiteral("value")));
        service->daysInTransit = JsonIntAt(serviceObject, QStringLiteral("daysInTransit"));
        services.push_back(std::move(service));
    }
    return true;
}

MatShipmentCost::SharedService MatShipmentCost::GetService(std::size_t index) const
{
    return index < services.size() ? services[index] : SharedService();
}

MatShipmentCost::SharedService MatShipmentCost::FindService(const QString& name) const
{
    for (const SharedService& service : services) {
        if (service->name == name)
            return service;
    }
    return SharedService();
}
