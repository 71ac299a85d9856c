/*
 * Registers uploaded models as cart items and reads the service's answer. A request entry joins
 * two sources: the uploaded model gives units and scale, the price item found by model ID gives
 * the rest. The builders return an empty byte array when a model, its choices or its price is
 * missing. The reply fills the items, whose cartItemID values BuildCartRequest later sends to
 * create the cart.
 */
#include "Module/Print/Records/MatCartItems.h"

#include <QJsonObject>

namespace {

bool Fail()
{
    MatDiagnostic("Could not create cart item");
    return false;
}

// The price item an entry is registered with, or none.
const MatModelPrice* PricedItem(const MatUploadedModel* model, const MatPriceList* priceList)
{
    // The order matters: the model pointer is tested before its members, and modelInfo before the
    // lookup below reads its ID. Callers rely on these tests and dereference the model once they
    // have a price.
    if (!model || !model->modelInfo || !model->material || !model->finish || !priceList)
        return nullptr;
    // The lookup uses the model ID alone. The chosen material and finish are only tested for
    // presence above; the IDs sent come from the price item.
    return FindModelPrice(*priceList, model->modelInfo->modelID);
}

QJsonObject ItemObject(const MatUploadedModel& model, const MatModelPrice& price, const QString& reference)
{
    QJsonObject item;
    item.insert(QStringLiteral("toolID"), price.toolID);
    item.insert(QStringLiteral("MyCartItemReference"), reference);
    item.insert(QStringLiteral("modelID"), price.modelID);
    item.insert(QStringLiteral("fileUnits"), UnitsToText(model.modelInfo->fileUnits));
    // The scale is narrowed to float and widened again, so 0.1 is sent as 0.10000000149011612.
    item.insert(QStringLiteral("fileScaleFactor"), static_cast<double>(static_cast<float>(model.scale)));
    item.insert(QStringLiteral("materialID"), price.materialID);
    item.insert(QStringLiteral("finishID"), price.finishID);
    item.insert(QStringLiteral("quantity"), price.quantity);
    item.insert(QStringLiteral("xDimMm"), price.xDimMm);
    item.insert(QStringLiteral("yDimMm"), price.yDimMm);
    item.insert(QStringLiteral("zDimMm"), price.zDimMm);
    item.insert(QStringLiteral("volumeCm3"), price.volumeCm3);
    item.insert(QStringLiteral("surfaceCm2"), price.surfaceCm2);
    // Both price keys are sent as 0; the amount in the price item is not passed on.
    item.insert(QStringLiteral("iMatAPIPrice"), 0);
    item.insert(QStringLiteral("mySalesPrice"), 0);
    return item;
}

QByteArray CartItemRequest(const QJsonArray& items, MatCurrency currency)
{
    QJsonObject body;
    body.insert(QStringLiteral("currency"), CurrencyToText(currency));
    body.insert(QStringLiteral("cartItems"), items);
    return WriteCompact(body);
}

} // namespace

// Takes over the currency last, after the items are accepted. A reply refused before ReadItems
// leaves the items and error fields as they were, because the clearing happens there.
bool MatCartItems::FromReply(const QByteArray& body)
{
    QJsonObject object;
    if (!ParseReplyObject(body, object))
        return Fail();
    const QJsonValue cartItems = object.value(QStringLiteral("cartItems"));
    const QJsonValue currencyText = object.value(QStringLiteral("currency"));
    if (!cartItems.isArray() || !currencyText.isString())
        return Fail();
    // No Fail() here, since ReadItems has already logged the failure and a second line would
    // repeat it.
    if (!ReadItems(cartItems.toArray()))
        return false;
    currency = CurrencyFromText(currencyText.toString());
    return true;
}

// One bad element refuses the whole list, yet the items read before it stay in the record. If the
// second of two has an error object, one item remains, the error fields describe the second, and
// the result is false.
bool MatCartItems::ReadItems(const QJsonArray& cartItems)
{
    items.clear();
    errorMessage.clear();
    errorCode = -1;
    for (const QJsonValue& element : cartItems) {
        if (!element.isObject())
            return Fail();
        const QJsonObject object = element.toObject();
        if (ReadErrorObject(object.value(QStringLiteral("cartItemError")), errorMessage, errorCode))
            return Fail();
        // The ID is the one value that must be a string, because the cart request names items by
        // it; the other values go through the conversions unchecked.
        if (!object.value(QStringLiteral("cartItemID")).isString())
            return Fail();
        MatCartItem item;
        item.myCartItemReference = JsonToString(object.value(QStringLiteral("myCartItemReference")));
        item.cartItemID = JsonToString(object.value(QStringLiteral("cartItemID")));
        item.toolID = JsonToString(object.value(QStringLiteral("toolID")));
        item.modelID = JsonToString(object.value(QStringLiteral("modelID")));
        item.modelFileName = JsonToString(object.value(QStringLiteral("modelFileName")));
        item.fileUnits = UnitsFromText(JsonToString(object.value(QStringLiteral("fileUnits"))));
        item.fileScaleFactor = JsonToDouble(object.value(QStringLiteral("fileScaleFactor")));
        item.materialID = JsonToString(object.value(QStringLiteral("materialID")));
        item.finishID = JsonToString(object.value(QStringLiteral("finishID")));
        item.quantity = JsonIntAt(object, QStringLiteral("quantity"));
        item.xDimMm = JsonToDouble(object.value(QStringLiteral("xDimMm")));
        item.yDimMm = JsonToDouble(object.value(QStringLiteral("yDimMm")));
        item.zDimMm = JsonToDouble(object.value(QStringLiteral("zDimMm")));
        item.volumeCm3 = JsonToDouble(object.value(QStringLiteral("volumeCm3")));
        item.surfaceCm2 = JsonToDouble(object.value(QStringLiteral("surfaceCm2")));
        item.iMatAPIPrice = JsonToDouble(object.value(QStringLiteral("iMatAPIPrice")));
        item.mySalesPrice = JsonToDouble(object.value(QStringLiteral("mySalesPrice")));
        item.mySalesUnitPrice = JsonToDouble(object.value(QStringLiteral("mySalesUnitPrice")));
        item.iMatPrice = JsonToDouble(object.value(QStringLiteral("iMatPrice")));
        item.validUntil = JsonToString(object.value(QStringLiteral("validUntil")));
        items.push_back(item);
    }
    return true;
}

// Both pointers may be null; PricedItem then finds nothing and the result is empty.
QByteArray BuildCartItemRequest(const MatUploadedModel* model, const MatPriceList* priceList, MatCurrency currency,
                                const QString& cartItemReference)
{
    const MatModelPrice* price = PricedItem(model, priceList);
    if (!price)
        return QByteArray();
    // The single model still goes into an array, so this request has the same shape as the one for
    // several models.
    return CartItemRequest(QJsonArray{ItemObject(*model, *price, cartItemReference)}, currency);
}

QByteArray BuildCartItemsRequest(const MatUploadedModels& models, const MatPriceList* priceList,
                                 MatCurrency currency, const QString& cartItemReference)
{
    if (models.empty() || !priceList)
        return QByteArray();
    QJsonArray items;
    for (const auto& model : models) {
        const MatModelPrice* price = PricedItem(model.get(), priceList);
        // All or nothing: if the second of three models has no finish, the result is empty and the
        // first is not sent either. A null entry in the list has the same effect.
        if (!price)
            return QByteArray();
        // All items get the same reference, so it cannot tell them apart in the reply; their
        // cartItemID or modelID can.
        items.append(ItemObject(*model, *price, cartItemReference));
    }
    return CartItemRequest(items, currency);
}
