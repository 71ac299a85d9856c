#pragma once

#include "Module/Cloud/Common/NetworkServiceBase.h"
#include "Module/Cloud/Common/OrbError.h"
#include "Sources/Utils/RegService/LogListeners.h"
#include "Sources/Utils/RegService/UserDeliveryInfo.h"
#include "Sources/Utils/RegService/UserInfo.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <mutex>
#include <set>
#include <utility>

// The cloud account of the studio: signs users in (with a two-factor code
// when the server asks for one), registers them, asks for activation and
// reset e-mails, changes and resets passwords, updates profile, alias and
// settings, and re-reads a user with its plan. It keeps the signed-in user
// that every authorised request is sent for, and tells listeners when a user
// signs in and out.
//
// Every request operation blocks the calling thread (at most 10 s per
// attempt, under the base's retry rules), shows nothing and answers a
// success flag; on failure GetLastError says why and the given record is
// unchanged. Tokens and passwords go only into request headers and bodies to
// the configured API base; nothing here logs them.
class RegService : public NetworkServiceBase
{
public:
    static RegService& Instance();

    // --- requests
    // POST users/login; merges the answer (token, id, profile) into user.
    // Stops at 429, so a lock message reaches the caller at once.
    // An answer whose account has no id is refused, nothing merged, with
    // an error IsAccountWithoutId tells.
    bool Login(const SharedUserInfo& user, const QString& twoFactorCode);
    static bool IsAccountWithoutId(const orbqApi::OrbError& error);
    // Asks for the activation e-mail again; 429 fails at once.
    bool SendChallenge(const SharedUserInfo& user);
    // Signs up; a valid answer is merged into user (an invalid one is still
    // success: check IsValid before signing in with the record).
    bool Register(const SharedUserInfo& user, bool termsAccepted);
    bool RequestPasswordReset(const SharedUserInfo& user);
    // On success the record's password becomes the new one.
    bool ChangePassword(const SharedUserInfo& user, const QString& newPassword);
    bool ResetPassword(const QString& resetToken, const QString& newPassword);
    bool Activate(const QString& activationToken);
    bool SetAlias(const SharedUserInfo& user, const QString& alias);
    bool UpdateProfile(const SharedUserInfo& user);
    bool UpdateSettings(const SharedUserInfo& user);
    // GET users/me with the plan, merged into user. Waits for the
    // connection to come back (the waiting dialog).
    bool RefreshUser(const SharedUserInfo& user);
    // The same with a few quiet attempts and no waiting dialog.
    bool RefreshUserQuietly(const SharedUserInfo& user);
    // (answered, isRus) of the regional check.
    std::pair<bool, bool> QueryIsRus();

    // --- the signed-in user
    // The one shared record (every holder sees changes); empty until set.
    SharedUserInfo GetCurrentUser() const;
    void SetCurrentUser(SharedUserInfo user);
    // RefreshUser of the current user; false when none is set.
    bool UpdateCurrentUser();

    orbqApi::OrbError GetLastError() const;

    // The 3D-print order form's last entries; never replaced.
    SharedUserDeliveryInfo GetShippingInfo() const { return m_shipping; }
    SharedUserDeliveryInfo GetBillingInfo() const { return m_billing; }

    // --- listeners: each at most once; true when the set changed.
    bool AddLogInListener(ILogInListener* listener);
    bool AddLogOutListener(ILogOutListener* listener);
    bool RemoveLogInListener(ILogInListener* listener);
    bool RemoveLogOutListener(ILogOutListener* listener);
    // OnLogIn of every log-in listener with the current user (or the given one).
    void NotifyLogIn();
    void NotifyLogIn(const SharedUserInfo& user);
    // OnLogOut of every log-out listener with the current user, then the
    // shared record is emptied in place (the pointer stays set).
    void Logout();
    void NotifyLogOut(const SharedUserInfo& user);

    // --- request bodies (compact JSON:API)
    static QByteArray BuildSignUpBody(const SharedUserInfo& user, bool termsAccepted);
    static QByteArray BuildProfileBody(const SharedUserInfo& user);
    static QByteArray BuildUserPatchBody(const QJsonObject& attributes, const QJsonArray& remove);

private:
    RegService();
    ~RegService() override;

    using Call = std::function<VexaNetworkStatus(QByteArray& reply)>;
    enum class Retry { Waiting, WaitingStopsAt429, Plain };
    // Runs the call under the retry rule; a failure is kept as the last error.
    bool Run(const Call& call, Retry retry, QByteArray& reply);
    void HandleErrorReply(const QByteArray& body, const VexaNetworkStatus& status);
    bool Refresh(const SharedUserInfo& user, Retry retry);

    mutable std::mutex m_mutex; // the current user and the last error
    orbqApi::OrbError m_lastError;
    SharedUserInfo m_user;
    const SharedUserDeliveryInfo m_shipping = std::make_shared<UserDeliveryInfo>();
    const SharedUserDeliveryInfo m_billing = std::make_shared<UserDeliveryInfo>();
    std::mutex m_logInMutex;
    std::set<ILogInListener*> m_logInListeners;
    std::mutex m_logOutMutex;
    std::set<ILogOutListener*> m_logOutListeners;
};
