#pragma once

#include "Sources/Device/RecDeviceInfo.h"

#include <string>

// One depth device's depth-distortion map, keyed by the identifier of the
// device info it keeps a copy of. This form checks the file; the per-pixel
// correction grid comes with the sensor calibration.
class RecDepthMap
{
public:
    explicit RecDepthMap(const RecDeviceInfo& info)
        : m_info(info)
    {
    }

    // Logs "RecDepthMap: Load from file %s"; true when the file opens and
    // carries the map signature.
    bool Load(const std::string& fileName);

    const RecDeviceInfo& Info() const { return m_info; }
    const std::string& Identifier() const { return m_info.Identifier(); }
    // Whether a correction grid is held (never in this form).
    bool HasData() const { return false; }

private:
    RecDeviceInfo m_info;
};
