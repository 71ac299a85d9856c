/*
 * Plays the users service from memory: accounts, session tokens, activation and reset tokens, and
 * time-based login codes. Handle is the entry for requests: it takes the lock, lets a queued fault
 * answer first, then routes by method and path. The routes for login, registration, activation and
 * forgotten passwords come first, and what is left must pass the token check. Tokens map to user
 * names, not to accounts, so the account is looked up again for each request. The methods a test
 * calls take the mutex themselves, while the helpers behind Handle rely on its lock and must not
 * call those methods, or the thread would lock the same mutex twice.
 */
#include "tests/support/UsersPeer.h"

#include "tests/support/CloudPeer.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMessageAuthenticationCode>
#include <QUrl>
#include <QtEndian>

namespace velmoratest {

namespace {

// Gathers five bits per letter and puts out a byte as soon as eight are there; bits left over at
// the end are dropped. "ME" gives 12 and 4, so the buffer holds 388 in ten bits, and 388 >> 2 is
// 97, the single byte "a".
QByteArray Base32Decode(const QByteArray& text)
{
    static const QByteArray alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
    QByteArray bytes;
    quint32 buffer = 0;
    int bits = 0;
    for (char c : text.toUpper()) {
        const int value = alphabet.indexOf(c);
        if (value < 0)
            continue; // padding and blanks
        // Bits already put out stay in the buffer and fall off its top in time. That is harmless,
        // as at most twelve low bits are still needed here.
        buffer = (buffer << 5) | static_cast<quint32>(value);
        bits += 5;
        if (bits >= 8) {
            bits -= 8;
            bytes.append(static_cast<char>((buffer >> bits) & 0xff));
        }
    }
    return bytes;
}

UsersPeer::Response Error(int status, const QByteArray& title)
{
    return CloudPeer::ApiError(status, title, status);
}

// A body that is missing, malformed or without "data" gives an empty object, so callers read empty
// strings from it and refuse the request by their ordinary checks.
QJsonObject Data(const UsersPeer::Request& request)
{
    return QJsonDocument::fromJson(request.body).object().value(QStringLiteral("data")).toObject();
}

// Nothing here is random: the same kind and serial give the same token in every run. Tokens differ
// because each caller passes a fresh m_nextId, which also stands in the text.
QString RandomToken(const char* kind, int serial)
{
    return QStringLiteral("%1-%2-%3")
        .arg(QLatin1String(kind))
        .arg(serial)
        .arg(QString::fromLatin1(QCryptographicHash::hash(QByteArray::number(serial) + kind, QCryptographicHash::Sha1)
                                     .toHex()
                                     .left(16)));
}

} // namespace

// The code depends only on the secret and the number of whole 30-second steps: seconds 30 to 59
// are step 1 and share a code, second 60 starts step 2.
QString TotpCode(const QByteArray& base32Secret, qint64 unixSeconds)
{
    const quint64 step = static_cast<quint64>(unixSeconds / 30);
    uchar counter[8];
    // The MAC is taken over the counter's eight bytes, highest first, whatever the byte order of
    // the machine.
    qToBigEndian(step, counter);
    const QByteArray mac = QMessageAuthenticationCode::hash(
        QByteArray(reinterpret_cast<const char*>(counter), 8), Base32Decode(base32Secret), QCryptographicHash::Sha1);
    // The last four bits of the MAC pick where the code is read. The offset is at most 15 and a
    // SHA-1 MAC has 20 bytes, so offset + 3 stays inside it.
    const int offset = mac.at(mac.size() - 1) & 0x0f;
    // Each byte goes through uchar first, since a negative char would spread its sign over the
    // higher bits. The mask clears the top bit and leaves a 31-bit number.
    const quint32 binary = (static_cast<quint32>(static_cast<uchar>(mac.at(offset)) & 0x7f) << 24) |
                           (static_cast<quint32>(static_cast<uchar>(mac.at(offset + 1))) << 16) |
                           (static_cast<quint32>(static_cast<uchar>(mac.at(offset + 2))) << 8) |
                           static_cast<quint32>(static_cast<uchar>(mac.at(offset + 3)));
    // Short numbers are padded to six digits: a remainder of 42 becomes "000042".
    return QStringLiteral("%1").arg(binary % 1000000u, 6, 10, QLatin1Char('0'));
}

// Any id the caller filled in is replaced. The counter also numbers the tokens, so ids are unique
// but may have gaps.
QString UsersPeer::AddAccount(Account account)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    account.id = QStringLiteral("u%1").arg(m_nextId++);
    m_accounts.push_back(account);
    return account.id;
}

