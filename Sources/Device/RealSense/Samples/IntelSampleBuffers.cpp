/*
 * Keeps the latest picture of each camera stream in packed buffers for others to collect. A sample
 * enters through PlainSample or FaceTrackingSample and goes image by image through ImageStep,
 * which sizes the buffers and coordinate maps, refreshes the maps from depth and copies the
 * pixels; the Take calls then hand each stored picture out at most once. m_bufferMutex guards the
 * sizes, pictures and new flags, m_projectionMutex the projection and its maps. Code that needs
 * both at once takes the projection mutex first.
 */
#include "Sources/Device/RealSense/Samples/IntelSampleBuffers.h"

#include "Sources/Device/RealSense/Segmentation/IntelSegmentation.h"
#include "Sources/Utils/SettingsGroups/Settings.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

int Index(IntelSampleBuffers::Kind kind)
{
    return static_cast<int>(kind);
}

PXCImage::PixelFormat FormatOf(IntelSampleBuffers::Kind kind)
{
    switch (kind) {
    case IntelSampleBuffers::Kind::Depth: return PXCImage::PIXEL_FORMAT_DEPTH;
    case IntelSampleBuffers::Kind::Infrared: return PXCImage::PIXEL_FORMAT_Y8;
    default: return PXCImage::PIXEL_FORMAT_RGB32;
    }
}

// Size of a pixel in the stored buffers, not in the camera image: colour arrives with 4 bytes per
// pixel and is kept with 3, so 640 x 480 takes 921600 bytes.
int BytesPerPixel(IntelSampleBuffers::Kind kind)
{
    switch (kind) {
    case IntelSampleBuffers::Kind::Depth: return 2;
    case IntelSampleBuffers::Kind::Infrared: return 1;
    default: return 3;
    }
}

// B, G, R, A rows at `pitch` into packed R, G, B.
void BgraToRgb(const uint8_t* src, int pitch, int width, int height, uint8_t* dst)
{
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = src + size_t(y) * size_t(pitch);
        uint8_t* out = dst + size_t(y) * size_t(width) * 3;
        for (int x = 0; x < width; ++x) {
            out[3 * x] = row[4 * x + 2];
            out[3 * x + 1] = row[4 * x + 1];
            out[3 * x + 2] = row[4 * x];
        }
    }
}

void CopyRows(const uint8_t* src, int pitch, int rowBytes, int height, uint8_t* dst)
{
    for (int y = 0; y < height; ++y)
        std::memcpy(dst + size_t(y) * size_t(rowBytes), src + size_t(y) * size_t(pitch), size_t(rowBytes));
}

} // namespace

// The value 2 takes precedence over 1: modeBits 3 gives colour the segmentation size, 1 the
// face-tracking size and 0 the plain one. Infrared shares the depth size. An unknown model returns
// the default sizes.
IntelStreamSizes IntelSampleBuffers::SizesFor(const QString& model, int modeBits)
{
    IntelStreamSizes s;
    const IntelModelParams models = Settings::CurrentIntelModel();
    const IntelParams* block = models.ByModel(model);
    if (!block)
        return s;
    s.depthWidth = s.irWidth = block->DepthWidth;
    s.depthHeight = s.irHeight = block->DepthHeight;
    s.segmentationWidth = block->ColorSegmentationWidth;
    s.segmentationHeight = block->ColorSegmentationHeight;
    s.faceWidth = block->ColorFaceTrackingWidth;
    s.faceHeight = block->ColorFaceTrackingHeight;
    if (modeBits & 2) {
        s.colourWidth = s.segmentationWidth;
        s.colourHeight = s.segmentationHeight;
    } else if (modeBits & 1) {
        s.colourWidth = s.faceWidth;
        s.colourHeight = s.faceHeight;
    } else {
        s.colourWidth = block->ColorWidth;
        s.colourHeight = block->ColorHeight;
    }
    return s;
}

// Only records the sizes; a buffer is resized when the next image of its kind reaches ImageStep.
void IntelSampleBuffers::SetSizes(const IntelStreamSizes& sizes)
{
    std::lock_guard<std::recursive_mutex> lock(m_bufferMutex);
    m_sizes = sizes;
}

