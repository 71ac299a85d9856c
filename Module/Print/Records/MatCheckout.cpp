/*
 * Writes the body that checks out a cart with a chosen shipment service, and reads the reply into
 * an order record. Reading goes in two stages. First come the steps that can fail: the parse, the
 * service's error object, the shapes of the three nested parts, then the items and the two
 * addresses through their own readers. After that come plain fields, where a missing or mistyped
 * value falls back to a default and cannot fail the read. A false result therefore means the plain
 * fields were not reached and still hold their earlier values.
 */
#include "Module/Print/Records/MatCheckout.h"

#include <QJsonObject>

namespace {

// Gives false so that a caller can write the line and leave in one statement. It does not touch
// the record's error fields, so a malformed reply ends with an empty message and code -1.
bool FailCheckout()
{
    MatDiagnostic("Could not create cart checkout");
    return false;
}

// An absent key gives empty text without a diagnostic line. A key that is present with another
// type still gets one: "remarks": null reads as "" and is reported.
QString OptionalText(const QJsonObject& object, const QString& key)
{
    return object.contains(key) ? JsonToString(object.value(key)) : QString();
}

} // namespace

// The texts are taken by value and moved into the members, so a temporary passed in is not copied
// again.
MatCheckoutOptions::MatCheckoutOptions(QString orderReference, bool directMailing, QString invoiceLink,
                                       QString deliveryNoteLink, QString remarksText)
    : myOrderReference(std::move(orderReference))
    , directMailingAllowed(directMailing)
    , myInvoiceLink(std::move(invoiceLink))
    , myDeliveryNoteLink(std::move(deliveryNoteLink))
    , remarks(std::move(remarksText))
{
}

bool MatCheckout::FromReply(const QByteArray& body)
{
    // Cleared before parsing, so an error left by an earlier read cannot be taken for the result
    // of this one.
    errorMessage.clear();
    errorCode = -1;
    QJsonObject object;
    if (!ParseReplyObject(body, object))
        return FailCheckout();
    // A missing "requestError" arrives as undefined, which counts as no error. When the object is
    // there, its message and code are already in the record by the time false is returned.
    if (ReadErrorObject(object.value(QStringLiteral("requestError")), errorMessage, errorCode)) {
        MatDiagnostic("Could not checkout cart");
        return false;
    }
    const QJsonValue items = object.value(QStringLiteral("orderItems"));
    const QJsonValue shipping = object.value(QStringLiteral("shippingInfo"));
    const QJsonValue billing = object.value(QStringLiteral("billingInfo"));
    // All three shapes are tested before any of them is read, so a reply lacking one leaves the
    // stored items and addresses alone.
    if (!items.isArray() || !shipping.isObject() || !billing.isObject())
        return FailCheckout();
    // Items go first, then shipping, then billing, and each step writes straight into the record.
    // If shipping fails, the items are already those of the new reply.
    if (!ReadOrderItems(orderItems, items.toArray()))
        return false;
    if (!shippingInfo.FromJson(shipping.toObject()))
        return false;
    if (!billingInfo.FromJson(billing.toObject()))
        return false;
    orderNumber = JsonToString(object.value(QStringLiteral("orderNumber")));
    orderID = JsonToString(object.value(QStringLiteral("orderID")));
    requestNumber = JsonToString(object.value(QStringLiteral("requestNumber")));
    // The key is looked up first because JsonToBool would report an undefined value; this way an
    // absent flag is false in silence.
    directMailingAllowed = object.contains(QStringLiteral("directMailingAllowed"))
        && JsonToBool(object.value(QStringLiteral("directMailingAllowed")));
    cartID = JsonToString(object.value(QStringLiteral("cartID")));
    myOrderReference = JsonToString(object.value(QStringLiteral("myOrderReference")));
    // An unknown or missing code becomes USD, not the EUR a new record starts with.
    currency = CurrencyFromText(JsonToString(object.value(QStringLiteral("currency"))));
    remarks = OptionalText(object, QStringLiteral("remarks"));
    myInvoiceLink = OptionalText(object, QStringLiteral("myInvoiceLink"));
    myDeliveryNoteLink = OptionalText(object, QStringLiteral("myDeliveryNoteLink"));
    iMatConfirmationUrl = JsonToString(object.value(QStringLiteral("iMatConfirmationUrl")));
    iMatConfirmationUrlIframe = JsonToString(object.value(QStringLiteral("iMatConfirmationUrlIframe")));
    hasInvoiceFile = JsonToBool(object.value(QStringLiteral("hasInvoiceFile")));
    hasDeliveryNoteFile = JsonToBool(object.value(QStringLiteral("hasDeliveryNoteFile")));
    subTotalPrice = JsonToDouble(object.value(QStringLiteral("subTotalPrice")));
    shipmentCost = JsonToDouble(object.value(QStringLiteral("shipmentCost")));
    discount = JsonToDouble(object.value(QStringLiteral("discount")));
    vatTax = JsonToDouble(object.value(QStringLiteral("vatTax")));
    totalPrice = JsonToDouble(object.value(QStringLiteral("totalPrice")));
    // Code -1 marks a reply without a warning, while a warning lacking "code" gives 0. A "warning"
    // that is not an object still takes this branch and yields an empty message with code 0.
    if (object.contains(QStringLiteral("warning"))) {
        const QJsonObject warning = JsonToObject(object.value(QStringLiteral("warning")));
        warningMessage = JsonToString(warning.value(QStringLiteral("message")));
        warningCode = JsonIntAt(warning, QStringLiteral("code"));
    } else {
        // Needed when a record is read into twice: the warning of the first reply would otherwise
        // stay beside the second order.
        warningMessage.clear();
        warningCode = -1;
    }
    return true;
}

