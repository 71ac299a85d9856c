/*
 * Reads the description of an uploaded model in two steps: FromReply resets the error and parses
 * the bytes, then FromJson checks and copies the fields. An object that is already parsed can go
 * straight to FromJson, but then an error from an earlier read is not cleared.
 */
#include "Module/Print/Records/MatModelInfo.h"

bool MatModelInfo::FromReply(const QByteArray& body)
{
    errorMessage.clear();
    errorCode = -1;
    if (body.isEmpty())
        return false;
    QJsonObject object;
    if (!ParseReplyObject(body, object)) {
        MatDiagnostic("Could not read model info");
        return false;
    }
    return FromJson(object);
}

bool MatModelInfo::FromJson(const QJsonObject& object)
{
    // Tested before the required fields, so the service's own message is kept when the reply
    // carries an error.
    if (ReadErrorObject(object.value(QStringLiteral("error")), errorMessage, errorCode)) {
        MatDiagnostic("Could not read model info");
        return false;
    }
    // Both checks come before the first assignment, so a rejected reply cannot leave a half-filled
    // description.
    if (!object.value(QStringLiteral("modelID")).isString()
        || !object.value(QStringLiteral("modelFileName")).isString()) {
        MatDiagnostic("Could not read model info");
        return false;
    }
    toolID = JsonToString(object.value(QStringLiteral("toolID")));
    modelID = JsonToString(object.value(QStringLiteral("modelID")));
    modelFileName = JsonToString(object.value(QStringLiteral("modelFileName")));
    // Missing units become "" and therefore millimetres, with one diagnostic line.
    fileUnits = UnitsFromText(JsonToString(object.value(QStringLiteral("fileUnits"))));
    xDimMm = JsonToDouble(object.value(QStringLiteral("xDimMm")));
    yDimMm = JsonToDouble(object.value(QStringLiteral("yDimMm")));
    zDimMm = JsonToDouble(object.value(QStringLiteral("zDimMm")));
    volumeCm3 = JsonToDouble(object.value(QStringLiteral("volumeCm3")));
    surfaceCm2 = JsonToDouble(object.value(QStringLiteral("surfaceCm2")));
    modelStatus = JsonToString(object.value(QStringLiteral("modelStatus")));
    validUntil = JsonToString(object.value(QStringLiteral("validUntil")));
    return true;
}
