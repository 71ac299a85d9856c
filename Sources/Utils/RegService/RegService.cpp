/*
 * Carries out account requests against the cloud API, keeps the current user and the last error,
 * and notifies log-in and log-out listeners. A request method builds its JSON body, copies the
 * token where one is needed, and hands a lambda to Run, which applies the retry rule and records a
 * failure. Answers that carry an account are merged into the caller's record rather than replacing
 * it, so other holders of the pointer see the change. Signing in with Login neither sets the
 * current user nor tells listeners; SetCurrentUser and NotifyLogIn are separate calls. Separate
 * mutexes guard the user with the error, and each listener set.
 */
#include "Sources/Utils/RegService/RegService.h"

#include "Module/Cloud/Common/OrbApiRequests.h"
#include "Module/Cloud/Common/ReplyErrors/ReplyErrors.h"
#include "Module/Cloud/Common/ReplyInflater.h"
#include "Sources/Utils/TranslationContexts/TranslationContexts.h"

#include <QJsonDocument>

#include <vector>

namespace {

constexpr int kQuietAttempts = 5;

// Builds {"data":{"id":"u1","type":"user"}} for a user whose alias or user name is u1. The pointer
// is not tested here, so callers refuse a null user first.
QByteArray UserIdBody(const SharedUserInfo& user)
{
    QJsonObject data;
    data.insert(QStringLiteral("type"), QStringLiteral("user"));
    data.insert(QStringLiteral("id"), user->GetAliasOrUserName());
    return QJsonDocument(QJsonObject{{QStringLiteral("data"), data}}).toJson(QJsonDocument::Compact);
}

// For changes that only set attributes; the empty array means that none is removed.
QByteArray AttributesBody(const QJsonObject& attributes)
{
    return RegService::BuildUserPatchBody(attributes, QJsonArray());
}

} // namespace

ILogInListener::~ILogInListener()
{
    // m_service is set while the listener is registered and null otherwise, so one that was never
    // added or was already removed skips the call.
    if (m_service)
        m_service->RemoveLogInListener(this);
}

ILogOutListener::~ILogOutListener()
{
    if (m_service)
        m_service->RemoveLogOutListener(this);
}

// Never destroyed: listeners, the waiting dialog and other process-wide
// objects may still reach it while statics are torn down at exit.
RegService& RegService::Instance()
{
    static RegService* const service = new RegService;
    return *service;
}

RegService::RegService() = default;

RegService::~RegService() = default;

bool RegService::Run(const Call& call, Retry retry, QByteArray& reply)
{
    const Request attempt = [&call, &reply] {
        // Each attempt starts with an empty buffer, so the body of a failed attempt cannot be left
        // in the reply of the next.
        reply.clear();
        return call(reply);
    };
    VexaNetworkStatus status;
    // Each Retry value needs its case here: without one no request would be sent and status would
    // keep its default.
    switch (retry) {
    // Every request here goes to the users API: a wait ends at its limit.
    case Retry::Waiting: status = RetryWithWaiting(attempt, false, kQuietAttempts, orbqApi::kUserLimitMs); break;
    case Retry::WaitingStopsAt429:
        status = RetryWithWaiting(attempt, true, kQuietAttempts, orbqApi::kUserLimitMs);
        break;
    case Retry::Plain: status = RetryRequest(attempt, kQuietAttempts); break;
    }
    // Success leaves m_lastError as it was, so GetLastError tells something about a call only
    // after that call has failed.
    if (status.IsOk())
        return true;
    HandleErrorReply(reply, status);
    return false;
}

void RegService::HandleErrorReply(const QByteArray& body, const VexaNetworkStatus& status)
{
    // Built before the lock is taken, so the mutex is held only for the assignment.
    const orbqApi::OrbError error = cloud::MakeLastError(body, status);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lastError = error;
}

namespace {

// Login stores this text as the error's title and IsAccountWithoutId compares with it; both take
// it from here so that they agree.
QString AccountWithoutIdText()
{
    return TranslatorMessage::Tr(QStringLiteral("#AccountDocumentWithoutId"));
}

} // namespace

bool RegService::IsAccountWithoutId(const orbqApi::OrbError& error)
{
    return error.Code() == 0 && error.Title() == AccountWithoutIdText();
}

bool RegService::Login(const SharedUserInfo& user, const QString& twoFactorCode)
{
    if (!user)
        return false;
    QJsonObject data;
    data.insert(QStringLiteral("type"), QStringLiteral("user"));
    data.insert(QStringLiteral("id"), user->GetAliasOrUserName());
    data.insert(QStringLiteral("attributes"), QJsonObject{{QStringLiteral("password"), user->password}});
    const QByteArray body = QJsonDocument(QJsonObject{{QStringLiteral("data"), data}}).toJson(QJsonDocument::Compact);
    QByteArray reply;
    // The body is built once, outside the lambda, so repeated attempts send the same bytes.
    if (!Run([&](QByteArray& out) { return orbqApi::Login(body, twoFactorCode, out); }, Retry::WaitingStopsAt429,
             reply))
        return false;
    const SharedUserInfo account = UserInfo::FromReplyBody(reply);
    // Without its id the document names no account: the studio could not
    // set its user name nor reach its models, and would ask for a name and
    // wait on uploads for ever. Refused here, before anything is kept.
    if (account->id.isEmpty()) {
        const QString text = AccountWithoutIdText();
        std::lock_guard<std::mutex> lock(m_mutex);
        // Run has succeeded at this point and recorded nothing, so the error is stored by hand.
        // Code 0 together with this title is what IsAccountWithoutId looks for.
        m_lastError = orbqApi::OrbError(text, text, 0);
        return false;
    }
    // Merged only after both checks, which keeps the caller's record unchanged on failure.
    user->MergeFrom(account);
    return true;
}

