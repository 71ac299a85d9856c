#pragma once

#include "Sources/Device/RecFrameInfo.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace netdevice {

// A copy of a stream's description carrying the device's identifier.
inline RecFrameInfo WithIdentifier(const RecFrameInfo& info, const std::string& serial)
{
    RecFrameInfo copy;
    copy.Assign(info);
    copy.SetIdentifier(serial);
    return copy;
}

inline std::int64_t SteadyNowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace netdevice
