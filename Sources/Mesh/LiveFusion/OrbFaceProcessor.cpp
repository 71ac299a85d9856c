/*
 * Turns each combined camera frame into a status, a box round the subject and a colour-sized mask.
 * ProcessFrame asks the face tracker, lets ComputeBox measure the subject, publishes status and
 * box under m_resultLock, and then lets ComputeMask mark the pixels inside the scan volume. Both
 * passes reach depth through the frame's inverse UV map and turn it into camera points with the
 * intrinsics read in AttachDevice, so a device must be attached before frames have any effect.
 */
#include "Sources/Mesh/LiveFusion/OrbFaceProcessor.h"

#include "Sources/Device/ComplexFrame.h"
#include "Sources/Device/IRecDevice.h"
#include "Sources/Mesh/LiveFusion/FaceTracking.h"
#include "Sources/Utils/IntelParameters/FusionPreset.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "render/modes/FaceSelectVolumeMode.h"
#include "render/modes/RenderModes.h"
#include "render/system/RenderSystem.h"

#include <algorithm>

namespace {

constexpr int kFaceTrackingModule = 1;
// The seeds are reversed so that the first accepted point replaces both. Without one, the extents
// stay inverted, with min above max.
constexpr float kStartMin = 10000.0f;
constexpr float kStartMax = -10000.0f;

// The depth pixel a colour pixel's map entry points at; false when there
// is none, it lies outside the depth image or holds no depth.
bool MappedDepth(const ComplexFrame& frame, size_t colourPixel, int& column, int& row, float& z)
{
    const float u = frame.inverseUVMap[2 * colourPixel];
    const float v = frame.inverseUVMap[2 * colourPixel + 1];
    // The map is the camera's: an entry may be NaN, negative or huge, so
    // the position is bounded while still a float (a cast of a value past
    // int's range is undefined).
    const float x = frame.depthWidth * u + 0.5f;
    // Adding 0.5 before the cast rounds to the nearest pixel: u = 0.3 on 640 columns gives 192.5
    // and so column 192. Near the far edge the rounding can leave the image: u = 0.9995 gives
    // 640.18, which is rejected below.
    const float y = frame.depthHeight * v + 0.5f;
    // The comparisons are negated because any comparison with NaN is false, so NaN ends up
    // rejected too.
    if (!(u >= 0) || !(v >= 0) || !(x < frame.depthWidth) || !(y < frame.depthHeight))
        return false;
    column = int(x);
    row = int(y);
    const std::uint16_t t = frame.depth[size_t(row) * size_t(frame.depthWidth) + size_t(column)];
    if (t == 0)
        return false;
    z = t / 1000.0f;
    return true;
}

// Guards the indexing in both passes; a frame that fails it contributes no pixels, but the passes
// still finish.
bool Usable(const ComplexFrame& frame)
{
    return frame.depth != nullptr && frame.inverseUVMap != nullptr && frame.colourWidth > 0 && frame.colourHeight > 0
           && frame.depthWidth > 0 && frame.depthHeight > 0;
}

} // namespace

class OrbFaceProcessor::ComplexFrameListener : public IComplexFrameListener
{
public:
    explicit ComplexFrameListener(OrbFaceProcessor* processor)
        : m_processor(processor)
    {
    }
    void OnComplexFrame(const ComplexFrame* frame) override
    {
        if (m_processor && frame)
            m_processor->ProcessFrame(*frame);
    }

private:
    OrbFaceProcessor* m_processor;
};

// The margin is read from the settings once, so a later change of the setting does not reach an
// existing processor.
OrbFaceProcessor::OrbFaceProcessor(const Preset* preset, FaceSelectVolumeMode* mode)
    : m_preset(preset)
    , m_mode(mode)
    , m_margin(Settings::General().VolumeExpansionDelta)
{
}

OrbFaceProcessor::~OrbFaceProcessor() { DetachDevice(); }

// Moves the listener from the old device to the new one. The old listener is removed while
// m_device still names its owner, and the new one is registered last, because frames may arrive as
// soon as it is added and they need the intrinsics and the mask. A null device leaves the
// processor detached.
void OrbFaceProcessor::AttachDevice(IRecDevice* device)
{
    if (m_device && m_listener)
        m_device->RemoveComplexFrameListener(m_listener.get());
    m_listener.reset();
    StoreStatus(false, false, false);
    m_device = device;
    if (!m_device)
        return;
    const RecFrameInfo& colour = m_device->GetColorFrame()->Info();
    const RecFrameInfo& depth = m_device->GetDepthFrame()->Info();
    m_colourWidth = GetResolutionX(colour);
    m_colourHeight = GetResolutionY(colour);
    m_depthWidth = GetResolutionX(depth);
    m_depthHeight = GetResolutionY(depth);
    // Clamping first keeps a negative resolution from becoming a huge size_t.
    m_mask.assign(size_t(std::max(0, m_colourWidth)) * size_t(std::max(0, m_colourHeight)), 0);
    m_device->GetIntrinsic(42, &m_fx);
    m_device->GetIntrinsic(43, &m_fy);
    m_device->GetIntrinsic(44, &m_cx);
    m_device->GetIntrinsic(45, &m_cy);
    m_listener = std::make_unique<ComplexFrameListener>(this);
    m_device->AddComplexFrameListener(m_listener.get(), true);
}

