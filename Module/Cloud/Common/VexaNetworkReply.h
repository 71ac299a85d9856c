#pragma once

#include "Module/Cloud/Common/VexaNetworkStatus.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>

class QNetworkReply;

// The record of one HTTP request: the whole body received, the status and
// the response's header pairs in the order received. Both network managers
// build it the same way, finished or not (a request cut off by its time
// limit gives code 0, no error and what had arrived).
class VexaNetworkReply
{
public:
    using Header = QPair<QByteArray, QByteArray>;

    VexaNetworkReply(std::shared_ptr<QByteArray> body, const VexaNetworkStatus& status, const QList<Header>& headers);

    // Reads the reply's status, its whole body so far and its header pairs.
    static std::shared_ptr<VexaNetworkReply> FromReply(QNetworkReply& reply);

    VexaNetworkStatus GetStatus() const { return m_status; }
    std::shared_ptr<QByteArray> GetBody() const { return m_body; }
    QList<Header> GetHeaders() const { return m_headers; }
    // The first header whose name matches, ignoring case as HTTP does; two
    // empty byte arrays when there is none.
    Header GetHeader(const QString& name) const;

private:
    std::shared_ptr<QByteArray> m_body;
    VexaNetworkStatus m_status;
    QList<Header> m_headers;
};
