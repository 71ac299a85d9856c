#pragma once

#include "Module/Cloud/Common/MultiPart/MultiPartHttp.h"

#include <QMap>

namespace multipart {
namespace internal {

struct PartInstruction
{
    qint32 contentLength = 0;
    qint32 partNumber = 0;
    qint32 startByte = 0;
    qint32 endByte = 0;   // one past the part's last byte
    QString signedUrl;
};

struct FileInstructions
{
    QString bucket;
    QString key;
    QString uploadId;
    QVector<PartInstruction> parts;
};

// "<host>/api/files" and "<host>/api/files/multipart-complete" on the
// multi-part host of the installed CloudEndpoints.
QString MultipartFilesUrl();
QString MultipartCompleteUrl();

// The headers of both POST kinds. An empty scheme sends "JWT", as the cloud
// API expects.
QHash<QString, QString> StandardHeaders(const QString& authScheme, const QString& authToken,
                                        const QString& userAgent);

HttpRequest InitialRequest(const QString& jsonBody, const QHash<QString, QString>& standardHeaders);
// No headers of our own: the signed URL carries the authorisation.
HttpRequest PartRequest(const QString& signedUrl, const QByteArray& bytes);
HttpRequest CompleteRequest(const FileInstructions& file, const QMap<int, QString>& etagsByPart,
                            const QHash<QString, QString>& standardHeaders);

// Reads data.id and data.attributes.files. Missing strings read as empty and
// missing numbers as 0; only a document that is not a JSON object fails, with
// "Invalid response JSON: <parser text>".
bool ParseInitialReply(const QString& text, QString& resourceId,
                       QVector<FileInstructions>& instructions, QString& errorText);

// The complete POST's compact JSON, parts in ascending number.
QByteArray BuildCompleteBody(const FileInstructions& file, const QMap<int, QString>& etagsByPart);

// The part's ETag from a PUT reply, whatever the case of the header's name.
QString EtagOf(const HttpResponse& response);

} // namespace internal
} // namespace multipart
