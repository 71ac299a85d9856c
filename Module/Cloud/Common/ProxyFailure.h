#pragma once

#include <QAbstractSocket>
#include <QString>

class QUrl;

namespace Proxy {

// How the application proxy stopped a request, as the operator is told it.
enum class Failure
{
    none,
    refused,     // it answered but would not open the way to the cloud
    credentials, // it asks for a user name and password the settings do not hold
    gone,        // it cannot be reached, or it closed the connection
    failed,      // the request failed on its way through it; no more is known
};

// The proxy Qt takes for url (the application proxy, unless Qt goes direct
// as it does for this machine's own addresses), as "host:port" fit to show:
// never its user or password, no control characters, the host cut to 255
// characters. Empty when the request goes direct.
QString ShownNameFor(const QUrl& url);

// A socket's error before its tunnel through the proxy was open.
Failure FailureOfTunnel(QAbstractSocket::SocketError error);
// An access manager's failed reply that carries no HTTP status, sent
// through a proxy: only its code is known, not how far it got.
Failure FailureOfReply(int networkError);

// The proxy's part in a finished request to url (its QNetworkReply error
// and HTTP status code, 0 for none): how it stopped the request and its
// name as shown. None with an empty name when the request went direct,
// when an answer came from the far side (it has a status), or when its
// error is not one a proxy causes. Every reader of a reply asks this one
// rule, so each step of an upload names a proxy alike. Where the code
// alone does not tell (an unknown network error, say), the proxy is asked
// the same tunnel and its answer decides (AskForTunnel): this may block the
// calling thread for a few seconds at most, within any open retry loop's
// limit (RetryDeadline).
struct RequestFailure
{
    Failure failure = Failure::none;
    QString shownName;
};
RequestFailure FailureOfRequest(const QUrl& url, int networkError, int httpCode);

// The proxy's part in a request to url that got no answer within its time
// limit: the proxy is asked the same tunnel, and only a proxy that refuses
// it or no longer takes connections is blamed (one that opens it leaves
// the silence to the far side). Qt's access manager does not always tell
// a connection the proxy closed cleanly while an answer was awaited: the
// request then waits out its limit. Blocks as FailureOfRequest may.
RequestFailure FailureOfUnansweredRequest(const QUrl& url);

// Whether a request to url goes through a proxy tunnel whose proxy no
// longer takes connections (it refuses them at once). A quick connection
// of its own, closed at once. False when the request goes direct.
bool TunnelProxyHasGone(const QUrl& url);

// The operator's sentence naming the proxy, in the edition's language;
// empty for none.
QString FailureMessage(Failure failure, const QString& shownName);

} // namespace Proxy
