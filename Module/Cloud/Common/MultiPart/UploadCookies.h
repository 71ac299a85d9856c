#pragma once

#include "Module/Cloud/Common/MultiPart/MultiPartHttp.h"

#include <QNetworkCookieJar>

namespace multipart {
namespace internal {

// The cookies the cloud's answers set during one upload, sent back with
// the upload's later requests to the same host, as an access manager's
// jar keeps them (a balancer's stickiness, for one): the create and
// completion requests go on connections of the uploader's own, not
// through an access manager. Used on the upload thread only; nothing is
// kept after the upload.
class UploadCookies
{
public:
    // Adds the Cookie header for request's address, unless it names one.
    void AddTo(HttpRequest& request) const;
    // Keeps the cookies that reply, the answer to url, sets (Set-Cookie,
    // one cookie a line), as far as the jar accepts them for url.
    void TakeFrom(const QString& url, const HttpResponse& reply);

private:
    QNetworkCookieJar m_jar;
};

} // namespace internal
} // namespace multipart
