#include "Sources/Utils/Connectivity/NetworkCheck.h"

#include "Module/Cloud/Common/VexaNetworkManager.h"
#include "Module/Cloud/Common/VexaNetworkStatus.h"
#include "Sources/Utils/LogHub/LogHub.h"

namespace NetworkCheck {

namespace {

const int kApiTimeoutMs = 1000;
const int kApiAttempts = 3;

} // namespace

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

bool CheckConnection(int& bits)
{
    return CheckConnection(bits, RouteTables::Files());
}

bool CheckConnection(int& bits, const RouteTables::Files& files)
{
    if (!QueryConnectivity(bits, files))
        return false;
    VexaNetworkStatus status;
    const bool answered = VexaNetworkManager::CheckApiConnection(status, kApiTimeoutMs, kApiAttempts);
    if (!answered) {
        LogHub::Log(QStringLiteral("Connection problem: ") + status.Reason() + QStringLiteral(" http code = ")
                        + QString::number(status.HttpCode()),
                    false);
        bits += ApiFailureBit(status);
    }
    return answered;
}

int ApiFailureBit(const VexaNetworkStatus& status)
{
    return status.IsTlsInitFailure() ? kTlsFailed : kApiFailed;
}

} // namespace NetworkCheck
