#include "Module/Cloud/Common/MultiPart/MultiPartHttp.h"

#include "Module/Cloud/Common/TransferLinks.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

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

HttpResponse ResponseHead(QNetworkReply& reply)
{
    HttpResponse response;
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    response.statusCode = status.isValid() ? status.toInt() : 0;
    response.networkError = static_cast<int>(reply.error());
    if (response.networkError != 0)
        response.errorString = cloudlinks::WithoutLinkSecrets(reply.errorString(), reply.url());
    const Proxy::RequestFailure proxy = Proxy::FailureOfRequest(reply.url(), response.networkError, response.statusCode);
    response.proxyFailure = proxy.failure;
    response.proxyName = proxy.shownName;
    for (const QNetworkReply::RawHeaderPair& pair : reply.rawHeaderPairs())
        response.headers.insert(QString::fromUtf8(pair.first), QString::fromUtf8(pair.second));
    return response;
}

HttpResponse WithBody(HttpResponse response, QByteArray bytes, const ReplyFilter& filter)
{
    if (filter)
        bytes = filter(bytes);
    if (!bytes.isEmpty()) {
        response.body = bytes;
        response.isJson = IsJsonContentType(response.Header(QStringLiteral("Content-Type")));
        if (response.isJson)
            response.text = QString::fromUtf8(bytes);
    }
    return response;
}

HttpResponse ResponseOf(QNetworkReply& reply, const ReplyFilter& filter)
{
    return WithBody(ResponseHead(reply), reply.readAll(), filter);
}

QNetworkReply* StartRequest(QNetworkAccessManager& manager, const HttpRequest& request)
{
    // Part addresses come from the server's reply: a "file:" one would make
    // Qt write the part into a local file, a plain-http one send it in the clear.
    const QUrl url(request.url, QUrl::TolerantMode);
    if (!url.isValid() || !cloudlinks::IsUsableLink(url))
        return nullptr;
    QNetworkRequest networkRequest(url);
    for (auto it = request.headers.cbegin(); it != request.headers.cend(); ++it)
        networkRequest.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
    if (request.jsonFlag && !request.headers.contains(QStringLiteral("Content-Type")))
        networkRequest.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));

    switch (request.method) {
    case HttpMethod::Get: return manager.get(networkRequest);
    case HttpMethod::Put: return manager.put(networkRequest, request.body);
    case HttpMethod::Post: return manager.post(networkRequest, request.body);
    }
    return nullptr;
}

QNetworkReply* SendRequest(QNetworkAccessManager& manager, const HttpRequest& request,
                           ReplyHandler onReply, ReplyFilter filter)
{
    QNetworkReply* reply = StartRequest(manager, request);
    if (!reply)
        return nullptr;
    QObject::connect(reply, &QNetworkReply::finished, reply,
                     [reply, onReply = std::move(onReply), filter = std::move(filter)]() {
                         HttpResponse response = ResponseOf(*reply, filter);
                         if (onReply)
                             onReply(std::move(response));
                         reply->deleteLater();
                     });
    return reply;
}

} // namespace internal
} // namespace multipart
