// Replacing the live fusion's tracker: the pause handshake with the frame
// callback and the three ways of placing the new volume.
#include "Sources/Calibration/MultiFusion/MultiFusionCalibration.h"
#include "Sources/Device/CoordinateMapping/Mapper/RecCoordinateMapper.h"
#include "Sources/Device/IRecDevice.h"
#include "Sources/Mesh/FusionImp/FusionTracker.h"
#include "Sources/Mesh/LiveFusion/LivePlacement.h"
#include "Sources/Mesh/LiveFusion/OrbLiveFusion.h"
#include "Sources/Utils/IntelParameters/FusionPreset.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Threads/Threading.h"

namespace {

constexpr int kPollMs = 33;
constexpr double kHandshakeSeconds = 5.0;

} // namespace

// Returns with the tracker gone and the pause request still set, so frames stay held off until
// ReplaceTracker has put a new tracker in place and clears the request.
bool OrbLiveFusion::ReleaseTracker()
{
    if (!GetTracker())
        return true;
    // Without a listener no frame can acknowledge the pause, and waiting would just run into the
    // time limit.
    if (m_complexListener) {
        m_pauseRequested = true;
        const std::unique_ptr<PerfTimer> waited = NewTimer();
        waited->Restart();
        while (!m_pauseAcknowledged) {
            Threading::SleepMs(kPollMs);
            // Tested again after the sleep, so an acknowledgement that came during the last poll
            // counts before the time limit does.
            if (m_pauseAcknowledged)
                break;
            if (waited->ElapsedSeconds() > kHandshakeSeconds) {
                LogHub::Log(QStringLiteral("ERROR! Can't delete integrator"), false);
                return false;
            }
        }
    }
    // The worker finishes the slot it holds before the tracker goes.
    std::lock_guard<std::mutex> busy(m_workerBusy);
    // Lock order is m_workerBusy first, then the fusion lock, here and in ReplaceTracker. Taking
    // them the other way round elsewhere could deadlock.
    std::lock_guard<std::recursive_mutex> fusion(FusionLock());
    SetTracker(nullptr);
    return true;
}

// Shared by the three placement methods. `build` runs with both locks held and must not call
// ReleaseTracker, because m_workerBusy is not recursive. Its result is passed on, and frames
// resume even when it returns false.
bool OrbLiveFusion::ReplaceTracker(const std::function<bool()>& build)
{
    if (!ReleaseTracker())
        return false;
    bool built = false;
    {
        // ReleaseTracker gave its locks back on return, so they are taken again; in between, the
        // pause request keeps the frame callback away.
        std::lock_guard<std::mutex> busy(m_workerBusy);
        std::lock_guard<std::recursive_mutex> fusion(FusionLock());
        built = build();
    }
    // Frames flow again only once the new tracker is in place.
    m_pauseRequested = false;
    m_pauseAcknowledged = false;
    return built;
}

// Must run inside ReplaceTracker's `build`, since it swaps the tracker. The truncation, pose and
// intrinsics are applied only after Init has accepted the size.
bool OrbLiveFusion::BuildTracker(const volumeplacement::Layout& layout, const std::array<float, 4>& intrinsics)
{
    SetTracker(std::make_unique<FusionTracker>());
    FusionTracker* tracker = GetTracker();
    if (!tracker->Init(GetPreset().get(), Header().depthWidth, Header().depthHeight, layout.voxels[0],
                       layout.voxels[1], layout.voxels[2], layout.size))
        return false;
    tracker->SetTruncationDistance(layout.truncation);
    tracker->SetInitialPose(layout.initialPose);
    tracker->SetIntrinsics(intrinsics[0], intrinsics[1], intrinsics[2], intrinsics[3]);
    return true;
}

