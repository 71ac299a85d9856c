#pragma once

// The cart-item request made from priced models, and the service's reply
// with the registered items.

#include "Module/Print/Records/MatJson.h"
#include "Module/Print/Records/MatPriceList.h"
#include "Module/Print/Records/MatUploadedModel.h"

#include <QByteArray>
#include <QJsonArray>
#include <QString>

#include <vector>

struct MatCartItem
{
    QString cartItemID;
    QString myCartItemReference;
    QString toolID;
    QString modelID;
    QString modelFileName;
    QString materialID;
    QString finishID;
    QString validUntil;
    FileUnits fileUnits = FileUnits::Mm;
    double fileScaleFactor = 0.0;
    int quantity = 0;
    double xDimMm = 0.0;
    double yDimMm = 0.0;
    double zDimMm = 0.0;
    double volumeCm3 = 0.0;
    double surfaceCm2 = 0.0;
    double iMatAPIPrice = 0.0;
    double mySalesPrice = 0.0;
    double mySalesUnitPrice = 0.0;
    double iMatPrice = 0.0;
};

struct MatCartItems
{
    MatCurrency currency = MatCurrency::USD;
    std::vector<MatCartItem> items;
    QString errorMessage;
    int errorCode = -1;

    // A body without its "cartItems" array or "currency" text is rejected
    // before anything is cleared: the record keeps the previous reply.
    bool FromReply(const QByteArray& body);
    // Empties the items and the error first; items read before a failing
    // element stay.
    bool ReadItems(const QJsonArray& cartItems);
};

// The body for one model. Material, finish, quantity and sizes come from
// the service's price item for the model; the entry's own choices only have
// to exist. Empty without a price item for the model.
QByteArray BuildCartItemRequest(const MatUploadedModel* model, const MatPriceList* priceList, MatCurrency currency,
                                const QString& cartItemReference);
// One item per entry in list order; any entry that cannot be built makes
// the whole body empty.
QByteArray BuildCartItemsRequest(const MatUploadedModels& models, const MatPriceList* priceList,
                                 MatCurrency currency, const QString& cartItemReference);
