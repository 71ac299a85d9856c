/*
 * Reads the service's cart reply into a MatCart and builds the request that creates a cart.
 * Reading goes from the parts that can fail to those that cannot: error object, lines, shipping
 * address, billing address, shipment cost, and last the plain values. Errors found in a nested
 * record are copied up, so a caller needs only the cart's own error fields. The request refers to
 * cart items by ID alone, so they must have been registered, and their reply read, beforehand.
 */
#include "Module/Print/Records/MatCart.h"

#include <QJsonObject>

namespace {

// Returns false so that a caller can log and leave in one statement.
bool FailCart()
{
    MatDiagnostic("Could not create cart");
    return false;
}

bool FailLine()
{
    MatDiagnostic("Could not create cart item");
    return false;
}

// Builds the address part common to shipment and billing; given a billing record it sees only the
// base fields. The keys start with capitals while MatShipmentInfo::FromJson looks for "firstName"
// and the like, so this object cannot be read back with it. With line2 and stateCode empty, nine
// keys are written.
QJsonObject AddressObject(const MatShipmentInfo& address)
{
    QJsonObject object;
    object.insert(QStringLiteral("FirstName"), address.firstName);
    object.insert(QStringLiteral("LastName"), address.lastName);
    object.insert(QStringLiteral("Email"), address.email);
    object.insert(QStringLiteral("Phone"), address.phone);
    object.insert(QStringLiteral("Company"), address.company);
    object.insert(QStringLiteral("Line1"), address.line1);
    if (!address.line2.isEmpty())
        object.insert(QStringLiteral("Line2"), address.line2);
    object.insert(QStringLiteral("CountryCode"), address.countryCode);
    if (!address.stateCode.isEmpty())
        object.insert(QStringLiteral("StateCode"), address.stateCode);
    object.insert(QStringLiteral("ZipCode"), address.zipCode);
    object.insert(QStringLiteral("City"), address.city);
    return object;
}

} // namespace

bool MatCart::FromReply(const QByteArray& body)
{
    errorMessage.clear();
    errorCode = -1;
    QJsonObject object;
    if (!ParseReplyObject(body, object))
        return FailCart();
    if (ReadErrorObject(object.value(QStringLiteral("requestError")), errorMessage, errorCode))
        return FailCart();
    const QJsonValue cartItems = object.value(QStringLiteral("cartItems"));
    const QJsonValue shipping = object.value(QStringLiteral("shippingInfo"));
    const QJsonValue billing = object.value(QStringLiteral("billingInfo"));
    // A missing key gives an undefined value and is refused here like one of the wrong type. An
    // empty "cartItems" array is accepted and leaves the cart without lines.
    if (!cartItems.isArray() || !shipping.isObject() || !billing.isObject())
        return FailCart();
    // ReadLines has already logged and put any item error in this cart's fields, so there is
    // nothing to copy.
    if (!ReadLines(cartItems.toArray()))
        return false;
    if (!shippingInfo.FromJson(shipping.toObject())) {
        errorMessage = shippingInfo.errorMessage;
        errorCode = shippingInfo.errorCode;
        return false;
    }
    if (!billingInfo.FromJson(billing.toObject())) {
        // The billing fields are the ones to copy: they hold the address part's error as well as
        // the billing one.
        errorMessage = billingInfo.billingErrorMessage;
        errorCode = billingInfo.billingErrorCode;
        return false;
    }
    const QJsonValue cost = object.value(QStringLiteral("shipmentCost"));
    // The cost is optional: an absent or null value is skipped, but an object that cannot be read
    // fails the whole reply.
    if (cost.isObject() && !shipmentCost.FromJson(cost.toObject())) {
        errorMessage = shipmentCost.errorMessage;
        errorCode = shipmentCost.errorCode;
        return false;
    }
    // Reached only when every part above was accepted. If the billing address fails, for example,
    // the lines and shipping address are already the new ones while cartID and the prices are
    // still those of the previous reply, so a caller has to check the result before using the
    // cart.
    cartID = JsonToString(object.value(QStringLiteral("cartID")));
    cartReference = JsonToString(object.value(QStringLiteral("cartReference")));
    // Unlike MatCartItems::FromReply, which refuses a reply whose currency is not a string, this
    // passes on whatever the conversion gives.
    currency = CurrencyFromText(JsonToString(object.value(QStringLiteral("currency"))));
    iMatCartPageUrl = JsonToString(object.value(QStringLiteral("iMatCartPageUrl")));
    iMatShipmentPageUrl = JsonToString(object.value(QStringLiteral("iMatShipmentPageUrl")));
    iMatEmbededCartPageUrl = JsonToString(object.value(QStringLiteral("iMatEmbededCartPageUrl")));
    iMatEmbededShipmentPageUrl = JsonToString(object.value(QStringLiteral("iMatEmbededShipmentPageUrl")));
    discount = JsonToDouble(object.value(QStringLiteral("discount")));
    subTotalPrice = JsonToDouble(object.value(QStringLiteral("subTotalPrice")));
    vatTaxPercentage = JsonToDouble(object.value(QStringLiteral("vatTaxPercentage")));
    validUntil = JsonToString(object.value(QStringLiteral("validUntil")));
    expectedShipmentDate = JsonToString(object.value(QStringLiteral("expectedShipmentDate")));
    shipmentDateComment = JsonToString(object.value(QStringLiteral("shipmentDateComment")));
    requestNumber = JsonToString(object.value(QStringLiteral("requestNumber")));
    return true;
}

