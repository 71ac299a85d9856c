/*
 * Builds price requests for uploaded models and reads the service's price list, which the lookup
 * and total functions below then search. Both request builders check each model first and share
 * one body writer, so a single model and a list go out in the same shape. Reading fills the price
 * list as it goes and stops at the first error; the currency is stored last, once everything else
 * has succeeded.
 */
#include "Module/Print/Records/MatPriceList.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// Writes the line and gives false without touching the error fields, so an error object copied
// just before stays readable.
bool Fail()
{
    MatDiagnostic("Could not read price");
    return false;
}

// Null is accepted and gives false. ModelObject follows these pointers without checks, so this
// test has to come first.
bool CanBePriced(const MatUploadedModel* model)
{
    return model && model->modelInfo && model->material && model->finish;
}

// Needs a model that passed CanBePriced. The IDs come from the chosen material and finish, not
// from their display names.
QJsonObject ModelObject(const MatUploadedModel& model)
{
    QJsonObject object;
    object.insert(QStringLiteral("modelID"), model.modelInfo->modelID);
    object.insert(QStringLiteral("materialID"), model.material->materialID);
    object.insert(QStringLiteral("finishID"), model.finish->finishID);
    object.insert(QStringLiteral("quantity"), model.quantity);
    // The service has always been sent the single-precision scale.
    object.insert(QStringLiteral("scale"), static_cast<double>(static_cast<float>(model.scale)));
    return object;
}

QByteArray PriceRequest(const QJsonArray& models, const MatShipmentInfo* shipmentInfo, MatCurrency currency)
{
    QJsonObject body;
    // Without shipment info the key is left out entirely, not sent as an empty object.
    if (shipmentInfo) {
        QJsonObject address;
        address.insert(QStringLiteral("countryCode"), shipmentInfo->countryCode);
        address.insert(QStringLiteral("stateCode"), shipmentInfo->stateCode);
        address.insert(QStringLiteral("city"), shipmentInfo->city);
        address.insert(QStringLiteral("zipCode"), shipmentInfo->zipCode);
        body.insert(QStringLiteral("shipmentInfo"), address);
    }
    body.insert(QStringLiteral("models"), models);
    body.insert(QStringLiteral("currency"), CurrencyToText(currency));
    return WriteCompact(body);
}

} // namespace

bool MatPriceList::FromReply(const QByteArray& body)
{
    // Cleared before parsing, so prices of an earlier reply cannot be found or summed after a
    // failed read.
    prices.clear();
    errorMessage.clear();
    errorCode = -1;
    QJsonObject object;
    if (!ParseReplyObject(body, object))
        return Fail();
    if (ReadErrorObject(object.value(QStringLiteral("error")), errorMessage, errorCode))
        return Fail();
    const QJsonValue models = object.value(QStringLiteral("models"));
    const QJsonValue currencyText = object.value(QStringLiteral("currency"));
    // Only the type of the currency is checked here; a text outside the five codes is accepted and
    // later becomes USD.
    if (!models.isArray() || !currencyText.isString())
        return Fail();
    for (const QJsonValue& element : models.toArray()) {
        if (!element.isObject())
            return Fail();
        const QJsonObject model = element.toObject();
        // One model's pricing error fails the whole list. If the third of three models has one,
        // two prices stay stored, and the message and code are those of the third.
        if (ReadErrorObject(model.value(QStringLiteral("pricingError")), errorMessage, errorCode))
            return Fail();
        MatModelPrice price;
        price.modelID = JsonToString(model.value(QStringLiteral("modelID")));
        price.toolID = JsonToString(model.value(QStringLiteral("toolID")));
        price.materialID = JsonToString(model.value(QStringLiteral("materialID")));
        price.materialName = JsonToString(model.value(QStringLiteral("materialName")));
        price.finishID = JsonToString(model.value(QStringLiteral("finishID")));
        price.finishingName = JsonToString(model.value(QStringLiteral("finishingName")));
        price.quantity = JsonIntAt(model, QStringLiteral("quantity"));
        price.totalPrice = JsonToDouble(model.value(QStringLiteral("totalPrice")));
        price.xDimMm = JsonToDouble(model.value(QStringLiteral("xDimMm")));
        price.yDimMm = JsonToDouble(model.value(QStringLiteral("yDimMm")));
        price.zDimMm = JsonToDouble(model.value(QStringLiteral("zDimMm")));
        price.volumeCm3 = JsonToDouble(model.value(QStringLiteral("volumeCm3")));
        price.surfaceCm2 = JsonToDouble(model.value(QStringLiteral("surfaceCm2")));
        prices.push_back(price);
    }
    const QJsonValue cost = object.value(QStringLiteral("shipmentCost"));
    // The cost is optional: a reply without it, or with null, is still a success. Only a cost
    // object that is present and cannot be read fails the list.
    if (cost.isObject() && !shipmentCost.FromJson(cost.toObject())) {
        // Lifted from the nested record so that a caller finds the reason in the price list
        // itself.
        errorMessage = shipmentCost.errorMessage;
        errorCode = shipmentCost.errorCode;
        return Fail();
    }
    currency = CurrencyFromText(currencyText.toString());
    return true;
}

QByteArray BuildModelPriceRequest(const MatUploadedModel* model, const MatShipmentInfo* shipmentInfo,
                                  MatCurrency currency)
{
    // An empty body means there is nothing to send; no diagnostic line is written.
    if (!CanBePriced(model))
        return QByteArray();
    return PriceRequest(QJsonArray{ModelObject(*model)}, shipmentInfo, currency);
}

// All or nothing: one model without info, material or finish empties the whole request, so prices
// are not asked for part of a list.
QByteArray BuildModelsPriceRequest(const MatUploadedModels& models, const MatShipmentInfo* shipmentInfo,
                                   MatCurrency currency)
{
    if (models.empty())
        return QByteArray();
    QJsonArray objects;
    for (const auto& model : models) {
        if (!CanBePriced(model.get()))
            return QByteArray();
        objects.append(ModelObject(*model));
    }
    return PriceRequest(objects, shipmentInfo, currency);
}

// Adds up the models' totals without shipment cost or rounding: 12.5 and 7.25 give 19.75, and an
// empty list gives 0.0.
double PriceListTotal(const MatPriceList& priceList)
{
    double total = 0.0;
    for (const MatModelPrice& price : priceList.prices)
        total += price.totalPrice;
    return total;
}

// Searches in reply order, so the first of two prices with the same model ID wins. The pointer
// leads into the price vector and is void once that is refilled.
const MatModelPrice* FindModelPrice(const MatPriceList& priceList, const QString& modelID)
{
    for (const MatModelPrice& price : priceList.prices) {
        if (price.modelID == modelID)
            return &price;
    }
    return nullptr;
}

// A model not in the list also gives 0.0; call FindModelPrice to tell it from a price of zero.
double ModelTotalPrice(const MatPriceList& priceList, const QString& modelID)
{
    const MatModelPrice* price = FindModelPrice(priceList, modelID);
    return price ? price->totalPrice : 0.0;
}
