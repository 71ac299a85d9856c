#pragma once

#include "Sources/Utils/BiHashMap/BiHashMap.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QString;

// How one device's points map into another device's frame.
struct CalibrationPair
{
    std::string BaseDeviceSerial;
    std::string TargetDeviceSerial;
    // 4 x 4, column by column (translation in elements 12..14); identity
    // unless the file says otherwise.
    std::array<float, 16> Transform{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

// The three cameras of a full-body rig, by serial.
struct FullBodyData
{
    std::string LowCameraSerial;
    std::string MiddleCameraSerial;
    std::string HighCameraSerial;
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

// The calibration of a multi-device scan, as "multifusioncalib.xml" keeps
// it: the device pairs in file order, the optional full-body record and the
// cut data, one record per serial key, in insertion order. Each user owns
// its own store; there is no process-wide one.
class MultiFusionCalibration
{
public:
    static constexpr const char* kFileName = "multifusioncalib.xml";

    void Clear();

    // Empties the pairs and the cut data, then reads the file (the data
    // folder's "multifusioncalib.xml" by default). The full-body record is
    // replaced only when the file has one. A missing or malformed file
    // answers false; a file without the root element answers true.
    bool Load();
    bool Load(const QString& path);
    // Pairs and cut data (Save), with the full-body record first
    // (SaveFullBody), written through a temporary file so a failed write
    // keeps the old one and answers false.
    bool Save() const;
    bool Save(const QString& path) const;
    bool SaveFullBody() const;
    bool SaveFullBody(const QString& path) const;
    static QString DefaultPath();

    void AddPair(const CalibrationPair& pair) { m_pairs.push_back(pair); }
    const std::vector<CalibrationPair>& Pairs() const { return m_pairs; }
    // First pair whose target (base) serial equals the serial; two empty
    // serials match. Null when none.
    const CalibrationPair* FindPairByTarget(const std::string& serial) const;
    const CalibrationPair* FindPairByBase(const std::string& serial) const;
    CalibrationPair* FindPairByBase(const std::string& serial);
    // The first pair of exactly these serials; null when none.
    CalibrationPair* FindPair(const std::string& base, const std::string& target);
    void ClearPairs() { m_pairs.clear(); }

    // Null when the file had no full-body record.
    const FullBodyData* GetFullBodyData() const { return m_fullBody ? &*m_fullBody : nullptr; }
    void SetFullBodyData(const FullBodyData& data) { m_fullBody = data; }

    // Puts the record under its serial's key: an entry of an equal key takes
    // it in its place. Serials of 256 bytes or more are refused (logged).
    void AddCutData(const CutData& cut);
    // Creates or updates the record of the serial (the last of equal serial
    // in insertion order). False only for a refused serial.
    bool SetCutData(const std::string& serial, bool useCutCylinder, bool notUseCylinderCutPlane,
                    const std::array<float, 3>& position, const std::array<float, 3>& direction,
                    const std::array<float, 3>& unitDirection, float lengthSq, float radiusSq,
                    bool useAsVolumeBase);
    // Copies of the records in insertion order.
    std::vector<CutData> CutDataList() const;
    int CutDataCount() const { return m_cuts.Count(); }
    const CutData* CutDataAt(int index) const { return m_cuts.ValueAt(index); }
    // By the serial's key only. Null for an empty serial or an unknown key.
    const CutData* FindBySerial(const std::string& serial) const;

private:
    bool Write(const QString& path, bool full) const;

    std::vector<CalibrationPair> m_pairs;
    std::optional<FullBodyData> m_fullBody;
    BiHashMap<CutData> m_cuts;
};
