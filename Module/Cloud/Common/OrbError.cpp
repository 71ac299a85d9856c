/*
 * Turns error replies of the cloud API into values the program can test and texts the user can
 * read. DecodeReplyBody unpacks a body and ParseApiError copies its first error into an OrbError.
 * From there FromServerText maps the HTTP code and the server's title to a ServerErrorCode, which
 * GetUserMessage consults and which ServerErrorMessage combines with the kind of operation to
 * choose a translated text. Much of this depends on the server's exact English titles, so a change
 * of wording there changes the result here.
 */
#include "Module/Cloud/Common/OrbError.h"

#include "Module/Cloud/Common/ReplyInflater.h"

#include "Sources/Utils/Translator/TranslationContexts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>


#include <cmath>
#include <limits>

namespace orbqApi {

namespace {

// A value of another type gives an empty string, so a number or null in a text field reads the
// same as a missing field.
QString AsText(const QJsonValue& value)
{
    return value.isString() ? value.toString() : QString();
}

int AsInteger(const QJsonValue& value)
{
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    // The range is tested before the cast because converting an out-of-range double to int is
    // undefined. Thus 403 gives 403, while 403.5 and 3000000000 give 0, as does the string "403"
    // above.
    if (std::floor(number) != number || number < std::numeric_limits<int>::min() ||
        number > std::numeric_limits<int>::max())
        return 0;
    return static_cast<int>(number);
}

} // namespace

OrbError::OrbError(const QString& message, const QString& title, int code)
    : m_message(message)
    , m_code(code)
    , m_title(title)
{
}

// Fills only the kind and the text. IsEmpty looks at neither, so an error built this way has to be
// recognised by its kind.
OrbError::OrbError(int kind, const QString& text)
    : m_text(text)
    , m_kind(kind)
{
}

void OrbError::Clear()
{
    *this = OrbError();
}

// The first matching rule wins, and the order matters: the special conditions come before the
// server's title, which would otherwise hide them. The title is preferred to the status text, and
// a general message closes the list so that the result does not depend on the server sending any
// text.
QString OrbError::GetUserMessage() const
{
    if (IsMaintenance())
        return TranslatorMessage::Tr(QStringLiteral("#MaintenanceMode"));
    if (IsTlsInitFailure(m_message))
        return QStringLiteral("%1: %2").arg(TranslatorMessage::Tr(QStringLiteral("#OpenSSLInitError")),
                                            TranslatorMessage::Tr(QStringLiteral("#TLSInitError")));
    // A refused or expired token (any 401, as RefusesAuthorization takes
    // it): the studio says so in its own words; the server's title
    // ("authorization required") is for the log.
    const ServerErrorCode server = ServerCode();
    // The code is tested by itself because FromServerText never yields a token error for 401. The
    // other two tests catch a 403 with a title such as "malformed token".
    if (m_code == 401 || server == ServerErrorCode::TokenInvalid || server == ServerErrorCode::TokenExpired)
        return TranslatorMessage::Tr(QStringLiteral("#ServerErrorTokenInvalid"));
    if (!m_title.isEmpty())
        return m_title;
    if (!m_message.isEmpty())
        return m_message;
    return TranslatorMessage::Tr(QStringLiteral("#ServiceUnavailable"));
}

QString OrbError::ToString() const
{
    const QString format = IsSuccessCode() ? QStringLiteral("Code = %1 Status = %2\nDetails: %3")
                                           : QStringLiteral("Error code = %1 Status = %2\nDetails: %3");
    // All three values are filled in one pass, so a "%1" inside a server text is printed as it
    // stands and not replaced.
    return format.arg(QString::number(m_code), m_message, DetailsText());
}

QString OrbError::DetailsText() const
{
    return QStringLiteral("Title = {%1} Field = {%2} Description = {%3}").arg(m_title, m_field, m_text);
}

ServerErrorCode OrbError::ServerCode() const
{
    return FromServerText(m_code, m_title);
}

// Field, description and kind do not count. ParseApiError returns such an error when the body
// holds no usable "errors" list.
bool OrbError::IsEmpty() const
{
    return m_title.isEmpty() && m_code == 0 && m_message.isEmpty();
}

// Looks for the words anywhere in the title and in any case, whereas FromServerText compares the
// whole title exactly: "totp required for login" is true here and Other there.
bool OrbError::IsTotpRequired() const
{
    return m_code == 403 && m_title.contains(QLatin1String("TOTP required"), Qt::CaseInsensitive);
}

bool OrbError::IsTotpInvalid() const
{
    return m_code == 403 && m_title.contains(QLatin1String("TOTP invalid"), Qt::CaseInsensitive);
}

// The code selects the group and the title refines it, with a general value for the group when no
// title fits. Comparisons are case-sensitive. Some titles are matched only in part, so text around
// the known words does not matter.
ServerErrorCode OrbError::FromServerText(int code, const QString& title)
{
    switch (code) {
    case 403:
        if (title == QLatin1String("TOTP required"))
            return ServerErrorCode::TotpRequired;
        if (title == QLatin1String("TOTP invalid"))
            return ServerErrorCode::TotpInvalid;
        if (title == QLatin1String("incorrect password"))
            return ServerErrorCode::WrongPassword;
        if (title == QLatin1String("invalid token") || title == QLatin1String("malformed token"))
            return ServerErrorCode::TokenInvalid;
        if (title == QLatin1String("forged or expired token"))
            return ServerErrorCode::TokenExpired;
        return ServerErrorCode::Other;
    case 409:
        // Tested before the alias text, so a title that fits both counts as AlreadyExists; a 409
        // that fits neither is a plain Conflict.
        if (title.endsWith(QLatin1String("already exists")))
            return ServerErrorCode::AlreadyExists;
        if (title.contains(QLatin1String("Alias already taken by")))
            return ServerErrorCode::AliasTaken;
        return ServerErrorCode::Conflict;
    case 429:
        return title.contains(QLatin1String("You are locked from making login")) ? ServerErrorCode::LoginLocked
                                                                                   : ServerErrorCode::TooManyRequests;
    case 417:
        return title.contains(QLatin1String("user is already active")) ? ServerErrorCode::AlreadyActive
                                                                        : ServerErrorCode::Other;
    case 423: return ServerErrorCode::Locked;
    case 404: return ServerErrorCode::NotFound;
    case 412:
        return title == QLatin1String("Account hasn't been activated") ? ServerErrorCode::NotActivated
                                                                         : ServerErrorCode::Other;
    case 401:
        return title == QLatin1String("authorization required") ? ServerErrorCode::AuthorizationRequired
                                                                 : ServerErrorCode::Other;
    default: return ServerErrorCode::Other;
    }
}

// The whole text must match, apart from case; a longer message that merely contains these words
// does not count.
bool IsTlsInitFailure(const QString& text)
{
    return text.compare(QLatin1String("TLS initialization failed"), Qt::CaseInsensitive) == 0;
}

// Never fails: a body that is not JSON, or has no "errors" array, gives a default error. For
// {"errors":[{"code":403,"status":"Forbidden","title":"TOTP required"}]} the code is 403, the
// message "Forbidden", and ServerCode gives TotpRequired.
OrbError ParseApiError(const QByteArray& body)
{
    OrbError error;
    const QJsonObject top = QJsonDocument::fromJson(body).object();
    const QJsonValue errors = top.value(QStringLiteral("errors"));
    if (!errors.isArray())
        return error;
    // Only the first error is read. An empty array gives an undefined value here, which becomes an
    // empty object and leaves the fields blank.
    const QJsonObject first = errors.toArray().at(0).toObject();
    error.SetTitle(AsText(first.value(QStringLiteral("title"))));
    error.SetMessage(AsText(first.value(QStringLiteral("status"))));
    error.SetCode(AsInteger(first.value(QStringLiteral("code"))));
    const QJsonArray detail = first.value(QStringLiteral("detail")).toArray();
    if (!detail.isEmpty()) {
        const QJsonObject item = detail.at(0).toObject();
        error.SetField(AsText(item.value(QStringLiteral("field"))));
        error.SetText(AsText(item.value(QStringLiteral("text"))));
    }
    return error;
}

// For bodies straight from the request functions, which may still be compressed; ParseApiError
// alone would find no JSON in those.
OrbError DecodeReplyBody(const QByteArray& body)
{
    return ParseApiError(cloud::UncompressReply(body));
}

} // namespace orbqApi