// Unregisters the listener before destroying it, so the device is not left with a dangling
// pointer. The status is cleared, but the last box stays readable.
void OrbFaceProcessor::DetachDevice()
{
    if (m_device && m_listener)
        m_device->RemoveComplexFrameListener(m_listener.get());
    m_listener.reset();
    m_device = nullptr;
    StoreStatus(false, false, false);
    m_mask.clear();
    m_mask.shrink_to_fit();
}

// Packs the three flags into StatusBit values: a centred face with too little depth gives 1 | 2 =
// 3, and all three give 7.
int OrbFaceProcessor::GetStatus() const
{
    std::lock_guard<std::mutex> hold(m_resultLock);
    return (m_status[0] ? kFaceFound : 0) | (m_status[1] ? kFaceCentred : 0) | (m_status[2] ? kEnoughDepth : 0);
}

OrbFaceProcessor::Float3 OrbFaceProcessor::GetBoxMin() const
{
    std::lock_guard<std::mutex> hold(m_resultLock);
    return m_box.min;
}

OrbFaceProcessor::Float3 OrbFaceProcessor::GetBoxMax() const
{
    std::lock_guard<std::mutex> hold(m_resultLock);
    return m_box.max;
}

void OrbFaceProcessor::SetObjectRect(int mode, float x0, float y0, float x1, float y1)
{
    m_rectMode = mode;
    m_objectRect[0] = x0;
    m_objectRect[1] = y0;
    m_objectRect[2] = x1;
    m_objectRect[3] = y1;
}

void OrbFaceProcessor::SetVolumeBox(float width, float height, float depth, float nearDistance)
{
    m_volume.min = {-width / 2, -height / 2, nearDistance};
    m_volume.max = {width / 2, height / 2, nearDistance + depth};
}

void OrbFaceProcessor::StoreStatus(bool found, bool centred, bool ready)
{
    std::lock_guard<std::mutex> hold(m_resultLock);
    m_status = {std::uint8_t(found), std::uint8_t(centred), std::uint8_t(ready)};
}

