#include "Module/Cloud/Common/MultiPart/MultiPartExchanges.h"

#include "Module/Cloud/Common/CloudEndpoints.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace multipart {
namespace internal {

namespace {

QString HostUrl(const QString& path)
{
    QString host = CloudEndpoints::Current().multipartHost;
    if (!host.endsWith(QLatin1Char('/')))
        host += QLatin1Char('/');
    return host + path;
}

qint32 IntOf(const QJsonValue& value)
{
    return value.isDouble() ? static_cast<qint32>(value.toDouble()) : 0;
}

} // namespace

QString MultipartFilesUrl()
{
    return HostUrl(QStringLiteral("api/files"));
}

QString MultipartCompleteUrl()
{
    return HostUrl(QStringLiteral("api/files/multipart-complete"));
}

QHash<QString, QString> StandardHeaders(const QString& authScheme, const QString& authToken,
                                        const QString& userAgent)
{
    const QString scheme = authScheme.isEmpty() ? QStringLiteral("JWT") : authScheme;
    return {
        {QStringLiteral("Accept"), QStringLiteral("application/vnd.api+json")},
        {QStringLiteral("Accept-Language"), QStringLiteral("ru")},
        {QStringLiteral("Accept-Version"), QStringLiteral("*")},
        {QStringLiteral("Authorization"), scheme + QLatin1Char(' ') + authToken},
        {QStringLiteral("Content-Type"), QStringLiteral("application/vnd.api+json")},
        {QStringLiteral("User-Agent"), userAgent},
    };
}

HttpRequest InitialRequest(const QString& jsonBody, const QHash<QString, QString>& standardHeaders)
{
    HttpRequest request;
    request.method = HttpMethod::Post;
    request.url = MultipartFilesUrl();
    request.headers = standardHeaders;
    request.body = jsonBody.toUtf8();
    request.jsonFlag = true;
    return request;
}

HttpRequest PartRequest(const QString& signedUrl, const QByteArray& bytes)
{
    HttpRequest request;
    request.method = HttpMethod::Put;
    request.url = signedUrl;
    request.body = bytes;
    return request;
}

HttpRequest CompleteRequest(const FileInstructions& file, const QMap<int, QString>& etagsByPart,
                            const QHash<QString, QString>& standardHeaders)
{
    HttpRequest request;
    request.method = HttpMethod::Post;
    request.url = MultipartCompleteUrl();
    request.headers = standardHeaders;
    request.body = BuildCompleteBody(file, etagsByPart);
    request.jsonFlag = true;
    return request;
}

bool ParseInitialReply(const QString& text, QString& resourceId,
                       QVector<FileInstructions>& instructions, QString& errorText)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError || document.isNull() || !document.isObject()) {
        errorText = QStringLiteral("Invalid response JSON: %1").arg(parseError.errorString());
        return false;
    }
    const QJsonObject data = document.object().value(QStringLiteral("data")).toObject();
    resourceId = data.value(QStringLiteral("id")).toString();
    instructions.clear();
    const QJsonArray files =
        data.value(QStringLiteral("attributes")).toObject().value(QStringLiteral("files")).toArray();
    for (const QJsonValue& fileValue : files) {
        const QJsonObject fileObject = fileValue.toObject();
        FileInstructions file;
        file.bucket = fileObject.value(QStringLiteral("Bucket")).toString();
        if (file.bucket.isEmpty())
            file.bucket = fileObject.value(QStringLiteral("bucket")).toString();
        file.key = fileObject.value(QStringLiteral("Key")).toString();
        file.uploadId = fileObject.value(QStringLiteral("UploadId")).toString();
        for (const QJsonValue& partValue : fileObject.value(QStringLiteral("MultipartUpload")).toArray()) {
            const QJsonObject partObject = partValue.toObject();
            PartInstruction part;
            part.contentLength = IntOf(partObject.value(QStringLiteral("ContentLength")));
            part.partNumber = IntOf(partObject.value(QStringLiteral("PartNumber")));
            part.startByte = IntOf(partObject.value(QStringLiteral("startByte")));
            part.endByte = IntOf(partObject.value(QStringLiteral("endByte")));
            part.signedUrl = partObject.value(QStringLiteral("signedUrl")).toString();
            file.parts.append(part);
        }
        instructions.append(file);
    }
    return true;
}

QByteArray BuildCompleteBody(const FileInstructions& file, const QMap<int, QString>& etagsByPart)
{
    QJsonArray parts;
    for (auto it = etagsByPart.cbegin(); it != etagsByPart.cend(); ++it) {
        parts.append(QJsonObject{{QStringLiteral("ETag"), it.value()},
                                 {QStringLiteral("PartNumber"), it.key()}});
    }
    const QJsonObject data{
        {QStringLiteral("Bucket"), file.bucket},
        {QStringLiteral("Key"), file.key},
        {QStringLiteral("MultipartUpload"), QJsonObject{{QStringLiteral("Parts"), parts}}},
        {QStringLiteral("UploadId"), file.uploadId},
    };
    return QJsonDocument(QJsonObject{{QStringLiteral("data"), data}}).toJson(QJsonDocument::Compact);
}

QString EtagOf(const HttpResponse& response)
{
    return response.Header(QStringLiteral("Etag"));
}

} // namespace internal
} // namespace multipart
