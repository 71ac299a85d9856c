#pragma once

#include "formats/session/handlers/TypedSessionHandler.h"
#include "formats/session/scan/ScanSession.h"

namespace orbsession {

struct ScanSessionHandlerName
{
    static constexpr const char* value = "ScanSessionHandler";
};

// The handler of depth-fusion, turntable and multi-device scans.
class ScanSessionHandler : public TypedSessionHandler<OrbScanSession, ScanSessionHandlerName>
{
};

} // namespace orbsession