// Returns a copy, which later requests do not change. It looks at user names only, not aliases,
// and an unknown name gives a default account.
UsersPeer::Account UsersPeer::AccountOf(const QString& username) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const Account& account : m_accounts)
        if (account.username == username)
            return account;
    return Account();
}

// Gives a session without a login. The name is not checked here; a token for an unknown user is
// refused when it is used.
QString UsersPeer::IssueToken(const QString& username)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const QString token = RandomToken("jwt", m_nextId++);
    m_tokens.insert(token, username);
    return token;
}

// The token moves to a second map instead of being forgotten, so FindByToken can tell an expired
// token from one it has not seen. Unknown tokens are ignored.
void UsersPeer::ExpireToken(const QString& token)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_tokens.contains(token))
        m_expired.insert(token, m_tokens.take(token));
}

QString UsersPeer::ActivationToken(const QString& username)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const QString token = RandomToken("act", m_nextId++);
    m_activations.insert(token, username);
    return token;
}

QString UsersPeer::ResetToken(const QString& username)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const QString token = RandomToken("reset", m_nextId++);
    m_resets.insert(token, username);
    return token;
}

// Login checks codes against this stored time and not the system's, so a test decides which
// 30-second step is current.
void UsersPeer::SetClock(qint64 unixSeconds)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_clock = unixSeconds;
}

// Uses the clock Login uses, so the code is accepted until SetClock moves to another step.
QString UsersPeer::CurrentCode(const QByteArray& base32Secret) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return TotpCode(base32Secret, m_clock);
}

// Answers queue behind those still waiting, and each uses up one request, whatever its path.
void UsersPeer::FailNext(const std::vector<Response>& answers)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_faults.insert(m_faults.end(), answers.begin(), answers.end());
}

int UsersPeer::RequestCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

// The query is cut off before comparing, and the slash in the prefix keeps paths such as
// "/api/users2" out.
bool UsersPeer::Serves(const Request& request)
{
    const QByteArray path = request.target.split('?').front();
    return path == "/api/users" || path.startsWith("/api/users/") || path == "/api/webworkers/is-rus";
}

// An empty login matches nobody; otherwise it would find the first account without an alias. The
// result points into m_accounts, so it may be used only while the lock is held.
UsersPeer::Account* UsersPeer::FindByLogin(const QString& login)
{
    for (Account& account : m_accounts)
        if (!login.isEmpty() && (account.username == login || account.alias == login))
            return &account;
    return nullptr;
}

// Returns null with the answer to send in `refused`, or the account with `refused` left alone.
UsersPeer::Account* UsersPeer::FindByToken(const Request& request, Response& refused)
{
    const QList<QByteArray> words = request.headers.value("authorization").split(' ');
    // The header must be exactly a scheme and a token: a second blank between them makes three
    // words and is refused.
    if (words.size() != 2 || (words[0] != "JWT" && words[0] != "Bearer")) {
        refused = Error(401, "authorization required");
        return nullptr;
    }
    const QString token = QString::fromUtf8(words[1]);
    if (m_expired.contains(token)) {
        refused = Error(403, "forged or expired token");
        return nullptr;
    }
    Account* account = m_tokens.contains(token) ? FindByLogin(m_tokens.value(token)) : nullptr;
    if (!account)
        refused = Error(403, "invalid token");
    return account;
}

UsersPeer::Response UsersPeer::UserDocument(const Request& request, const Account& account, const QString& token) const
{
    // A copy, so the names added for the answer do not end up among the account's own attributes.
    QJsonObject attributes = account.attributes;
    // The server keeps user names percent-encoded.
    attributes.insert(QStringLiteral("username"), QString::fromLatin1(QUrl::toPercentEncoding(account.username)));
    attributes.insert(QStringLiteral("alias"), account.alias);
    QJsonObject data{{QStringLiteral("type"), QStringLiteral("user")},
                     {QStringLiteral("id"), account.id},
                     {QStringLiteral("attributes"), attributes},
                     {QStringLiteral("links"), QJsonObject{{QStringLiteral("self"), "/api/users/" + account.id}}}};
    QJsonObject root{{QStringLiteral("data"), data}};
    // Login passes a token here; the other callers pass none, and their answers carry no "meta".
    if (!token.isEmpty())
        root.insert(QStringLiteral("meta"), QJsonObject{{QStringLiteral("jwt"), token}});
    if (!account.plan.isEmpty() && request.target.contains("includePlan"))
        root.insert(QStringLiteral("included"), QJsonArray{account.plan});
    const bool gzip = request.headers.value("accept-encoding").contains("gzip");
    return CloudPeer::Json(200, QJsonDocument(root).toJson(QJsonDocument::Compact),
                           gzip ? CloudPeer::Body::Gzip : CloudPeer::Body::Plain);
}

