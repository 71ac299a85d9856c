// The per-frame step: depth preparation, pose estimation, integration,
// prediction and the view image.
#include "Sources/Mesh/FusionImp/FusionTracker.h"

#include "Sources/Mesh/FusionImp/FusionTrackerHold.h"
#include "Sources/Mesh/FusionImp/FusionTrackerMath.h"
#include "Sources/Utils/IntelParameters/FusionPreset.h"

#include <Eigen/Cholesky>
#include <Eigen/LU>

#include <algorithm>
#include <cmath>

using fusionpose::Mat3;
using fusionpose::Vec3;
using fusiontracker::ToKernelRotation;
using fusiontracker::ToKernelVector;

// Runs under engineLock_ from the upload to the motion average: prepare the maps, find the pose,
// fuse the depth, then predict the maps that the next frame is aligned to.
bool FusionTracker::ProcessFrame(const std::uint16_t* depth, const std::uint8_t* colour, bool distortion, float k0,
                                 float k1, float k2, float k3, float k4, float d0, float d1, float d2, float d3,
                                 float d4)
{
    // This preset switch reports success before anything is uploaded, so pose, history and frame
    // count stay as they are.
    if (preset_ && preset_->NoIntegrationInFusion)
        return true;
    const bool useColour = colour != nullptr && colorEnabled_ != 0;
    FusionTrackerHold engine(engineLock_);
    // A tracker never reset has no pose to start from; nothing is fused.
    if (!depth || rotations_.empty() || levels_ != fusionstate::kLevels || depthPyramid_.size() != size_t(levels_) ||
        depthPyramid_[0].Empty())
        return false;

    const DistortionCoeffs k{k0, k1, k2, k3, k4};
    depthPyramid_[0].Upload(depth, size_t(width_) * 2, height_, width_);
    if (useColour)
        colorInput_.Upload(reinterpret_cast<const ColorElement*>(colour), size_t(width_) * 4, height_, width_);

    const FusionIntr intr = Intrinsics(0);
    if (cutEnabled_) {
        // The cylinder's base slides along the shift direction: base y 1.0, shift 0.1 and
        // direction (0, 1, 0) give 1.1. The stored base is not altered, so shifts do not add up
        // over frames.
        const FusionVec3 base{cutBase_[0] + cutShift_ * cutShiftDir_[0], cutBase_[1] + cutShift_ * cutShiftDir_[1],
                              cutBase_[2] + cutShift_ * cutShiftDir_[2]};
        const FusionVec3 axis{cutAxis_[0], cutAxis_[1], cutAxis_[2]};
        const std::array<float, 4> params{cutLengthSq_, cutRadiusSq_, minDepth_, maxDepth_};
        if (cutWithoutPlane_)
            LaunchCutByCylinderWithoutPlane(depthPyramid_[0], intr, base, axis, params, distortion, k);
        else
            LaunchCutByCylinder(depthPyramid_[0], intr, base, axis, params, distortion, k);
    } else {
        LaunchTruncateDepth(depthPyramid_[0], minDepth_, maxDepth_);
    }
    // Levels are built in ascending order, each from the one above it, and only after the cut or
    // truncation, so removed depth does not reach the coarser maps.
    for (int i = 1; i < levels_; ++i)
        LaunchPyrDown(depthPyramid_[i - 1], depthPyramid_[i]);
    for (int i = 0; i < levels_; ++i) {
        LaunchComputeVmap(Intrinsics(i), depthPyramid_[i], currentVmaps_[i], distortion, k);
        LaunchComputeNmap(currentVmaps_[i], currentNmaps_[i]);
    }

    // With no earlier frame to align to, the first one is fused at the seeded pose. Its own maps,
    // moved by that pose, serve as the prediction for the second frame, so no raycast is needed.
    if (frameCount_ == 0) {
        const Mat3 r0 = rotations_.front();
        const Vec3 t0 = translations_.front();
        Integrate(r0, t0, useColour, distortion, k);
        for (int i = 0; i < levels_; ++i)
            LaunchTransformMaps(currentVmaps_[i], currentNmaps_[i], ToKernelRotation(r0), ToKernelVector(t0),
                                predictedVmaps_[i], predictedNmaps_[i]);
        KeepTrackedFrame(depth);
        ++frameCount_;
        return true;
    }

    const Mat3 rprev = rotations_.back();
    const Vec3 tprev = translations_.back();
    Mat3 rcurr = rprev;
    Vec3 tcurr = tprev;
    // A repeated frame keeps the previous pose, as aligning it to its own
    // maps would, and is not fused again.
    const bool repeated = RepeatsTrackedFrame(depth);
    if (!repeated && !EstimatePose(distortion, {d0, d1, d2, d3, d4}, rcurr, tcurr))
        return false;
    // A lost frame has returned by now, so the pose history, the frame count and the kept depth
    // still describe the last good frame, and the next one is aligned to the same prediction.
    if (!repeated)
        KeepTrackedFrame(depth);
    // Repeated frames are appended too. This keeps one pose for each counted frame, which
    // EstimatePose relies on when it indexes the history by frameCount_.
    rotations_.push_back(rcurr);
    translations_.push_back(tcurr);
    {
        FusionTrackerHold pose(poseLock_);
        currentRotation_ = rcurr;
        currentTranslation_ = tcurr;
    }
    const double angle = fusionpose::SignedRelativeAngle(rprev, rcurr);
    angles_.push_back(angle);
    // The angle is signed, so turning back reduces the total: +10 followed by -4 leaves 6.
    totalRotation_ += angle;
    motionMetric_ = fusionpose::MotionMetric(rprev, tprev, rcurr, tcurr);
    // The metric compares this pose with the previous frame's, not with the last fused one. A
    // value equal to the threshold is still fused.
    if (!repeated && motionMetric_ >= double(integrationThreshold_) && !integrationPaused_.load())
        Integrate(rcurr, tcurr, useColour, distortion, k);
    // Prediction follows integration so that it includes the depth just fused, and it runs for
    // unfused frames too because the pose has a new entry. It fills level 0; the loop below
    // derives the coarser levels in order.
    Predict(rcurr, tcurr, useColour, distortion, k);
    for (int i = 1; i < levels_; ++i) {
        LaunchResizeVmap(predictedVmaps_[i - 1], predictedVmaps_[i]);
        LaunchResizeNmap(predictedNmaps_[i - 1], predictedNmaps_[i]);
    }
    ++frameCount_;
    motionRing_[ringIndex_] = motionMetric_;
    // The index wraps from 9 to 0, overwriting the oldest metric.
    ringIndex_ = (ringIndex_ + 1) % ringSize_;
    double sum = 0;
    for (double m : motionRing_)
        sum += m;
    // The divisor is the full ring, and slots not yet written count as zero: in a new tracker a
    // first metric of 0.5 gives an average of 0.05.
    motionAverage_ = sum / ringSize_;
    return true;
}

