/*
 * Fuses one or more recorded depth camera files into a single volume. Open adds a recording with
 * its cameras, transform and frame range to five vectors that share one index. PrepareFrames and
 * CreateVolume must run before Process, since the frame size check reads the header and each
 * starting pose builds on the base pose. ProcessDevices then walks the recordings one after
 * another: BeginDevice places the tracker, FuseFrame feeds it a frame, and shots are grabbed on
 * the way. The tracker is shared between threads, so it is used under FusionLock.
 */
#include "Sources/Mesh/FileFusion/OrbFileFusion.h"

#include "Sources/Calibration/MultiFusion/MultiFusionCalibration.h"
#include "Sources/Device/CoordinateMapping/Mapper/RecCoordinateMapper.h"
#include "Sources/Device/RealSense/FileDevice/RecIntelFileDevice.h"
#include "Sources/Mesh/FileFusion/OrbFileFusionThread.h"
#include "Sources/Mesh/FileFusion/ReceivedRecordings.h"
#include "Sources/Mesh/Fusion/FusionFrameFormat.h"
#include "Sources/Mesh/FusionImp/FusionTracker.h"
#include "Sources/Utils/Geometry/RigidTransform.h"
#include "Sources/Utils/IntelParameters/FusionPreset.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "render/timer/PerfTimer.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

// A range of one frame has no progress to speak of.
float Fraction(int done, int span) { return span > 0 ? float(done) / float(span) : 0.0f; }

// Used when no calibration pair names a recording's serial; BeginDevice then starts that recording
// at the base pose itself.
constexpr std::array<float, 16> kIdentity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

} // namespace

OrbFileFusion::OrbFileFusion() = default;

OrbFileFusion::~OrbFileFusion()
{
    // The thread was given a plain pointer to this object, so it has to end before the members go.
    StopThread();
    // The mesh and texturing workers read the tracker and the devices' models.
    StopMeshThread();
    StopTexturingThread();
    Close();
}

// Nothing is stored until the file is open and its range is known, so a failed call leaves the
// earlier recordings and their indices as they were.
bool OrbFileFusion::Open(const QString& path)
{
    if (!GetCalibration())
        return false;
    auto device = std::make_unique<RecIntelFileDevice>();
    const std::wstring wide = path.toStdWString();
    if (!device->OpenFile(wide.c_str(), RecIntelFileDevice::PlaybackMode, false)) {
        LogHub::LogCString("Can't initialize file device", false);
        return false;
    }
    device->SetRealtime(false);
    device->SetPause(true);
    device->Rewind();
    device->Rewind();

    StreamCameraParams colour, depth;
    RecCoordinateMapper(device.get()).GetCalibration(colour, depth);
    const std::string serial = device->GetDeviceInfo()->Identifier();
    const CalibrationPair* pair = GetCalibration()->FindPairByTarget(serial);

    const int last = device->GetFrameCount() - 1;
    const int startTime = GetPreset() ? GetPreset()->FusionStartTime : 0;
    // The start time is an offset from the current frame's time stamp, in units of 10000 ticks:
    // 1500 adds 15,000,000. It is widened to 64 bits before the multiplication, as an int product
    // would overflow from 214749 on.
    const int64_t start = device->GetFrameTimeStamp() + int64_t(startTime) * 10000;
    device->SeekToTimeStamp(start);
    device->SeekToTimeStamp(start);
    // A seek by time places the next read; the frame read there is current.
    device->ReadFrame();
    // The range starts at the frame the seek really reached, not at a computed one, and ends at
    // the last frame, both included.
    const int first = device->GetFrameIndex();

    // The five vectors grow together; a push missing from one would pair a device with another
    // recording's camera or transform.
    m_devices.push_back(std::move(device));
    m_colourCameras.push_back(colour);
    m_depthCameras.push_back(depth);
    m_transforms.push_back(pair ? pair->Transform : kIdentity);
    m_ranges.emplace_back(first, last);
    return true;
}

// Destroys the devices, so pointers obtained from GetDevice must not be used afterwards.
void OrbFileFusion::Close()
{
    m_devices.clear();
    m_colourCameras.clear();
    m_depthCameras.clear();
    m_transforms.clear();
    m_ranges.clear();
}

bool OrbFileFusion::SetFrameRange(int index, int first, int last)
{
    if (index < 0 || index >= int(m_ranges.size()))
        return false;
    // Both ends are included: {10, 19} fuses ten frames, and a last below first fuses none.
    m_ranges[size_t(index)] = {first, last};
    return true;
}

std::pair<int, int> OrbFileFusion::GetFrameRange(int index) const
{
    if (index < 0 || index >= int(m_ranges.size()))
        return {-1, -1};
    return m_ranges[size_t(index)];
}