// The order of the checks decides which refusal a client sees: a wrong password on an account not
// yet activated gives 403, and 412 comes only with the right one.
UsersPeer::Response UsersPeer::Login(const Request& request)
{
    const QJsonObject data = Data(request);
    if (data.value(QStringLiteral("type")).toString() != QLatin1String("user"))
        return Error(400, "Bad request");
    Account* account = FindByLogin(data.value(QStringLiteral("id")).toString());
    if (!account)
        return Error(404, "Not found");
    // Five wrong codes are each answered with 403; the next attempt gets 429 even with the right
    // password and code, because it no longer reaches the line that clears the count.
    if (m_wrongCodes.value(account->username) >= 5)
        return Error(429, "You are locked from making login requests");
    const QString password =
        data.value(QStringLiteral("attributes")).toObject().value(QStringLiteral("password")).toString();
    if (password.isEmpty() || password != account->password)
        return Error(403, "incorrect password");
    if (!account->active)
        return Error(412, "Account hasn't been activated");
    if (!account->totpSecret.isEmpty()) {
        // A missing code asks the client for one and does not count as a wrong attempt.
        if (!request.headers.contains("x-auth-totp"))
            return Error(403, "TOTP required");
        if (request.headers.value("x-auth-totp") != TotpCode(account->totpSecret, m_clock).toLatin1()) {
            ++m_wrongCodes[account->username];
            return Error(403, "TOTP invalid");
        }
    }
    m_wrongCodes.remove(account->username);
    // Made in place because IssueToken would lock the mutex that Handle already holds.
    const QString token = RandomToken("jwt", m_nextId++);
    m_tokens.insert(token, account->username);
    return UserDocument(request, *account, token);
}

UsersPeer::Response UsersPeer::Register(const Request& request)
{
    const QJsonObject data = Data(request);
    const QString username = data.value(QStringLiteral("id")).toString();
    if (data.value(QStringLiteral("type")).toString() != QLatin1String("user") || username.isEmpty())
        return Error(400, "Bad request");
    // This compares aliases too, so a new user name equal to somebody's alias is also a conflict.
    if (FindByLogin(username))
        return Error(409, "User already exists");
    QJsonObject attributes = data.value(QStringLiteral("attributes")).toObject();
    Account account;
    account.username = username;
    // take() removes the passwords and the alias from the attributes; what remains is stored and
    // sent back in user documents, where a password must not appear.
    account.password = attributes.take(QStringLiteral("password")).toString();
    if (attributes.take(QStringLiteral("passwordRepeat")).toString() != account.password)
        return Error(400, "Passwords differ");
    account.alias = attributes.take(QStringLiteral("alias")).toString();
    account.attributes = attributes;
    // Login answers 412 until a request with an activation token sets this.
    account.active = false;
    account.id = QStringLiteral("u%1").arg(m_nextId++);
    m_accounts.push_back(account);
    Response created = UserDocument(request, account, QString());
    created.status = 201;
    return created;
}

// Merges instead of replacing: attributes the request does not name keep their values. Removal
// comes last, so a name both set and listed under "remove" ends up gone.
UsersPeer::Response UsersPeer::PatchMe(const Request& request, Account& account)
{
    const QJsonObject data = Data(request);
    const QJsonObject attributes = data.value(QStringLiteral("attributes")).toObject();
    for (auto it = attributes.begin(); it != attributes.end(); ++it)
        account.attributes.insert(it.key(), it.value());
    for (const QJsonValue& name : data.value(QStringLiteral("remove")).toArray())
        account.attributes.remove(name.toString());
    return UserDocument(request, account, QString());
}

