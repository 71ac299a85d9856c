/*
 * Builds and judges the record of one HTTP exchange: WithBody attaches the reply's bytes after the
 * optional filter and decodes them when the Content-Type names JSON, and Succeeded tells whether
 * the exchange counts.
 */
#include "Module/Cloud/Common/MultiPart/MultiPartHttp.h"

namespace multipart {
namespace internal {

QString MethodName(HttpMethod method)
{
    switch (method) {
    case HttpMethod::Get: return QStringLiteral("GET");
    case HttpMethod::Put: return QStringLiteral("PUT");
    case HttpMethod::Post: return QStringLiteral("POST");
    }
    return QString();
}

bool HttpResponse::Succeeded() const
{
    return networkError == 0 && (statusCode == 200 || statusCode == 201);
}

QString HttpResponse::Header(const QString& name) const
{
    // A scan rather than a hash lookup, because keys keep the server's spelling: "etag" must also
    // find "ETag".
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return QString();
}

bool IsJsonContentType(const QString& contentType)
{
    const QString lower = contentType.toLower();
    return lower.contains(QLatin1String("application/json"))
        || lower.contains(QLatin1String("application/vnd.api+json"))
        || lower.contains(QLatin1String("text/json"));
}

HttpResponse WithBody(HttpResponse response, QByteArray bytes, const ReplyFilter& filter)
{
    if (filter)
        bytes = filter(bytes);
    // Tested after the filter, so a filter that returns nothing leaves body and text unset, as an
    // empty reply does.
    if (!bytes.isEmpty()) {
        response.body = bytes;
        response.isJson = IsJsonContentType(response.Header(QStringLiteral("Content-Type")));
        if (response.isJson)
            response.text = QString::fromUtf8(bytes);
    }
    return response;
}

} // namespace internal
} // namespace multipart
