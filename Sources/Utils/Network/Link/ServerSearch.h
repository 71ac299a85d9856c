#pragma once

#include <QString>

#include <array>
#include <cstdint>

// The addresses a client dials, one per attempt, while it looks for its
// server: either one fixed address, or every address of the subnet that a
// start address and a mask describe, in the order the stations' search has
// always used (start, start + 1, ... within the last octet, then the next
// block; the first address of a new block comes twice; after the last block
// the search begins again at the start address).
class ServerSearch
{
public:
    // Searching a subnet from `start` under `mask` ("IP" and "Mask" of the
    // network settings). Text after the fourth octet is ignored.
    ServerSearch(const QString& start, const QString& mask);
    // Dialling one address on every attempt.
    explicit ServerSearch(const QString& address);

    // The address of the next attempt, as dotted text. An octet beyond 255
    // is written as it stands, and such an address is not dialable.
    QString Next();

    // Four dot-separated decimal octets of at most 255 and nothing else:
    // only such text is dialled, so no attempt turns into a name lookup.
    static bool IsDialable(const QString& address);

private:
    using Octets = std::array<std::int64_t, 4>;
    static Octets Parse(const QString& text);

    bool m_direct = false;
    QString m_address;
    Octets m_start{};
    Octets m_counters{};
    Octets m_limits{};
};