IntelStreamSizes IntelSampleBuffers::Sizes() const
{
    std::lock_guard<std::recursive_mutex> lock(m_bufferMutex);
    return m_sizes;
}

// Waits for a running map or projection call to finish before the pointer changes. The old object
// is not released here.
void IntelSampleBuffers::SetProjection(PXCProjection* projection)
{
    std::lock_guard<std::recursive_mutex> lock(m_projectionMutex);
    m_projection = projection;
}

// The mode bits are kept by address and read again for each colour image, so a mode change takes
// effect without a new call; the integer must outlive that use. No lock is taken, so the call must
// not overlap a running ImageStep.
void IntelSampleBuffers::SetSegmentation(IntelSegmentation* segmentation, const int* modeBits)
{
    m_segmentation = segmentation;
    m_modeBits = modeBits;
}

// Refreshes both coordinate maps from a depth image, then answers a waiting colour-pixel request.
// The inverse map has one entry per colour pixel, the other one per depth pixel; with 640 x 480
// colour the first needs exactly 307200 entries, or neither map is written. Until a colour image
// has sized the inverse map it is empty and nothing is filled.
void IntelSampleBuffers::DepthMaps(PXCImage* depth)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_projectionMutex);
        // The maps are filled only at the sizes the projection writes.
        const PXCImage::ImageInfo info = depth->QueryInfo();
        if (m_projection && !m_invUvMap.empty() && !m_uvMap.empty() &&
            m_invUvMap.size() == size_t(m_projection->ColourWidth()) * size_t(m_projection->ColourHeight()) &&
            m_uvMap.size() == size_t(info.width) * size_t(info.height)) {
            m_projection->QueryInvUVMap(depth, m_invUvMap.data());
            m_projection->QueryUVMap(depth, m_uvMap.data());
            m_newMaps = true;
        }
    }
    IColorPointMappingTarget* target = m_mappingTarget.load();
    // A request without a target stays pending and is looked at again with the next depth image.
    if (!m_mappingPending.load() || !target)
        return;
    const uint64_t packed = m_mappingPixel.load();
    PXCPointF32 colour;
    const uint32_t xBits = uint32_t(packed >> 32), yBits = uint32_t(packed);
    std::memcpy(&colour.x, &xBits, 4);
    std::memcpy(&colour.y, &yBits, 4);
    PXCPointF32 result{-1.0f, -1.0f};
    {
        std::lock_guard<std::recursive_mutex> lock(m_projectionMutex);
        if (m_projection)
            m_projection->MapColorToDepth(depth, 1, &colour, &result);
    }
    // Called after the projection mutex taken above is released, and with -1, -1 when there is no
    // projection.
    target->OnColorPointMapped(result.x, result.y);
    m_mappingPending = false;
}

