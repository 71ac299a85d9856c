#pragma once

// The ways of shipping an order that price and cart replies offer.

#include <QJsonObject>
#include <QString>

#include <cstddef>
#include <memory>
#include <vector>

struct MatShipmentCost
{
    // Made only by the reader and never changed afterwards, so a service
    // may be handed to the GUI thread.
    struct Service
    {
        QString name;
        double value = 0.0; // in the reply's currency
        int daysInTransit = 0;
    };
    using SharedService = std::shared_ptr<const Service>;

    std::vector<SharedService> services;
    QString errorMessage;
    int errorCode = -1;

    // Empties the services first; services read before a failing element
    // stay.
    bool FromJson(const QJsonObject& object);
    // Empty past the end.
    SharedService GetService(std::size_t index) const;
    // The first service of exactly that name, or empty.
    SharedService FindService(const QString& name) const;
};
