#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// How one device's points map into another device's frame.
struct CalibrationPair
{
    std::string BaseDeviceSerial;
    std::string TargetDeviceSerial;
    std::array<float, 16> Transform{}; // 4 x 4, row by row
};

// The cylinder that cuts one device's points, keyed by the device serial.
struct CutData
{
    std::string Serial;
    int32_t UseCutCylinder = 0;
    int32_t NotUseCylinderCutPlane = 0;
    float CylPosX = 0, CylPosY = 0, CylPosZ = 0;
    float CylDirX = 0, CylDirY = 0, CylDirZ = 0;
    float CylDirNX = 0, CylDirNY = 0, CylDirNZ = 0;
    float LengthSq = 0;
    float RadiusSq = 0;
    int32_t UseAsVolumeBase = 0;
};

// The calibration of a multi-device scan: the device pairs in table order
// and the cut data in insertion order.
class MultiFusionCalibration
{
public:
    void Clear();

    void AddPair(const CalibrationPair& pair) { m_pairs.push_back(pair); }
    const std::vector<CalibrationPair>& Pairs() const { return m_pairs; }

    // An entry whose serial is already present replaces that entry's record
    // in its place.
    void AddCutData(const CutData& cut);
    const std::vector<CutData>& CutDataList() const { return m_cuts; }
    // Null when no entry has the serial.
    const CutData* FindBySerial(const std::string& serial) const;

private:
    std::vector<CalibrationPair> m_pairs;
    std::vector<CutData> m_cuts;
};
