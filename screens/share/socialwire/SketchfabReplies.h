#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// What the Sketchfab client reads of the service's replies and of the
// address its sign-in page is sent back to; any bytes give an answer,
// never a crash.
namespace socialwire {

struct OAuthTokenReply
{
    QString accessToken;
    QString tokenType;
};

// access_token and token_type of the token endpoint's JSON reply.
OAuthTokenReply ReadOAuthTokenReply(const QByteArray& body);

struct ProcessingStatus
{
    // "processing": "SUCCEEDED", "FAILED", anything else keeps waiting.
    QString status;
    // "error": the service's own error text.
    QString error;
};

ProcessingStatus ReadProcessingStatus(const QByteArray& body);

// The authorization code of an address the sign-in page moves to, only
// when the address is the redirect address (scheme, host, port and path)
// and carries the state the client sent; empty otherwise.
QString AuthorizationCodeFromAddress(const QUrl& address, const QUrl& redirect, const QString& state);
// Whether the address is the redirect address, query and fragment aside.
bool IsRedirectAddress(const QUrl& address, const QUrl& redirect);

// The token file: the XML declaration and one element "apiToken". The
// text of the first such element, empty when there is none or the bytes
// are no XML document.
QString ReadTokenFileText(const QByteArray& bytes);
QByteArray WriteTokenFileText(const QString& storedToken);

} // namespace socialwire
