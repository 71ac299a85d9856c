/*
 * Sets up and resets a depth fusion tracker: it sizes the device volume and image buffers, stores
 * the camera, cut and colouring settings, and seeds the pose history that the per-frame step
 * extends. Init fills its scalar settings first because the two allocation steps read them.
 * Allocation leaves the pose history as it was, empty in a new tracker, and frames are refused
 * until it is seeded, here by Reset. Reset copies the initial pose, so SetInitialPose takes effect
 * at the next Reset. The frame step holds engineLock_ throughout; poseLock_ nests inside it and
 * guards the current pose for readers.
 */
#include "Sources/Mesh/FusionImp/FusionTracker.h"

#include "Sources/Mesh/FusionImp/FusionTrackerHold.h"
#include "Sources/Mesh/FusionImp/FusionTrackerMath.h"
#include "Sources/Utils/IntelParameters/FusionPreset.h"

#include <Eigen/LU>

#include <cmath>
#include <mutex>

FusionTracker::FusionTracker() = default;

// The inner scope ends the first hold before the second begins, so engineLock_ is not requested
// again while this thread still holds it.
FusionTracker::~FusionTracker()
{
    {
        FusionTrackerHold engine(engineLock_);
        volume_.Release();
        colorVolume_.Release();
    }
    FusionTrackerHold engine(engineLock_);
    for (auto* list : {&predictedVmaps_, &predictedNmaps_, &currentVmaps_, &currentNmaps_})
        list->clear();
    depthPyramid_.clear();
    for (auto* image : {&viewVmap_, &viewNmap_, &scaledDepth_, &icpSums_})
        image->Release();
    for (auto* image : {&viewImage_, &colorInput_, &colorViewImage_, &colorRenderImage_})
        image->Release();
    icpResult_.Release();
}

bool FusionTracker::Init(const FusionPreset* preset, int width, int height, int resX, int resY, int resZ,
                         const std::array<float, 3>& volumeSize)
{
    voxelCounts_ = {resX, resY, resZ};
    width_ = width;
    height_ = height;
    preset_ = preset;
    volumeSize_ = volumeSize;
    // A null preset keeps the present depth range, weights and thresholds; the buffers are
    // allocated either way.
    if (preset) {
        minDepth_ = preset->MinZ;
        maxDepth_ = preset->MaxZ;
        maxWeight_ = preset->Weight;
        distThreshold_ = preset->DistThreshold;
        // The angle limit is stored as a sine: a preset of 30 degrees becomes about 0.5.
        angleThreshold_ = std::sin(preset->AngleThreshold * 3.1415927f / 180.0f);
        integrationThreshold_ = preset->IntegrationThreshold;
        truncationDistance_ = preset->TruncationDistance;
    }
    maxColorWeight_ = 255;
    AllocateVolume();
    AllocateBuffers();
    return true;
}

bool FusionTracker::InitWithColor(const FusionPreset* preset, int width, int height, int resX, int resY, int resZ,
                                  const std::array<float, 3>& volumeSize)
{
    // The flag must be set before Init, because both allocation steps read it to decide whether
    // the colour buffers exist.
    colorEnabled_ = 1;
    return Init(preset, width, height, resX, resY, resZ, volumeSize);
}

// Called with engineLock_ already held. The grid rounds up so that a partial block at the far side
// is covered: if the edge were 8, 100 voxels would take (100 + 7) / 8 = 13 blocks.
void FusionTracker::ResetBlockSummary(bool cleared)
{
    const auto [x, y, z] = voxelCounts_;
    const int edge = integrationblocks::kBlockEdge;
    summaryBlocks_ = {(x + edge - 1) / edge, (y + edge - 1) / edge, (z + edge - 1) / edge};
    // Without a packable grid the buffer is released, and Summary then hands the kernels a default
    // BlockSummary.
    if (!integrationblocks::Packable(x, y, z)) {
        blockTsdf_.Release();
        return;
    }
    const std::vector<int> values(size_t(summaryBlocks_[0]) * size_t(summaryBlocks_[1]) * size_t(summaryBlocks_[2]),
                                  cleared ? 0 : kBlockMixed);
    blockTsdf_.Upload(values.data(), values.size());
}

BlockSummary FusionTracker::Summary() const
{
    BlockSummary summary;
    if (!blockTsdf_.Empty()) {
        summary.buffer = blockTsdf_.Buffer();
        summary.blocksX = summaryBlocks_[0];
        summary.blocksY = summaryBlocks_[1];
    }
    return summary;
}

bool FusionTracker::SetPreset(const FusionPreset* preset)
{
    preset_ = preset;
    return true;
}

void FusionTracker::AllocateVolume()
{
    FusionTrackerHold engine(engineLock_);
    const auto [x, y, z] = voxelCounts_;
    if (x <= 0 || y <= 0 || z <= 0)
        return;
    // The volume is a 2D array with one row of x voxels for each (y, z) pair, so 256 voxels a side
    // give 65536 rows of 256.
    volume_.Create(y * z, x);
    LaunchInitVolume(x, y, z, volume_.View());
    reachedBlocks_.Clear(x, y, z);
    ResetBlockSummary(true);
    if (colorEnabled_) {
        colorVolume_.Create(y * z, x);
        LaunchInitColorVolume(x, y, z, colorVolume_.View());
    }
}

