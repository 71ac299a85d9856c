#include "Module/Cloud/Common/RefusedAuthorization.h"

#include "Module/Cloud/Common/OrbError.h"

#include <mutex>

namespace cloud {

namespace {

std::mutex g_watcherMutex;
RefusedTokenWatcher g_watcher;

} // namespace

bool RefusesAuthorization(int httpStatus, const QByteArray& body)
{
    if (httpStatus == 401)
        return true;
    if (httpStatus != 403)
        return false;
    const orbqApi::OrbError error = orbqApi::DecodeReplyBody(body);
    const ServerErrorCode code = orbqApi::OrbError::FromServerText(403, error.Title());
    return code == ServerErrorCode::TokenInvalid || code == ServerErrorCode::TokenExpired;
}

void SetRefusedTokenWatcher(RefusedTokenWatcher watcher)
{
    std::lock_guard<std::mutex> lock(g_watcherMutex);
    g_watcher = std::move(watcher);
}

void NoteAuthorizationAnswer(const QByteArray& authorization, int httpStatus, const QByteArray& body)
{
    if (authorization.isEmpty() || (httpStatus != 401 && httpStatus != 403))
        return;
    if (!RefusesAuthorization(httpStatus, body))
        return;
    RefusedTokenWatcher watcher;
    {
        std::lock_guard<std::mutex> lock(g_watcherMutex);
        watcher = g_watcher;
    }
    // Called outside the lock: the watcher may sign out, which may send
    // nothing but must not wait on this lock either.
    if (watcher)
        watcher(authorization);
}

} // namespace cloud
