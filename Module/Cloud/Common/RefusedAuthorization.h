#pragma once

#include <QByteArray>

#include <functional>

namespace cloud {

// Whether an answer refuses the authorisation its request carried: any 401,
// or a 403 whose error names the token invalid, malformed, forged or
// expired. The body may be gzip- or zlib-encoded.
bool RefusesAuthorization(int httpStatus, const QByteArray& body);

// The account layer learns here that the cloud no longer takes a token, so
// the signed-in state does not outlive it. The watcher gets the request's
// Authorization header value; it runs on the thread that made the request.
using RefusedTokenWatcher = std::function<void(const QByteArray& authorization)>;
void SetRefusedTokenWatcher(RefusedTokenWatcher watcher);

// Every finished request passes here: a refusal of a request that carried
// an Authorization header reaches the watcher.
void NoteAuthorizationAnswer(const QByteArray& authorization, int httpStatus, const QByteArray& body);

} // namespace cloud