void IntelSampleBuffers::ImageStep(Kind kind, PXCImage* image)
{
    if (!image)
        return;
    const PXCImage::ImageInfo info = image->QueryInfo();
    const int k = Index(kind);
    IntelStreamSizes sizes;
    {
        std::lock_guard<std::recursive_mutex> lock(m_bufferMutex);
        m_last[k] = info;
        sizes = m_sizes;
        const std::size_t before = m_buffers[k].size();
        switch (kind) {
        case Kind::Colour:
            m_buffers[k].resize(size_t(sizes.colourWidth) * size_t(sizes.colourHeight) * 3);
            break;
        case Kind::Depth:
            m_buffers[k].resize(size_t(sizes.depthWidth) * size_t(sizes.depthHeight) * 2);
            m_mapped.resize(size_t(sizes.depthWidth) * size_t(sizes.depthHeight) * 4);
            break;
        case Kind::Infrared:
            m_buffers[k].resize(size_t(sizes.irWidth) * size_t(sizes.irHeight));
            break;
        case Kind::SegmentedColour:
            m_buffers[k].resize(size_t(sizes.segmentationWidth) * size_t(sizes.segmentationHeight) * 3);
            break;
        }
        // A resized buffer holds no picture until this image is copied in.
        if (m_buffers[k].size() != before)
            m_new[k] = false;
    }
    {
        // A mapper holding the inverse map keeps it: it is resized only here,
        // under the projection mutex.
        std::lock_guard<std::recursive_mutex> lock(m_projectionMutex);
        // The inverse map follows the colour image; a segmented image sizes it only while none
        // exists. Width and height are compared separately because 640 x 360 and 360 x 640 have
        // the same count. The empty test matters after FreeBuffers, which clears the map but keeps
        // the stored width and height. New entries are -1, -1 until a depth image fills them.
        if (kind == Kind::Colour || (kind == Kind::SegmentedColour && m_invUvMap.empty())) {
            if (m_invUvMap.empty() || m_invUvWidth != info.width || m_invUvHeight != info.height) {
                m_invUvMap.assign(size_t(info.width) * size_t(info.height), PXCPointF32{-1.0f, -1.0f});
                m_invUvWidth = info.width;
                m_invUvHeight = info.height;
            }
        } else if (kind == Kind::Depth && m_uvMap.size() != size_t(info.width) * size_t(info.height)) {
            m_uvMap.assign(size_t(info.width) * size_t(info.height), PXCPointF32{-1.0f, -1.0f});
        }
    }
    if (kind == Kind::Depth)
        DepthMaps(image);

    // Access is asked in the kind's format; an image of another one is skipped.
    PXCImage::ImageData data;
    // The format is tested first, so no access is open on this early return. Errors are negative
    // status codes; a positive warning lets the image through.
    if (info.format != FormatOf(kind) || image->AcquireAccess(PXCImage::ACCESS_READ, &data) < PXC_STATUS_NO_ERROR)
        return;
    // At this point a busy mutex costs the picture instead of a wait with the camera image held
    // open; the new flag then keeps its state.
    std::unique_lock<std::recursive_mutex> lock(m_bufferMutex, std::try_to_lock);
    if (lock.owns_lock()) {
        int wantW = 0, wantH = 0;
        switch (kind) {
        case Kind::Colour: wantW = m_sizes.colourWidth, wantH = m_sizes.colourHeight; break;
        case Kind::Depth: wantW = m_sizes.depthWidth, wantH = m_sizes.depthHeight; break;
        case Kind::Infrared: wantW = m_sizes.irWidth, wantH = m_sizes.irHeight; break;
        case Kind::SegmentedColour: wantW = m_sizes.segmentationWidth, wantH = m_sizes.segmentationHeight; break;
        }
        const int minPitch = info.width * (kind == Kind::Depth ? 2 : kind == Kind::Infrared ? 1 : 4);
        // An image of another size than configured is dropped. The smallest pitch accepted at
        // width 640 is 2560 bytes for colour, 1280 for depth and 640 for infrared, since a row
        // must hold all its pixels.
        if (info.width == wantW && info.height == wantH && data.pitches[0] >= minPitch && data.planes[0]) {
            uint8_t* dst = m_buffers[k].data();
            switch (kind) {
            case Kind::Colour: {
                // Both 2 and 4 must be set: modeBits 6 composes, 2 alone gives the plain
                // conversion.
                const bool compose = m_segmentation && m_modeBits && (*m_modeBits & 2) && (*m_modeBits & 4);
                if (compose) {
                    // Composition reads packed pixels; pack the rows first.
                    std::vector<uint8_t> packed(size_t(info.width) * size_t(info.height) * 4);
                    CopyRows(data.planes[0], data.pitches[0], info.width * 4, info.height, packed.data());
                    const int size[2] = {info.width, info.height};
                    m_segmentation->Compose(size, packed.data(), m_buffers[Index(Kind::SegmentedColour)].empty()
                                                                     ? nullptr
                                                                     : m_buffers[Index(Kind::SegmentedColour)].data(),
                                            dst);
                } else {
                    BgraToRgb(data.planes[0], data.pitches[0], info.width, info.height, dst);
                }
                break;
            }
            case Kind::SegmentedColour:
                BgraToRgb(data.planes[0], data.pitches[0], info.width, info.height, dst);
                break;
            case Kind::Depth:
            case Kind::Infrared:
                CopyRows(data.planes[0], data.pitches[0], info.width * BytesPerPixel(kind), info.height, dst);
                break;
            }
            m_new[k] = true;
        }
        lock.unlock();
    }
    image->ReleaseAccess(&data);
}

