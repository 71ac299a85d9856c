// Building the fusion's tracker over a placed volume.
#include "Sources/Calibration/MultiFusion/MultiFusionCalibration.h"
#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "Sources/Mesh/FusionImp/FusionTracker.h"
#include "Sources/Mesh/FusionImp/OPENCL/CLUtils.h"
#include "Sources/Utils/IntelParameters/FusionPreset.h"

// Chooses where the fusion volume lies and sets up the tracker for it. CreateTracker installs a
// new tracker, selects the cut data for a device serial and then places the volume on the cut's
// cylinder or in the preset's box. Both placements compute a layout bounded by the voxel limit
// found here and end in ApplyLayout, which initialises the tracker under m_fusionLock. The limit
// comes from m_maxAllocSource if one is set, else from the OpenCL device, and is passed on as 0
// when there is neither.
int OrbFusion::GetMaxVoxelsPerSide() const
{
    uint64_t limit = 0;
    if (m_maxAllocSource)
        limit = m_maxAllocSource();
    else if (CLUtils::Handle() != nullptr)
        limit = CLUtils::Instance().MaxMemAllocSize();
    return volumeplacement::MaxVoxelsPerSide(m_preset.get(), limit);
}

bool OrbFusion::CreateTracker(const std::string& serial)
{
    {
        std::lock_guard<std::recursive_mutex> hold(m_fusionLock);
        SetTracker(std::make_unique<FusionTracker>());
    }
    // A serial the calibration does not know selects nothing, which leads to the preset's box
    // below.
    m_selectedCut = m_calibration && m_calibration->FindBySerial(serial) != nullptr ? serial : std::string();
    const CutData* cut = GetSelectedCutData();
    if (m_preset && m_preset->UseVolumeCylinder && cut != nullptr) {
        PlaceVolumeOnCylinder();
        // The cut is set after the placement, so it goes to a tracker that has already been
        // through ApplyLayout.
        if (cut->UseCutCylinder != 0) {
            std::lock_guard<std::recursive_mutex> hold(m_fusionLock);
            m_tracker->SetCutEnabled(true);
            m_tracker->SetCutCylinder({cut->CylPosX, cut->CylPosY, cut->CylPosZ},
                                      {cut->CylDirX, cut->CylDirY, cut->CylDirZ},
                                      {cut->CylDirNX, cut->CylDirNY, cut->CylDirNZ}, m_preset->FusionCylDelta,
                                      cut->LengthSq, cut->RadiusSq, cut->NotUseCylinderCutPlane != 0);
        }
    } else if (m_preset) {
        PlaceVolumeBox({m_preset->VolumeBoxMinX, m_preset->VolumeBoxMinY, m_preset->VolumeBoxMinZ},
                       {m_preset->VolumeBoxMaxX, m_preset->VolumeBoxMaxY, m_preset->VolumeBoxMaxZ});
    }
    return true;
}

bool OrbFusion::PlaceVolumeBox(const std::array<float, 3>& min, const std::array<float, 3>& max)
{
    if (!m_preset)
        return false;
    return ApplyLayout(volumeplacement::LayoutBox(*m_preset, GetMaxVoxelsPerSide(), min, max));
}

bool OrbFusion::PlaceVolumeOnCylinder()
{
    const CutData* cut = GetSelectedCutData();
    if (!m_preset || cut == nullptr)
        return false;
    const CalibrationPair* pair = m_calibration->FindPairByTarget(cut->Serial);
    return ApplyLayout(volumeplacement::LayoutOnCylinder(*m_preset, GetMaxVoxelsPerSide(), *cut, pair,
                                                         m_header.initialHeight));
}

bool OrbFusion::ApplyLayout(const volumeplacement::Layout& layout)
{
    std::lock_guard<std::recursive_mutex> hold(m_fusionLock);
    if (!m_tracker)
        SetTracker(std::make_unique<FusionTracker>());
    // The depth size comes from the header, which must be filled before a volume is placed. If
    // Init refuses, the method returns before distance, pose or reset are touched.
    if (!m_tracker->Init(m_preset.get(), m_header.depthWidth, m_header.depthHeight, layout.voxels[0],
                         layout.voxels[1], layout.voxels[2], layout.size))
        return false;
    m_tracker->SetTruncationDistance(layout.truncation);
    m_tracker->SetInitialPose(layout.initialPose);
    m_tracker->Reset(false);
    return true;
}
