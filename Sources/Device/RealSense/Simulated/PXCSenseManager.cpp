/*
 * Runs one camera session: stream requests are collected, Init matches them against the described
 * cameras or an opened stream file, and AcquireFrame then fills a single shared sample, live or
 * from the file. A live frame passes through segmentation, face finding and recording in turn, and
 * all three read that sample and the device's frame number, so they must run before the next read.
 * A played frame gets face finding alone. The capture manager holds the reader, writer, record
 * path and play position, which the sense manager uses directly. File name, camera filter and
 * streams belong before Init, which is where they are consulted, and Close clears them all.
 */
#include "Sources/Device/RealSense/Simulated/PXCSenseManager.h"

#include "Sources/Device/RealSense/Scene/SceneRenderer.h"
#include "Sources/Device/RealSense/Simulated/PXCProjection.h"
#include "Sources/Device/RealSense/Simulated/HardwareDescription.h"
#include "Sources/Device/RealSense/Simulated/SimulatedHardware.h"

#include <QString>

#include <algorithm>
#include <cstring>

#include <map>
#include <thread>

// Types are single bits, while slots run 0 to 7, with the three reserved types in falling order.
// An unknown type shares slot 7 with type 32, so a write through type 3 would also change what
// type 32 reads.
int PXCVideoModule::DataDesc::SlotOf(int streamType)
{
    switch (streamType) {
    case 1: return 0;
    case 2: return 1;
    case 4: return 2;
    case 8: return 3;
    case 16: return 4;
    case 128: return 5;
    case 64: return 6;
    case 32: return 7;
    default: return 7;
    }
}

// The result is a reference into the array, so callers fill the entry in place. SlotOf answers 0
// to 7 for any input, which keeps the index in range.
PXCVideoModule::StreamDesc& PXCVideoModule::DataDesc::operator[](int streamType)
{
    return streams[SlotOf(streamType)];
}

namespace {

// Turns a scene lens into the file's form; LensOf does the reverse, so the coefficient order has
// to change in both together. With a null placement the translation and rotation keep their
// initial values.
vxv::StreamCalibration CalibrationOf(const simscene::Intrinsics& lens, const simscene::Extrinsic* placement)
{
    vxv::StreamCalibration c;
    c.fx = float(lens.fx), c.fy = float(lens.fy);
    c.cx = float(lens.ppx), c.cy = float(lens.ppy);
    // The lens keeps k1, k2, p1, p2, k3; the file k1, k2, k3, p1, p2.
    c.distortion = {float(lens.coeffs[0]), float(lens.coeffs[1]), float(lens.coeffs[4]), float(lens.coeffs[2]),
                    float(lens.coeffs[3])};
    if (placement) {
        for (int i = 0; i < 3; ++i) {
            // The scene's lengths are a thousandth of the file's unit: 0.025 becomes 25
            // millimetres here, and CreateFileProjection divides by 1000 to get 0.025 back.
            c.translation[size_t(i)] = float(placement->translation[i] * 1000.0);
            for (int j = 0; j < 3; ++j)
                c.rotation[size_t(3 * i + j)] = float(placement->rotation(i, j));
        }
    }
    return c;
}

simscene::Intrinsics LensOf(const vxv::StreamCalibration& c, int width, int height)
{
    simscene::Intrinsics lens;
    lens.width = width, lens.height = height;
    lens.fx = c.fx, lens.fy = c.fy, lens.ppx = c.cx, lens.ppy = c.cy;
    // File entries 0, 1, 3, 4, 2 restore the lens order k1, k2, p1, p2, k3.
    lens.coeffs = {c.distortion[0], c.distortion[1], c.distortion[3], c.distortion[4], c.distortion[2]};
    // The calibration read here carries coefficients but no model, so the model is inferred: one
    // non-zero coefficient is enough to select BrownConrady.
    const bool distorted = std::any_of(c.distortion.begin(), c.distortion.end(), [](float k) { return k != 0.0f; });
    lens.model = distorted ? simscene::Distortion::BrownConrady : simscene::Distortion::None;
    return lens;
}

QString FromWide(const wchar_t* path)
{
    // A null path becomes an empty string, which SetFileName treats as a request to end playback
    // and recording.
    return path ? QString::fromWCharArray(path) : QString();
}

} // namespace

