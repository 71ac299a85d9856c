/*
 * Routes mapping questions to an Intel camera session, chosen by the device kind, and gives other
 * kinds neutral answers. Two ways lead from a colour pixel to a depth pixel: a request that the
 * session answers through SetMappedPoint into a mutex-guarded mailbox, or a lookup in the
 * session's inverse UV map between lock and unlock. The remaining calls forward to the session's
 * projection, or fetch its calibration for the free conversion and projection functions. The
 * device pointer is held without ownership, so the device must outlive the mapper's use of it.
 */
#include "Sources/Device/CoordinateMapping/Mapper/RecCoordinateMapper.h"

#include "Sources/Device/CoordinateMapping/ProjectionFunctions.h"
#include "Sources/Device/IRecDevice.h"
#include "Sources/Utils/SettingsGroups/Settings.h"

#include <chrono>
#include <cmath>
#include <vector>

namespace {

bool StatusOk(int status)
{
    return status == 0 || status == 105;
}

} // namespace

RecCoordinateMapper::RecCoordinateMapper(IRecDevice* device)
    : RecCoordinateMapper(device, Settings::General().IntelCoordinateMapperOption)
{}

RecCoordinateMapper::RecCoordinateMapper(IRecDevice* device, bool singlePointMode)
    : m_device(device)
    , m_singlePointMode(singlePointMode)
{}

// Written out because a mutex and a condition variable cannot be copied; the copy starts with an
// empty mailbox of its own.
RecCoordinateMapper::RecCoordinateMapper(const RecCoordinateMapper& other)
    : m_device(other.m_device)
    , m_singlePointMode(other.m_singlePointMode)
{}

int RecCoordinateMapper::Kind() const
{
    const RecDeviceInfo* info = m_device ? static_cast<const IRecDevice*>(m_device)->GetDeviceInfo() : nullptr;
    return info ? info->Kind() : -1;
}

// The mapping interface sits beside IRecDevice in the device class, so only a dynamic_cast can
// cross to it. The result is null for a null device or one without the interface.
IIntelMappingSource* RecCoordinateMapper::Intel() const
{
    return dynamic_cast<IIntelMappingSource*>(m_device);
}

void RecCoordinateMapper::SetMappedPoint(float u, float v)
{
    {
        // The point and the flag change under one lock, so the waiting caller never sees half an
        // answer.
        std::lock_guard<std::mutex> lock(m_mailboxMutex);
        m_mappedU = u;
        m_mappedV = v;
        m_done = true;
    }
    m_mailboxFilled.notify_all();
}

bool RecCoordinateMapper::MapColorPointToDepth(float x, float y, int colorWidth, int colorHeight, int depthWidth,
                                               int depthHeight, float out[2])
{
    if (!m_device || Kind() == kKinectKind)
        return false;
    // True does not mean that out was filled: kinds other than 9 leave it as it was.
    if (Kind() != kIntelKind)
        return true;
    IIntelMappingSource* intel = Intel();
    if (!intel)
        return false;

    if (m_singlePointMode) {
        {
            // The mailbox must be emptied before the target is set, or an early answer would be
            // wiped. The -1 values stay if no answer comes, and the range test below then turns
            // them into false. There is one mailbox, so single-point calls on the same mapper must
            // not overlap.
            std::lock_guard<std::mutex> lock(m_mailboxMutex);
            m_done = false;
            m_mappedU = m_mappedV = -1.0f;
        }
        intel->SetColorPointMappingTarget(this);
        intel->RequestColorPointMapping(x, y);
        float u, v;
        {
            // The predicate on m_done covers an answer that arrived before the wait began, as well
            // as spurious wake-ups.
            std::unique_lock<std::mutex> lock(m_mailboxMutex);
            // A camera that delivers no depth sample (paused, unplugged)
            // must not hang the caller.
            m_mailboxFilled.wait_for(lock, std::chrono::milliseconds(kSinglePointWaitMs), [this] { return m_done; });
            u = m_mappedU;
            v = m_mappedV;
        }
        // The target is withdrawn on the timeout path as well, so the session is not left pointing
        // at this mapper.
        intel->SetColorPointMappingTarget(nullptr);
        {
            std::lock_guard<std::mutex> lock(m_mailboxMutex);
            m_done = false;
        }
        if (u >= 0.0f && u < float(depthWidth) && v >= 0.0f && v < float(depthHeight)) {
            out[0] = u;
            out[1] = v;
            return true;
        }
        return false;
    }

    // A pixel outside the colour image has no entry in the map.
    if (!(x >= 0.0f && y >= 0.0f && x < float(colorWidth) && y < float(colorHeight)))
        return false;
    const float* map = intel->LockInverseUVMap();
    if (!map) {
        // The live camera keeps its lock even when it returns null, so this path has to unlock
        // too.
        intel->UnlockInverseUVMap();
        return false;
    }
    // Fractions are cut off and rows are colorWidth entries long: (10.7, 2.3) at width 1920 reads
    // entry 10 + 1920 * 2 = 3850.
    const size_t entry = size_t(int(x)) + size_t(colorWidth) * size_t(int(y));
    const float eu = map[2 * entry];
    const float ev = map[2 * entry + 1];
    intel->UnlockInverseUVMap();
    // The map holds fractions of the depth image. At width 640, 0.25 gives int(160.5) = 160, while
    // 1.0 gives 640 and fails the range test.
    const int du = int(float(depthWidth) * eu + 0.5f);
    const int dv = int(float(depthHeight) * ev + 0.5f);
    if (du >= 0 && du < depthWidth && dv >= 0 && dv < depthHeight) {
        out[0] = float(du);
        out[1] = float(dv);
        return true;
    }
    return false;
}

