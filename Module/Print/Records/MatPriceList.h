#pragma once

// The price request and the price reply with its priced models and
// shipment services.

#include "Module/Print/Records/MatAddress.h"
#include "Module/Print/Records/MatJson.h"
#include "Module/Print/Records/MatShipmentCost.h"
#include "Module/Print/Records/MatUploadedModel.h"

#include <QByteArray>
#include <QString>

#include <vector>

struct MatModelPrice
{
    QString modelID;
    QString toolID;
    QString materialID;
    QString materialName;
    QString finishID;
    QString finishingName;
    int quantity = 1;
    double totalPrice = 0.0;
    double xDimMm = 0.0;
    double yDimMm = 0.0;
    double zDimMm = 0.0;
    double volumeCm3 = 0.0;
    double surfaceCm2 = 0.0;
};

struct MatPriceList
{
    MatCurrency currency = MatCurrency::USD;
    std::vector<MatModelPrice> prices;
    MatShipmentCost shipmentCost;
    QString errorMessage;
    int errorCode = -1;

    // Empties the prices first. A reply without "shipmentCost" keeps the
    // services of the one before; a failed read is not rolled back.
    bool FromReply(const QByteArray& body);
};

// Empty unless the entry has a model info, a material and a finish. The
// shipment info, when given, sends its country, state, city and zip code.
QByteArray BuildModelPriceRequest(const MatUploadedModel* model, const MatShipmentInfo* shipmentInfo,
                                  MatCurrency currency);
// One request for every entry; empty when the list is empty or any entry
// lacks a model info, a material or a finish.
QByteArray BuildModelsPriceRequest(const MatUploadedModels& models, const MatShipmentInfo* shipmentInfo,
                                   MatCurrency currency);

double PriceListTotal(const MatPriceList& priceList);
// The first price item of exactly that model ID, or none.
const MatModelPrice* FindModelPrice(const MatPriceList& priceList, const QString& modelID);
// That item's total price, 0.0 when there is none.
double ModelTotalPrice(const MatPriceList& priceList, const QString& modelID);