PXCCaptureManager::PXCCaptureManager() = default;
PXCCaptureManager::~PXCCaptureManager() = default;
PXCCaptureManager::PXCCaptureManager(PXCCaptureManager&&) noexcept = default;
// Close assigns a fresh manager over the old one. The object stays at the same address, so a
// pointer from QueryCaptureManager remains usable for the next session.
PXCCaptureManager& PXCCaptureManager::operator=(PXCCaptureManager&&) noexcept = default;

// The old reader, writer and position go first, so a failed open leaves no file active. Filters,
// pause and realtime settings are kept. For recording just the path is stored, because the header
// needs the lenses and sizes that are known once Init has opened a device.
pxcStatus PXCCaptureManager::SetFileName(const wchar_t* path, bool record)
{
    m_reader.reset();
    m_writer.reset();
    m_recordPath.clear();
    m_position = 0;
    m_frameIndex = -1;
    m_frameStamp = 0;
    const QString file = FromWide(path);
    if (file.isEmpty())
        return PXC_STATUS_NO_ERROR;
    if (record) {
        m_recordPath = file;
        return PXC_STATUS_NO_ERROR;
    }
    // The reader is opened in a local and handed over on success, so IsPlayback never reports a
    // file that failed to open.
    auto reader = std::make_unique<vxv::Reader>();
    QString error;
    if (!reader->Open(file, error))
        return PXC_STATUS_ITEM_UNAVAILABLE;
    m_reader = std::move(reader);
    return PXC_STATUS_NO_ERROR;
}

bool PXCCaptureManager::QueryFileHeader(vxv::Header& header) const
{
    if (!m_reader)
        return false;
    header = m_reader->GetHeader();
    return true;
}

// Rebuilds both lenses and the colour camera's placement from the file header, so no device is
// needed. The object is newly allocated for the caller, and its point calls answer status 0.
PXCProjection* PXCCaptureManager::CreateFileProjection() const
{
    if (!m_reader)
        return nullptr;
    const vxv::Header& h = m_reader->GetHeader();
    simscene::Extrinsic placement;
    for (int i = 0; i < 3; ++i) {
        placement.translation[i] = h.color.translation[size_t(i)] / 1000.0;
        for (int j = 0; j < 3; ++j)
            placement.rotation(i, j) = h.color.rotation[size_t(3 * i + j)];
    }
    return new PXCProjection(LensOf(h.depth, h.depthWidth, h.depthHeight), LensOf(h.color, h.colorWidth, h.colorHeight),
                             placement, PXC_STATUS_NO_ERROR);
}

pxcStatus PXCCaptureManager::SetFrameByIndex(int index)
{
    // With 10 frames, index 9 is accepted and 10 refused. A refusal leaves the position as it was.
    if (!m_reader || index < 0 || index >= m_reader->FrameCount())
        return PXC_STATUS_PARAM_UNSUPPORTED;
    m_position = index;
    return PXC_STATUS_NO_ERROR;
}

pxcStatus PXCCaptureManager::SetFrameByTimeStamp(int64_t stamp)
{
    if (!m_reader)
        return PXC_STATUS_PARAM_UNSUPPORTED;
    const int index = m_reader->FindFrameAtOrAfter(stamp);
    // A negative answer from the search moves the position past the last frame. The call still
    // succeeds, and the next PlaybackFrame then answers PXC_STATUS_ITEM_UNAVAILABLE.
    m_position = index < 0 ? m_reader->FrameCount() : index;
    return PXC_STATUS_NO_ERROR;
}

int PXCCaptureManager::QueryNumberOfFrames() const
{
    // An open reader takes precedence; otherwise the count is that of the frames written so far,
    // or 0 with neither.
    if (m_reader)
        return m_reader->FrameCount();
    return m_writer ? m_writer->FrameCount() : 0;
}