void FusionTracker::Integrate(const Mat3& r, const Vec3& t, bool useColour, bool distortion,
                              const DistortionCoeffs& k)
{
    FusionTrackerHold volume(volumeLock_);
    const auto [x, y, z] = voxelCounts_;
    // The pose takes camera points to the world, while fusing looks up world voxels in the depth
    // image, so the kernels get the inverse rotation with the untouched translation.
    const FusionMat33 rInv = ToKernelRotation(Mat3(Eigen::Matrix3d(r).inverse()));
    const FusionVec3 size{volumeSize_[0], volumeSize_[1], volumeSize_[2]};
    std::vector<int> launched;
    if (useColour)
        LaunchIntegrateWithColor(x, y, z, maxWeight_, depthPyramid_[0], Intrinsics(0), size, rInv,
                                 ToKernelVector(t), truncationDistance_, volume_.View(), scaledDepth_,
                                 colorVolume_.View(), colorInput_.View(), maxColorWeight_, distortion, k, &launched,
                                 Summary());
    else
        LaunchIntegrate(x, y, z, maxWeight_, depthPyramid_[0], Intrinsics(0), size, rInv, ToKernelVector(t),
                        truncationDistance_, volume_.View(), scaledDepth_, distortion, k, &launched, Summary());
    // The launch reports the blocks it worked on, and they are added to those reached since the
    // volume was last cleared.
    reachedBlocks_.Add(launched);
}

// Raycasts the volume from the given pose into the level-0 predicted maps, then shades the view
// from them. Summary() is taken afresh for each launch, so a replaced block buffer is picked up.
void FusionTracker::Predict(const Mat3& r, const Vec3& t, bool useColour, bool distortion, const DistortionCoeffs& k)
{
    FusionTrackerHold view(viewLock_);
    const auto [x, y, z] = voxelCounts_;
    const FusionVec3 size{volumeSize_[0], volumeSize_[1], volumeSize_[2]};
    const FusionMat33 rk = ToKernelRotation(r);
    const FusionVec3 tk = ToKernelVector(t);
    // With colour the raycast writes colorViewImage_ itself, and viewImage_ keeps its earlier
    // content.
    if (useColour) {
        LaunchRaycastWithColor(Intrinsics(0), rk, tk, truncationDistance_, size, x, y, z, volume_.View(),
                               predictedVmaps_[0], predictedNmaps_[0], colorVolume_.View(), colorViewImage_.View(),
                               distortion, k, Summary());
        return;
    }
    LaunchRaycast(Intrinsics(0), rk, tk, truncationDistance_, size, x, y, z, volume_.View(), predictedVmaps_[0],
                  predictedNmaps_[0], distortion, k, Summary());
    if (preset_ && preset_->DistColoringEnable) {
        const std::array<float, 4> distances{preset_->NearDistColoringStart, preset_->NearDistColoringEnd,
                                             preset_->FarDistColoringStart, preset_->FarDistColoringEnd};
        // The flag is read before the levels, the reverse of the order in which SetColoringLevels
        // stores them.
        if (coloringLevelsEnabled_.load()) {
            const std::array<float, 4> levels{coloringLevels_[0].load(), coloringLevels_[1].load(),
                                              coloringLevels_[2].load(), coloringLevels_[3].load()};
            LaunchGenerateImageColoringDistAndLevels(predictedVmaps_[0], predictedNmaps_[0], tk, tk, distances,
                                                     levels, viewImage_.View());
        } else {
            LaunchGenerateImageColoringDist(predictedVmaps_[0], predictedNmaps_[0], tk, tk, distances,
                                            viewImage_.View());
        }
    } else {
        LaunchGenerateImage(predictedVmaps_[0], predictedNmaps_[0], tk, viewImage_.View());
    }
}

