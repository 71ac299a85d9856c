#pragma once

// The depth fusion engine under every fusion session: the camera model, the
// image pyramid and maps of the current and predicted frame on the device,
// the TSDF volume (and optionally a colour volume), the pose of every frame
// and the running measures of camera motion.
#include "Sources/Mesh/FusionImp/FusionPoseMath.h"
#include "Sources/Mesh/FusionImp/FusionStateStream.h"
#include "Sources/Mesh/FusionImp/OPENCL/IntegrationBlocks.h"
#include "Sources/Mesh/FusionImp/OPENCL/kernels_opencl.h"
#include "Sources/Utils/Threads/CriticalLock.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

class FusionPreset;
class QIODevice;

class FusionTracker
{
public:
    using Mat4 = std::array<float, 16>; // column-major, translation in the last column
    using Float4 = std::array<float, 4>;

    FusionTracker();
    ~FusionTracker();
    FusionTracker(const FusionTracker&) = delete;
    FusionTracker& operator=(const FusionTracker&) = delete;

    // Binds the preset (not owned; it outlives the tracker), takes the depth
    // range, weights and thresholds from it and allocates every buffer.
    bool Init(const FusionPreset* preset, int width, int height, int resX, int resY, int resZ,
              const std::array<float, 3>& volumeSize);
    bool InitWithColor(const FusionPreset* preset, int width, int height, int resX, int resY, int resZ,
                       const std::array<float, 3>& volumeSize);
    bool SetPreset(const FusionPreset* preset);

    void SetIntrinsics(float fx, float fy, float cx, float cy);
    void GetIntrinsics(float& fx, float& fy, float& cx, float& cy) const;
    void SetTruncationDistance(float distance) { truncationDistance_ = distance; }
    void SetInitialPose(const Mat4& pose);
    void SetCutEnabled(bool enabled) { cutEnabled_ = enabled ? 1 : 0; }
    bool IsCutEnabled() const { return cutEnabled_ != 0; }
    bool SetCutCylinder(const std::array<float, 3>& base, const std::array<float, 3>& axis,
                        const std::array<float, 3>& shiftDir, float shift, float lengthSq, float radiusSq,
                        bool withoutPlane);
    void SetColoringLevels(bool enabled, const std::array<float, 4>& levels);
    void SetIntegrationPaused(bool paused);
    bool IsIntegrationPaused() const { return integrationPaused_.load() != 0; }
    bool HasColorVolume() const { return colorEnabled_ != 0; }
    std::array<float, 3> GetVolumeSize() const { return volumeSize_; }
    // The size of the images GetViewImage and RenderView write (4 bytes a pixel).
    int ImageWidth() const { return width_; }
    int ImageHeight() const { return height_; }
    float GetTotalRotation() const { return static_cast<float>(totalRotation_); }
    Mat4 GetCurrentPose() const;
    void Reset(bool clearVolume);

    // One frame: depth (width x height mm, 0 = none), colour (4 bytes a
    // pixel, registered, may be null). k0..k4 are the lens in the order of
    // the back-projecting kernels, d0..d4 in the order of the ICP kernel.
    // False when tracking is lost.
    bool ProcessFrame(const std::uint16_t* depth, const std::uint8_t* colour, bool distortion, float k0, float k1,
                      float k2, float k3, float k4, float d0, float d1, float d2, float d3, float d4);

    bool GetViewImage(std::uint8_t* image, bool colour);
    bool RenderView(std::uint8_t* image, const Mat4& pose, bool colour);
    // The zero surface as a triangle soup (three float4 per triangle, world
    // metres); false when no voxel crosses the surface.
    bool ExtractTriangles(std::vector<Float4>& vertices);
    void DownloadVolume(std::vector<std::int32_t>& values) const;

    bool WriteState(QIODevice* device);
    // 0 read, 1 the volume does not fit the device, 2 a short or malformed
    // stream (the tracker is then left as it was).
    int ReadState(QIODevice* device);

    // Read-outs of the history and measures.
    int FrameCount() const { return frameCount_; }
    const std::vector<double>& Angles() const { return angles_; }
    const std::vector<fusionpose::Mat3>& Rotations() const { return rotations_; }
    const std::vector<fusionpose::Vec3>& Translations() const { return translations_; }
    double MotionMetric() const { return motionMetric_; }
    double MotionAverage() const { return motionAverage_; }
    float AngleThreshold() const { return angleThreshold_; }
    float MaxDepth() const { return maxDepth_; }
    std::array<int, 3> VoxelCounts() const { return voxelCounts_; }
    // The level-0 depth after cutting or truncation.
    std::vector<std::uint16_t> DownloadDepth() const;