void PXCCaptureManager::FilterByDeviceInfo(const PXCCapture::DeviceInfo* info)
{
    // Null switches the filter off. Otherwise the info is copied, so the caller's structure need
    // not outlive the call; Init compares its serial.
    m_hasInfo = info != nullptr;
    if (info)
        m_info = *info;
}

void PXCCaptureManager::FilterByStreamProfiles(const PXCCapture::StreamProfileSet* set)
{
    m_hasProfiles = set != nullptr;
    if (set)
        m_profiles = *set;
}

PXC3DSeg::~PXC3DSeg()
{
    if (m_image)
        m_image->Release();
}

// The caller's image has its own pixels, so it survives the next SetFrame, which releases m_image.
PXCImage* PXC3DSeg::AcquireSegmentedImage()
{
    if (!m_image)
        return nullptr;
    // A copy stands for the SDK's extra reference.
    PXCImage::ImageData data;
    if (m_image->AcquireAccess(PXCImage::ACCESS_READ, &data) < PXC_STATUS_NO_ERROR)
        return nullptr;
    const PXCImage::ImageInfo info = m_image->QueryInfo();
    // Whole rows including any padding are copied, which is why the same pitch goes to the new
    // image. The copy must be finished before ReleaseAccess.
    std::vector<uint8_t> bytes(data.planes[0], data.planes[0] + size_t(data.pitches[0]) * size_t(info.height));
    const int pitch = data.pitches[0];
    m_image->ReleaseAccess(&data);
    return new PXCImage(info, m_image->QueryTimeStamp(), std::move(bytes), pitch);
}

// Takes over the caller's reference to the image and drops the previous one. The new image is in
// place before the handler runs, so OnAlert can already acquire it.
void PXC3DSeg::SetFrame(PXCImage* image, int label, int64_t stamp)
{
    if (m_image)
        m_image->Release();
    m_image = image;
    // The last label starts at -1, so a handler subscribed from the start hears the first frame.
    // Labels 2, 2, 0 give two alerts, 2 and then 0.
    if (label != m_lastLabel && m_handler) {
        AlertData alert;
        alert.label = label;
        alert.timeStamp = stamp;
        m_handler->OnAlert(alert);
    }
    // The label is remembered even without a handler, so one that subscribes later hears nothing
    // until the label next changes.
    m_lastLabel = label;
}

PXCSenseManager::PXCSenseManager(std::shared_ptr<const simrs::HardwareDescription> description)
    : m_description(std::move(description))
{
}

PXCSenseManager::~PXCSenseManager()
{
    Close();
}

// Each successful call adds one entry to m_enableCalls, keeping the grouping visible through
// EnableCalls. Whether a camera can serve the streams is decided later, in Init.
pxcStatus PXCSenseManager::EnableStreams(const PXCVideoModule::DataDesc* desc)
{
    if (!desc)
        return PXC_STATUS_HANDLE_INVALID;
    static const int kTypes[] = {1, 2, 4, 8, 16, 32, 64, 128};
    std::vector<EnabledStream> call;
    for (int type : kTypes) {
        const PXCVideoModule::StreamDesc& s = desc->streams[PXCVideoModule::DataDesc::SlotOf(type)];
        // A size needs both dimensions: 640 x 0 counts as not requested. The maximum size and
        // maximum rate are what Init later looks for.
        if (s.sizeMax.width <= 0 || s.sizeMax.height <= 0)
            continue;
        EnabledStream e;
        e.type = type;
        e.width = s.sizeMax.width;
        e.height = s.sizeMax.height;
        e.fps = s.frameRate.max;
        e.options = s.options;
        call.push_back(e);
    }
    if (call.empty())
        return PXC_STATUS_PARAM_UNSUPPORTED;
    m_enableCalls.push_back(call);
    simrs::SimulatedHardware::Instance().Record(
        simrs::SentValue{QString(), QStringLiteral("EnableStreams"), int(call.size()), {}});
    return PXC_STATUS_NO_ERROR;
}

