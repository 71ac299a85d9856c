#pragma once

#include "Sources/Utils/Connectivity/RouteTables.h"

// The system's side of start-up's network check: does the system report
// internet access. The cloud API's side (CheckConnection) lives with the
// cloud layer (Module/Cloud/Common/ConnectionChecks/ApiConnectionCheck.h).
// The result bits tell the initializer which message to show.
namespace NetworkCheck {

// Values of the connection result; the first five are exclusive, and
// kApiFailed or kTlsFailed is added to 0, 4, 8 or 12 only. With kApiFailed
// at most one of the last three tells what kept the API from answering.
enum ConnectionBits
{
    kSystemNotAsked = 0, // the system's routing tables could not be read
    kNoInternet = 1,     // no way out over IPv4 or IPv6
    kApiFailed = 2,      // the cloud API did not answer, not for a TLS failure
    kInternetV4 = 4,
    kInternetV6 = 8,     // 12: both
    kTlsFailed = 16,     // the cloud API did not answer: TLS set-up failed
    kApiNoConnection = 32, // the connection was refused or broken
    kApiHostNotFound = 64, // the API's host name did not resolve
    kApiNoAnswer = 128,    // no answer within the check's time limits
};

// code: 4, 8 or 12 by the default routes found, 1 for none, 0 when neither
// table could be read. False only for 1: a system that could not be asked
// counts as connected, so the API check decides.
bool QueryConnectivity(int& code);
bool QueryConnectivity(int& code, const RouteTables::Files& files);

} // namespace NetworkCheck
