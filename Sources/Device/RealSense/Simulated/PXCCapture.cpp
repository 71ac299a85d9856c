/*
 * Plays a bank of depth cameras behind the SDK's capture interface, working from one shared
 * hardware description. A PXCCapture narrows the described cameras to one model and hands out
 * Devices, which look their camera up in the description by index. A caller lists profile sets,
 * chooses one, then reads frames; a read either renders the scene along the described path or,
 * when the camera has a PNG folder, serves stored frames. One frame counter per Device drives both
 * sources and moves on only after a successful read. Property calls go to the shared
 * SimulatedHardware instance, which also records what was sent.
 */
#include "Sources/Device/RealSense/Simulated/PXCCapture.h"

#include "Sources/Device/RealSense/PngFolder/PngFolderSource.h"
#include "Sources/Device/RealSense/Scene/SceneRenderer.h"
#include "Sources/Device/RealSense/Simulated/HardwareDescription.h"
#include "Sources/Device/RealSense/Simulated/PXCProjection.h"
#include "Sources/Device/RealSense/Simulated/SimulatedHardware.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <cstring>

namespace {

// Copies UTF-16 units, cutting text that is too long and always ending it with a zero. With a
// capacity of 32, a 40-unit text keeps its first 31 units and out[31] becomes the terminator. The
// capacity must be at least 1.
void CopyText(const QString& text, char16_t* out, int capacity)
{
    const int n = std::min(int(text.size()), capacity - 1);
    for (int i = 0; i < n; ++i)
        out[i] = char16_t(text.at(i).unicode());
    out[n] = 0;
}

PXCImage::PixelFormat FormatOf(simrs::PixelFormat format)
{
    switch (format) {
    case simrs::PixelFormat::RGB32: return PXCImage::PIXEL_FORMAT_RGB32;
    case simrs::PixelFormat::Depth16: return PXCImage::PIXEL_FORMAT_DEPTH;
    case simrs::PixelFormat::Y8: return PXCImage::PIXEL_FORMAT_Y8;
    }
    return PXCImage::PIXEL_FORMAT_ANY;
}

// Only size, format and the upper frame rate count. The lower rate, the options and the reserved
// fields may differ, so a caller can fill in a profile by hand and still match.
bool SameProfile(const PXCCapture::StreamProfile& a, const PXCCapture::StreamProfile& b)
{
    return a.imageInfo.width == b.imageInfo.width && a.imageInfo.height == b.imageInfo.height &&
           a.imageInfo.format == b.imageInfo.format && a.frameRate.max == b.frameRate.max;
}

// Puts one call on the record of the process-wide hardware instance, tagged with the camera's
// serial so that calls to several cameras can be told apart.
void Log(const QString& serial, const char* call, int id, std::vector<double> values)
{
    simrs::SimulatedHardware::Instance().Record(simrs::SentValue{serial, QString::fromLatin1(call), id, std::move(values)});
}

const PXCCapture::StreamType kStreamOrder[] = {PXCCapture::STREAM_TYPE_COLOR, PXCCapture::STREAM_TYPE_DEPTH,
                                               PXCCapture::STREAM_TYPE_IR};

} // namespace

// Depth and infrared are matched by name and every other value, STREAM_TYPE_ANY included, lands on
// colour. Pass a single stream, not a combination of bits.
PXCCapture::StreamProfile& PXCCapture::StreamProfileSet::operator[](StreamType type)
{
    return type == STREAM_TYPE_DEPTH ? depth : type == STREAM_TYPE_IR ? ir : color;
}

const PXCCapture::StreamProfile& PXCCapture::StreamProfileSet::operator[](StreamType type) const
{
    return type == STREAM_TYPE_DEPTH ? depth : type == STREAM_TYPE_IR ? ir : color;
}