pxcStatus PXCSenseManager::EnableModule(int uid)
{
    if (uid == PXCFaceModule::CUID) {
        // Enabling a module twice keeps the existing object, so its configuration and pointers
        // handed out earlier stay valid until Close.
        if (!m_face)
            m_face = std::make_unique<PXCFaceModule>();
        return PXC_STATUS_NO_ERROR;
    }
    if (uid != PXC3DSeg::CUID)
        return PXC_STATUS_ITEM_UNAVAILABLE;
    if (!m_segmentation)
        m_segmentation = std::make_unique<PXC3DSeg>();
    return PXC_STATUS_NO_ERROR;
}

// Renders the scene's depth from the colour camera's own position and lens, so depth entry i
// belongs to colour pixel i and the depth stream need not be enabled. An early return leaves the
// module's previous image and label in place.
void PXCSenseManager::Segment()
{
    PXCImage* colour = m_sample.color;
    if (!m_segmentation || !colour || !m_device)
        return;
    // ReadStreams has already run, so the frame in the sample is the device's number less one.
    // FindFaces and RecordFrame use the same rule, which keeps pose and images together.
    const int64_t frame = m_device->QueryFrameNumber() - 1;
    simscene::Pose pose;
    if (!m_device->QueryFramePose(frame, pose))
        return;
    int camera = 0;
    PXCCapture::DeviceInfo info;
    m_device->QueryDeviceInfo(&info);
    for (size_t i = 0; i < m_description->cameras.size(); ++i)
        if (m_description->cameras[i].serial == QString::fromUtf16(info.serial))
            camera = int(i);
    simscene::View view;
    view.scene = &m_description->scene;
    view.frame = frame;
    view.time = simscene::FrameTime(frame);
    // The frame's pose belongs to the depth camera; the placement from the description moves it to
    // the colour camera before rendering.
    view.pose = simscene::SecondCameraPose(pose, m_description->cameras[size_t(camera)].colorFromDepth);
    view.lens = m_device->QueryStreamLens(PXCCapture::STREAM_TYPE_COLOR);
    simscene::RenderOptions options;
    const std::vector<uint16_t> depth = simscene::RenderDepth(view, options);

    PXCImage::ImageData data;
    if (colour->AcquireAccess(PXCImage::ACCESS_READ, &data) < PXC_STATUS_NO_ERROR)
        return;
    const PXCImage::ImageInfo ci = colour->QueryInfo();
    std::vector<uint8_t> bytes(size_t(ci.width) * size_t(ci.height) * 4);
    int nearest = 0;
    for (int y = 0; y < ci.height; ++y) {
        for (int x = 0; x < ci.width; ++x) {
            const size_t i = size_t(y) * size_t(ci.width) + size_t(x);
            // The source is addressed through its pitch and the output is packed, so the two
            // offsets differ whenever source rows are padded.
            const uint8_t* src = data.planes[0] + size_t(y) * size_t(data.pitches[0]) + size_t(x) * 4;
            uint8_t* out = bytes.data() + 4 * i;
            out[0] = src[0], out[1] = src[1], out[2] = src[2];
            const int mm = i < depth.size() ? depth[i] : 0;
            // Depth 0 means nothing was hit and stays transparent. 999 mm gives alpha 255, while
            // 1000 mm gives 0.
            out[3] = mm > 0 && mm < 1000 ? 255 : 0;
            // Zero depths are skipped, so 0 in nearest can stand for "nothing found yet".
            if (mm > 0 && (nearest == 0 || mm < nearest))
                nearest = mm;
        }
    }
    colour->ReleaseAccess(&data);
    PXCImage::ImageInfo si = ci;
    si.format = PXCImage::PIXEL_FORMAT_RGB32;
    // The single nearest pixel decides the label: 250 mm gives 1, 300 mm gives 0, and 1000 mm or
    // an empty view gives 2.
    const int label = nearest == 0 || nearest >= 1000 ? 2 : nearest < 300 ? 1 : 0;
    m_segmentation->SetFrame(new PXCImage(si, colour->QueryTimeStamp(), std::move(bytes)), label,
                             colour->QueryTimeStamp());
}