bool FusionTracker::RepeatsTrackedFrame(const std::uint16_t* depth) const
{
    // The empty check is needed because std::equal on an empty range returns true, which would
    // make the first frame after a clear look like a repeat. The caller's depth must hold at least
    // as many values as the kept frame.
    return !trackedDepth_.empty() && std::equal(trackedDepth_.begin(), trackedDepth_.end(), depth);
}

void FusionTracker::KeepTrackedFrame(const std::uint16_t* depth)
{
    // clear() keeps the capacity: only a larger frame allocates again.
    trackedDepth_.resize(size_t(width_) * size_t(height_));
    // The copy is taken from the caller's raw depth, not from the pyramid, whose level 0 has been
    // cut or truncated by now.
    std::copy(depth, depth + trackedDepth_.size(), trackedDepth_.begin());
}

// Aligns the current maps to the predicted ones by repeated small steps, starting from the
// previous pose. On false the outputs may hold a half-refined pose, which ProcessFrame discards.
bool FusionTracker::EstimatePose(bool distortion, const std::array<float, 5>& d, Mat3& rcurr, Vec3& tcurr)
{
    // The first frame never gets here, so n is at least 1 and n - 1 is the last entry of the
    // history.
    const size_t n = static_cast<size_t>(frameCount_);
    const Mat3 rprev = rotations_[n - 1];
    const Vec3 tprev = translations_[n - 1];
    const FusionMat33 rprevInv = ToKernelRotation(Mat3(Eigen::Matrix3d(rprev).inverse()));
    const FusionVec3 tprevK = ToKernelVector(tprev);
    rcurr = rprev;
    tcurr = tprev;
    if (preset_ && preset_->NoEstimationPoseInFusion)
        return true;
    // Coarse levels come first so that large motion is taken up before fine detail matters. With
    // the default counts this makes 4, 5 and 10 iterations for levels 2, 1 and 0, 19 solves in
    // all.
    for (int level = levels_ - 1; level >= 0; --level) {
        const FusionIntr intr = Intrinsics(level);
        for (int iter = 0; iter < icpIterations_[level]; ++iter) {
            std::array<double, 36> a{};
            std::array<double, 6> b{};
            LaunchEstimateCombined(ToKernelRotation(rcurr), ToKernelVector(tcurr), currentVmaps_[level],
                                   currentNmaps_[level], rprevInv, tprevK, intr, predictedVmaps_[level],
                                   predictedNmaps_[level], distThreshold_, angleThreshold_, icpSums_, icpResult_, a,
                                   b, distortion, d[0], d[1], d[2], d[3], d[4]);
            const Eigen::Map<const Eigen::Matrix<double, 6, 6, Eigen::RowMajor>> A(a.data());
            const Eigen::Map<const Eigen::Matrix<double, 6, 1>> B(b.data());
            // A determinant near zero means the matched surface leaves some motion undetermined,
            // as a single flat wall does; a NaN would spoil every later step. Both count as lost
            // tracking.
            const double det = Eigen::Matrix<double, 6, 6>(A).partialPivLu().determinant();
            if (std::isnan(det) || std::fabs(det) < 1e-15)
                return false;
            // The finest level sees every structure and takes the full step;
            // a coarser one moves only where it can see (see ConstrainedIncrement).
            const Eigen::Matrix<double, 6, 1> x = level > 0 ? fusionpose::ConstrainedIncrement(A, B)
                                                            : Eigen::Matrix<double, 6, 1>(
                                                                  Eigen::Matrix<double, 6, 6>(A).llt().solve(B));
            const Mat3 rinc = fusionpose::IncrementRotation(x[0], x[1], x[2]);
            // The increment is applied on the left, so it turns the position as well as the
            // orientation. For a quarter turn about z with a shift of (0, 0, 0.1), position (1, 0,
            // 0) becomes (0, 1, 0.1).
            tcurr = rinc * tcurr + Vec3(x[3], x[4], x[5]);
            rcurr = rinc * rcurr;
        }
    }
    return true;
}