bool OrbFileFusion::DeleteRecordedFiles()
{
    // The paths are gathered before Close, because GetDevicePath reads them from the devices that
    // Close destroys.
    std::vector<QString> present;
    for (int n = 0; n < GetDeviceCount(); ++n) {
        const QString path = receivedrecordings::ContainedRecordingPath(m_removableFolder, GetDevicePath(n));
        if (path.isEmpty())
            continue;
        // A file that cannot be opened for reading, such as one already gone, is left out and so
        // does not count as a failed removal.
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            present.push_back(path);
    }
    // The devices go before their files, since some platforms refuse to delete a file that is
    // still open.
    Close();
    // Every removal counts: a file left behind is a failure to report.
    bool removed = true;
    // The removal stands to the left of &&, so it is tried for each path even after an earlier one
    // failed.
    for (const QString& path : present)
        removed = QFile::remove(path) && removed;
    return removed;
}

QString OrbFileFusion::GetDevicePath(int index) const
{
    const RecIntelFileDevice* device = GetDevice(index);
    return device ? QString::fromStdWString(device->Path()) : QString();
}

int32_t OrbFileFusion::GetDeviceKind(int index) const
{
    const RecIntelFileDevice* device = GetDevice(index);
    return device ? device->GetDeviceInfo()->Kind() : -1;
}

// The pointer is not owned by the caller; an index out of range gives null.
RecIntelFileDevice* OrbFileFusion::GetDevice(int index) const
{
    return index >= 0 && index < GetDeviceCount() ? m_devices[size_t(index)].get() : nullptr;
}

// ---- Session ----

bool OrbFileFusion::PrepareFrames()
{
    // The first recording sets the format for the whole run; FuseFrame refuses depth frames of
    // another size.
    RecIntelFileDevice* device = GetDevice(0);
    if (!device)
        return false;
    FillFrameFormat(Header(), device->GetColorFrame()->Info(), device->GetDepthFrame()->Info());
    return true;
}

bool OrbFileFusion::CreateVolume()
{
    if (m_devices.empty())
        return false;
    m_baseSerial.clear();
    for (const auto& device : m_devices) {
        const CutData* cut = GetCalibration() ? GetCalibration()->FindBySerial(device->GetDeviceInfo()->Identifier())
                                              : nullptr;
        // The loop does not stop at a match: with several devices marked as base the last one
        // wins, and with none the serial stays empty.
        if (cut && cut->UseAsVolumeBase != 0)
            m_baseSerial = cut->Serial;
    }
    CreateTracker(m_baseSerial);
    // Taken before any frame is fused, this is the pose to which BeginDevice relates each
    // recording.
    m_baseTransform = GetCurrentPose();
    return true;
}

void OrbFileFusion::Start()
{
    // A run still going is finished first, so that two workers do not feed the same tracker.
    StopThread();
    m_thread = std::make_unique<OrbFileFusionThread>(this);
    m_thread->Begin();
}

void OrbFileFusion::StopThread()
{
    if (!m_thread)
        return;
    m_thread->Finish();
    m_thread.reset();
}

void OrbFileFusion::Reset(bool clearVolume)
{
    OrbFusion::Reset(clearVolume);
    {
        std::lock_guard<std::recursive_mutex> hold(FusionLock());
        if (FusionTracker* tracker = GetTracker())
            tracker->Reset(clearVolume);
    }
    // The shots are dropped whatever clearVolume says.
    FirstShots().clear();
    CompressedShots().clear();
    ClearShots();
}

// ---- The worker's run ----

bool OrbFileFusion::BeginDevice(int n)
{
    const std::array<float, 16>& t = m_transforms[size_t(n)];
    const std::array<float, 16>& b = m_baseTransform;
    // The stored floats multiplied as rows: in column terms the base pose
    // after the target-to-base transform.
    std::array<float, 16> pose{};
    // The order of the factors matters. If t only moves by (1, 0, 0), held in elements 12 to 14,
    // and the first row of b is (0, 1, 0), the product's move is (0, 1, 0) plus b's own: the base
    // pose turns the offset.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k < 4; ++k)
                pose[size_t(4 * r + c)] += t[size_t(4 * r + k)] * b[size_t(4 * k + c)];
    RecIntelFileDevice* device = GetDevice(n);
    {
        std::lock_guard<std::recursive_mutex> hold(FusionLock());
        FusionTracker* tracker = GetTracker();
        if (!tracker)
            return false;
        const StreamCameraParams& depth = m_depthCameras[size_t(n)];
        tracker->SetIntrinsics(depth.fx, depth.fy, depth.cx, depth.cy);
        tracker->SetInitialPose(pose);
        // False, unlike a Reset that clears the volume, because the frames of all devices go into
        // one volume.
        tracker->Reset(false);
        // The cut is set anew for each device, so it is on only for the recording whose serial the
        // selected cut data names.
        if (const CutData* base = GetSelectedCutData())
            tracker->SetCutEnabled(base->UseCutCylinder != 0 && base->Serial == device->GetDeviceInfo()->Identifier());
    }
    // The count is kept per device, as GrabShotOnAngle multiplies it by the step to find the next
    // angle due.
    m_shotsGrabbed = 0;
    if (!device->SeekToFrame(m_ranges[size_t(n)].first)) {
        LogHub::LogCString("Can't retrieve frame", false);
        return false;
    }
    return true;
}