namespace {

// ServerErrorKeyIndex refers to these by position, 0 to 22. A key inserted in the middle shifts
// all later ones, and the numbers below have to move with it.
const char* const kServerErrorKeys[] = {
    "#ServerErrorAccountLocked",
    "#ServerErrorAccountNotFound",
    "#ServerErrorAccountReceiveFailed",
    "#ServerErrorLockIP",
    "#ServerErrorModelEditFailed",
    "#ServerErrorModelNotFound",
    "#ServerErrorModelRemoveFailed",
    "#ServerErrorModelsFetchFailed",
    "#ServerErrorProfileUpdateFailed",
    "#ServerErrorRequestFailed",
    "#ServerErrorResetPasswordEmailHasBeenSent",
    "#ServerErrorResetPasswordFailed",
    "#ServerErrorSignUpFailed",
    "#ServerErrorSkuIsAlreadyTaken",
    "#ServerErrorTokenInvalid",
    "#ServerErrorUnactivatedEmail",
    "#ServerErrorUnknownError",
    "#ServerErrorUnsuccessfulLogin",
    "#ServerErrorUnsuccessfulResendRegistrationEmail",
    "#ServerErrorUploadFailed",
    "#ServerErrorUserAlreadyActive",
    "#ServerErrorUserAlreadyExists",
    "#ServerErrorWrongPassword",
};

// The same server code can mean different texts: NotFound gives 1, account not found, for a login,
// but 5, model not found, for a model list. Each operation has its own fallback for codes it does
// not list, so every result is a valid index into kServerErrorKeys.
int ServerErrorKeyIndex(int operation, ServerErrorCode code)
{
    using C = ServerErrorCode;
    switch (operation) {
    case 1: // Login
        switch (code) {
        case C::NotActivated: return 15;
        case C::Locked: return 0;
        case C::TooManyRequests: return 10;
        case C::LoginLocked: return 3;
        case C::NotFound: return 1;
        case C::WrongPassword: return 22;
        default: return 17;
        }
    case 2: return code == C::AliasTaken ? 13 : 4; // ModelEdit
    case 3: // ModelsFetch
        return code == C::TokenExpired ? 14 : code == C::NotFound ? 5 : 7;
    case 4: return 6; // ModelRemove
    case 5: // PasswordReset
        switch (code) {
        case C::NotActivated: return 15;
        case C::Locked: return 0;
        // A throttled reset is answered with key 10, which says that the email has been sent, and
        // not with the failure text 11.
        case C::TooManyRequests: return 10;
        case C::NotFound: return 1;
        case C::WrongPassword: return 22;
        default: return 11;
        }
    case 6: return code == C::Locked ? 0 : 8; // ProfileUpdate
    case 7: // ResendActivation
        switch (code) {
        case C::Locked: return 0;
        case C::TooManyRequests: return 10;
        case C::AlreadyActive: return 20;
        case C::NotFound: return 1;
        default: return 18;
        }
    case 8: // SignUp
        switch (code) {
        case C::LoginLocked: return 3;
        case C::AlreadyExists: return 21;
        case C::NotFound: return 16;
        default: return 12;
        }
    case 9: // AuthorizedRequest
        return (code == C::AuthorizationRequired || code == C::TokenInvalid || code == C::TokenExpired) ? 14 : 9;
    case 10: return code == C::NotFound ? 1 : 2; // AccountFetch
    case 11: return (code == C::TokenInvalid || code == C::TokenExpired) ? 14 : 19; // Upload
    default: return 9; // Generic and anything unknown
    }
}

} // namespace

// Takes the operation number used in ServerErrorKeyIndex and a code such as OrbError::ServerCode
// returns. Operation 1 with WrongPassword gives index 22, "#ServerErrorWrongPassword", which is
// then translated; an unknown operation gives the general request failure.
QString ServerErrorMessage(int operation, ServerErrorCode serverCode)
{
    return TranslatorMessage::Tr(QString::fromLatin1(kServerErrorKeys[ServerErrorKeyIndex(operation, serverCode)]));
}
