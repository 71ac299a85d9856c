#include "Sources/Calibration/MultiFusion/MultiFusionCalibration.h"

void MultiFusionCalibration::Clear()
{
    m_pairs.clear();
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
    for (const CutData& cut : m_cuts)
        if (cut.Serial == serial)
            return &cut;
    return nullptr;
}