// Stops at the first element it cannot accept and keeps the lines before it: with three elements
// of which the second is not an object, one line remains and the result is false.
bool MatCart::ReadLines(const QJsonArray& cartItems)
{
    lines.clear();
    errorMessage.clear();
    errorCode = -1;
    for (const QJsonValue& element : cartItems) {
        if (!element.isObject())
            return FailLine();
        const QJsonObject object = element.toObject();
        // The error is looked for before the ID, so an item that carries both is reported with the
        // service's own message and code.
        if (ReadErrorObject(object.value(QStringLiteral("cartItemError")), errorMessage, errorCode))
            return FailLine();
        if (!object.value(QStringLiteral("cartItemID")).isString())
            return FailLine();
        MatCartLine line;
        line.myCartItemReference = JsonToString(object.value(QStringLiteral("myCartItemReference")));
        line.cartItemID = JsonToString(object.value(QStringLiteral("cartItemID")));
        line.toolID = JsonToString(object.value(QStringLiteral("toolID")));
        line.modelID = JsonToString(object.value(QStringLiteral("modelID")));
        line.modelFileName = JsonToString(object.value(QStringLiteral("modelFileName")));
        line.materialID = JsonToString(object.value(QStringLiteral("materialID")));
        line.materialName = JsonToString(object.value(QStringLiteral("materialName")));
        line.finishID = JsonToString(object.value(QStringLiteral("finishID")));
        line.finishName = JsonToString(object.value(QStringLiteral("finishName")));
        line.quantity = JsonIntAt(object, QStringLiteral("quantity"));
        line.xDimMm = JsonToDouble(object.value(QStringLiteral("xDimMm")));
        line.yDimMm = JsonToDouble(object.value(QStringLiteral("yDimMm")));
        line.zDimMm = JsonToDouble(object.value(QStringLiteral("zDimMm")));
        line.volumeCm3 = JsonToDouble(object.value(QStringLiteral("volumeCm3")));
        line.surfaceCm2 = JsonToDouble(object.value(QStringLiteral("surfaceCm2")));
        line.mySalesPrice = JsonToDouble(object.value(QStringLiteral("mySalesPrice")));
        line.mySalesUnitPrice = JsonToDouble(object.value(QStringLiteral("mySalesUnitPrice")));
        line.iMatPrice = JsonToDouble(object.value(QStringLiteral("iMatPrice")));
        lines.push_back(line);
    }
    return true;
}

QByteArray BuildCartRequest(const MatShipmentInfo& shipmentInfo, const MatBillingInfo& billingInfo,
                            const MatCartItems& cartItems, const QString& cartReference, const QString& promoCode)
{
    // An empty byte array is the sign that there is nothing to send; a built request is never
    // empty, as it has at least its braces.
    if (cartItems.items.empty())
        return QByteArray();
    QJsonArray items;
    // The ID is enough here, because model, material, quantity and sizes went out with the
    // cart-item request.
    for (const MatCartItem& item : cartItems.items)
        items.append(QJsonObject{{QStringLiteral("CartItemID"), item.cartItemID}});
    QJsonObject billing = AddressObject(billingInfo);
    // Added outside AddressObject because only billing has it; it is sent even when empty.
    billing.insert(QStringLiteral("VatNumber"), billingInfo.vatNumber);
    QJsonObject body;
    body.insert(QStringLiteral("CartItems"), items);
    body.insert(QStringLiteral("ShippingInfo"), AddressObject(shipmentInfo));
    body.insert(QStringLiteral("BillingInfo"), billing);
    body.insert(QStringLiteral("MyCartReference"), cartReference);
    // Taken from the cart-item record, so the cart is requested in the currency that the items
    // were confirmed in.
    body.insert(QStringLiteral("Currency"), CurrencyToText(cartItems.currency));
    if (!promoCode.isEmpty())
        body.insert(QStringLiteral("promoCode"), promoCode);
    return WriteCompact(body);
}