// Release deletes the image, so the pointer is cleared at once; a second call then finds nothing
// to free, and streams not refilled by the next read stay null.
void PXCCapture::Sample::ReleaseImages()
{
    for (PXCImage** image : {&color, &depth, &ir}) {
        if (*image)
            (*image)->Release();
        *image = nullptr;
    }
}

// ---- capture module ----

PXCCapture::PXCCapture(int modelCode, std::shared_ptr<const simrs::HardwareDescription> description)
    : m_model(modelCode)
    , m_description(std::move(description))
{
}

// Translates a per-model index into an index over all cameras by counting matches. If the cameras
// have models A, B, A, then didx 1 in the module for A skips B and gives 2, while didx 2 gives -1.
int PXCCapture::CameraOf(int didx) const
{
    if (didx < 0)
        return -1;
    int seen = 0;
    for (size_t i = 0; i < m_description->cameras.size(); ++i) {
        if (m_description->cameras[i].model != m_model)
            continue;
        if (seen++ == didx)
            return static_cast<int>(i);
    }
    return -1;
}

pxcStatus PXCCapture::QueryDeviceInfo(int didx, DeviceInfo* info) const
{
    const int camera = CameraOf(didx);
    if (camera < 0 || !info)
        return PXC_STATUS_ITEM_UNAVAILABLE;
    // A temporary Device answers the query, so the lookup code exists once. It resets the whole
    // record, which is why didx has to be written after the call.
    Device device(camera, m_description);
    const pxcStatus status = device.QueryDeviceInfo(info);
    info->didx = didx;
    return status;
}

// Returns null for an index without a camera. The caller owns the new Device and ends it with
// Release; the Device shares ownership of the description, so it may outlive this module.
PXCCapture::Device* PXCCapture::CreateDevice(int didx) const
{
    const int camera = CameraOf(didx);
    return camera < 0 ? nullptr : new Device(camera, m_description);
}

// ---- device ----

PXCCapture::Device::Device(int camera, std::shared_ptr<const simrs::HardwareDescription> description)
    : m_camera(camera)
    , m_description(std::move(description))
{
}

QString PXCCapture::Device::Serial() const
{
    return m_description->cameras[size_t(m_camera)].serial;
}

pxcStatus PXCCapture::Device::QueryDeviceInfo(DeviceInfo* info) const
{
    if (!info)
        return PXC_STATUS_HANDLE_INVALID;
    const simrs::CameraDesc& cam = m_description->cameras[size_t(m_camera)];
    *info = DeviceInfo();
    CopyText(cam.name, info->name, 224);
    CopyText(cam.serial, info->serial, 32);
    info->model = cam.model;
    // Streams accumulate as bits over all profiles: a camera with colour and depth profiles
    // reports 1 | 2 = 3, however many profiles each stream has.
    for (const simrs::StreamProfileDesc& p : cam.profiles)
        info->streams |= p.stream;
    return PXC_STATUS_NO_ERROR;
}

std::vector<PXCCapture::StreamProfile> PXCCapture::Device::ProfilesOf(StreamType type) const
{
    std::vector<StreamProfile> out;
    for (const simrs::StreamProfileDesc& p : m_description->cameras[size_t(m_camera)].profiles) {
        if (p.stream != type)
            continue;
        StreamProfile profile;
        profile.imageInfo.width = p.width;
        profile.imageInfo.height = p.height;
        profile.imageInfo.format = FormatOf(p.format);
        // The description gives a single rate per profile, so the range collapses to one value;
        // ForEachSet and SameProfile rely on max alone.
        profile.frameRate.min = profile.frameRate.max = p.fps;
        out.push_back(profile);
    }
    return out;
}