// Gathers two sets of extents in one pass. Height and farthest depth come from the detection
// rectangle, while width, and the height of an "Object", come from every pixel within the
// selection distances. `ready` is set even when the model has no box rule and the result is false.
bool OrbFaceProcessor::ComputeBox(const ComplexFrame& frame, const int rect[4], Box& box, bool& ready) const
{
    const float start = m_preset->StartSelectionDist, end = m_preset->EndSelectionDist;
    long long count = 0;
    float rectMinY = kStartMin, rectMaxY = kStartMax, rectMaxZ = kStartMax;
    float minX = kStartMin, maxX = kStartMax, minY = kStartMin, maxY = kStartMax;
    if (Usable(frame)) {
        for (int i = 0; i < frame.colourHeight; ++i)
            for (int j = 0; j < frame.colourWidth; ++j) {
                int dc = 0, dr = 0;
                float z = 0;
                if (!MappedDepth(frame, size_t(i) * size_t(frame.colourWidth) + size_t(j), dc, dr, z))
                    continue;
                if (z < start || z > end)
                    continue;
                // Pinhole back-projection; cy - dr makes y point up although rows count downwards.
                const float x = (dc - m_cx) * z / m_fx, y = (m_cy - dr) * z / m_fy;
                if (rect[0] <= j && j <= rect[2] && rect[1] <= i && i <= rect[3]) {
                    ++count;
                    rectMinY = std::min(rectMinY, y);
                    rectMaxY = std::max(rectMaxY, y);
                    rectMaxZ = std::max(rectMaxZ, z);
                }
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    }
    // Both corners belong to the rectangle, hence the + 1: columns 100 to 199 and rows 50 to 149
    // make 10000 pixels, and 3000 hits give a share of 0.3. Parts of the rectangle outside the
    // image count in the area but can't add hits, which lowers the share.
    const double area = double(rect[3] - rect[1] + 1) * double(rect[2] - rect[0] + 1);
    ready = area > 0 && double(count) / area > m_preset->FaceDepthPointsCountThreshold;

    const QString& model = m_preset->ObjectName;
    const float mid = (rectMinY + rectMaxY) / 2, h = rectMaxY - rectMinY;
    // The rectangle's height h is the unit for the head: y from 0.1 to 0.3 gives mid = h = 0.2, so
    // the box runs from -0.1 to 0.4 before the margin.
    if (model == QLatin1String("Head")) {
        box.max[1] = mid + h;
        box.min[1] = mid - 1.5f * h;
    } else if (model == QLatin1String("FullBody")) {
        box.max[1] = mid + h;
        // The top follows the head rule and the preset's height is measured down from it: a top of
        // 0.4 and a height of 1.8 end at -1.4.
        box.min[1] = box.max[1] - m_preset->FullBodyHeight;
    } else if (model == QLatin1String("Object")) {
        box.max[1] = maxY;
        box.min[1] = minY;
    } else {
        return false;
    }
    box.min[0] = minX;
    box.max[0] = maxX;
    // The box is as deep as it is wide, centred on the farthest rectangle point: x from -0.3 to
    // 0.3 and a farthest z of 1.2 give z from 0.9 to 1.5.
    const float halfWidth = (maxX - minX) / 2;
    box.min[2] = rectMaxZ - halfWidth;
    box.max[2] = rectMaxZ + halfWidth;
    for (int a = 0; a < 3; ++a) {
        box.min[a] -= m_margin;
        box.max[a] += m_margin;
    }
    return true;
}

void OrbFaceProcessor::ComputeMask(const ComplexFrame& frame)
{
    // Clearing first means pixels without depth stay 0, and a frame that can't be masked hands on
    // an empty mask instead of the previous one.
    std::fill(m_mask.begin(), m_mask.end(), std::uint8_t(0));
    // A frame of another colour size than the device announced is not
    // masked: the mask was sized at attach time.
    if (Usable(frame) && frame.colourWidth == m_colourWidth && frame.colourHeight == m_colourHeight) {
        for (int i = 0; i < frame.colourHeight; ++i)
            for (int j = 0; j < frame.colourWidth; ++j) {
                const size_t pixel = size_t(i) * size_t(frame.colourWidth) + size_t(j);
                int dc = 0, dr = 0;
                float z = 0;
                if (!MappedDepth(frame, pixel, dc, dr, z))
                    continue;
                const float x = (dc - m_cx) * z / m_fx, y = (m_cy - dr) * z / m_fy;
                const bool inside = x >= m_volume.min[0] && x <= m_volume.max[0] && y >= m_volume.min[1]
                                    && y <= m_volume.max[1] && z >= m_volume.min[2] && z <= m_volume.max[2];
                m_mask[pixel] = inside ? 1 : 0;
            }
    }
    FaceSelectVolumeMode* target = m_mode;
    if (!target)
        if (RenderModes* modes = RenderSystem::Instance().GetRenderModes())
            target = &modes->GetFaceSelectVolumeMode();
    if (target)
        target->SetMask(m_mask.data(), m_colourWidth, m_colourHeight);
}

// Runs once per frame. The early returns clear the status but leave the stored box and the mask as
// they were.
void OrbFaceProcessor::ProcessFrame(const ComplexFrame& frame)
{
    if (!m_device || !m_preset) {
        StoreStatus(false, false, false);
        return;
    }
    const QString& model = m_preset->ObjectName;
    const bool faceModel = model == QLatin1String("Head") || model == QLatin1String("FullBody");
    // Any non-zero m_forced passes this check, while only the value 1 also overrides the tracker's
    // answer below.
    if (faceModel && !m_device->IsModeEnabled(kFaceTrackingModule) && m_forced == 0) {
        StoreStatus(false, false, false);
        return;
    }
    FaceResult face = QueryFace(m_device);
    if (m_forced == 1)
        face.found = face.centred = true;
    bool ready = false;
    bool boxMade = false;
    Box box;
    // This holds for "Object" too: its fixed rectangle is used only when the tracker reports a
    // centred face or m_forced is 1.
    if (face.found && face.centred) {
        int rect[4];
        if (model == QLatin1String("Object")) {
            for (int k = 0; k < 4; ++k)
                rect[k] = int(m_objectRect[k]);
        } else {
            rect[0] = int(face.left);
            rect[1] = int(face.top);
            rect[2] = int(face.right);
            rect[3] = int(face.bottom);
        }
        boxMade = ComputeBox(frame, rect, box, ready);
    }
    {
        // Status and box change together for the GUI thread's reads.
        std::lock_guard<std::mutex> hold(m_resultLock);
        // Without a new box the previous one stays, even though the status changes.
        if (boxMade)
            m_box = box;
        m_status = {std::uint8_t(face.found), std::uint8_t(face.centred), std::uint8_t(ready)};
    }
    // Runs after the lock is released, so status and box reads don't wait for a pass over the
    // whole image.
    ComputeMask(frame);
}
