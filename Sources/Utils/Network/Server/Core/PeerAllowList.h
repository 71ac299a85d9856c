#pragma once

#include <QHostAddress>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// The stations a server admits: addresses or address/prefix ranges, as
// the "AllowedPeers" setting lists them (separated by commas, semicolons
// or blanks). An empty list admits the loopback range only.
class PeerAllowList
{
public:
    explicit PeerAllowList(const QString& text);

    bool Allows(const QHostAddress& address) const;
    // IPv4 text for IPv4 peers, also when the socket reports them mapped
    // into IPv6 ("::ffff:127.0.0.2" is "127.0.0.2").
    static QString PeerText(const QHostAddress& address);
    // The entries that could not be read, for the log.
    const QStringList& Rejected() const { return m_rejected; }

private:
    std::vector<std::pair<QHostAddress, int>> m_ranges;
    QStringList m_rejected;
};