namespace {

// Walks the combinations of one profile per stream in scope with one frame
// rate; calls visit(set) for each in a fixed order until it answers true.
template <class Visit>
void ForEachSet(const std::vector<PXCCapture::StreamProfile> (&lists)[3], int scope, Visit visit)
{
    const PXCCapture::StreamType types[] = {PXCCapture::STREAM_TYPE_COLOR, PXCCapture::STREAM_TYPE_DEPTH,
                                            PXCCapture::STREAM_TYPE_IR};
    // Holds the list positions of the streams in scope: scope 5 (colour and infrared) gives
    // positions 0 and 2.
    std::vector<int> active;
    for (int i = 0; i < 3; ++i)
        if (scope & types[i])
            active.push_back(i);
    if (active.empty())
        return;
    std::vector<size_t> pick(active.size(), 0);
    // A stream in scope without profiles rules out every combination. Asking for all three streams
    // on a camera without infrared therefore yields no sets at all, not sets with infrared left
    // empty.
    for (int i : active)
        if (lists[i].empty())
            return;
    while (true) {
        PXCCapture::StreamProfileSet set;
        // A negative rate means that no stream has been looked at yet, so the first one is
        // accepted without a comparison.
        float rate = -1.0f;
        bool agree = true;
        for (size_t k = 0; k < active.size(); ++k) {
            const PXCCapture::StreamProfile& p = lists[active[k]][pick[k]];
            if (rate >= 0.0f && p.frameRate.max != rate)
                agree = false;
            rate = p.frameRate.max;
            set[types[active[k]]] = p;
        }
        // Depth and infrared come from the same sensor: one size.
        if (agree && (scope & PXCCapture::STREAM_TYPE_DEPTH) && (scope & PXCCapture::STREAM_TYPE_IR))
            agree = set.depth.imageInfo.width == set.ir.imageInfo.width &&
                    set.depth.imageInfo.height == set.ir.imageInfo.height;
        if (agree && visit(set))
            return;
        // Advances pick like an odometer whose first wheel turns fastest. With 2 colour and 3
        // depth profiles the order is (0,0), (1,0), (0,1), (1,1), (0,2), (1,2); once the last
        // wheel wraps, k reaches the end and the walk is over. The set indexes callers use depend
        // on this order.
        size_t k = 0;
        while (k < active.size() && ++pick[k] == lists[active[k]].size())
            pick[k++] = 0;
        if (k == active.size())
            return;
    }
}

} // namespace

int PXCCapture::Device::QueryStreamProfileSetNum(StreamType scope) const
{
    const std::vector<StreamProfile> lists[3] = {ProfilesOf(STREAM_TYPE_COLOR), ProfilesOf(STREAM_TYPE_DEPTH),
                                                 ProfilesOf(STREAM_TYPE_IR)};
    int count = 0;
    // ANY is 0 and would select no stream as a bit mask, so it is widened to 7, all three stream
    // bits. The visitor answers false to keep the walk going to the end.
    ForEachSet(lists, scope == STREAM_TYPE_ANY ? 7 : scope, [&](const StreamProfileSet&) {
        ++count;
        return false;
    });
    return count;
}

pxcStatus PXCCapture::Device::QueryStreamProfileSet(StreamType scope, int index, StreamProfileSet* set) const
{
    if (!set || index < 0)
        return PXC_STATUS_ITEM_UNAVAILABLE;
    const std::vector<StreamProfile> lists[3] = {ProfilesOf(STREAM_TYPE_COLOR), ProfilesOf(STREAM_TYPE_DEPTH),
                                                 ProfilesOf(STREAM_TYPE_IR)};
    int seen = 0;
    bool found = false;
    // Repeats the walk of QueryStreamProfileSetNum, so valid indexes run from 0 to that count
    // minus 1. The walk stops at the match, and *set is left untouched when the index is too high.
    ForEachSet(lists, scope == STREAM_TYPE_ANY ? 7 : scope, [&](const StreamProfileSet& s) {
        if (seen++ != index)
            return false;
        *set = s;
        found = true;
        return true;
    });
    return found ? PXC_STATUS_NO_ERROR : PXC_STATUS_ITEM_UNAVAILABLE;
}

