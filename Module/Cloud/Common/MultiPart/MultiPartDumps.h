#pragma once

#include "Module/Cloud/Common/MultiPart/MultiPartHttp.h"

namespace multipart {
namespace internal {

// The texts written to the log with verbose logging. None of them carries a
// secret: an Authorization value keeps its scheme with the credential shown
// as "***", and a URL loses its query (a signed URL's signature lives there).
QString RequestDump(const HttpRequest& request);
QString PutDump(const QString& url, const QByteArray& body);
QString ReplyDump(const HttpResponse& response);

// The URL without query or fragment, for dumps and failure texts.
QString UrlWithoutQuery(const QString& url);
// Every URL inside a text (a network error names the URL it failed on) cut
// before its query.
QString WithoutUrlQueries(const QString& text);
// "Bearer abc" → "Bearer ***"; a value without a scheme → "***".
QString MaskedAuthorization(const QString& value);

} // namespace internal
} // namespace multipart
