#pragma once

// The RealSense SDK objects as this program calls them, served by the
// simulated cameras of SimulatedHardware. Only the operations the program
// uses exist; numbers not fixed by what the program relies on are ours.

#include <cstdint>

typedef int pxcStatus;
enum : pxcStatus {
    PXC_STATUS_NO_ERROR = 0,
    PXC_STATUS_FEATURE_UNSUPPORTED = -1,
    PXC_STATUS_PARAM_UNSUPPORTED = -2,
    PXC_STATUS_ITEM_UNAVAILABLE = -3,
    PXC_STATUS_HANDLE_INVALID = -101,
    PXC_STATUS_DEVICE_LOST = -203,
    PXC_STATUS_DATA_UNAVAILABLE = -301,
};

constexpr int PXC_UID(char a, char b, char c, char d)
{
    return (int(uint8_t(d)) << 24) | (int(uint8_t(c)) << 16) | (int(uint8_t(b)) << 8) | int(uint8_t(a));
}

// Every SDK object is released through Release by its owner.
class PXCBase
{
public:
    virtual void Release() { delete this; }

protected:
    PXCBase() = default;
    virtual ~PXCBase() = default;
    PXCBase(const PXCBase&) = delete;
    PXCBase& operator=(const PXCBase&) = delete;
};