// The checks and the fit come before ReplaceTracker, so a failure there leaves the scan running on
// its old tracker without a pause.
bool OrbLiveFusion::FitVolumeToDepth(const RecFrame& depthFrame)
{
    const std::shared_ptr<IRecDevice> device = m_device.lock();
    const std::shared_ptr<const Preset>& preset = GetPreset();
    if (!device || !preset || !GetCalibration())
        return false;
    const std::string serial = device->GetDeviceInfo()->Identifier();
    const CutData* cut = GetCalibration()->FindBySerial(serial);
    if (!cut)
        return false;
    liveplacement::Inputs in;
    in.voxelsPerMeter = preset->VoxelsPerMeter;
    in.volumeDelta = preset->VolumeDelta;
    in.truncation = preset->TruncationDistance;
    in.maxVoxels = GetMaxVoxelsPerSide();
    ReadDepthIntrinsics(in.fx, in.fy, in.cx, in.cy);
    const int width = GetResolutionX(depthFrame.Info()), height = GetResolutionY(depthFrame.Info());
    const std::vector<std::uint8_t>& bytes = depthFrame.Data();
    // Depth is 16 bits a pixel, so 640 x 480 needs 614400 bytes. The widening to size_t keeps the
    // product from overflowing int.
    if (width <= 0 || height <= 0 || bytes.size() < size_t(width) * size_t(height) * 2)
        return false;
    liveplacement::Unprojector unproject;
    RecCoordinateMapper mapper(device.get());
    // With lens distortion, points are unprojected through the device mapper. Otherwise the
    // function stays empty and the fit has the pinhole values in `in` to work with.
    if (HasDepthDistortion())
        unproject = [&](float column, float row, float z) {
            const float in3[3] = {column, row, z};
            float out[3] = {0, 0, 0};
            mapper.UnprojectPoints(in3, 1, out, m_depthCalibration);
            return volumeplacement::Float3{out[0], out[1], out[2]};
        };
    liveplacement::Fit fit;
    if (!liveplacement::FitToDepth(in, *cut, reinterpret_cast<const std::uint16_t*>(bytes.data()), width, height,
                                   unproject, fit))
        return false;
    // Copied before SelectCutData runs, so the cylinder values below do not depend on a pointer
    // into the calibration.
    const CutData entry = *cut;
    return ReplaceTracker([&] {
        // Selected inside the build step, so the chosen cut entry and the new tracker change
        // together under the locks.
        SelectCutData(serial);
        if (!BuildTracker(fit.layout, {in.fx, in.fy, in.cx, in.cy}))
            return false;
        FusionTracker* tracker = GetTracker();
        // The cylinder cut needs the consent of both the preset and this camera's entry.
        if (preset->UseVolumeCylinder && entry.UseCutCylinder != 0) {
            tracker->SetCutEnabled(true);
            tracker->SetCutCylinder({entry.CylPosX, entry.CylPosY, entry.CylPosZ},
                                    {entry.CylDirX, entry.CylDirY, entry.CylDirZ},
                                    {entry.CylDirNX, entry.CylDirNY, entry.CylDirNZ}, preset->FusionCylDelta,
                                    entry.LengthSq, entry.RadiusSq, entry.NotUseCylinderCutPlane != 0);
        }
        tracker->Reset(false);
        return true;
    });
}

// PlaceVolumeBox puts the box in place; the depth camera's own intrinsics are then set on the
// resulting tracker, if there is one.
bool OrbLiveFusion::SetVolumeBox(const std::array<float, 3>& min, const std::array<float, 3>& max)
{
    return ReplaceTracker([&] {
        if (!PlaceVolumeBox(min, max))
            return false;
        float fx, fy, cx, cy;
        ReadDepthIntrinsics(fx, fy, cx, cy);
        if (FusionTracker* tracker = GetTracker())
            tracker->SetIntrinsics(fx, fy, cx, cy);
        return true;
    });
}

bool OrbLiveFusion::SetVolumeSize(float sx, float sy, float sz, float d)
{
    const std::shared_ptr<const Preset>& preset = GetPreset();
    if (!preset)
        return false;
    liveplacement::Inputs in;
    in.voxelsPerMeter = preset->VoxelsPerMeter;
    in.truncation = preset->TruncationDistance;
    in.maxVoxels = GetMaxVoxelsPerSide();
    ReadDepthIntrinsics(in.fx, in.fy, in.cx, in.cy);
    // Computed before the old tracker is released, which keeps the pause in the frame flow short.
    const liveplacement::Fit fit = liveplacement::FitToSize(in, sx, sy, sz, d);
    return ReplaceTracker([&] {
        if (!BuildTracker(fit.layout, {in.fx, in.fy, in.cx, in.cy}))
            return false;
        GetTracker()->Reset(false);
        return true;
    });
}
