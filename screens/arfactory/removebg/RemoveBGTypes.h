#pragma once

#include "Module/Cloud/Common/VexaNetworkStatus.h"

#include <QByteArray>
#include <QHttpPart>
#include <QString>

#include <memory>

class QHttpMultiPart;

// The records of the background-removal service: what a removal asks for,
// and what a removal or an account query gives back.

enum RemoveBGSize { RemoveBGSizePreview = 0, RemoveBGSizeFull = 1, RemoveBGSizeAuto = 2 };
enum RemoveBGFormat { RemoveBGFormatJpg = 0, RemoveBGFormatPng = 1, RemoveBGFormatZip = 2, RemoveBGFormatAuto = 3 };
enum RemoveBGType { RemoveBGTypePerson = 0, RemoveBGTypeProduct = 1, RemoveBGTypeCar = 2, RemoveBGTypeAuto = 3 };

struct RemoveBGParams
{
    int size = RemoveBGSizeAuto;
    int format = RemoveBGFormatZip;
    int type = RemoveBGTypeAuto;
    int semitransparency = 0;

    // Unknown values ask for "auto".
    QString SizeText() const;
    QString FormatText() const;
    QString TypeText() const;
    QString SemitransparencyText() const;
    // ".jpg", ".zip" or ".png": the reply file's extension.
    QString ReplyExtension() const;
    // format, size, type and semitransparency, in that order.
    void AppendParts(QHttpMultiPart& body) const;
};

// A text part carrying only its Content-Disposition.
QHttpPart MakeFormPart(const QString& name, const QString& value);

// Code 200 means no error; 0 a local failure described by the title.
struct RemoveBGError
{
    int code = 200;
    QString title;
    QString detail;
};

struct RemoveBGResult
{
    std::shared_ptr<QByteArray> data;
    RemoveBGError error;
    VexaNetworkStatus status;

    bool HasData() const { return data && !data->isEmpty(); }
    bool Succeeded() const { return error.code == 200 && HasData(); }
};

struct RemoveBGAccountInfo
{
    int subscription = 0;
    int payg = 0;
    int total = 0;
    int freeCalls = 0;
    bool enterprise = false;
};

struct AccountFetchResult
{
    RemoveBGAccountInfo info;
    RemoveBGError error;
    VexaNetworkStatus status;
};

namespace removeBG {

// The credits of an account reply; zeros for whatever is missing, not a
// number or not a whole number, and for a body that is not JSON.
RemoveBGAccountInfo ParseAccountJson(const QByteArray& body);
// code = httpCode always; title and detail of errors[0] when the body has
// a non-empty "errors" array.
RemoveBGError ParseErrorJson(const QByteArray& body, int httpCode);

} // namespace removeBG
