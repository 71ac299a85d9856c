#pragma once

#include "Sources/Device/RecDeviceInfo.h"

#include <map>
#include <mutex>
#include <string>

// The depth-distortion maps of one registry, keyed by device identifier.
// This form checks the files and records which devices have one; the
// per-pixel coefficients come with the sensor calibration, so no map holds
// data and depths pass through unchanged.
class DepthDistortionStore
{
public:
    // Loads folder/<identifier>.ddm (the identifier must make one plain
    // file name): 1 when the file was taken, 0 otherwise. Logs "DDM loaded
    // from %s", "Can't load ddm file %s" or "Invalid file signature %s".
    int LoadDdm(const RecDeviceInfo& info, const std::string& folder);
    // A map holding data is stored for the device.
    bool HasMap(const std::string& identifier) const;
    // Whether a file was taken for the device.
    bool HasEntry(const std::string& identifier) const;
    // v - (a v^2 + b v + c) with the pixel's coefficients; v without a map.
    float CorrectDepth(const std::string& identifier, int column, int row, float value) const;
    void Clear();

private:
    struct Entry
    {
        RecDeviceInfo info;
        std::string fileName;
    };
    mutable std::mutex m_mutex;
    std::map<std::string, Entry> m_entries;
};