UsersPeer::Response UsersPeer::Handle(const Request& request)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_requests;
    // A fault comes after the counting but before any routing, so the request is counted yet
    // changes no account or token.
    if (!m_faults.empty()) {
        Response fault = m_faults.front();
        m_faults.pop_front();
        return fault;
    }
    const QByteArray path = request.target.split('?').front();
    const QByteArray& method = request.method;
    const QJsonObject data = Data(request);
    const QJsonObject attributes = data.value(QStringLiteral("attributes")).toObject();

    if (method == "GET" && path == "/api/webworkers/is-rus")
        return CloudPeer::Json(200, "{\"isRus\":false}");
    if (method == "POST" && path == "/api/users/login")
        return Login(request);
    if (method == "POST" && path == "/api/users")
        return Register(request);
    if (method == "POST" && (path == "/api/users/challenge" || path == "/api/users/reset")) {
        Account* account = FindByLogin(data.value(QStringLiteral("id")).toString());
        if (!account)
            return Error(404, "Not found");
        // The count is read before it grows: the first challenge for an account sees 0 and passes,
        // the second sees 1 and gets 429. Reset requests are not limited.
        if (path.endsWith("challenge") && m_challenges[account->username]++ > 0)
            return Error(429, "Too many requests");
        return CloudPeer::Json(200, "{}");
    }
    if (method == "POST" && path.startsWith("/api/users/activate/token=")) {
        const QString token =
            QString::fromUtf8(QByteArray::fromPercentEncoding(path.mid(int(qstrlen("/api/users/activate/token=")))));
        Account* account = m_activations.contains(token) ? FindByLogin(m_activations.value(token)) : nullptr;
        if (!account)
            return Error(404, "Not found");
        // An activation token is not used up, so sending it again gives 417 and not 404.
        if (account->active)
            return Error(417, "user is already active");
        account->active = true;
        return CloudPeer::Json(200, "{}");
    }
    // The same path serves two cases: without an authorization header the reset token in the body
    // proves the user, with one the request goes on to the password change further down.
    if (method == "PATCH" && path == "/api/users/reset" && !request.headers.contains("authorization")) {
        // An unknown token yields an empty name, which FindByLogin matches to nobody.
        Account* account = FindByLogin(m_resets.value(attributes.value(QStringLiteral("token")).toString()));
        if (!account)
            return Error(403, "invalid token");
        if (attributes.value(QStringLiteral("password")) != attributes.value(QStringLiteral("passwordRepeat")))
            return Error(400, "Passwords differ");
        // Removed only after the passwords agree, so a mistyped repeat can be retried with the
        // same token, while a successful reset uses it up.
        m_resets.remove(attributes.value(QStringLiteral("token")).toString());
        account->password = attributes.value(QStringLiteral("password")).toString();
        return CloudPeer::Json(200, "{}");
    }

    Response refused;
    // Everything below needs a session, so an unknown path without a valid token is answered with
    // 401 or 403, and 404 only with one.
    Account* account = FindByToken(request, refused);
    if (!account)
        return refused;
    if (method == "GET" && path == "/api/users/me")
        return UserDocument(request, *account, QString());
    if (method == "PATCH" && path == "/api/users/me")
        return PatchMe(request, *account);
    if (method == "PATCH" && path == "/api/users/me/alias") {
        const QString alias = attributes.value(QStringLiteral("alias")).toString();
        const Account* holder = FindByLogin(alias);
        // Keeping one's own alias or taking one's own user name is allowed; another account's name
        // or alias is not. An empty alias finds no holder and clears the present one.
        if (holder && holder != account)
            return Error(409, "Alias already taken by " + holder->id.toUtf8());
        account->alias = alias;
        return CloudPeer::Json(200, "{}");
    }
    if (method == "PATCH" && path == "/api/users/reset") {
        // A session alone is not enough to change the password; the current one must be given as
        // well.
        if (attributes.value(QStringLiteral("currentPassword")).toString() != account->password)
            return Error(403, "incorrect password");
        if (attributes.value(QStringLiteral("password")) != attributes.value(QStringLiteral("passwordRepeat")))
            return Error(400, "Passwords differ");
        account->password = attributes.value(QStringLiteral("password")).toString();
        return CloudPeer::Json(200, "{}");
    }
    return Error(404, "Not found");
}

} // namespace velmoratest
