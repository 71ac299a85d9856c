#pragma once

#include "Sources/Device/RecDeviceInfo.h"

#include <array>
#include <vector>

class BiStream;

// The calibration of a set of devices against each other: for every device
// its 4x4 transform and six correction values (AngleX, AngleY, AngleZ,
// ShiftX, ShiftY, ShiftZ).
class DevicePairCalibration
{
public:
    struct Entry
    {
        RecDeviceInfo device;
        std::array<float, 16> transform{};
        std::array<float, 6> correction{};
    };

    std::vector<Entry> mEntries;

    // int32 entry count, then per entry the full device record, 16 float32
    // transform values and 6 float32 corrections. False at the first failed
    // write and for a null stream.
    bool WriteBinary(BiStream* stream) const;
    // Replaces the entries with the block read; an entry count the stream
    // cannot hold is refused before anything is allocated. Logs "Added
    // calibration for device %s" per entry.
    bool ReadBinary(BiStream* stream);
};
