#pragma once

#include <QString>

#include <functional>

// What one look-up of a server's host name gave: the resolver's code (0 when
// the name was found; EAI_NONAME and EAI_NODATA are the two the connector
// names), the host's official name and its first IPv4 address in dotted
// form (empty when it has none).
struct HostLookupResult
{
    int error = 0;
    QString officialName;
    QString address;
};

using HostLookup = std::function<HostLookupResult(const QString& host)>;

// The system resolver (getaddrinfo), IPv4 addresses only.
HostLookupResult LookUpHostIPv4(const QString& host);
