/*
 * Keeps the calibration in memory: device pairs in a vector searched from the front, an optional
 * full-body record, and cut data in a map that owns one record per serial key. The lookups return
 * pointers into the store, so a pair pointer must not be held across AddPair, ClearPairs or Clear.
 */
#include "Sources/Calibration/MultiFusion/MultiFusionCalibration.h"

void MultiFusionCalibration::Clear()
{
    m_pairs.clear();
    // ClearPairs leaves this record alone; Clear does not.
    m_fullBody.reset();
    m_cuts.Clear();
}

void MultiFusionCalibration::AddCutData(const CutData& cut)
{
    m_cuts.Insert(cut.Serial, std::make_unique<CutData>(cut));
}

bool MultiFusionCalibration::SetCutData(const std::string& serial, bool useCutCylinder, bool notUseCylinderCutPlane,
                                        const std::array<float, 3>& position, const std::array<float, 3>& direction,
                                        const std::array<float, 3>& unitDirection, float lengthSq, float radiusSq,
                                        bool useAsVolumeBase)
{
    CutData* record = nullptr;
    // Compares the Serial held in each record, not the map's key, and runs to the end so that the
    // last match wins. FindBySerial goes by the key instead.
    for (int i = 0; i < m_cuts.Count(); ++i)
        if (m_cuts.ValueAt(i) && m_cuts.ValueAt(i)->Serial == serial)
            record = m_cuts.ValueAt(i);
    if (!record) {
        if (!m_cuts.Insert(serial, std::make_unique<CutData>()))
            return false;
        // Insert took ownership of the new record, so the pointer to fill comes from the map.
        record = m_cuts.Find(serial);
    }
    // Every field is overwritten, so an update keeps nothing of the old record. The unit direction
    // and the squared values are stored as given, without checking them against the direction.
    record->Serial = serial;
    record->UseCutCylinder = useCutCylinder ? 1 : 0;
    record->NotUseCylinderCutPlane = notUseCylinderCutPlane ? 1 : 0;
    record->UseAsVolumeBase = useAsVolumeBase ? 1 : 0;
    record->CylPosX = position[0];
    record->CylPosY = position[1];
    record->CylPosZ = position[2];
    record->CylDirX = direction[0];
    record->CylDirY = direction[1];
    record->CylDirZ = direction[2];
    record->CylDirNX = unitDirection[0];
    record->CylDirNY = unitDirection[1];
    record->CylDirNZ = unitDirection[2];
    record->LengthSq = lengthSq;
    record->RadiusSq = radiusSq;
    return true;
}

std::vector<CutData> MultiFusionCalibration::CutDataList() const
{
    std::vector<CutData> list;
    list.reserve(static_cast<size_t>(m_cuts.Count()));
    // Null entries are skipped, so the list can be shorter than CutDataCount.
    for (int i = 0; i < m_cuts.Count(); ++i)
        if (const CutData* record = m_cuts.ValueAt(i))
            list.push_back(*record);
    return list;
}

const CutData* MultiFusionCalibration::FindBySerial(const std::string& serial) const
{
    return serial.empty() ? nullptr : m_cuts.Find(serial);
}

const CalibrationPair* MultiFusionCalibration::FindPairByTarget(const std::string& serial) const
{
    for (const CalibrationPair& pair : m_pairs)
        if (pair.TargetDeviceSerial == serial)
            return &pair;
    return nullptr;
}

const CalibrationPair* MultiFusionCalibration::FindPairByBase(const std::string& serial) const
{
    for (const CalibrationPair& pair : m_pairs)
        if (pair.BaseDeviceSerial == serial)
            return &pair;
    return nullptr;
}

CalibrationPair* MultiFusionCalibration::FindPairByBase(const std::string& serial)
{
    // The cast is sound because this overload is called on a non-const store, whose pairs are
    // mutable.
    return const_cast<CalibrationPair*>(static_cast<const MultiFusionCalibration*>(this)->FindPairByBase(serial));
}

CalibrationPair* MultiFusionCalibration::FindPair(const std::string& base, const std::string& target)
{
    // The roles count: a pair stored as (A, B) is not found when asked for as (B, A).
    for (CalibrationPair& pair : m_pairs)
        if (pair.BaseDeviceSerial == base && pair.TargetDeviceSerial == target)
            return &pair;
    return nullptr;
}
