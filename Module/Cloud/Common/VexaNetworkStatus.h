#pragma once

#include "Module/Cloud/Common/ProxyFailure.h"

#include <QMetaType>
#include <QString>
#include <QVariant>

class QNetworkReply;

// The result of every network operation: the HTTP status as received, the
// QNetworkReply error (0 for none), the reason text and the HTTP code. The
// retry loops decide on success, retrying or giving up only through the
// predicates below.
class VexaNetworkStatus
{
public:
    // The empty status the retry loops start from: code 0, no error, no reason.
    VexaNetworkStatus();
    // httpCode is derived from httpStatus (0 when it holds no number).
    VexaNetworkStatus(const QVariant& httpStatus, const QString& reason, int networkError);

    // The status of a reply: its status-code attribute, its reason phrase
    // (its error text when the phrase is empty), its error and the
    // application proxy's part in it (Proxy::FailureOfRequest). A reply
    // still running without an error (its time ran out) gives the empty
    // status, even when its status line had arrived, with the proxy named
    // when it has gone or refuses the way by now
    // (Proxy::FailureOfUnansweredRequest).
    static VexaNetworkStatus FromReply(const QNetworkReply& reply);

    const QVariant& HttpStatus() const { return m_httpStatus; }
    int NetworkError() const { return m_networkError; }
    const QString& Reason() const { return m_reason; }
    int HttpCode() const { return m_httpCode; }
    // How the application proxy stopped the request, and the proxy as it
    // may be shown; none and empty when it did not (or none was used).
    Proxy::Failure ProxyFailure() const { return m_proxyFailure; }
    const QString& ProxyName() const { return m_proxyName; }

    // No network error and 200 <= code < 400.
    bool IsOk() const;
    // No HTTP answer came (code 0): unreachable, timed out or stopped.
    bool IsNoConnection() const;
    bool IsEmpty() const;
    bool IsClientError() const;
    bool IsServerError() const;
    bool IsRedirect() const;
    bool IsTooManyRequests() const;
    // The reason is "TLS initialization failed", ignoring case.
    bool IsTlsInitFailure() const;
    // The application proxy asks for credentials the settings do not hold,
    // or will not open the way to the address: it answers every try alike
    // until the operator changes the proxy settings.
    bool IsProxyRefusal() const;
    // A failure no retry can mend: a client error other than 429, a failed
    // TLS set-up, or a proxy's refusal.
    bool IsFinal() const;

    QString ToString() const;

private:
    QVariant m_httpStatus;
    int m_networkError = 0;
    QString m_reason;
    int m_httpCode = 0;
    Proxy::Failure m_proxyFailure = Proxy::Failure::none;
    QString m_proxyName;
};

// Queued signals carry it (the connection checker's NoConnect).
Q_DECLARE_METATYPE(VexaNetworkStatus)