// Checks the streams one by one against the camera's profiles and stores the result only once all
// have passed, so a refused set leaves the earlier choice in force. It does not require equal
// frame rates across streams, as ForEachSet does. A set with all widths at 0 is accepted and turns
// every stream off.
pxcStatus PXCCapture::Device::SetStreamProfileSet(const StreamProfileSet* set)
{
    if (!set)
        return PXC_STATUS_HANDLE_INVALID;
    // Each stream given must be one of the camera's profiles; a stream left
    // empty is off.
    StreamProfileSet chosen;
    for (StreamType type : kStreamOrder) {
        const StreamProfile& wanted = (*set)[type];
        if (wanted.imageInfo.width == 0)
            continue;
        bool known = false;
        for (const StreamProfile& p : ProfilesOf(type))
            known = known || SameProfile(p, wanted);
        if (!known)
            return PXC_STATUS_PARAM_UNSUPPORTED;
        // Unused streams keep their default profile here, whatever else the caller left in them,
        // so a width of 0 reliably means off in the later checks.
        chosen[type] = wanted;
    }
    m_chosen = chosen;
    Log(Serial(), "SetStreamProfileSet", 0,
        {double(chosen.color.imageInfo.width), double(chosen.color.imageInfo.height),
         double(chosen.depth.imageInfo.width), double(chosen.depth.imageInfo.height), double(chosen.ir.imageInfo.width),
         double(chosen.ir.imageInfo.height)});
    return PXC_STATUS_NO_ERROR;
}

pxcStatus PXCCapture::Device::QueryStreamProfileSet(StreamProfileSet* set) const
{
    if (!set)
        return PXC_STATUS_HANDLE_INVALID;
    *set = m_chosen;
    return PXC_STATUS_NO_ERROR;
}

pxcStatus PXCCapture::Device::SetProperty(Property property, float value)
{
    // Recorded before the hardware answers, so refused values appear in the record too;
    // SetStreamProfileSet, by contrast, records only accepted sets.
    Log(Serial(), "SetProperty", property, {double(value)});
    return simrs::SimulatedHardware::Instance().SetProperty(m_camera, property, value);
}

pxcStatus PXCCapture::Device::QueryProperty(Property property, float* value) const
{
    if (!value)
        return PXC_STATUS_HANDLE_INVALID;
    return simrs::SimulatedHardware::Instance().QueryProperty(m_camera, property, *value) ? PXC_STATUS_NO_ERROR
                                                                                         : PXC_STATUS_ITEM_UNAVAILABLE;
}

pxcStatus PXCCapture::Device::SetPropertyAuto(Property property, int32_t flag)
{
    Log(Serial(), "SetPropertyAuto", property, {double(flag)});
    return simrs::SimulatedHardware::Instance().SetPropertyAuto(m_camera, property, flag);
}

pxcStatus PXCCapture::Device::QueryPropertyInfo(Property property, PropertyInfo* info) const
{
    if (!info)
        return PXC_STATUS_HANDLE_INVALID;
    simrs::PropertyRange range;
    if (!simrs::SimulatedHardware::Instance().QueryPropertyRange(m_camera, property, range))
        return PXC_STATUS_ITEM_UNAVAILABLE; // the record stays as the caller filled it
    info->range.min = range.minimum;
    info->range.max = range.maximum;
    info->step = range.step;
    info->defaultValue = range.defaultValue;
    return PXC_STATUS_NO_ERROR;
}

// Gives the lens for the chosen size, or for the profile with the largest area while the stream is
// off; of equal areas the first listed wins. Infrared shares the depth lens, and only colour has
// its own.
simscene::Intrinsics PXCCapture::Device::QueryStreamLens(StreamType type) const
{
    const simrs::CameraDesc& cam = m_description->cameras[size_t(m_camera)];
    int w = m_chosen[type].imageInfo.width;
    int h = m_chosen[type].imageInfo.height;
    if (w == 0) {
        for (const StreamProfile& p : ProfilesOf(type)) {
            if (p.imageInfo.width * p.imageInfo.height > w * h) {
                w = p.imageInfo.width;
                h = p.imageInfo.height;
            }
        }
    }
    return type == STREAM_TYPE_COLOR ? cam.colorLens.At(w, h) : cam.depthLens.DepthAt(w, h);
}