// Has the projection draw the colour image in the depth picture's layout and keeps the result in
// m_mapped. The mapped image is owned here and released once used. The two mutexes are held one
// after the other, so the projection is free again during the copy.
void IntelSampleBuffers::BuildMappedColor(PXCImage* colour, PXCImage* depth)
{
    if (!m_colourToDepth || !colour || !depth)
        return;
    PXCImage* mapped = nullptr;
    {
        std::lock_guard<std::recursive_mutex> lock(m_projectionMutex);
        if (m_projection)
            mapped = m_projection->CreateColorImageMappedToDepth(depth, colour);
    }
    if (!mapped)
        return;
    PXCImage::ImageData data;
    if (mapped->AcquireAccess(PXCImage::ACCESS_READ, &data) >= PXC_STATUS_NO_ERROR) {
        const PXCImage::ImageInfo info = mapped->QueryInfo();
        std::lock_guard<std::recursive_mutex> lock(m_bufferMutex);
        // m_mapped was sized in the depth step from the configured depth size; a picture of
        // another size leaves the earlier contents.
        if (m_mapped.size() == size_t(info.width) * size_t(info.height) * 4)
            CopyRows(data.planes[0], data.pitches[0], info.width * 4, info.height, m_mapped.data());
        mapped->ReleaseAccess(&data);
    }
    mapped->Release();
}

// Depth goes first, so its maps rely on the inverse map sized by an earlier colour image. The
// mapped colour comes last because it needs m_mapped, which the depth step sizes.
void IntelSampleBuffers::PlainSample(PXCCapture::Sample& sample)
{
    ImageStep(Kind::Depth, sample.depth);
    ImageStep(Kind::Colour, sample.color);
    ImageStep(Kind::Infrared, sample.ir);
    if (sample.depth && sample.color)
        BuildMappedColor(sample.color, sample.depth);
}

void IntelSampleBuffers::FaceTrackingSample(PXCCapture::Sample& sample)
{
    ImageStep(Kind::Depth, sample.depth);
    ImageStep(Kind::Colour, sample.color);
    ImageStep(Kind::Infrared, sample.ir);
}

// dst must have room for the last image of that kind: 614400 bytes for depth at 640 x 480. Success
// clears the new flag, so a second call gives false until another image is stored; a failure
// leaves dst and byteCount untouched.
bool IntelSampleBuffers::Take(Kind kind, void* dst, unsigned* byteCount)
{
    std::lock_guard<std::recursive_mutex> lock(m_bufferMutex);
    const int k = Index(kind);
    if (!m_new[k] || m_buffers[k].empty() || !dst)
        return false;
    const size_t bytes = size_t(m_last[k].width) * size_t(m_last[k].height) * size_t(BytesPerPixel(kind));
    if (bytes > m_buffers[k].size())
        return false;
    std::memcpy(dst, m_buffers[k].data(), bytes);
    if (byteCount)
        *byteCount = unsigned(bytes);
    m_new[k] = false;
    return true;
}

bool IntelSampleBuffers::TakeInto(Kind kind, std::vector<uint8_t>& dst, unsigned* byteCount)
{
    std::lock_guard<std::recursive_mutex> lock(m_bufferMutex);
    const int k = Index(kind);
    if (!m_new[k] || m_buffers[k].empty())
        return false;
    const size_t bytes = size_t(m_last[k].width) * size_t(m_last[k].height) * size_t(BytesPerPixel(kind));
    if (bytes > m_buffers[k].size())
        return false;
    // The vector grows but never shrinks, so byteCount and not dst.size() tells how much of it is
    // picture.
    if (dst.size() < bytes)
        dst.resize(bytes);
    std::memcpy(dst.data(), m_buffers[k].data(), bytes);
    if (byteCount)
        *byteCount = unsigned(bytes);
    m_new[k] = false;
    return true;
}

