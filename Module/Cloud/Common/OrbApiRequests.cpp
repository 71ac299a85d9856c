/*
 * Performs the calls of the cloud API, one function per endpoint. Each function picks a verb, an
 * address and a time limit, then goes through Authorized or Anonymous, or builds its own request,
 * and ends in Send, which runs the exchange and fills `reply`. Identifiers that become part of a
 * path pass EncodeIdentifier first, and a bad one leaves through Refused before any request is
 * built. No state is shared between calls, so they need no particular order among themselves.
 */
#include "Module/Cloud/Common/OrbApiRequests.h"

#include "Module/Cloud/Common/OrbApiRequestBuilders.h"
#include "Module/Cloud/Common/VexaNetworkManager.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QUrl>

namespace orbqApi {

namespace {

enum class Verb { Get, Post, Put, Patch, Delete };

// Longer limits than the two in the header: this one serves UpdateModel, DeleteModel and
// GetPreview, the next one only SendMail.
constexpr int kLongLimitMs = 30000;
constexpr int kMailLimitMs = 60000;

// An identifier as one path segment or query value: every byte but the
// unreserved ones escaped, so "/", "?", "#" and "&" cannot reshape the
// address. Empty, "." and ".." name no resource and are refused.
bool EncodeIdentifier(const QByteArray& id, QString& encoded)
{
    // Dots are unreserved and survive percent-encoding, so "." and ".." must be caught here; URL
    // resolution could otherwise drop or climb a path level. On refusal `encoded` is left
    // untouched.
    if (id.isEmpty() || id == "." || id == "..")
        return false;
    // The escaped bytes are plain ASCII, so Latin-1 loses nothing: "a/b" becomes "a%2Fb" and stays
    // one segment.
    encoded = QString::fromLatin1(id.toPercentEncoding());
    return true;
}

// Unlike EncodeIdentifier it refuses nothing: an empty value gives an empty query value, and dots
// have no special meaning after the "?".
QString EncodeValue(const QByteArray& value)
{
    return QString::fromLatin1(value.toPercentEncoding());
}

// The preview suffix is a path of its own ("/<id>/w..-h..-cpad../<name>.jpeg",
// the name already encoded by its builder); it may not climb out of the
// preview folder or carry a query or fragment.
bool IsSafePathSuffix(const QByteArray& suffix)
{
    if (suffix.contains('?') || suffix.contains('#') || suffix.contains('\\'))
        return false;
    // Each segment is decoded before the test, so an escaped form is caught as well: "%2e%2e"
    // decodes to ".." and "a%2Fb" to "a/b", and both are refused. The empty segment before the
    // leading slash passes.
    for (const QByteArray& segment : suffix.split('/')) {
        const QByteArray decoded = QByteArray::fromPercentEncoding(segment);
        if (decoded == "." || decoded == ".." || decoded.contains('/') || decoded.contains('\\'))
            return false;
    }
    return true;
}

// Every endpoint call that is not refused ends here. The manager lives for this one exchange and
// carries the limit in milliseconds. `body` is ignored for Get, and `reply` is always overwritten,
// so nothing of an earlier call remains in it.
VexaNetworkStatus Send(Verb verb, const QNetworkRequest& request, const QByteArray& body, int limitMs,
                       QByteArray& reply)
{
    VexaNetworkManager manager(limitMs);
    std::shared_ptr<VexaNetworkReply> answer;
    switch (verb) {
    case Verb::Get: answer = manager.Get(request); break;
    case Verb::Post: answer = manager.Post(request, body); break;
    case Verb::Put: answer = manager.Put(request, body); break;
    case Verb::Patch: answer = manager.Patch(request, body); break;
    case Verb::Delete: answer = manager.Delete(request, body); break;
    }
    // Both the answer and its body may be null. A missing answer yields an empty reply and a
    // default-constructed status, a missing body an empty reply with the answer's own status.
    const std::shared_ptr<QByteArray> bytes = answer ? answer->GetBody() : nullptr;
    reply = bytes ? *bytes : QByteArray();
    return answer ? answer->GetStatus() : VexaNetworkStatus();
}

// An empty token is not an error here: MakeApiRequest then leaves out Authorization and the server
// decides.
VexaNetworkStatus Authorized(Verb verb, const QString& url, const QString& token, const QString& tokenType,
                             const QByteArray& body, int limitMs, QByteArray& reply)
{
    return Send(verb, MakeApiRequest(url, token, tokenType), body, limitMs, reply);
}

// Same JSON:API headers as Authorized, with an empty token so that no Authorization header is set.
VexaNetworkStatus Anonymous(Verb verb, const QString& url, const QByteArray& body, int limitMs, QByteArray& reply)
{
    return Send(verb, MakeApiRequest(url, QString(), QString()), body, limitMs, reply);
}

// Clears `reply` so that a caller reusing its buffer does not parse the body of an earlier call as
// the answer to this one.
VexaNetworkStatus Refused(QByteArray& reply)
{
    reply.clear();
    return InvalidIdentifierStatus();
}

} // namespace

VexaNetworkStatus OkStatus()
{
    return VexaNetworkStatus(200, QStringLiteral("Ok"), 0);
}

// The network error is 0 although nothing was sent, so callers have to look at the HTTP code to
// notice the refusal.
VexaNetworkStatus InvalidIdentifierStatus()
{
    return VexaNetworkStatus(400, QStringLiteral("Invalid identifier"), 0);
}

VexaNetworkStatus SendMail(const QByteArray& input, const QString& token, const QString& tokenType, QByteArray& reply)
{
    return Authorized(Verb::Post, MailsSendUrl(), token, tokenType, input, kMailLimitMs, reply);
}

// The first argument is ignored; the address alone selects the list.
VexaNetworkStatus GetPlans(const QByteArray&, const QString& token, const QString& tokenType, QByteArray& reply)
{
    return Authorized(Verb::Get, PlansUrl(), token, tokenType, QByteArray(), kDefaultLimitMs, reply);
}

VexaNetworkStatus CreateSale(const QByteArray& input, const QString& token, const QString& tokenType, QByteArray& reply)
{
    return Authorized(Verb::Post, SalesUrl(), token, tokenType, input, kDefaultLimitMs, reply);
}

VexaNetworkStatus CreateCustomSale(const QByteArray& input, const QString& token, const QString& tokenType,
                                   QByteArray& reply)
{
    return Authorized(Verb::Post, SalesCustomUrl(), token, tokenType, input, kDefaultLimitMs, reply);
}

VexaNetworkStatus SwitchPlan(const QByteArray& input, const QString& token, const QString& tokenType, QByteArray& reply)
{
    return Authorized(Verb::Post, PlansSwitchUrl(), token, tokenType, input, kDefaultLimitMs, reply);
}

// The identifier travels in the path and the body stays empty: input "basic" posts to
// "api/payments/plans/basic".
VexaNetworkStatus OrderPlan(const QByteArray& input, const QString& token, const QString& tokenType, QByteArray& reply)
{
    QString id;
    if (!EncodeIdentifier(input, id))
        return Refused(reply);
    return Authorized(Verb::Post, PlansUrl() + QLatin1Char('/') + id, token, tokenType, QByteArray(), kDefaultLimitMs,
                      reply);
}

// The identifier sits in the middle of the path, "agreements/<id>/execute", so an unescaped slash
// in it would shift the action to another place.
VexaNetworkStatus ExecuteAgreement(const QByteArray& input, const QString& token, const QString& tokenType,
                                   QByteArray& reply)
{
    QString id;
    if (!EncodeIdentifier(input, id))
        return Refused(reply);
    return Authorized(Verb::Post, AgreementsUrl() + QLatin1Char('/') + id + QStringLiteral("/execute"), token,
                      tokenType, QByteArray(), kDefaultLimitMs, reply);
}

// Returns one page of at most 100 entries as requested by the fixed limit. To read on, the caller
// raises `offset`: 0, then 100, then 200. `input` is the owner and, being a query value, is not
// refused when empty.
VexaNetworkStatus GetTransactions(const QByteArray& input, const QString& token, const QString& tokenType, int offset,
                                  QByteArray& reply)
{
    // Both values go into one arg() call, which fills the places in a single pass. An escape such
    // as "%2F" inside the encoded owner is therefore not mistaken for a place marker.
    const QString url = TransactionsUrl() + QStringLiteral("?limit=100&offset=%1&owner=%2")
                                                .arg(QString::number(offset), EncodeValue(input));
    return Authorized(Verb::Get, url, token, tokenType, QByteArray(), kDefaultLimitMs, reply);
}

// InvoiceUrl already ends in "?id=", so the encoded identifier completes the query: "A&1" is sent
// as "A%261" and does not start a second parameter.
VexaNetworkStatus GetInvoice(const QByteArray& input, const QString& token, const QString& tokenType, QByteArray& reply)
{
    QString id;
    if (!EncodeIdentifier(input, id))
        return Refused(reply);
    return Authorized(Verb::Get, InvoiceUrl() + id, token, tokenType, QByteArray(), kDefaultLimitMs, reply);
}

VexaNetworkStatus RegisterUser(const QByteArray& input, QByteArray& reply)
{
    return Anonymous(Verb::Post, UsersUrl(), input, kUserLimitMs, reply);
}

// `input` is used twice: percent-encoded in the address and unchanged as the request body.
VexaNetworkStatus ActivateUser(const QByteArray& input, QByteArray& reply)
{
    QString token;
    if (!EncodeIdentifier(input, token))
        return Refused(reply);
    return Anonymous(Verb::Post, ActivateUrl() + QStringLiteral("/token=") + token, input, kUserLimitMs, reply);
}

// Uses MakeTotpRequest with an empty token, so the passcode is the only credential that can appear
// in the headers; the rest of the sign-in data is in the body. With an empty passcode the request
// equals an anonymous one.
VexaNetworkStatus Login(const QByteArray& input, const QString& passcode, QByteArray& reply)
{
    return Send(Verb::Post, MakeTotpRequest(LoginUrl(), passcode, QString(), QString()), input, kUserLimitMs, reply);
}

VexaNetworkStatus RequestChallenge(const QByteArray& input, QByteArray& reply)
{
    const VexaNetworkStatus status = Anonymous(Verb::Post, ChallengeUrl(), input, kUserLimitMs, reply);
    // Only the returned status is rewritten. `reply` keeps the server's body, so an error code
    // parsed from it can still be 429.
    if (status.HttpCode() == 429)
        return VexaNetworkStatus(400, status.Reason(), status.NetworkError());
    return status;
}

VexaNetworkStatus RequestPasswordReset(const QByteArray& input, QByteArray& reply)
{
    return Anonymous(Verb::Post, ResetUrl(), input, kUserLimitMs, reply);
}

// Same verb and address as ChangePassword; the difference is that no Authorization header is sent,
// so `input` has to carry whatever proves the right to reset.
VexaNetworkStatus SetNewPassword(const QByteArray& input, QByteArray& reply)
{
    return Anonymous(Verb::Patch, ResetUrl(), input, kUserLimitMs, reply);
}

// Here the token identifies the account, on the address that SetNewPassword uses without one.
VexaNetworkStatus ChangePassword(const QByteArray& input, const QString& token, const QString& tokenType,
                                 QByteArray& reply)
{
    return Authorized(Verb::Patch, ResetUrl(), token, tokenType, input, kUserLimitMs, reply);
}

// Ignores its first argument. The query is a bare flag without a value, which is why the address
// is built here and not taken from MeUrl.
VexaNetworkStatus GetMe(const QByteArray&, const QString& token, const QString& tokenType, QByteArray& reply)
{
    return Authorized(Verb::Get, UsersUrl() + QStringLiteral("/me?includePlan"), token, tokenType, QByteArray(),
                      kUserLimitMs, reply);
}

VexaNetworkStatus GetUser(const QByteArray& input, const QString& token, const QString& tokenType, QByteArray& reply)
{
    QString id;
    if (!EncodeIdentifier(input, id))
        return Refused(reply);
    return Authorized(Verb::Get, UsersUrl() + QLatin1Char('/') + id, token, tokenType, QByteArray(), kUserLimitMs,
                      reply);
}

VexaNetworkStatus UpdateMe(const QByteArray& input, const QString& token, const QString& tokenType, QByteArray& reply)
{
    return Authorized(Verb::Patch, MeUrl(), token, tokenType, input, kUserLimitMs, reply);
}

VexaNetworkStatus SetAlias(const QByteArray& input, const QString& token, const QString& tokenType, QByteArray& reply)
{
    return Authorized(Verb::Patch, AliasUrl(), token, tokenType, input, kUserLimitMs, reply);
}

VexaNetworkStatus CheckRegionalUser(QByteArray& reply)
{
    return Anonymous(Verb::Get, IsRusUrl(), QByteArray(), kUserLimitMs, reply);
}

VexaNetworkStatus CreateFile(const QByteArray& input, const QString& token, const QString& tokenType, QByteArray& reply)
{
    return Authorized(Verb::Post, FilesUrl(), token, tokenType, input, kDefaultLimitMs, reply);
}

// The identifier goes into the body, so it needs no percent-encoding and is not refused when
// empty; QJsonDocument does the quoting, and a quote mark in it cannot break the document.
VexaNetworkStatus MarkUploaded(const QByteArray& input, const QString& token, const QString& tokenType,
                               QByteArray& reply)
{
    QJsonObject data;
    data.insert(QStringLiteral("type"), QStringLiteral("upload"));
    data.insert(QStringLiteral("id"), QString::fromUtf8(input));
    const QByteArray document =
        QJsonDocument(QJsonObject{{QStringLiteral("data"), data}}).toJson(QJsonDocument::Compact);
    return Authorized(Verb::Patch, FilesUrl(), token, tokenType, document, kDefaultLimitMs, reply);
}

// Pages through the owner's models by descending upload time. With `limit` 20 the second page
// starts at `offset` 20. Neither number is checked here.
VexaNetworkStatus ListModels(const QByteArray& input, const QString& token, const QString& tokenType, int offset,
                             int limit, const QString& filter, QByteArray& reply)
{
    QString url = FilesUrl() + QStringLiteral("?limit=%1&offset=%2&owner=%3&shallow=1&sortBy=uploadedAt&order=desc")
                                   .arg(QString::number(limit), QString::number(offset), EncodeValue(input));
    // An empty filter leaves the parameter out altogether. The filter is appended after arg() has
    // run, so its escapes cannot be taken for place markers: "a b" adds "&filter=a%20b".
    if (!filter.isEmpty())
        url += QStringLiteral("&filter=") + EncodeValue(filter.toUtf8());
    return Authorized(Verb::Get, url, token, tokenType, QByteArray(), kDefaultLimitMs, reply);
}

// The same query as ListModels with a limit of one and no sort order, so when several models fit
// the filter the server chooses which one comes back.
VexaNetworkStatus FindModel(const QByteArray& input, const QString& token, const QString& tokenType,
                            const QString& filter, QByteArray& reply)
{
    QString url = FilesUrl() + QStringLiteral("?limit=1&offset=0&owner=%1&shallow=1").arg(EncodeValue(input));
    if (!filter.isEmpty())
        url += QStringLiteral("&filter=") + EncodeValue(filter.toUtf8());
    return Authorized(Verb::Get, url, token, tokenType, QByteArray(), kDefaultLimitMs, reply);
}

VexaNetworkStatus GetModelInfo(const QByteArray& input, const QString& token, const QString& tokenType,
                               QByteArray& reply)
{
    QString id;
    if (!EncodeIdentifier(input, id))
        return Refused(reply);
    return Authorized(Verb::Get, FilesInfoUrl() + QLatin1Char('/') + id, token, tokenType, QByteArray(),
                      kDefaultLimitMs, reply);
}

// Both identifiers must pass before anything is sent. They are encoded separately and joined with
// a raw slash; encoding the joined text would turn that slash into "%2F" and make one segment of
// two.
VexaNetworkStatus GetModelInfo(const QByteArray& userId, const QByteArray& modelId, const QString& token,
                               const QString& tokenType, QByteArray& reply)
{
    QString user;
    QString model;
    if (!EncodeIdentifier(userId, user) || !EncodeIdentifier(modelId, model))
        return Refused(reply);
    return Authorized(Verb::Get, FilesInfoUrl() + QLatin1Char('/') + user + QLatin1Char('/') + model, token,
                      tokenType, QByteArray(), kDefaultLimitMs, reply);
}

VexaNetworkStatus GetDownloadUrls(const QByteArray& input, const QString& token, const QString& tokenType,
                                  QByteArray& reply)
{
    QString id;
    if (!EncodeIdentifier(input, id))
        return Refused(reply);
    return Authorized(Verb::Get, FilesDownloadUrl() + QLatin1Char('/') + id, token, tokenType, QByteArray(),
                      kDefaultLimitMs, reply);
}

VexaNetworkStatus SetModelAccess(const QByteArray& input, const QString& token, const QString& tokenType,
                                 QByteArray& reply)
{
    return Authorized(Verb::Put, FilesAccessUrl(), token, tokenType, input, kDefaultLimitMs, reply);
}

VexaNetworkStatus GetEmbedCode(const QByteArray& input, const QString& token, const QString& tokenType,
                               QByteArray& reply)
{
    return Authorized(Verb::Post, FilesEmbedUrl(), token, tokenType, input, kDefaultLimitMs, reply);
}

VexaNetworkStatus ProcessModel(const QByteArray& input, const QString& token, const QString& tokenType,
                               QByteArray& reply)
{
    return Authorized(Verb::Post, FilesProcessUrl(), token, tokenType, input, kDefaultLimitMs, reply);
}

VexaNetworkStatus UpdateModel(const QByteArray& input, const QString& token, const QString& tokenType,
                              QByteArray& reply)
{
    return Authorized(Verb::Patch, FilesUpdateUrl(), token, tokenType, input, kLongLimitMs, reply);
}

// The refusal matters most here: an empty identifier would leave "api/files/", the address of the
// whole collection, under a Delete.
VexaNetworkStatus DeleteModel(const QByteArray& input, const QString& token, const QString& tokenType,
                              QByteArray& reply)
{
    QString id;
    if (!EncodeIdentifier(input, id))
        return Refused(reply);
    return Authorized(Verb::Delete, FilesUrl() + QLatin1Char('/') + id, token, tokenType, QByteArray(), kLongLimitMs,
                      reply);
}

// Takes no paging or owner; the first argument is ignored, and only the token can tell the server
// whose history is meant.
VexaNetworkStatus GetModelsHistory(const QByteArray&, const QString& token, const QString& tokenType,
                                   QByteArray& reply)
{
    return Authorized(Verb::Get, HistoryModelsUrl(), token, tokenType, QByteArray(), kDefaultLimitMs, reply);
}

// Sends neither a token nor the JSON:API headers. The suffix is appended as it is, because its
// name is already encoded and encoding it again would escape both its slashes and its percent
// signs.
VexaNetworkStatus GetPreview(const QByteArray& input, QByteArray& reply)
{
    if (!IsSafePathSuffix(input))
        return Refused(reply);
    return Send(Verb::Get, MakePlainRequest(FilesUrl() + QStringLiteral("/preview") + QString::fromUtf8(input)),
                QByteArray(), kLongLimitMs, reply);
}

} // namespace orbqApi
