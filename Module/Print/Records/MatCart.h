#pragma once

// The cart request with shipment and billing details, and the cart reply
// with its identity, prices, addresses, services and lines.

#include "Module/Print/Records/MatAddress.h"
#include "Module/Print/Records/MatCartItems.h"
#include "Module/Print/Records/MatJson.h"
#include "Module/Print/Records/MatShipmentCost.h"

#include <QByteArray>
#include <QJsonArray>
#include <QString>

#include <vector>

// One cart item as the cart reply lists it.
struct MatCartLine
{
    QString cartItemID;
    QString myCartItemReference;
    QString toolID;
    QString modelID;
    QString modelFileName;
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
    double mySalesPrice = 0.0;
    double mySalesUnitPrice = 0.0;
    double iMatPrice = 0.0;
};

struct MatCart
{
    QString cartID;
    QString cartReference;
    MatCurrency currency = MatCurrency::EUR;
    QString iMatCartPageUrl;
    QString iMatShipmentPageUrl;
    QString iMatEmbededCartPageUrl;
    QString iMatEmbededShipmentPageUrl;
    double discount = 0.0;
    double subTotalPrice = 0.0;
    double vatTaxPercentage = 0.0;
    QString validUntil;
    QString expectedShipmentDate;
    QString shipmentDateComment;
    QString requestNumber;
    MatShipmentInfo shippingInfo;
    MatShipmentCost shipmentCost;
    MatBillingInfo billingInfo;
    std::vector<MatCartLine> lines;
    QString errorMessage;
    int errorCode = -1;

    // A reply without "shipmentCost" keeps the services of the one before;
    // a failed read is not rolled back.
    bool FromReply(const QByteArray& body);
    // Fills the lines; an item error is copied into the cart's error.
    bool ReadLines(const QJsonArray& cartItems);
};

// Empty when the cart-item record holds no items. "Line2", "StateCode" and
// an empty promo code are left out; every other address key, "Company" and
// "MyCartReference" included, is sent even when empty.
QByteArray BuildCartRequest(const MatShipmentInfo& shipmentInfo, const MatBillingInfo& billingInfo,
                            const MatCartItems& cartItems, const QString& cartReference, const QString& promoCode);
