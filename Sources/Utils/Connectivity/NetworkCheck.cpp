#include "Sources/Utils/Connectivity/NetworkCheck.h"

namespace NetworkCheck {

bool QueryConnectivity(int& code)
{
    return QueryConnectivity(code, RouteTables::Files());
}

bool QueryConnectivity(int& code, const RouteTables::Files& files)
{
    code = kSystemNotAsked;
    QByteArray ipv4;
    QByteArray ipv6;
    const bool ipv4Read = RouteTables::ReadTable(files.ipv4, ipv4);
    const bool ipv6Read = RouteTables::ReadTable(files.ipv6, ipv6);
    if (!ipv4Read && !ipv6Read)
        return true;
    if (ipv4Read && RouteTables::HasDefaultRouteV4(ipv4))
        code |= kInternetV4;
    if (ipv6Read && RouteTables::HasDefaultRouteV6(ipv6))
        code |= kInternetV6;
    if (code == kSystemNotAsked)
        code = kNoInternet;
    return code != kNoInternet;
}

} // namespace NetworkCheck