void PXCSenseManager::FindFaces()
{
    if (!m_face)
        return;
    // Clearing first means a frame that cannot be examined reports no faces instead of the
    // previous frame's.
    m_face->m_faces.clear();
    // Scripted faces replace the scene's spheres entirely and need neither device nor colour
    // image. They therefore also work in playback, which opens no device of its own.
    if (!m_description->faces.empty()) {
        for (const simrs::ScriptedFace& s : m_description->faces) {
            PXCFaceModule::Face f;
            f.x = s.x, f.y = s.y, f.w = s.width, f.h = s.height;
            f.hasPose = s.hasPose;
            for (int i = 0; i < 3; ++i)
                f.angles[i] = s.angles[size_t(i)];
            m_face->m_faces.push_back(f);
        }
        return;
    }
    if (!m_device || !m_sample.color)
        return;
    const int64_t frame = m_device->QueryFrameNumber() - 1;
    simscene::Pose pose;
    if (!m_device->QueryFramePose(frame, pose))
        return;
    PXCCapture::DeviceInfo info;
    m_device->QueryDeviceInfo(&info);
    simscene::Extrinsic colourFromDepth;
    for (const simrs::CameraDesc& cam : m_description->cameras)
        if (cam.serial == QString::fromUtf16(info.serial))
            colourFromDepth = cam.colorFromDepth;
    const simscene::Pose colourPose = simscene::SecondCameraPose(pose, colourFromDepth);
    const simscene::Intrinsics lens = m_device->QueryStreamLens(PXCCapture::STREAM_TYPE_COLOR);
    const double t = simscene::FrameTime(frame);
    for (const simscene::Primitive& p : m_description->scene.primitives) {
        if (p.type != simscene::Primitive::Type::Sphere)
            continue;
        const Eigen::Vector3d c = colourPose.ToCamera(p.center);
        Eigen::Vector2d centre;
        // A sphere behind the camera or reaching its plane is skipped, which also keeps the depth
        // used as divisor below positive for any sphere with a radius.
        if (c.z() <= p.radius || !simscene::Project(lens, c, centre))
            continue;
        // Similar triangles give the radius in pixels: with fx 600, radius 0.1 and distance 1.0 it
        // is 60, so the box is 120 wide and starts 60 left of the centre. The box is square and
        // not clipped, so x and y can be negative.
        const double r = lens.fx * p.radius / c.z();
        PXCFaceModule::Face f;
        f.x = int32_t(centre.x() - r);
        f.y = int32_t(centre.y() - r);
        f.w = f.h = int32_t(2.0 * r);
        // The starting yaw plus the turn since time 0, from radians to degrees, is not wrapped and
        // may exceed 360. The other two angles stay 0.
        f.angles[0] = float((p.yaw + p.spin * t) * 180.0 / 3.14159265358979);
        m_face->m_faces.push_back(f);
    }
}

pxcStatus PXCSenseManager::InitPlayback()
{
    // A repeated Init leaves the running clock and frame count alone.
    if (m_playing)
        return PXC_STATUS_NO_ERROR;
    // The file must serve what was enabled: colour and depth only.
    bool colour = false, depth = false;
    for (const std::vector<EnabledStream>& call : m_enableCalls)
        for (const EnabledStream& e : call) {
            colour = colour || e.type == 1;
            depth = depth || e.type == 2;
            // One request for another stream refuses the whole playback, even when colour and
            // depth were enabled too.
            if (e.type != 1 && e.type != 2)
                return PXC_STATUS_ITEM_UNAVAILABLE;
        }
    if (!colour && !depth)
        return PXC_STATUS_ITEM_UNAVAILABLE;
    m_playing = true;
    // The scope uses the stream type bits, so colour and depth together give 3. The play position
    // is left untouched, so a seek made before Init still holds.
    m_scope = (colour ? 1 : 0) | (depth ? 2 : 0);
    m_clockStart = std::chrono::steady_clock::now();
    m_framesServed = 0;
    return PXC_STATUS_NO_ERROR;
}

