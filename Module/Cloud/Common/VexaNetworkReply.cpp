#include "Module/Cloud/Common/VexaNetworkReply.h"

#include <QNetworkReply>

VexaNetworkReply::VexaNetworkReply(std::shared_ptr<QByteArray> body, const VexaNetworkStatus& status,
                                   const QList<Header>& headers)
    : m_body(body ? std::move(body) : std::make_shared<QByteArray>())
    , m_status(status)
    , m_headers(headers)
{
}

std::shared_ptr<VexaNetworkReply> VexaNetworkReply::FromReply(QNetworkReply& reply)
{
    const QVariant httpStatus = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    QString reason = reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    if (reason.isEmpty())
        reason = reply.errorString();
    auto body = std::make_shared<QByteArray>(reply.readAll());
    const QList<Header> headers = reply.rawHeaderPairs();
    const int networkError = static_cast<int>(reply.error());
    return std::make_shared<VexaNetworkReply>(std::move(body), VexaNetworkStatus(httpStatus, reason, networkError),
                                              headers);
}

VexaNetworkReply::Header VexaNetworkReply::GetHeader(const QString& name) const
{
    const QByteArray wanted = name.toLatin1();
    for (const Header& header : m_headers) {
        if (header.first.compare(wanted, Qt::CaseInsensitive) == 0)
            return header;
    }
    return Header();
}
