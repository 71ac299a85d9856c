#include "Sources/Calibration/MultiFusion/MultiFusionCalibration.h"

void MultiFusionCalibration::Clear()
{
    m_pairs.clear();
    m_fullBody.reset();
    m_cuts.clear();
}

void MultiFusionCalibration::AddCutData(const CutData& cut)
{
    for (CutData& present : m_cuts)
        if (present.Serial == cut.Serial) {
            present = cut;
            return;
        }
    m_cuts.push_back(cut);
}

const CutData* MultiFusionCalibration::FindBySerial(const std::string& serial) const
{
    if (serial.empty())
        return nullptr;
    for (const CutData& cut : m_cuts)
        if (cut.Serial == serial)
            return &cut;
    return nullptr;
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
    return const_cast<CalibrationPair*>(static_cast<const MultiFusionCalibration*>(this)->FindPairByBase(serial));
}
