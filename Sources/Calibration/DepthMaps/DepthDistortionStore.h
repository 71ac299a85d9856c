#pragma once

#include "Sources/Device/RecDeviceInfo.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

// The depth-distortion maps of one registry, keyed by device identifier.
// The files are checked and recorded per device; a device's per-pixel
// coefficients are installed with SetCoefficients, and depths of a device
// without them pass through unchanged.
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
    // Installs a correction grid for a device: (a, b, c) per pixel, row-major
    // over width x height; false (nothing stored) when the sizes disagree.
    bool SetCoefficients(const std::string& identifier, int width, int height, std::vector<float> abc);
    void Clear();

private:
    struct Entry
    {
        RecDeviceInfo info;
        std::string fileName;
    };
    struct Grid
    {
        int width = 0;
        int height = 0;
        std::vector<float> abc;
    };
    mutable std::mutex m_mutex;
    std::map<std::string, Entry> m_entries;
    std::map<std::string, Grid> m_grids;
};