void FusionTracker::AllocateBuffers()
{
    FusionTrackerHold engine(engineLock_);
    for (auto* list : {&predictedVmaps_, &predictedNmaps_, &currentVmaps_, &currentNmaps_})
        list->resize(static_cast<size_t>(levels_));
    depthPyramid_.resize(static_cast<size_t>(levels_));
    trackedDepth_.clear();
    if (width_ <= 0 || height_ <= 0)
        return;
    for (int i = 0; i < levels_; ++i) {
        // Each level halves the one before: 640 x 480, 320 x 240, 160 x 120. The maps take 3 * h
        // rows because they hold three planes of floats, one below the other.
        const int w = width_ >> i, h = height_ >> i;
        depthPyramid_[i].Create(h, w);
        for (auto* list : {&predictedVmaps_, &predictedNmaps_, &currentVmaps_, &currentNmaps_})
            (*list)[i].Create(3 * h, w);
    }
    scaledDepth_.Create(height_, width_);
    // The constants count bytes, so they are divided by 4 to give float elements: 1200 columns
    // here, 27 values for the result.
    icpSums_.Create(fusionstate::kIcpSumRows, fusionstate::kIcpSumRowBytes / 4);
    icpResult_.Create(fusionstate::kIcpResultBytes / 4);
    viewVmap_.Create(3 * height_, width_);
    viewNmap_.Create(3 * height_, width_);
    viewImage_.Create(height_, width_);
    colorInput_.Create(height_, width_);
    if (colorEnabled_) {
        colorViewImage_.Create(height_, width_);
        colorRenderImage_.Create(height_, width_);
    }
}

void FusionTracker::SetIntrinsics(float fx, float fy, float cx, float cy)
{
    FusionTrackerHold engine(engineLock_);
    // The same raw depth means other points under another camera, so the next frame must not pass
    // as a repeat of the last one.
    trackedDepth_.clear();
    fx_ = fx;
    fy_ = fy;
    cx_ = cx;
    cy_ = cy;
}

void FusionTracker::GetIntrinsics(float& fx, float& fy, float& cx, float& cy) const
{
    fx = fx_;
    fy = fy_;
    cx = cx_;
    cy = cy_;
}

FusionIntr FusionTracker::Intrinsics(int level) const
{
    // Level 2 divides by 4, so a focal length of 560 becomes 140.
    const float scale = static_cast<float>(1 << level);
    return {fx_ / scale, fy_ / scale, cx_ / scale, cy_ / scale};
}

void FusionTracker::SetInitialPose(const Mat4& pose)
{
    FusionTrackerHold engine(engineLock_);
    // The rotation block of a float matrix may be slightly off a true rotation, so it is replaced
    // by the nearest one before poses are built on it.
    initialRotation_ = fusionpose::NearestRotation(fusiontracker::RotationBlock(pose));
    initialTranslation_ = fusiontracker::TranslationColumn(pose);
}

bool FusionTracker::SetCutCylinder(const std::array<float, 3>& base, const std::array<float, 3>& axis,
                                   const std::array<float, 3>& shiftDir, float shift, float lengthSq,
                                   float radiusSq, bool withoutPlane)
{
    cutBase_ = base;
    cutAxis_ = axis;
    cutShiftDir_ = shiftDir;
    cutShift_ = shift;
    cutLengthSq_ = lengthSq;
    cutRadiusSq_ = radiusSq;
    cutWithoutPlane_ = withoutPlane;
    return withoutPlane;
}

void FusionTracker::SetColoringLevels(bool enabled, const std::array<float, 4>& levels)
{
    // The levels go in before the flag, so a frame that sees colouring switched on also sees
    // levels at least as new.
    for (int i = 0; i < 4; ++i)
        coloringLevels_[i].store(levels[i]);
    coloringLevelsEnabled_.store(enabled ? 1 : 0);
}

void FusionTracker::SetIntegrationPaused(bool paused)
{
    // Waiting for the engine lock makes the switch fall between frames, not within one.
    FusionTrackerHold engine(engineLock_);
    integrationPaused_.store(paused ? 1 : 0);
}

FusionTracker::Mat4 FusionTracker::GetCurrentPose() const
{
    // Only poseLock_ is taken, so a reader need not wait for a whole frame to finish.
    FusionTrackerHold pose(poseLock_);
    Mat4 m{};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col)
            m[col * 4 + row] = static_cast<float>(currentRotation_(row, col));
        m[12 + row] = static_cast<float>(currentTranslation_[row]);
    }
    m[15] = 1.0f;
    return m;
}

void FusionTracker::Reset(bool clearVolume)
{
    FusionTrackerHold engine(engineLock_);
    // One entry is kept for the first frame, which takes this pose without estimation; that frame
    // therefore appends nothing to the history.
    rotations_.assign(1, initialRotation_);
    translations_.assign(1, initialTranslation_);
    {
        FusionTrackerHold pose(poseLock_);
        currentRotation_ = initialRotation_;
        currentTranslation_ = initialTranslation_;
    }
    angles_.assign(1, 0.0);
    totalRotation_ = 0;
    frameCount_ = 0;
    trackedDepth_.clear();
    if (clearVolume && !volume_.Empty()) {
        const auto [x, y, z] = voxelCounts_;
        LaunchInitVolume(x, y, z, volume_.View());
        // Reached blocks and block summary describe the volume's content, so they are reset along
        // with it and left alone when the volume is kept.
        reachedBlocks_.Clear(x, y, z);
        ResetBlockSummary(true);
        if (colorEnabled_ && !colorVolume_.Empty())
            LaunchInitColorVolume(x, y, z, colorVolume_.View());
    }
}

std::vector<std::uint16_t> FusionTracker::DownloadDepth() const
{
    std::vector<std::uint16_t> depth;
    if (!depthPyramid_.empty())
        depthPyramid_[0].Download(depth);
    return depth;
}