    // The largest triangle soup ExtractTriangles returns.
    static constexpr int kMaxTriangleVertices = 9999999;
    static constexpr int kMaxOccupiedVoxels = 3333333;

private:
    struct EstimateResult;
    void AllocateVolume();
    // Every block uniform at the cleared volume's 0, or every block mixed
    // (the content came from elsewhere).
    void ResetBlockSummary(bool cleared);
    BlockSummary Summary() const;
    void AllocateBuffers();
    void Integrate(const fusionpose::Mat3& r, const fusionpose::Vec3& t, bool useColour, bool distortion,
                   const DistortionCoeffs& k);
    void Predict(const fusionpose::Mat3& r, const fusionpose::Vec3& t, bool useColour, bool distortion,
                 const DistortionCoeffs& k);
    bool EstimatePose(bool distortion, const std::array<float, 5>& d, fusionpose::Mat3& rcurr,
                      fusionpose::Vec3& tcurr);
    // Whether `depth` is the very frame last tracked (see trackedDepth_).
    bool RepeatsTrackedFrame(const std::uint16_t* depth) const;
    void KeepTrackedFrame(const std::uint16_t* depth);
    FusionIntr Intrinsics(int level) const;
    fusionstate::State CaptureState() const;
    void ApplyState(const fusionstate::State& state);

    const FusionPreset* preset_ = nullptr;
    int width_ = 0, height_ = 0;
    float minDepth_ = 0, maxDepth_ = 0;
    float fx_ = 0, fy_ = 0, cx_ = 0, cy_ = 0;
    int maxWeight_ = 0, maxColorWeight_ = 0;
    int levels_ = fusionstate::kLevels;
    std::array<int, fusionstate::kLevels> icpIterations_{10, 5, 4};
    float distThreshold_ = 0, angleThreshold_ = 0, integrationThreshold_ = 0;
    std::array<int, 3> voxelCounts_{0, 0, 0};
    std::array<float, 3> volumeSize_{0, 0, 0};
    float truncationDistance_ = 0;
    double totalRotation_ = 0, motionMetric_ = 0, motionAverage_ = 0;
    int ringSize_ = fusionstate::kRingSize;
    std::array<double, fusionstate::kRingSize> motionRing_{};
    int ringIndex_ = 0;
    std::atomic<int> integrationPaused_{0};
    int colorEnabled_ = 0;
    int frameCount_ = 0;
    int cutEnabled_ = 0;
    std::array<float, 3> cutBase_{0, 0, 0}, cutAxis_{0, 0, 0}, cutShiftDir_{0, 0, 0};
    float cutShift_ = 0, cutLengthSq_ = 0, cutRadiusSq_ = 0;
    bool cutWithoutPlane_ = false;
    std::vector<double> angles_;
    fusionpose::Mat3 initialRotation_ = fusionpose::Mat3::Identity();
    fusionpose::Vec3 initialTranslation_ = fusionpose::Vec3::Zero();
    fusionpose::Mat3 currentRotation_ = fusionpose::Mat3::Identity();
    fusionpose::Vec3 currentTranslation_ = fusionpose::Vec3::Zero();
    std::vector<fusionpose::Mat3> rotations_;
    std::vector<fusionpose::Vec3> translations_;
    // The raw depth of the last frame that was fused or tracked since the
    // last reset; empty when there is none. A frame equal to it is the same
    // measurement again: the camera has not moved, and the frame adds
    // nothing to the volume. Aligning it to the volume's prediction would
    // move the pose by the prediction's small mismatch with the frame (depth
    // steps of a millimetre, silhouettes), the next integration would carry
    // the volume after it, and over a still camera's frames the pose would
    // wander off along its weakest direction. Fusing it again would only
    // weigh that one view above every view of the scan that follows.
    std::vector<std::uint16_t> trackedDepth_;
    // Written by the GUI thread, read once per frame: one atomic word for
    // the flag and a sequence-guarded copy of the levels.
    std::atomic<int> coloringLevelsEnabled_{0};
    std::array<std::atomic<float>, 4> coloringLevels_{};

    DeviceArray2D<float> viewVmap_, viewNmap_, scaledDepth_, icpSums_;
    DeviceArray<float> icpResult_;
    DeviceArray2D<ColorElement> viewImage_, colorInput_, colorViewImage_, colorRenderImage_;
    DeviceArray2D<VolumeElement> volume_, colorVolume_;
    integrationblocks::ReachedBlocks reachedBlocks_;
    // The volume's summary by block (see BlockSummary), and its grid.
    DeviceArray<int> blockTsdf_;
    std::array<int, 3> summaryBlocks_{0, 0, 0};
    std::vector<DeviceArray2D<std::uint16_t>> depthPyramid_;
    std::vector<DeviceArray2D<float>> predictedVmaps_, predictedNmaps_, currentVmaps_, currentNmaps_;

    mutable CriticalLock engineLock_, viewLock_, poseLock_, volumeLock_;
};
