#include "Module/Cloud/Common/VexaNetworkStatus.h"

#include "Module/Cloud/Common/ProxyFailure.h"
#include "Module/Cloud/Common/TransferLinks.h"
#include "Sources/Utils/Threads/QueuedCall.h"

#include <QNetworkReply>
#include <QNetworkRequest>

VexaNetworkStatus::VexaNetworkStatus()
    : m_httpStatus(0)
{
}

VexaNetworkStatus::VexaNetworkStatus(const QVariant& httpStatus, const QString& reason, int networkError)
    : m_httpStatus(httpStatus)
    , m_networkError(networkError)
    , m_reason(reason)
    , m_httpCode(httpStatus.toInt())
{
}

VexaNetworkStatus VexaNetworkStatus::FromReply(const QNetworkReply& reply)
{
    // Cut off by its time limit: whatever arrived (a status line, part of
    // the body) is not an answer, so no code counts as success. A proxy
    // that has gone meanwhile, or refuses the way now, is named.
    if (!reply.isFinished() && reply.error() == QNetworkReply::NoError) {
        VexaNetworkStatus status(QVariant(), QString(), 0);
        const Proxy::RequestFailure proxy = Proxy::FailureOfUnansweredRequest(reply.url());
        status.m_proxyFailure = proxy.failure;
        status.m_proxyName = proxy.shownName;
        return status;
    }
    QString reason = reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    // Qt's own text names the whole request address, a signed query and
    // user info included; the reason reaches logs, error boxes and reports.
    if (reason.isEmpty())
        reason = cloudlinks::WithoutLinkSecrets(reply.errorString(), reply.url());
    // The status outlives the reply on another thread than the reply's
    // (the uploaders' manager thread deletes its replies): it shares no text
    // with it.
    VexaNetworkStatus status(reply.attribute(QNetworkRequest::HttpStatusCodeAttribute),
                             vexathread::UnsharedCopy(reason), static_cast<int>(reply.error()));
    const Proxy::RequestFailure proxy = Proxy::FailureOfRequest(reply.url(), status.m_networkError, status.m_httpCode);
    status.m_proxyFailure = proxy.failure;
    status.m_proxyName = proxy.shownName;
    return status;
}

bool VexaNetworkStatus::IsOk() const
{
    return m_networkError == 0 && m_httpCode >= 200 && m_httpCode < 400;
}

bool VexaNetworkStatus::IsNoConnection() const
{
    return m_httpCode == 0;
}

bool VexaNetworkStatus::IsEmpty() const
{
    return m_httpCode == 0 && m_reason.isEmpty();
}

bool VexaNetworkStatus::IsClientError() const
{
    return m_httpCode >= 400 && m_httpCode < 500;
}

bool VexaNetworkStatus::IsServerError() const
{
    return m_httpCode >= 500;
}

bool VexaNetworkStatus::IsRedirect() const
{
    return m_httpCode >= 300 && m_httpCode < 400;
}

bool VexaNetworkStatus::IsTooManyRequests() const
{
    return m_httpCode == 429;
}

bool VexaNetworkStatus::IsTlsInitFailure() const
{
    return m_reason.compare(QLatin1String("TLS initialization failed"), Qt::CaseInsensitive) == 0;
}

bool VexaNetworkStatus::IsProxyRefusal() const
{
    // What the proxy answered, where the status was read from a reply; a
    // status made by hand has only its code.
    const Proxy::Failure failure =
        m_proxyFailure != Proxy::Failure::none ? m_proxyFailure : Proxy::FailureOfReply(m_networkError);
    return failure == Proxy::Failure::credentials || failure == Proxy::Failure::refused;
}

bool VexaNetworkStatus::IsFinal() const
{
    return (IsClientError() && !IsTooManyRequests()) || IsTlsInitFailure() || IsProxyRefusal();
}

QString VexaNetworkStatus::ToString() const
{
    return QStringLiteral("Network Status: \n\tIs Ok: %1\n\tHttp Code: %2\n\tHttp string: %3\n\tNetwork Error: %4\n\tNo connection: %5")
        .arg(IsOk() ? 1 : 0)
        .arg(m_httpCode)
        .arg(m_reason)
        .arg(m_networkError)
        .arg(IsNoConnection() ? 1 : 0);
}
