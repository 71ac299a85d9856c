#pragma once

// The service's description of one uploaded model, read from the upload
// reply.

#include "Module/Print/Records/MatJson.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

struct MatModelInfo
{
    QString toolID;
    QString modelID;
    QString modelFileName;
    FileUnits fileUnits = FileUnits::Mm;
    double xDimMm = 0.0;
    double yDimMm = 0.0;
    double zDimMm = 0.0;
    double volumeCm3 = 0.0;
    double surfaceCm2 = 0.0;
    QString modelStatus;
    QString validUntil;
    QString errorMessage;
    int errorCode = -1;

    // Clears the error first; an empty body fails without a diagnostic line.
    bool FromReply(const QByteArray& body);
    // A reply without a text "modelID" and "modelFileName" fails and leaves
    // every field as it was.
    bool FromJson(const QJsonObject& object);
};