void RecCoordinateMapper::GetCalibration(StreamCameraParams& color, StreamCameraParams& depth)
{
    const int kind = Kind();
    IIntelMappingSource* intel = Intel();
    if ((kind != kIntelKind && kind != kIntelFileKind) || !intel)
        return;
    // Both streams are queried before either output is written, so the caller gets both records or
    // keeps both as they were.
    IntelStreamCalibration c, d;
    if (!intel->QueryStreamCalibration(1, c) || !intel->QueryStreamCalibration(2, d))
        return;
    int cw = 640, ch = 480, dw = 640, dh = 480;
    intel->GetFrameSizes(cw, ch, dw, dh);
    color = StreamParamsFromCalibration(c, cw, ch);
    depth = StreamParamsFromCalibration(d, dw, dh);
}

void RecCoordinateMapper::GetColorStreamTransform(float out[16])
{
    for (int i = 0; i < 16; ++i)
        out[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    const int kind = Kind();
    IIntelMappingSource* intel = Intel();
    if ((kind != kIntelKind && kind != kIntelFileKind) || !intel)
        return;
    float t[3] = {0, 0, 0};
    // Zeros, not an identity: a first value still 0 after the call tells
    // ColorStreamTransformFromExtrinsic to keep the identity rotation.
    float r[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    intel->GetColorToDepthTransform(t, r);
    ColorStreamTransformFromExtrinsic(t, r, out);
}

const float* RecCoordinateMapper::LockInverseUVMap()
{
    const int kind = Kind();
    IIntelMappingSource* intel = Intel();
    if ((kind != kIntelKind && kind != kIntelFileKind) || !intel)
        return nullptr;
    return intel->LockInverseUVMap();
}

// Pair this with each LockInverseUVMap, also when that returned null, since the live camera holds
// its projection lock either way.
void RecCoordinateMapper::UnlockInverseUVMap()
{
    IIntelMappingSource* intel = Intel();
    if (Kind() == kIntelKind && intel)
        intel->UnlockInverseUVMap();
}

bool RecCoordinateMapper::HasNewUVMap()
{
    IIntelMappingSource* intel = Intel();
    return Kind() == kIntelKind && intel && intel->HasNewUVMap();
}

bool RecCoordinateMapper::ProjectPointsToColor(const float* points, int count, float* pixels)
{
    if (!m_device)
        return false;
    if (Kind() != kIntelKind)
        return true;
    IIntelMappingSource* intel = Intel();
    return intel && StatusOk(intel->ProjectCameraToColor(count, points, pixels));
}

bool RecCoordinateMapper::ColorPixelsToCameraPoints(const uint16_t* depth, int depthWidth, int depthHeight,
                                                    int colorWidth, int colorHeight, float* out)
{
    if (!m_device)
        return false;
    if (Kind() != kIntelKind)
        return true;
    IIntelMappingSource* intel = Intel();
    if (!intel)
        return false;
    const float* map = intel->LockInverseUVMap();
    if (!map) {
        intel->UnlockInverseUVMap();
        return false;
    }
    // One (column, row, depth) triple per colour pixel, in the same row order as the map. Colour
    // pixels that fall outside the depth image get depth 0 but keep their place, so entry k of the
    // result still belongs to colour pixel k.
    std::vector<float> triples(size_t(colorWidth) * size_t(colorHeight) * 3);
    size_t k = 0;
    for (int i = 0; i < colorHeight; ++i) {
        for (int j = 0; j < colorWidth; ++j, ++k) {
            const int du = int(float(depthWidth) * map[2 * k] + 0.5f);
            const int dv = int(float(depthHeight) * map[2 * k + 1] + 0.5f);
            const bool inside = du >= 0 && du < depthWidth && dv >= 0 && dv < depthHeight;
            triples[3 * k] = float(j);
            triples[3 * k + 1] = float(i);
            triples[3 * k + 2] = inside ? float(depth[size_t(du) + size_t(depthWidth) * size_t(dv)]) : 0.0f;
        }
    }
    const int status = intel->ProjectColorToCamera(int(k), triples.data(), out);
    intel->UnlockInverseUVMap();
    return StatusOk(status);
}

bool RecCoordinateMapper::MapDepthPointsToColor(int count, const float* in, float* out)
{
    // Recorded streams are served here as well, unlike in the two projections above.
    const int kind = Kind();
    if (kind != kIntelKind && kind != kIntelFileKind)
        return true;
    IIntelMappingSource* intel = Intel();
    return intel && StatusOk(intel->MapDepthToColor(count, in, out));
}

void RecCoordinateMapper::Coefficients(float c[5]) const
{
    IIntelMappingSource* intel = Intel();
    const int kind = Kind();
    // Zeros for other kinds reduce the Intel unprojection to the pinhole model.
    for (int i = 0; i < 5; ++i)
        c[i] = (intel && (kind == kIntelKind || kind == kIntelFileKind)) ? intel->GetDistortionCoefficient(i) : 0.0f;
}

void RecCoordinateMapper::UnprojectPoints(const float* in, int count, float* out, const StreamCameraParams& depth)
{
    float c[5];
    Coefficients(c);
    UnprojectPointsIntel(in, count, out, depth, c);
}

void RecCoordinateMapper::UnprojectToUnitDepth(const float* in, int count, float* out,
                                               const StreamCameraParams& depth)
{
    float c[5];
    Coefficients(c);
    UnprojectToUnitDepthIntel(in, count, out, depth, c);
}

void RecCoordinateMapper::MapDepthPixelsToColor(const float* in, int count, float* out)
{
    // The calibration is fetched anew on each call; when there is none, both records keep their
    // default values.
    StreamCameraParams color, depth;
    GetCalibration(color, depth);
    ::MapDepthPixelsToColor(in, count, out, color, depth);
}
