#include "Sources/Utils/Network/Link/ServerSearch.h"

#include <QStringList>

namespace {

// An octet that has grown past any address stays put, so that long text
// cannot overflow it; it is not dialable anyway.
constexpr std::int64_t kOctetCeiling = 1000000000;

} // namespace

ServerSearch::ServerSearch(const QString& start, const QString& mask)
    : m_start(Parse(start))
{
    const Octets maskOctets = Parse(mask);
    for (std::size_t k = 0; k < 4; ++k)
        m_limits[k] = 255 - maskOctets[k];
}

ServerSearch::ServerSearch(const QString& address)
    : m_direct(true)
    , m_address(address)
{
}

ServerSearch::Octets ServerSearch::Parse(const QString& text)
{
    // Every character but the dot counts as a digit: the settings hold
    // dotted numbers, and whatever else slips in only makes the octet
    // undialable.
    Octets octets{};
    std::size_t k = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('.')) {
            if (++k == 4)
                break;
            continue;
        }
        std::int64_t& v = octets[k];
        if (v < kOctetCeiling)
            v = v * 10 + (c.unicode() - '0');
    }
    return octets;
}

QString ServerSearch::Next()
{
    if (m_direct)
        return m_address;
    Octets address{};
    bool carry = true;
    for (int k = 3; k >= 0; --k) {
        address[k] = m_start[k] + m_counters[k];
        if (!carry)
            continue;
        if (k < 3)
            ++m_counters[k];
        if (m_counters[k] <= m_limits[k]) {
            address[k] = m_start[k] + m_counters[k];
            if (k == 3)
                ++m_counters[3];
            carry = false;
        } else {
            for (int j = 3; j >= k; --j) {
                m_counters[j] = 0;
                address[j] = m_start[j];
            }
        }
    }
    return QStringLiteral("%1.%2.%3.%4").arg(address[0]).arg(address[1]).arg(address[2]).arg(address[3]);
}

bool ServerSearch::IsDialable(const QString& address)
{
    const QStringList octets = address.split(QLatin1Char('.'));
    if (octets.size() != 4)
        return false;
    for (const QString& octet : octets) {
        if (octet.isEmpty() || octet.size() > 3)
            return false;
        for (const QChar c : octet) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        }
        if (octet.toInt() > 255)
            return false;
    }
    return true;
}
