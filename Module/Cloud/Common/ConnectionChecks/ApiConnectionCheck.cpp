/*
 * Checks general connectivity first and probes the API only when that succeeds, adding the reason
 * for an API failure to the caller's bits.
 */
#include "Module/Cloud/Common/ConnectionChecks/ApiConnectionCheck.h"

#include "Module/Cloud/Common/ConnectionChecks/ConnectionFailure.h"
#include "Module/Cloud/Common/VexaNetworkManager.h"
#include "Module/Cloud/Common/VexaNetworkStatus.h"
#include "Sources/Utils/LogHub/LogHub.h"

namespace NetworkCheck {

namespace {

const int kApiTimeoutMs = 1000;
const int kApiAttempts = 3;

} // namespace

bool CheckConnection(int& bits)
{
    return CheckConnection(bits, RouteTables::Files());
}

bool CheckConnection(int& bits, const RouteTables::Files& files)
{
    // On failure the API is not probed, and bits holds just what this call left in it.
    if (!QueryConnectivity(bits, files))
        return false;
    VexaNetworkStatus status;
    const bool answered = VexaNetworkManager::CheckApiConnection(status, kApiTimeoutMs, kApiAttempts);
    if (!answered) {
        LogHub::Log(QStringLiteral("Connection problem: ") + status.Reason() + QStringLiteral(" http code = ")
                        + QString::number(status.HttpCode()),
                    false);
        // Added and not or-ed, so the API's bits must still be clear at this point, or the sum
        // would carry into others.
        bits += ApiFailureBit(status);
    }
    return answered;
}

int ApiFailureBit(const VexaNetworkStatus& status)
{
    // Asked before the switch, because a TLS start-up failure is reported by its own value,
    // without kApiFailed.
    if (status.IsTlsInitFailure())
        return kTlsFailed;
    switch (FailureOf(status)) {
    case ConnectionFailure::NoConnection:
        return kApiFailed + kApiNoConnection;
    case ConnectionFailure::HostNotFound:
        return kApiFailed + kApiHostNotFound;
    case ConnectionFailure::NoAnswer:
        return kApiFailed + kApiNoAnswer;
    case ConnectionFailure::None:
        // A failure with no known connection cause is reported as kApiFailed alone.
        break;
    }
    return kApiFailed;
}

} // namespace NetworkCheck