// Any false ends the whole run, as ProcessDevices does not skip frames. Seek time is added to
// playback; the rest, including the wait for the lock, to fusing.
bool OrbFileFusion::FuseFrame(int n, int i, Timings* timings)
{
    RecIntelFileDevice* device = GetDevice(n);
    PerfTimer watch;
    watch.Restart();
    if (!device->SeekToFrame(i)) {
        LogHub::LogCString("Can't retrieve frame", false);
        return false;
    }
    if (timings)
        timings->playback += watch.ElapsedSeconds();
    watch.Restart();
    const std::vector<uint8_t>& depthBytes = device->GetDepthFrame()->Data();
    const std::vector<uint8_t>& colour = device->GetColorFrame()->Data();
    // The tracker reads frames of the first recording's size: a recording of
    // another size would be read past its end.
    const size_t pixels = size_t(std::max(0, Header().depthWidth)) * size_t(std::max(0, Header().depthHeight));
    // Depth takes two bytes a pixel: 640 x 480 is 307200 pixels, so exactly 614400 bytes are
    // expected.
    if (depthBytes.size() != pixels * 2) {
        LogHub::LogCString("Recording size differs from the first recording", false);
        return false;
    }
    const auto* depth = reinterpret_cast<const uint16_t*>(depthBytes.data());
    // Colour needs four bytes for each depth pixel; a shorter buffer is replaced by null, so that
    // it is not read past its end.
    const uint8_t* registered = colour.size() >= pixels * 4 ? colour.data() : nullptr;
    bool tracked = false;
    {
        std::lock_guard<std::recursive_mutex> hold(FusionLock());
        FusionTracker* tracker = GetTracker();
        // Without a tracker this stays false and the run ends as if tracking were lost.
        tracked = tracker && tracker->ProcessFrame(depth, registered, false, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    }
    if (timings)
        timings->fusing += watch.ElapsedSeconds();
    if (!tracked) {
        LogHub::LogCString("Tracking lost!", false);
        return false;
    }
    return true;
}

bool OrbFileFusion::IsHighCamera(int n) const
{
    const FullBodyData* body = GetCalibration() ? GetCalibration()->GetFullBodyData() : nullptr;
    // Without full body data no device is the high one, and the run takes no face shot.
    return body && body->HighCameraSerial == GetDevice(n)->GetDeviceInfo()->Identifier();
}

void OrbFileFusion::TakeFaceShot(int n, bool angleShotTaken)
{
    LogHub::LogCString("Grabbing Face Texture", false);
    // An angle shot reported for this same frame serves as the face shot, which spares a second
    // grab.
    if (!angleShotTaken) {
        GrabShot(n, GetDevice(n)->GetColorFrame()->Data().data());
        ++m_shotsGrabbed;
    }
    // Points at the newest entry of FirstShots; an empty list would give -1.
    Header().faceTextureShot = int(FirstShots().size()) - 1;
}

bool OrbFileFusion::Process()
{
    const std::shared_ptr<const Preset>& preset = GetPreset();
    if (preset && preset->AlternativeFileFuse)
        return ProcessReverse();
    // This timer spans the whole run, face detection included, so it exceeds the sum of the two
    // times logged below.
    PerfTimer total;
    total.Restart();
    Timings timings;
    if (!ProcessDevices(false, &timings))
        return false;
    LogHub::Log(QString::asprintf("Total Frames Processed: %d Processing Time: %f seconds", m_framesProcessed,
                                  total.ElapsedSeconds()),
                false);
    LogHub::Log(QString::asprintf("Playback Time: %f Fusing Time: %f", timings.playback, timings.fusing), false);
    return true;
}

bool OrbFileFusion::ProcessReverse()
{
    if (!ProcessDevices(true, nullptr))
        return false;
    LogHub::Log(QString::asprintf("Files Fusion Done. Total Frames Processed: %d", m_framesProcessed), false);
    return true;
}

// Every frame of every device, forwards or (reverse) from the last frame
// down; the high camera's face shot at the last frame processed, shots by
// angle limited to one turn on the high camera of a reverse run; then face
// detection on the face shot's frame.
bool OrbFileFusion::ProcessDevices(bool reverse, Timings* timings)
{
    const std::shared_ptr<const Preset>& preset = GetPreset();
    // A step of 0, also used without a preset, turns the shots by angle off.
    const float step = preset ? preset->GrabTextureByAngle : 0.0f;
    m_framesProcessed = 0;
    int faceDevice = -1, faceFrame = -1;
    for (int n = 0; n < GetDeviceCount(); ++n) {
        if (!BeginDevice(n))
            return false;
        const auto [first, last] = m_ranges[size_t(n)];
        const bool high = IsHighCamera(n);
        // The last frame processed is the range's first one in a reverse run: with range 10 to 14,
        // i goes 14, 13, 12, 11, 10 and the face shot falls on 10.
        const int faceAt = reverse ? first : last;
        for (int k = 0; k <= last - first; ++k) {
            const int i = reverse ? last - k : first + k;
            if (!FuseFrame(n, i, timings))
                return false;
            // Fetched after FuseFrame, whose seek changes the device's current frame.
            const uint8_t* pixels = GetDevice(n)->GetColorFrame()->Data().data();
            const bool angleShot = step > 0 && GrabShotOnAngle(n, pixels, step, reverse && high);
            if (high && i == faceAt) {
                TakeFaceShot(n, angleShot);
                faceDevice = n;
                faceFrame = i;
            }
            // Frames are counted across devices, but the fraction is that of the current device,
            // so progress starts over with each recording.
            if (m_framesProcessed % 30 == 0)
                LogHub::Progress(Fraction(k, last - first), "Processing");
            ++m_framesProcessed;
        }
    }
    if (faceDevice >= 0 && faceFrame >= 0)
        DetectFace(faceDevice, faceFrame);
    return true;
}

void OrbFileFusion::DetectFace(int device, int frame)
{
    // A second device is opened on the same file, which leaves the playback position of the fused
    // one alone.
    RecIntelFileDevice face;
    const std::wstring path = GetDevice(device)->Path();
    bool detected = false;
    if (face.OpenFile(path.c_str(), RecIntelFileDevice::PlaybackMode, true)) {
        face.SeekToFrame(frame);
        face.SeekToFrame(frame);
        detected = face.HasFaceRect();
    }
    // Cleared before the result is looked at, so a failed detection leaves no rectangle from an
    // earlier run.
    SetFaceShotRect(false, {});
    if (!detected)
        return;
    int left = 0, top = 0, right = 0, bottom = 0;
    face.GetFaceRect(left, top, right, bottom);
    // The edges are inclusive, hence the + 1: left 100 and right 199 make a width of 100.
    SetFaceShotRect(true, {left, top, right - left + 1, bottom - top + 1});
    LogHub::Log(QStringLiteral("Face detected"), false);
}

float OrbFileFusion::TotalRotation() const
{
    std::lock_guard<std::recursive_mutex> hold(FusionLock());
    const FusionTracker* tracker = GetTracker();
    return tracker ? tracker->GetTotalRotation() : 0.0f;
}

bool OrbFileFusion::GrabShotOnAngle(int device, const uint8_t* pixels, double step, bool limited)
{
    const double angle = std::fabs(double(TotalRotation()) * 180.0 / 3.141592653589793);
    // With step 30, shots fall due above 0, 30 and 60 degrees. One call counts at most one shot,
    // so after a jump to 95 degrees the next frames catch up. The negated test also turns a NaN
    // angle away.
    if (!(angle > m_shotsGrabbed * step))
        return false;
    if (!limited) {
        GrabShot(device, pixels);
        ++m_shotsGrabbed;
        return true;
    }
    // Whole degrees divide a turn; a step below one degree would divide by 0.
    const int perTurn = int(step) > 0 ? 360 / int(step) : int(360.0 / step);
    // Step 30 gives 12 per turn: counts 1 to 11 grab a shot, while count 0 and those from 12 on
    // only advance the counter.
    if (m_shotsGrabbed > 0 && m_shotsGrabbed < perTurn)
        GrabShot(device, pixels);
    ++m_shotsGrabbed;
    return true;
}

bool OrbFileFusion::GrabShot(int device, const uint8_t* pixels)
{
    FusionShot shot = FusionShot::Default();
    shot.SetInt32At(0, device);
    shot.SetColourCamera(m_colourCameras[size_t(device)]);
    shot.SetDepthCamera(m_depthCameras[size_t(device)]);
    // A copy, inverted in place for the shot; the current pose itself stays as it is.
    std::array<float, 16> pose = GetCurrentPose();
    RigidTransform::Invert(pose.data());
    shot.SetPose(pose);
    shot.SetKind(FusionShot::kCameraShot);
    // The device's own frame: recordings may differ in size.
    const size_t bytes = GetDevice(device)->GetColorFrame()->Data().size();
    return AddShot(pixels, bytes, Header().colorPixelType, shot);
}