bool RegService::SendChallenge(const SharedUserInfo& user)
{
    if (!user)
        return false;
    const QByteArray body = UserIdBody(user);
    QByteArray reply;
    return Run([&](QByteArray& out) { return orbqApi::RequestChallenge(body, out); }, Retry::Waiting, reply);
}

bool RegService::Register(const SharedUserInfo& user, bool termsAccepted)
{
    if (!user)
        return false;
    const QByteArray body = BuildSignUpBody(user, termsAccepted);
    QByteArray reply;
    if (!Run([&](QByteArray& out) { return orbqApi::RegisterUser(body, out); }, Retry::Waiting, reply))
        return false;
    const SharedUserInfo answer = UserInfo::FromReplyBody(reply);
    // An answer that is not valid leaves the record as the caller filled it, and the sign-up still
    // counts as done.
    if (answer->IsValid())
        user->MergeFrom(answer);
    return true;
}

bool RegService::RequestPasswordReset(const SharedUserInfo& user)
{
    if (!user)
        return false;
    const QByteArray body = UserIdBody(user);
    QByteArray reply;
    return Run([&](QByteArray& out) { return orbqApi::RequestPasswordReset(body, out); }, Retry::WaitingStopsAt429,
               reply);
}

bool RegService::ChangePassword(const SharedUserInfo& user, const QString& newPassword)
{
    if (!user)
        return false;
    // The record must still hold the current password, as it is sent as proof beside the new one.
    // The repeat field is filled from the same argument, so comparing two typed entries is left to
    // the caller.
    const QByteArray body = AttributesBody({{QStringLiteral("currentPassword"), user->password},
                                            {QStringLiteral("password"), newPassword},
                                            {QStringLiteral("passwordRepeat"), newPassword}});
    // Copied before the request, so all attempts use the same credentials even if the shared
    // record is emptied by Logout while the call waits.
    const QString token = user->jwt;
    const QString tokenType = user->tokenType;
    QByteArray reply;
    if (!Run([&](QByteArray& out) { return orbqApi::ChangePassword(body, token, tokenType, out); }, Retry::Waiting,
             reply))
        return false;
    // Updated only once the server has accepted the change; a later ChangePassword sends this
    // value as the current password.
    user->password = newPassword;
    return true;
}

bool RegService::ResetPassword(const QString& resetToken, const QString& newPassword)
{
    // Needs no user record: the reset token in the body takes the place of both the current
    // password and the sign-in token.
    const QByteArray body = AttributesBody({{QStringLiteral("token"), resetToken},
                                            {QStringLiteral("password"), newPassword},
                                            {QStringLiteral("passwordRepeat"), newPassword}});
    QByteArray reply;
    return Run([&](QByteArray& out) { return orbqApi::SetNewPassword(body, out); }, Retry::Waiting, reply);
}

bool RegService::Activate(const QString& activationToken)
{
    // Passed on as plain UTF-8 bytes, without the JSON wrapping the other bodies get.
    const QByteArray token = activationToken.toUtf8();
    QByteArray reply;
    return Run([&](QByteArray& out) { return orbqApi::ActivateUser(token, out); }, Retry::Waiting, reply);
}

bool RegService::SetAlias(const SharedUserInfo& user, const QString& alias)
{
    if (!user)
        return false;
    const QByteArray body = AttributesBody({{QStringLiteral("alias"), alias}});
    const QString token = user->jwt;
    const QString tokenType = user->tokenType;
    QByteArray reply;
    // The answer is not merged and the alias is not written to the record; RefreshUser brings the
    // record up to date.
    return Run([&](QByteArray& out) { return orbqApi::SetAlias(body, token, tokenType, out); }, Retry::Waiting,
               reply);
}

bool RegService::UpdateProfile(const SharedUserInfo& user)
{
    if (!user)
        return false;
    // Sends what the record holds now, so the caller edits the record first. A failed request does
    // not undo those edits.
    const QByteArray body = BuildProfileBody(user);
    const QString token = user->jwt;
    const QString tokenType = user->tokenType;
    QByteArray reply;
    return Run([&](QByteArray& out) { return orbqApi::UpdateMe(body, token, tokenType, out); }, Retry::Waiting,
               reply);
}

