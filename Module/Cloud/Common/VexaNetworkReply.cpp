#include "Module/Cloud/Common/VexaNetworkReply.h"

#include "Sources/Utils/Threads/QueuedCall.h"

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
    // The record shares no data with the reply, which its manager's thread
    // deletes while the record goes on elsewhere (see VexaNetworkStatus).
    const VexaNetworkStatus status = VexaNetworkStatus::FromReply(reply);
    QByteArray read = reply.readAll();
    auto body = std::make_shared<QByteArray>(read.isDetached() ? std::move(read) : vexathread::UnsharedCopy(read));
    QList<Header> headers;
    for (const Header& header : reply.rawHeaderPairs())
        headers.append(Header(vexathread::UnsharedCopy(header.first), vexathread::UnsharedCopy(header.second)));
    return std::make_shared<VexaNetworkReply>(std::move(body), status, headers);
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
