#pragma once

#include "Sources/Device/RealSense/Simulated/PXCCapture.h"
#include "Sources/Device/RealSense/Simulated/PXCProjection.h"

#include <atomic>
#include <functional>
#include <cstdint>
#include <mutex>
#include <vector>

class IntelSegmentation;

// Who receives the depth pixel of a requested colour pixel.
class IColorPointMappingTarget
{
public:
    virtual ~IColorPointMappingTarget() = default;
    virtual void OnColorPointMapped(float depthX, float depthY) = 0;
};

// One point of the coloured point cloud: position in metres (x mirrored),
// colour R, G, B and alpha; all minus infinity and zero colour where the
// depth pixel has no point.
struct IntelCloudPoint
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    uint8_t r = 0, g = 0, b = 0, a = 0;
};
static_assert(sizeof(IntelCloudPoint) == 16, "a cloud point is 16 bytes");

// The configured stream sizes of the Intel camera.
struct IntelStreamSizes
{
    int colourWidth = 0, colourHeight = 0;
    int depthWidth = 0, depthHeight = 0;
    int irWidth = 0, irHeight = 0;
    int segmentationWidth = 0, segmentationHeight = 0;
    int faceWidth = 0, faceHeight = 0;
};

// The latest images of an Intel camera: every SDK sample is copied into
// colour (R, G, B), depth, infrared and segmented-colour buffers of the
// configured sizes, the UV maps between depth and colour are kept, and a
// coloured point cloud is built on request. Samples arrive on the sensor
// thread; the take-if-new copies, the point cloud and the projection lock
// serve other threads.
class IntelSampleBuffers
{
public:
    enum class Kind { Colour, Depth, Infrared, SegmentedColour };

    IntelSampleBuffers() = default;
    IntelSampleBuffers(const IntelSampleBuffers&) = delete;
    IntelSampleBuffers& operator=(const IntelSampleBuffers&) = delete;

    // Sizes from the model's settings and the mode bits (2 segmentation,
    // 1 face tracking pick the colour size).
    static IntelStreamSizes SizesFor(const QString& model, int modeBits);
    void SetSizes(const IntelStreamSizes& sizes);
    IntelStreamSizes Sizes() const;

    // Not owned; null without one. Replaced under the projection mutex.
    void SetProjection(PXCProjection* projection);
    // For composing the colour over a background (mode bits 2 and 4).
    void SetSegmentation(IntelSegmentation* segmentation, const int* modeBits);
    void SetColorToDepthMapping(bool on) { m_colourToDepth = on; }

    // The image step of one image.
    void ImageStep(Kind kind, PXCImage* image);
    // Depth, colour and infrared of a sample, then the colour mapped to
    // depth when mapping is on (the plain pipeline); without the mapping
    // (face tracking).
    void PlainSample(PXCCapture::Sample& sample);
    void FaceTrackingSample(PXCCapture::Sample& sample);
    void SegmentedImage(PXCImage* image) { ImageStep(Kind::SegmentedColour, image); }
    void BuildMappedColor(PXCImage* colour, PXCImage* depth);

    // Copies the latest image when it is new: width x height x (3, 2, 1, 3)
    // bytes. False when there is none or it was taken already.
    bool TakeColor(void* dst, unsigned* byteCount);
    bool TakeDepth(void* dst, unsigned* byteCount);
    bool TakeIR(void* dst, unsigned* byteCount);
    bool TakeSegmentedColor(void* dst, unsigned* byteCount);
    // As the copies above into a buffer that grows when the image is larger
    // than it (after a size change), so a stale size never overruns it.
    bool TakeInto(Kind kind, std::vector<uint8_t>& dst, unsigned* byteCount);
    // The mapped colour (B, G, R, A at depth size); empty before the first.
    std::vector<uint8_t> MappedColour() const;

    // The coloured cloud of a depth image at the current depth size; empty
    // without projection, colour or depth, or when the projection fails.
    std::vector<IntelCloudPoint> ComputePointCloud(const uint16_t* depth);
    // Which colour a point gets from its colour pixel (cx, cy).
    static void PointColour(float cx, float cy, const uint8_t* colourRgb, int colourWidth, int colourHeight,
                            uint8_t rgb[3]);

    // Takes the projection mutex: the inverse UV map (one (x, y) float pair
    // per colour pixel) stays valid until UnlockProjection; may be null.
    const PXCPointF32* LockProjection();
    void UnlockProjection();
    // The projection in use; only between LockProjection and UnlockProjection.
    PXCProjection* LockedProjection() const { return m_projection; }
    bool HasNewUVMap();
    std::vector<PXCPointF32> UVMap();

    void SetColorPointMappingTarget(IColorPointMappingTarget* target) { m_mappingTarget = target; }
    void RequestColorPointMapping(float x, float y);

    // The latest images and maps as they stand, for building a combined
    // frame; the pointers hold only during the call (both mutexes are held;
    // the visitor may read through them again on the same thread).
    struct LatestImages
    {
        IntelStreamSizes sizes;
        const uint8_t* colourRgb = nullptr;
        const uint8_t* depth = nullptr;
        const uint8_t* mappedColour = nullptr;
        const PXCPointF32* inverseUVMap = nullptr;
        size_t inverseUVCount = 0;
        const PXCPointF32* uvMap = nullptr;
        size_t uvCount = 0;
    };
    void VisitLatest(const std::function<void(const LatestImages&)>& visit);

    // Frees the image buffers and the maps (stream stop).
    void FreeBuffers();

private:
    bool Take(Kind kind, void* dst, unsigned* byteCount);
    void DepthMaps(PXCImage* depth);

    // Both recursive: listeners of a combined frame run inside VisitLatest
    // and may read the sizes and the projection (the stream calibrations a
    // coordinate mapper asks for) on the same thread.
    mutable std::recursive_mutex m_bufferMutex;
    std::recursive_mutex m_projectionMutex;
    IntelStreamSizes m_sizes;
    PXCImage::ImageInfo m_last[4];
    std::vector<uint8_t> m_buffers[4];
    bool m_new[4] = {false, false, false, false};
    std::vector<uint8_t> m_mapped;

    PXCProjection* m_projection = nullptr;
    std::vector<PXCPointF32> m_invUvMap;
    int m_invUvWidth = 0, m_invUvHeight = 0;
    std::vector<PXCPointF32> m_uvMap;
    bool m_newMaps = false;

    IntelSegmentation* m_segmentation = nullptr;
    const int* m_modeBits = nullptr;
    bool m_colourToDepth = false;

    // Written by the coordinate mapper, read on the sensor thread.
    std::atomic<IColorPointMappingTarget*> m_mappingTarget{nullptr};
    std::atomic<bool> m_mappingPending{false};
    std::atomic<uint64_t> m_mappingPixel{0}; // x, y floats packed
};