bool IntelSampleBuffers::TakeColor(void* dst, unsigned* byteCount) { return Take(Kind::Colour, dst, byteCount); }
bool IntelSampleBuffers::TakeDepth(void* dst, unsigned* byteCount) { return Take(Kind::Depth, dst, byteCount); }
bool IntelSampleBuffers::TakeIR(void* dst, unsigned* byteCount) { return Take(Kind::Infrared, dst, byteCount); }
bool IntelSampleBuffers::TakeSegmentedColor(void* dst, unsigned* byteCount)
{
    return Take(Kind::SegmentedColour, dst, byteCount);
}

std::vector<uint8_t> IntelSampleBuffers::MappedColour() const
{
    std::lock_guard<std::recursive_mutex> lock(m_bufferMutex);
    return m_mapped;
}

void IntelSampleBuffers::PointColour(float cx, float cy, const uint8_t* colourRgb, int colourWidth, int colourHeight,
                                     uint8_t rgb[3])
{
    if (cx < 0.0f || cy < 0.0f) {
        rgb[0] = 255, rgb[1] = 0, rgb[2] = 255;
        return;
    }
    const long x = long(cx + 0.5f);
    const long y = long(cy + 0.5f);
    if (x >= colourWidth || y >= colourHeight || !colourRgb) {
        rgb[0] = 0, rgb[1] = 0, rgb[2] = 255;
        return;
    }
    const uint8_t* p = colourRgb + 3 * (size_t(y) * size_t(colourWidth) + size_t(x));
    rgb[0] = p[0], rgb[1] = p[1], rgb[2] = p[2];
}

// Projects a caller's depth picture, which must have the configured depth size, into coloured
// points. There is one point per depth pixel in row order, so at width 640 pixel (10, 2) is point
// 1290. The result is empty when a stream buffer, the depth pointer, a positive size or the
// projection is missing, or when projecting fails.
std::vector<IntelCloudPoint> IntelSampleBuffers::ComputePointCloud(const uint16_t* depth)
{
    IntelStreamSizes sizes;
    {
        std::lock_guard<std::recursive_mutex> lock(m_bufferMutex);
        sizes = m_sizes;
        if (m_buffers[Index(Kind::Colour)].empty() || m_buffers[Index(Kind::Depth)].empty())
            return {};
    }
    if (!depth || sizes.depthWidth <= 0 || sizes.depthHeight <= 0)
        return {};
    const int count = sizes.depthWidth * sizes.depthHeight;
    std::vector<PXCPoint3DF32> uvz(static_cast<size_t>(count));
    for (int y = 0; y < sizes.depthHeight; ++y)
        for (int x = 0; x < sizes.depthWidth; ++x) {
            const size_t i = size_t(y) * size_t(sizes.depthWidth) + size_t(x);
            uvz[i] = PXCPoint3DF32{float(x), float(y), float(depth[i])};
        }
    std::vector<PXCPoint3DF32> camera(static_cast<size_t>(count));
    std::vector<PXCPointF32> colourPixels(static_cast<size_t>(count));
    {
        std::lock_guard<std::recursive_mutex> lock(m_projectionMutex);
        if (!m_projection)
            return {};
        const pxcStatus a = m_projection->ProjectDepthToCamera(count, uvz.data(), camera.data());
        const pxcStatus b = m_projection->MapDepthToColor(count, uvz.data(), colourPixels.data());
        if ((a != 0 && a != 105) || (b != 0 && b != 105))
            return {};
    }
    std::vector<IntelCloudPoint> points(static_cast<size_t>(count));
    const float minusInf = -std::numeric_limits<float>::infinity();
    std::lock_guard<std::recursive_mutex> lock(m_bufferMutex);
    const uint8_t* colour = m_buffers[Index(Kind::Colour)].data();
    for (size_t i = 0; i < size_t(count); ++i) {
        const PXCPoint3DF32& c = camera[i];
        IntelCloudPoint& p = points[i];
        // A point without a valid position keeps its slot with all three coordinates at minus
        // infinity, so indexes still match depth pixels.
        if (c.x == minusInf || c.y == minusInf || c.z == minusInf) {
            p.x = p.y = p.z = minusInf;
            continue;
        }
        uint8_t rgb[3];
        PointColour(colourPixels[i].x, colourPixels[i].y, colour, sizes.colourWidth, sizes.colourHeight, rgb);
        // Scales by 1/1000 and mirrors x: (250, -100, 1500) becomes (-0.25, -0.1, 1.5).
        p.x = c.x / -1000.0f;
        p.y = c.y / 1000.0f;
        p.z = c.z / 1000.0f;
        p.r = rgb[0], p.g = rgb[1], p.b = rgb[2], p.a = 255;
    }
    return points;
}