// Failures return before the sample is touched or the counter moves, so the caller keeps its
// earlier images and the next call tries the same frame again. On success the old images are
// released first and streams not delivered are null.
pxcStatus PXCCapture::Device::ReadStreams(StreamType scope, Sample* sample)
{
    if (!sample)
        return PXC_STATUS_HANDLE_INVALID;
    const simrs::CameraDesc& cam = m_description->cameras[size_t(m_camera)];
    const int64_t frame = m_nextFrame;
    // A negative setting disables the fault. With 10, frame 10 is still delivered and frame 11 is
    // refused; since the counter then stands still, later reads fail as well until SetFrameNumber
    // moves back.
    if (cam.faults.sensorLostAfterFrame >= 0 && frame > cam.faults.sensorLostAfterFrame)
        return PXC_STATUS_DEVICE_LOST;
    const int wanted = scope == STREAM_TYPE_ANY ? 7 : scope;
    // Taken before the check for chosen profiles, so a recorded camera can be read without any
    // profile set.
    if (!cam.pngFolder.isEmpty())
        return ReadRecorded(wanted, sample);
    bool any = false;
    for (StreamType type : kStreamOrder)
        any = any || ((wanted & type) && m_chosen[type].imageInfo.width > 0);
    if (!any)
        return PXC_STATUS_DATA_UNAVAILABLE;

    simscene::RenderOptions options;
    options.noiseSigmaMm = m_description->noiseSigmaMm;
    options.seed = m_description->seed;
    // The moment, scene and depth camera pose are fixed once and copied for each stream, so all
    // images of one read show the same instant and carry the same stamp.
    simscene::View depthView;
    depthView.scene = &m_description->scene;
    depthView.frame = frame;
    depthView.time = simscene::FrameTime(frame);
    depthView.pose = m_description->path.PoseOfFrame(frame);
    const int64_t stamp = simscene::FrameStamp(frame);

    auto makeImage = [&](StreamType type, std::vector<uint8_t> bytes) {
        return new PXCImage(m_chosen[type].imageInfo, stamp, std::move(bytes));
    };
    sample->ReleaseImages();
    if ((wanted & STREAM_TYPE_DEPTH) && m_chosen.depth.imageInfo.width > 0) {
        simscene::View v = depthView;
        v.lens = QueryStreamLens(STREAM_TYPE_DEPTH);
        const std::vector<uint16_t> depth = simscene::RenderDepth(v, options);
        std::vector<uint8_t> bytes(depth.size() * 2);
        // PXCImage stores plain bytes, so the 16-bit depths are copied over at two bytes per
        // pixel; 640 x 480 depths take 614400 bytes.
        std::memcpy(bytes.data(), depth.data(), bytes.size());
        sample->depth = makeImage(STREAM_TYPE_DEPTH, std::move(bytes));
    }
    if ((wanted & STREAM_TYPE_IR) && m_chosen.ir.imageInfo.width > 0) {
        simscene::View v = depthView;
        v.lens = QueryStreamLens(STREAM_TYPE_IR);
        sample->ir = makeImage(STREAM_TYPE_IR, simscene::RenderInfrared(v, options));
    }
    if ((wanted & STREAM_TYPE_COLOR) && m_chosen.color.imageInfo.width > 0) {
        simscene::View v = depthView;
        // The colour camera sits beside the depth camera, so its pose is derived from the depth
        // pose and the same colorFromDepth that CreateProjection uses. Changing one without the
        // other would make mapped colours drift from the picture.
        v.pose = simscene::SecondCameraPose(depthView.pose, cam.colorFromDepth);
        v.lens = QueryStreamLens(STREAM_TYPE_COLOR);
        sample->color = makeImage(STREAM_TYPE_COLOR, simscene::RenderColor(v, options));
    }
    ++m_nextFrame;
    return PXC_STATUS_NO_ERROR;
}