// Init calls this after the device has accepted its profiles, because the header's sizes and
// lenses are read back from the device.
pxcStatus PXCSenseManager::StartRecording(const simrs::CameraDesc& camera)
{
    PXCCapture::DeviceInfo info;
    m_device->QueryDeviceInfo(&info);
    PXCCapture::StreamProfileSet chosen;
    m_device->QueryStreamProfileSet(&chosen);
    vxv::Header header;
    header.model = info.model;
    header.serial = camera.serial;
    header.colorWidth = chosen.color.imageInfo.width;
    header.colorHeight = chosen.color.imageInfo.height;
    header.depthWidth = chosen.depth.imageInfo.width;
    header.depthHeight = chosen.depth.imageInfo.height;
    // The colour camera is placed relative to the depth camera. Depth is the reference and passes
    // no placement.
    header.color = CalibrationOf(m_device->QueryStreamLens(PXCCapture::STREAM_TYPE_COLOR), &camera.colorFromDepth);
    header.depth = CalibrationOf(m_device->QueryStreamLens(PXCCapture::STREAM_TYPE_DEPTH), nullptr);
    auto writer = std::make_unique<vxv::Writer>();
    QString error;
    if (!writer->Open(m_captureManager.m_recordPath, header, error))
        return PXC_STATUS_ITEM_UNAVAILABLE;
    m_captureManager.m_writer = std::move(writer);
    return PXC_STATUS_NO_ERROR;
}

namespace {

// Packed rows of an image (its pitch dropped).
bool PackedRows(PXCImage* image, int bytesPerPixel, void* out, size_t capacity)
{
    // Copies row by row, since the image's pitch may exceed the packed row length.
    PXCImage::ImageData data;
    if (!image || image->AcquireAccess(PXCImage::ACCESS_READ, &data) < PXC_STATUS_NO_ERROR)
        return false;
    const PXCImage::ImageInfo info = image->QueryInfo();
    const size_t row = size_t(info.width) * size_t(bytesPerPixel);
    // The size must match exactly, not merely fit: a 640 x 480 depth image needs 614400 bytes. On
    // a mismatch nothing is written, and access is released either way.
    const bool fits = row * size_t(info.height) == capacity && data.pitches[0] >= int(row);
    if (fits)
        for (int y = 0; y < info.height; ++y)
            std::memcpy(static_cast<uint8_t*>(out) + row * size_t(y), data.planes[0] + size_t(y) * size_t(data.pitches[0]),
                        row);
    image->ReleaseAccess(&data);
    return fits;
}

} // namespace

void PXCSenseManager::RecordFrame()
{
    vxv::Writer* writer = m_captureManager.m_writer.get();
    // A recorded frame holds colour and depth together, so a session with only one of them appends
    // no frames.
    if (!writer || !m_sample.color || !m_sample.depth)
        return;
    PXCCapture::StreamProfileSet chosen;
    m_device->QueryStreamProfileSet(&chosen);
    vxv::Frame frame;
    frame.stamp = m_sample.depth->QueryTimeStamp();
    simscene::Pose pose;
    // Entries 0 to 8 hold the rotation row by row and 9 to 11 the position. Without a pose for
    // this frame they keep their initial values.
    if (m_device->QueryFramePose(m_device->QueryFrameNumber() - 1, pose)) {
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j)
                frame.pose[size_t(3 * i + j)] = pose.rotation(i, j);
            frame.pose[size_t(9 + i)] = pose.position[i];
        }
    }
    frame.bgra.resize(int(chosen.color.imageInfo.width * chosen.color.imageInfo.height * 4));
    frame.depth.resize(size_t(chosen.depth.imageInfo.width) * size_t(chosen.depth.imageInfo.height));
    // Buffers are sized from the chosen profiles; an image of another size drops the whole frame,
    // so no half-filled one is written.
    if (!PackedRows(m_sample.color, 4, frame.bgra.data(), size_t(frame.bgra.size())) ||
        !PackedRows(m_sample.depth, 2, frame.depth.data(), frame.depth.size() * 2))
        return;
    QString error;
    writer->Append(frame, error);
}

