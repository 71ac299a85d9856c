#pragma once

#include "tests/support/LoopbackWebServer.h"

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QString>

#include <deque>
#include <mutex>
#include <vector>

namespace velmoratest {

// The users routes of the cloud API ("/api/users...", the regional check)
// over in-memory accounts: sign-in with RFC 6238 codes (HMAC-SHA1, 30 s
// steps, 6 digits) on a clock the test sets, sign-up, activation and reset
// tokens, password changes, profile, alias and settings patches and the
// current user with its plan. Five wrong codes lock the account's sign-in
// (429). Answers are gzip-encoded when the request accepts gzip. A queue of
// faults answers the next users requests before the accounts do. Any
// thread.
class UsersPeer
{
public:
    using Request = LoopbackWebServer::Request;
    using Response = LoopbackWebServer::Response;

    struct Account
    {
        QString username; // what the user signs in with (an e-mail)
        QString password;
        QString alias;
        QByteArray totpSecret; // base32; empty: no two-factor sign-in
        bool active = true;
        QJsonObject attributes; // the profile as the server keeps it
        QJsonObject plan;       // the included plan resource object, if any
        QString id;             // given by AddAccount
    };

    // Adds the account and answers its id.
    QString AddAccount(Account account);
    // A copy of the account as the peer keeps it now (empty when unknown).
    Account AccountOf(const QString& username) const;
    // A valid token for the account, as a sign-in would hand out.
    QString IssueToken(const QString& username);
    // Later requests with the token get 403 "forged or expired token".
    void ExpireToken(const QString& token);
    QString ActivationToken(const QString& username);
    QString ResetToken(const QString& username);

    // Seconds since 1970 of the peer's clock (its two-factor codes).
    void SetClock(qint64 unixSeconds);
    // The code the peer expects now for the secret.
    QString CurrentCode(const QByteArray& base32Secret) const;

    // The next users requests get these answers, one each, in order.
    void FailNext(const std::vector<Response>& answers);
    // Users requests so far (any route of the users API).
    int RequestCount() const;

    static bool Serves(const Request& request);
    Response Handle(const Request& request);

private:
    Account* FindByLogin(const QString& login);
    Account* FindByToken(const Request& request, Response& refused);
    Response UserDocument(const Request& request, const Account& account, const QString& token) const;
    Response Login(const Request& request);
    Response Register(const Request& request);
    Response PatchMe(const Request& request, Account& account);

    mutable std::mutex m_mutex; // standard: the race detector sees it
    std::vector<Account> m_accounts;
    QMap<QString, QString> m_tokens;   // token -> username
    QMap<QString, QString> m_expired;  // token -> username
    QMap<QString, QString> m_activations;
    QMap<QString, QString> m_resets;
    QMap<QString, int> m_wrongCodes;   // username -> wrong codes in a row
    QMap<QString, int> m_challenges;   // username -> challenges asked
    std::deque<Response> m_faults;
    qint64 m_clock = 0;
    int m_requests = 0;
    int m_nextId = 1;
};

// The RFC 6238 code (HMAC-SHA1, 30 s, 6 digits) of a base32 secret at a time.
QString TotpCode(const QByteArray& base32Secret, qint64 unixSeconds);

} // namespace velmoratest