// The mutex is taken even when the result is null, so each call needs an UnlockProjection from the
// same thread. The pointer holds only in between, because ImageStep may resize the map once the
// mutex is free.
const PXCPointF32* IntelSampleBuffers::LockProjection()
{
    m_projectionMutex.lock();
    return m_invUvMap.empty() ? nullptr : m_invUvMap.data();
}

void IntelSampleBuffers::UnlockProjection()
{
    m_projectionMutex.unlock();
}

// Stays true from the first filled maps until FreeBuffers; neither this call nor UVMap resets it.
bool IntelSampleBuffers::HasNewUVMap()
{
    std::lock_guard<std::recursive_mutex> lock(m_projectionMutex);
    return m_newMaps;
}

std::vector<PXCPointF32> IntelSampleBuffers::UVMap()
{
    std::lock_guard<std::recursive_mutex> lock(m_projectionMutex);
    return m_uvMap;
}

// Both floats travel as bits in one 64-bit atomic, so a reader cannot pair x from one request with
// y from another: (1.0, 2.0) is stored as 0x3F80000040000000. The pixel is written before the
// flag, so DepthMaps finds it there once it sees the flag. A newer request replaces the stored
// pixel.
void IntelSampleBuffers::RequestColorPointMapping(float x, float y)
{
    uint32_t xBits = 0, yBits = 0;
    std::memcpy(&xBits, &x, 4);
    std::memcpy(&yBits, &y, 4);
    m_mappingPixel = (uint64_t(xBits) << 32) | yBits;
    m_mappingPending = true;
}

// The pointers hold only during visit, while both mutexes are held, and an empty buffer or map
// shows up as null. A slow visitor holds up ImageStep. The mutexes are recursive, so visit may
// call the Take functions on the same thread.
void IntelSampleBuffers::VisitLatest(const std::function<void(const LatestImages&)>& visit)
{
    // Projection before buffers, the order nothing else reverses.
    std::lock_guard<std::recursive_mutex> projectionLock(m_projectionMutex);
    std::lock_guard<std::recursive_mutex> bufferLock(m_bufferMutex);
    LatestImages latest;
    latest.sizes = m_sizes;
    const std::vector<uint8_t>& colour = m_buffers[Index(Kind::Colour)];
    const std::vector<uint8_t>& depth = m_buffers[Index(Kind::Depth)];
    latest.colourRgb = colour.empty() ? nullptr : colour.data();
    latest.depth = depth.empty() ? nullptr : depth.data();
    latest.mappedColour = m_mapped.empty() ? nullptr : m_mapped.data();
    latest.inverseUVMap = m_invUvMap.empty() ? nullptr : m_invUvMap.data();
    latest.inverseUVCount = m_invUvMap.size();
    latest.uvMap = m_uvMap.empty() ? nullptr : m_uvMap.data();
    latest.uvCount = m_uvMap.size();
    visit(latest);
}

void IntelSampleBuffers::FreeBuffers()
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_bufferMutex);
        // A freed buffer holds no picture: a flag left over from before the
        // stop would hand out the zeros of the next start's fresh buffer.
        for (int k : {0, 1, 2}) {
            m_buffers[k].clear();
            m_new[k] = false;
        }
        m_mapped.clear();
    }
    // Taken only after the buffer mutex has been released, which keeps the locking order. Emptied
    // maps are sized afresh by the next images, since ImageStep tests for that.
    std::lock_guard<std::recursive_mutex> lock(m_projectionMutex);
    m_invUvMap.clear();
    m_uvMap.clear();
    m_newMaps = false;
}
