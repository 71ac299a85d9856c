#pragma once

#include "Sources/Utils/Connectivity/NetworkCheck.h"

class VexaNetworkStatus;

// The network check of start-up: the system's answer, then whether the
// cloud API answers. The result bits (NetworkCheck::ConnectionBits) tell the
// initializer which message to show.
namespace NetworkCheck {

// QueryConnectivity, then (unless it said no internet) the cloud API check
// of 1000 ms and 3 attempts; a failed check is logged (not for the
// operator) and adds kTlsFailed or kApiFailed. True when the system reports
// access and the API answers.
bool CheckConnection(int& bits);
bool CheckConnection(int& bits, const RouteTables::Files& files);

// The bits a failed API check adds: kTlsFailed, or kApiFailed with the bit
// of what kept the API from answering (when it is one of those).
int ApiFailureBit(const VexaNetworkStatus& status);

} // namespace NetworkCheck