bool RegService::UpdateSettings(const SharedUserInfo& user)
{
    if (!user)
        return false;
    const QByteArray body =
        user->settings.isEmpty()
            ? BuildUserPatchBody(QJsonObject(), QJsonArray{QStringLiteral("settings")})
            : AttributesBody({{QStringLiteral("settings"), user->settings}});
    const QString token = user->jwt;
    const QString tokenType = user->tokenType;
    QByteArray reply;
    return Run([&](QByteArray& out) { return orbqApi::UpdateMe(body, token, tokenType, out); }, Retry::Waiting,
               reply);
}

// Common body of RefreshUser and RefreshUserQuietly, which differ only in the retry rule they
// pass.
bool RegService::Refresh(const SharedUserInfo& user, Retry retry)
{
    if (!user)
        return false;
    const QString token = user->jwt;
    const QString tokenType = user->tokenType;
    QByteArray reply;
    if (!Run([&](QByteArray& out) { return orbqApi::GetMe(QByteArray(), token, tokenType, out); }, retry, reply))
        return false;
    user->MergeFrom(UserInfo::FromReplyBody(reply));
    return true;
}

bool RegService::RefreshUser(const SharedUserInfo& user)
{
    return Refresh(user, Retry::Waiting);
}

bool RegService::RefreshUserQuietly(const SharedUserInfo& user)
{
    return Refresh(user, Retry::Plain);
}

std::pair<bool, bool> RegService::QueryIsRus()
{
    QByteArray reply;
    if (!Run([](QByteArray& out) { return orbqApi::CheckRegionalUser(out); }, Retry::Waiting, reply))
        return {false, false};
    const QJsonDocument document = QJsonDocument::fromJson(cloud::UncompressReply(reply));
    // A reply that is no JSON object or lacks the key counts as unanswered, so {false, false}
    // means "not known" while {true, false} means a definite no.
    if (!document.isObject() || !document.object().contains(QStringLiteral("isRus")))
        return {false, false};
    return {true, document.object().value(QStringLiteral("isRus")).toBool()};
}

SharedUserInfo RegService::GetCurrentUser() const
{
    // The lock covers which record is current, not the fields inside it: the returned pointer
    // leads to the same record others hold.
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_user;
}

void RegService::SetCurrentUser(SharedUserInfo user)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_user = std::move(user);
}

bool RegService::UpdateCurrentUser()
{
    // Takes a copy of the pointer instead of holding m_mutex: a failing request locks that mutex
    // in HandleErrorReply and would deadlock.
    const SharedUserInfo user = GetCurrentUser();
    return user && RefreshUser(user);
}

orbqApi::OrbError RegService::GetLastError() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lastError;
}

bool RegService::AddLogInListener(ILogInListener* listener)
{
    if (!listener)
        return false;
    std::lock_guard<std::mutex> lock(m_logInMutex);
    if (!m_logInListeners.insert(listener).second)
        return false;
    // Lets the listener's destructor find its way back here and unregister itself.
    listener->m_service = this;
    return true;
}

bool RegService::AddLogOutListener(ILogOutListener* listener)
{
    if (!listener)
        return false;
    std::lock_guard<std::mutex> lock(m_logOutMutex);
    if (!m_logOutListeners.insert(listener).second)
        return false;
    listener->m_service = this;
    return true;
}

bool RegService::RemoveLogInListener(ILogInListener* listener)
{
    std::lock_guard<std::mutex> lock(m_logInMutex);
    // The pointer is used only if it was in the set, so null or an unknown listener just gives
    // false.
    if (m_logInListeners.erase(listener) == 0)
        return false;
    listener->m_service = nullptr;
    return true;
}

bool RegService::RemoveLogOutListener(ILogOutListener* listener)
{
    std::lock_guard<std::mutex> lock(m_logOutMutex);
    if (m_logOutListeners.erase(listener) == 0)
        return false;
    listener->m_service = nullptr;
    return true;
}

void RegService::NotifyLogIn()
{
    // The listeners receive a null pointer when no user is set.
    NotifyLogIn(GetCurrentUser());
}

void RegService::NotifyLogIn(const SharedUserInfo& user)
{
    // Held during the callbacks, and std::mutex is not recursive: adding or removing a log-in
    // listener inside OnLogIn would lock it a second time. The log-out set has its own mutex and
    // is not affected.
    std::lock_guard<std::mutex> lock(m_logInMutex);
    for (ILogInListener* listener : m_logInListeners)
        listener->OnLogIn(user);
}

void RegService::NotifyLogOut(const SharedUserInfo& user)
{
    // As with log-in, the lock spans the callbacks, so OnLogOut must not change the log-out set.
    // The set is ordered by address, so the order of notification says nothing about the order of
    // adding.
    std::lock_guard<std::mutex> lock(m_logOutMutex);
    for (ILogOutListener* listener : m_logOutListeners)
        listener->OnLogOut(user);
}

void RegService::Logout()
{
    const SharedUserInfo user = GetCurrentUser();
    // Comes before Clear so that listeners can still read the account's data. They are told even
    // when no user is set, and then get a null pointer.
    NotifyLogOut(user);
    if (user)
        user->Clear();
}
