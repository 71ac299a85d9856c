#pragma once

// The checkout that turns a cart into an order, and the order reply with
// its numbers, amounts, addresses, items and warning.

#include "Module/Print/Records/MatAddress.h"
#include "Module/Print/Records/MatCart.h"
#include "Module/Print/Records/MatJson.h"
#include "Module/Print/Records/MatShipmentCost.h"

#include <QByteArray>
#include <QJsonArray>
#include <QString>

#include <vector>

struct MatCheckoutOptions
{
    MatCheckoutOptions() = default;
    MatCheckoutOptions(QString orderReference, bool directMailing, QString invoiceLink, QString deliveryNoteLink,
                       QString remarks);

    QString myOrderReference;
    bool directMailingAllowed = false;
    QString myInvoiceLink;
    QString myDeliveryNoteLink;
    QString remarks;
};

struct MatOrderItem
{
    QString cartItemID;
    QString cartItemReference;
    QString toolID;
    QString modelID;
    QString orderItemName;
    QString previewPictureUrl;
    QString materialID;
    QString materialName;
    QString finishID;
    QString finishName;
    int quantity = 0;
    double xDimMm = 0.0;
    double yDimMm = 0.0;
    double zDimMm = 0.0;
    double volumeCm3 = 0.0;
    double surfaceCm2 = 0.0;
    double orderItemPrice = 0.0;
    double orderItemUnitPrice = 0.0;
};

struct MatCheckout
{
    QString orderNumber;
    QString orderID;
    QString requestNumber;
    bool directMailingAllowed = false;
    QString cartID;
    QString myOrderReference;
    MatCurrency currency = MatCurrency::EUR;
    QString remarks;
    QString myInvoiceLink;
    QString myDeliveryNoteLink;
    QString iMatConfirmationUrl;
    QString iMatConfirmationUrlIframe;
    bool hasInvoiceFile = false;
    bool hasDeliveryNoteFile = false;
    double subTotalPrice = 0.0;
    double shipmentCost = 0.0;
    double discount = 0.0;
    double vatTax = 0.0;
    double totalPrice = 0.0;
    QString warningMessage;
    int warningCode = -1;
    MatShipmentInfo shippingInfo;
    MatBillingInfo billingInfo;
    std::vector<MatOrderItem> orderItems;
    QString errorMessage;
    int errorCode = -1;

    // A warning does not fail the read. Failures of the items or addresses
    // leave this record's error empty: the reason stays in the address
    // record or the diagnostic lines.
    bool FromReply(const QByteArray& body);
};

// Empty without a shipment service. The invoice link, delivery note link
// and remarks are left out when empty.
QByteArray BuildCheckoutRequest(const MatCart& cart, const MatShipmentCost::Service* service,
                                const MatCheckoutOptions& options);

// Empties the list first; items read before a failing element stay.
bool ReadOrderItems(std::vector<MatOrderItem>& items, const QJsonArray& orderItems);
