/*
 * Resolves a host name to its first IPv4 address through getaddrinfo, blocking the caller until
 * the resolver answers. A failure returns the resolver's code with both strings empty.
 */
#include "Sources/Utils/Network/Link/HostLookup.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

HostLookupResult LookUpHostIPv4(const QString& host)
{
    HostLookupResult result;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_CANONNAME;
    addrinfo* found = nullptr;
    const QByteArray name = host.toLocal8Bit();
    result.error = getaddrinfo(name.constData(), nullptr, &hints, &found);
    if (result.error != 0)
        return result;
    if (found) {
        // The canonical name may be null, in which case the name asked for stands in.
        result.officialName = QString::fromLocal8Bit(found->ai_canonname ? found->ai_canonname : name.constData());
        if (found->ai_family == AF_INET && found->ai_addr) {
            char dotted[INET_ADDRSTRLEN] = {};
            const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
            if (inet_ntop(AF_INET, &ipv4->sin_addr, dotted, sizeof(dotted)))
                result.address = QString::fromLatin1(dotted);
        }
        // The strings were copied above, so the list can go.
        freeaddrinfo(found);
    }
    return result;
}