// Needs an open reader. At the end of the file each call answers PXC_STATUS_ITEM_UNAVAILABLE until
// the position is moved back.
pxcStatus PXCSenseManager::PlaybackFrame()
{
    PXCCaptureManager& cm = m_captureManager;
    vxv::Reader* reader = cm.m_reader.get();
    if (cm.m_position >= reader->FrameCount())
        return PXC_STATUS_ITEM_UNAVAILABLE;
    if (cm.m_realtime && !cm.m_paused) {
        // Each due time is counted from the start, not from the previous frame, so small delays do
        // not add up: frame 30 is due after 999990 microseconds.
        std::this_thread::sleep_until(m_clockStart + std::chrono::microseconds(33333) * m_framesServed);
        ++m_framesServed;
    }
    vxv::Frame frame;
    QString error;
    const int index = cm.m_position;
    if (!reader->ReadFrame(index, frame, error))
        return PXC_STATUS_DATA_UNAVAILABLE;
    // The position moves on after a successful read, so a frame that fails is tried again by the
    // next call.
    if (!cm.m_paused)
        ++cm.m_position;
    cm.m_frameIndex = index;
    cm.m_frameStamp = frame.stamp;
    cm.m_framePose = frame.pose;
    const vxv::Header& h = reader->GetHeader();
    // The new images belong to the sample, whose old ones AcquireFrame has already released. Their
    // sizes come from the file header, whatever size was enabled.
    if (m_scope & 1) {
        PXCImage::ImageInfo info;
        info.width = h.colorWidth, info.height = h.colorHeight, info.format = PXCImage::PIXEL_FORMAT_RGB32;
        m_sample.color = new PXCImage(info, frame.stamp,
                                      std::vector<uint8_t>(frame.bgra.constBegin(), frame.bgra.constEnd()));
    }
    if (m_scope & 2) {
        PXCImage::ImageInfo info;
        info.width = h.depthWidth, info.height = h.depthHeight, info.format = PXCImage::PIXEL_FORMAT_DEPTH;
        std::vector<uint8_t> bytes(frame.depth.size() * 2);
        std::memcpy(bytes.data(), frame.depth.data(), bytes.size());
        m_sample.depth = new PXCImage(info, frame.stamp, std::move(bytes));
    }
    m_frameHeld = true;
    FindFaces();
    return PXC_STATUS_NO_ERROR;
}

