#pragma once

#include "Module/Cloud/Common/ProxyFailure.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVector>

#include <functional>
#include <optional>

namespace multipart {
namespace internal {

enum class HttpMethod { Get, Put, Post };

QString MethodName(HttpMethod method);

struct HttpRequest
{
    HttpMethod method = HttpMethod::Get;
    QString url;
    QHash<QString, QString> headers;
    QByteArray body;
    // Adds "Content-Type: application/json" unless headers names one.
    bool jsonFlag = false;
};

struct HttpResponse
{
    int statusCode = 0;               // 0 when the reply has none
    QHash<QString, QString> headers;  // as the server spelt them; a repeated name comes once, its values joined
    std::optional<QString> text;      // non-empty JSON bodies only
    std::optional<QByteArray> body;   // any non-empty body
    bool isJson = false;
    int networkError = 0;             // QNetworkReply::NetworkError
    QString errorString;              // empty when networkError is 0
    // The application proxy's part in a failure, and its name as shown
    // (Proxy::ShownNameFor); none and empty when the proxy had none.
    Proxy::Failure proxyFailure = Proxy::Failure::none;
    QString proxyName;

    // 200 or 201 without a network error; every other 2xx fails too.
    bool Succeeded() const;
    // A header's value found whatever the case of its name; empty when missing.
    QString Header(const QString& name) const;
};

// Bytes of a finished reply may pass a filter (for example an inflater).
using ReplyFilter = std::function<QByteArray(const QByteArray&)>;

// True when the Content-Type (any case, any parameters) names a JSON type.
bool IsJsonContentType(const QString& contentType);

// The record with the reply's bytes, passed through filter first when one is given.
HttpResponse WithBody(HttpResponse response, QByteArray bytes, const ReplyFilter& filter = ReplyFilter());

} // namespace internal
} // namespace multipart