QByteArray BuildCheckoutRequest(const MatCart& cart, const MatShipmentCost::Service* service,
                                const MatCheckoutOptions& options)
{
    // The empty body is the only sign of failure here; no diagnostic line is written.
    if (!service)
        return QByteArray();
    QJsonObject body;
    body.insert(QStringLiteral("cartID"), cart.cartID);
    body.insert(QStringLiteral("myOrderReference"), options.myOrderReference);
    body.insert(QStringLiteral("directMailingAllowed"), options.directMailingAllowed);
    body.insert(QStringLiteral("shipmentService"), service->name);
    // The order reference and the mailing flag above are sent even when empty or false; just these
    // three texts are optional keys.
    if (!options.myInvoiceLink.isEmpty())
        body.insert(QStringLiteral("myInvoiceLink"), options.myInvoiceLink);
    if (!options.myDeliveryNoteLink.isEmpty())
        body.insert(QStringLiteral("myDeliveryNoteLink"), options.myDeliveryNoteLink);
    if (!options.remarks.isEmpty())
        body.insert(QStringLiteral("remarks"), options.remarks);
    return WriteCompact(body);
}

// Converts elements in reply order and stops at the first bad one. With three elements of which
// the second has no text "cartItemID", the list ends with one item and the result is false.
bool ReadOrderItems(std::vector<MatOrderItem>& items, const QJsonArray& orderItems)
{
    items.clear();
    for (const QJsonValue& element : orderItems) {
        const QJsonObject object = element.toObject();
        // For an element that is not an object, toObject gives an empty object, so both tests can
        // run on it. The ID is the one required field; the others fall back to defaults.
        if (!element.isObject() || !object.value(QStringLiteral("cartItemID")).isString()) {
            MatDiagnostic("Could not create order item");
            return false;
        }
        MatOrderItem item;
        item.cartItemReference = JsonToString(object.value(QStringLiteral("cartItemReference")));
        item.cartItemID = JsonToString(object.value(QStringLiteral("cartItemID")));
        item.toolID = JsonToString(object.value(QStringLiteral("toolID")));
        item.modelID = JsonToString(object.value(QStringLiteral("modelID")));
        item.orderItemName = JsonToString(object.value(QStringLiteral("orderItemName")));
        item.previewPictureUrl = JsonToString(object.value(QStringLiteral("previewPictureUrl")));
        item.materialID = JsonToString(object.value(QStringLiteral("materialID")));
        item.materialName = JsonToString(object.value(QStringLiteral("materialName")));
        item.finishID = JsonToString(object.value(QStringLiteral("finishID")));
        item.finishName = JsonToString(object.value(QStringLiteral("finishName")));
        // A missing quantity reads as 0 without a line, whereas a missing size or price gives 0.0
        // with one.
        item.quantity = JsonIntAt(object, QStringLiteral("quantity"));
        item.xDimMm = JsonToDouble(object.value(QStringLiteral("xDimMm")));
        item.yDimMm = JsonToDouble(object.value(QStringLiteral("yDimMm")));
        item.zDimMm = JsonToDouble(object.value(QStringLiteral("zDimMm")));
        item.volumeCm3 = JsonToDouble(object.value(QStringLiteral("volumeCm3")));
        item.surfaceCm2 = JsonToDouble(object.value(QStringLiteral("surfaceCm2")));
        item.orderItemPrice = JsonToDouble(object.value(QStringLiteral("orderItemPrice")));
        item.orderItemUnitPrice = JsonToDouble(object.value(QStringLiteral("orderItemUnitPrice")));
        items.push_back(item);
    }
    return true;
}