// Opens the folder once and keeps it. m_recording is set only after success, so a failed opening
// is logged and tried again at the next use.
bool PXCCapture::Device::OpenRecording()
{
    if (m_recording)
        return true;
    const QString folder = m_description->cameras[size_t(m_camera)].pngFolder;
    auto source = std::make_shared<simscene::PngFolderSource>();
    std::string error;
    if (!source->Open(folder.toStdString(), error)) {
        LogHub::Log(QStringLiteral("Simulated camera %1: %2").arg(Serial(), QString::fromStdString(error)), false);
        return false;
    }
    m_recording = source;
    return true;
}

// A recorded camera serves its folder's frames as they are stored (their
// own sizes and stamps); after the last one it has no more data.
pxcStatus PXCCapture::Device::ReadRecorded(int wanted, Sample* sample)
{
    if (!OpenRecording())
        return PXC_STATUS_DATA_UNAVAILABLE;
    if (m_nextFrame >= int64_t(m_recording->FrameCount()))
        return PXC_STATUS_DATA_UNAVAILABLE;
    simscene::PngFrame frame;
    std::string error;
    if (!m_recording->ReadFrame(size_t(m_nextFrame), frame, error)) {
        LogHub::Log(QStringLiteral("Simulated camera %1: %2").arg(Serial(), QString::fromStdString(error)), false);
        return PXC_STATUS_DATA_UNAVAILABLE;
    }
    // From here on the read succeeds, so the old images can go. A recording has no infrared, which
    // stays null even when asked for, and colour stays null for a frame stored without it.
    sample->ReleaseImages();
    if (wanted & STREAM_TYPE_DEPTH) {
        std::vector<uint8_t> bytes(frame.depth.size() * 2);
        std::memcpy(bytes.data(), frame.depth.data(), bytes.size());
        PXCImage::ImageInfo info{frame.depthWidth, frame.depthHeight, PXCImage::PIXEL_FORMAT_DEPTH, 0};
        sample->depth = new PXCImage(info, frame.timeStamp, std::move(bytes));
    }
    if ((wanted & STREAM_TYPE_COLOR) && !frame.bgra.empty()) {
        PXCImage::ImageInfo info{frame.colorWidth, frame.colorHeight, PXCImage::PIXEL_FORMAT_RGB32, 0};
        sample->color = new PXCImage(info, frame.timeStamp, std::move(frame.bgra));
    }
    ++m_nextFrame;
    return PXC_STATUS_NO_ERROR;
}

// Looks up a pose without moving the frame counter. It is not const because a recorded camera may
// have to open its folder first; for that kind, frames outside the recording answer false.
bool PXCCapture::Device::QueryFramePose(int64_t frame, simscene::Pose& pose)
{
    if (m_description->cameras[size_t(m_camera)].pngFolder.isEmpty()) {
        pose = m_description->path.PoseOfFrame(frame);
        return true;
    }
    if (!OpenRecording() || frame < 0 || frame >= int64_t(m_recording->FrameCount()))
        return false;
    const simscene::PngFrameEntry& entry = m_recording->Entries()[size_t(frame)];
    if (!entry.hasPose)
        return false;
    pose = entry.pose;
    return true;
}

// Both lenses are worked out at this call, so choose the profile set first; a stream that is off
// contributes its largest size. The scripted projection status is handed along too.
PXCProjection* PXCCapture::Device::CreateProjection() const
{
    const simrs::CameraDesc& cam = m_description->cameras[size_t(m_camera)];
    return new PXCProjection(QueryStreamLens(STREAM_TYPE_DEPTH), QueryStreamLens(STREAM_TYPE_COLOR), cam.colorFromDepth,
                             cam.faults.projectionStatus);
}
