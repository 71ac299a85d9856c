#pragma once

#include <QByteArray>
#include <QString>

// How the server classified a failed request.
enum class ServerErrorCode
{
    NotActivated = 0,
    AuthorizationRequired = 1,
    AliasTaken = 2,
    Locked = 3,
    TotpRequired = 4,
    TotpInvalid = 5,
    TokenInvalid = 6,
    TokenExpired = 7,
    Conflict = 8,
    TooManyRequests = 9,
    LoginLocked = 10,
    AlreadyActive = 11,
    AlreadyExists = 12,
    NotFound = 13,
    WrongPassword = 14,
    Other = 15,
};

// The operation that failed; it picks the message of ServerErrorMessage.
enum class ServerErrorOperation
{
    Generic = 0,
    Login = 1,
    ModelEdit = 2,
    ModelsFetch = 3,
    ModelRemove = 4,
    PasswordReset = 5,
    ProfileUpdate = 6,
    ResendActivation = 7,
    SignUp = 8,
    AuthorizedRequest = 9,
    AccountFetch = 10,
    Upload = 11,
};

// The translated message for a failed operation (an int; values above 11
// behave as Generic).
QString ServerErrorMessage(int operation, ServerErrorCode serverCode);

namespace orbqApi {

// The error record of a cloud API answer: the first error of a JSON:API
// error document, or a record built from a status (message and title the
// reason, code the HTTP code).
class OrbError
{
public:
    OrbError() = default;
    OrbError(const QString& message, const QString& title, int code);
    OrbError(int kind, const QString& text);

    void Clear();

    QString Message() const { return m_message; }
    int Code() const { return m_code; }
    QString Text() const { return m_text; }
    QString Field() const { return m_field; }
    QString Title() const { return m_title; }
    int Kind() const { return m_kind; }
    // The QNetworkReply error of a request that got no HTTP answer
    // (QNetworkReply::TimeoutError also when the caller's own time limit
    // cut it off); 0 otherwise.
    int NetworkError() const { return m_networkError; }

    void SetMessage(const QString& message) { m_message = message; }
    void SetCode(int code) { m_code = code; }
    void SetText(const QString& text) { m_text = text; }
    void SetField(const QString& field) { m_field = field; }
    void SetTitle(const QString& title) { m_title = title; }
    void SetNetworkError(int networkError) { m_networkError = networkError; }

    // The text shown to the user: maintenance, a failed TLS start-up, the
    // title, the message, or "service unavailable".
    QString GetUserMessage() const;
    // "Error code = .. Status = ..\nDetails: .." (or "Code = .." for success codes).
    QString ToString() const;
    QString DetailsText() const;
    ServerErrorCode ServerCode() const;

    bool IsEmpty() const;
    bool IsNoConnection() const { return m_code == 0; }
    bool IsMaintenance() const { return m_code == 418; }
    bool IsSuccessCode() const { return m_code == 200 || m_code == 201 || m_code == 204; }
    bool IsTotpRequired() const;
    bool IsTotpInvalid() const;

    static ServerErrorCode FromServerText(int code, const QString& title);

private:
    QString m_message;
    int m_code = 0;
    QString m_text;
    QString m_field;
    QString m_title;
    int m_kind = 0;
    int m_networkError = 0;
};

// The reason of a failed TLS start-up ("TLS initialization failed", any case).
bool IsTlsInitFailure(const QString& text);

// The first error of a JSON:API error document; the empty record for
// anything else.
OrbError ParseApiError(const QByteArray& body);
// ParseApiError(cloud::UncompressReply(body)).
OrbError DecodeReplyBody(const QByteArray& body);

} // namespace orbqApi