pxcStatus PXCSenseManager::Init()
{
    // An open file takes precedence over the cameras. With a device already open the call changes
    // nothing, so streams enabled later have no effect until Close and a new Init.
    if (m_captureManager.m_reader)
        return InitPlayback();
    if (m_device)
        return PXC_STATUS_NO_ERROR;
    // The last request for each stream counts.
    std::map<int, EnabledStream> wanted;
    for (const std::vector<EnabledStream>& call : m_enableCalls)
        for (const EnabledStream& e : call)
            wanted[e.type] = e;
    if (wanted.empty())
        return PXC_STATUS_ITEM_UNAVAILABLE;

    std::map<int, int> seenOfModel;
    for (const simrs::CameraDesc& cam : m_description->cameras) {
        // CreateDevice takes the index among cameras of the same model, so the count must advance
        // before any camera is skipped. If the filter names the second of two equal models, its
        // index is 1, not 0.
        const int didx = seenOfModel[cam.model]++;
        if (m_captureManager.m_hasInfo && QString::fromUtf16(m_captureManager.m_info.serial) != cam.serial)
            continue;
        // A camera taken off the desk since this session began is unplugged.
        if (simrs::SimulatedHardware::Instance().IndexOf(cam.serial) < 0)
            continue;
        auto* capture = new PXCCapture(cam.model, m_description);
        PXCCapture::Device* device = capture->CreateDevice(didx);
        PXCCapture::StreamProfileSet set;
        bool fits = device != nullptr;
        int scope = 0;
        for (const auto& entry : wanted) {
            const EnabledStream& e = entry.second;
            if (e.type != 1 && e.type != 2 && e.type != 4) {
                fits = false;
                break;
            }
            bool found = false;
            for (const simrs::StreamProfileDesc& p : cam.profiles) {
                // Size and rate must match exactly, and the first matching profile is taken; there
                // is no fallback to a near one.
                if (p.stream != e.type || p.width != e.width || p.height != e.height || p.fps != e.fps)
                    continue;
                PXCCapture::StreamProfile profile;
                profile.imageInfo.width = p.width;
                profile.imageInfo.height = p.height;
                profile.imageInfo.format = p.format == simrs::PixelFormat::RGB32   ? PXCImage::PIXEL_FORMAT_RGB32
                                           : p.format == simrs::PixelFormat::Y8 ? PXCImage::PIXEL_FORMAT_Y8
                                                                                 : PXCImage::PIXEL_FORMAT_DEPTH;
                profile.frameRate.min = profile.frameRate.max = p.fps;
                profile.options = e.options;
                set[PXCCapture::StreamType(e.type)] = profile;
                found = true;
                break;
            }
            fits = fits && found;
            scope |= e.type;
        }
        // A missing device has already made fits false, so the call never goes through null. On
        // success the session keeps both objects until Close.
        if (fits && device->SetStreamProfileSet(&set) == PXC_STATUS_NO_ERROR) {
            m_capture = capture;
            m_device = device;
            m_scope = scope;
            m_captureManager.m_device = device;
            m_clockStart = std::chrono::steady_clock::now();
            m_framesServed = 0;
            // Close also forgets the enabled streams and the record path, so after this failure
            // the caller must set both again before retrying Init.
            if (!m_captureManager.m_recordPath.isEmpty() && StartRecording(cam) < PXC_STATUS_NO_ERROR) {
                Close();
                return PXC_STATUS_ITEM_UNAVAILABLE;
            }
            return PXC_STATUS_NO_ERROR;
        }
        // The device goes before the capture that created it, the same order Close uses.
        if (device)
            device->Release();
        capture->Release();
    }
    return PXC_STATUS_ITEM_UNAVAILABLE;
}

pxcStatus PXCSenseManager::AcquireFrame(bool, int)
{
    // A frame still held is released here, so image pointers taken from the previous sample must
    // not be used after this call.
    if (m_frameHeld)
        ReleaseFrame();
    if (m_playing)
        return PlaybackFrame();
    if (!m_device)
        return PXC_STATUS_HANDLE_INVALID;
    // Frames come at the camera's 30 per second.
    std::this_thread::sleep_until(m_clockStart + std::chrono::microseconds(33333) * m_framesServed);
    // The count advances before the read, so a failed read still uses up its time slot. The first
    // frame is due at once, the second after 33333 microseconds.
    ++m_framesServed;
    const pxcStatus status = m_device->ReadStreams(PXCCapture::StreamType(m_scope), &m_sample);
    // Zero and positive statuses, such as warnings, count as a frame; negative ones leave
    // QuerySample answering null.
    m_frameHeld = status >= PXC_STATUS_NO_ERROR;
    if (m_frameHeld) {
        Segment();
        FindFaces();
        RecordFrame();
    }
    return status;
}

PXCCapture::Sample* PXCSenseManager::QuerySample()
{
    // This is the same member each time; its images are valid until ReleaseFrame or the next
    // AcquireFrame.
    return m_frameHeld ? &m_sample : nullptr;
}

void PXCSenseManager::ReleaseFrame()
{
    m_sample.ReleaseImages();
    m_frameHeld = false;
}

// May run more than once: the destructor calls it again after an explicit Close, and the pointers
// set to null prevent a second release.
void PXCSenseManager::Close()
{
    ReleaseFrame();
    if (m_device)
        m_device->Release();
    if (m_capture)
        m_capture->Release();
    m_device = nullptr;
    m_capture = nullptr;
    // Dropping the writer writes the file's index.
    m_captureManager = PXCCaptureManager();
    m_playing = false;
    m_enableCalls.clear();
    m_scope = 0;
    // Pointers from Query3DSeg and QueryFace end here, and modules must be enabled again for the
    // next session.
    m_segmentation.reset();
    m_face.reset();
}
