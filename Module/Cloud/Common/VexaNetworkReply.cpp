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
    const VexaNetworkStatus status = VexaNetworkStatus::FromReply(reply);
    auto body = std::make_shared<QByteArray>(reply.readAll());
    return std::make_shared<VexaNetworkReply>(std::move(body), status, reply.rawHeaderPairs());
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
