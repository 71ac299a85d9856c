/*
 * Turns a text of addresses and subnets into ranges and tests peers against them. Stored ranges
 * and tested peers both pass through Plain, so an IPv4 peer seen on an IPv6 socket still matches
 * an IPv4 range.
 */
#include "Sources/Utils/Network/Server/Core/PeerAllowList.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

QHostAddress Plain(const QHostAddress& address)
{
    bool mapped = false;
    const quint32 v4 = address.toIPv4Address(&mapped);
    return mapped ? QHostAddress(v4) : address;
}

} // namespace

PeerAllowList::PeerAllowList(const QString& text)
{
    QString list = text.trimmed();
    // Text made of separators alone is not empty here and yields no entries, so Allows then
    // refuses everyone.
    if (list.isEmpty())
        list = QStringLiteral("127.0.0.0/8");
    for (const QString& entry : list.split(QRegularExpression(QStringLiteral("[,;\\s]+")), Qt::SkipEmptyParts)) {
        QPair<QHostAddress, int> range;
        if (entry.contains(QLatin1Char('/'))) {
            range = QHostAddress::parseSubnet(entry);
        } else {
            const QHostAddress single(entry);
            // A bare address becomes a range of one: every bit has to match.
            range = qMakePair(single, single.protocol() == QAbstractSocket::IPv6Protocol ? 128 : 32);
        }
        // parseSubnet answers unreadable text with a null address and prefix -1.
        if (range.first.isNull() || range.second < 0) {
            m_rejected << entry;
            continue;
        }
        m_ranges.emplace_back(Plain(range.first), range.second);
    }
}

bool PeerAllowList::Allows(const QHostAddress& address) const
{
    const QHostAddress peer = Plain(address);
    for (const auto& range : m_ranges)
        if (peer.protocol() == range.first.protocol() && peer.isInSubnet(range.first, range.second))
            return true;
    return false;
}

QString PeerAllowList::PeerText(const QHostAddress& address)
{
    return Plain(address).toString();
}
