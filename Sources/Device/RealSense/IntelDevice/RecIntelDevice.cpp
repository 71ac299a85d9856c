/*
 * Presents a live camera session as a device with colour, depth, infrared, segmented and point
 * cloud frames. Data reaches callers in two ways: listener threads copy new images into the
 * device's buffers and frames, and the session's frame callback hands the latest images straight
 * to the complex-frame listeners. Opening, closing, emitter switches and mode changes are
 * serialised by one operation mutex, and the complex-frame listeners have their own. Mode changes
 * stop the started streams, apply the change, format the frames again and resume. Calibration and
 * projection calls go through the projection lock of the session's buffers.
 */
#include "Sources/Device/RealSense/IntelDevice/RecIntelDevice.h"
#include "Sources/Device/ComplexFrameListeners.h"

#include "Sources/Device/ComplexFrame.h"
#include "Sources/Device/DevicesConfig.h"
#include "Sources/Device/RealSense/FaceTracking/FaceTrackingModule.h"
#include "Sources/Device/RealSense/IntelDevice/IntelListener.h"
#include "Sources/Device/RealSense/IntelDeviceParameter/ParameterRegistry.h"
#include "Sources/Device/RealSense/Segmentation/IntelSegmentation.h"
#include "Sources/Device/RealSense/Simulated/PXCProjection.h"
#include "Sources/Device/RealSense/Streams/ModelParameterPush.h"
#include "Sources/Utils/SettingsGroups/Settings.h"

#include <algorithm>

namespace {

constexpr int kLaserPowerParameter = 0;
constexpr int kLaserPowerProperty = 0x10000;

// Gives the laser power from the settings block for this camera model, or 0 when the settings have
// no such block.
int LaserPowerOfBlock(const char* modelName)
{
    const IntelModelParams models = Settings::CurrentIntelModel();
    const IntelParams* block = models.ByModel(QString::fromLatin1(modelName));
    return block ? block->LaserPower : 0;
}

} // namespace

// Without a session the constructor ends after the distortion decision, so no buffers, frame
// formats or threads exist. With one, the buffers and formats come before the threads, because a
// listener uses them from its first step.
RecIntelDevice::RecIntelDevice(IntelCameraSession* session)
    : m_session(session)
{
    m_distortionsSetting = Settings::General().Distortions;
    m_useDistortion = DistortionDecision(m_distortionsSetting, GetCameraModel());
    if (!m_session)
        return;
    m_session->QueryDepthDistortion(m_distortion);

    // Sizes are in bytes: two per depth pixel, three per colour or segmented pixel, one per
    // infrared pixel. A 640 x 480 stream therefore needs 614,400 bytes for depth, 921,600 for
    // colour and 307,200 for infrared.
    const IntelStreamSizes sizes = IntelSampleBuffers::SizesFor(QString::fromLatin1(GetModelName()), CurrentModeBits());
    m_buffers[DepthSlot].resize(size_t(sizes.depthWidth) * size_t(sizes.depthHeight) * 2);
    m_buffers[ColourSlot].resize(size_t(sizes.colourWidth) * size_t(sizes.colourHeight) * 3);
    m_buffers[InfraredSlot].resize(size_t(sizes.depthWidth) * size_t(sizes.depthHeight));
    m_buffers[SegmentedSlot].resize(size_t(sizes.segmentationWidth) * size_t(sizes.segmentationHeight) * 3);

    m_info.SetIdentifier(m_session->Serial());
    m_info.SetModelName(m_session->Name());
    const std::string& id = m_info.Identifier();

    RecFrameInfo colour;
    colour.Init(id, sizes.colourWidth, sizes.colourHeight, RecFrameInfo::Rgb24, RecFrameInfo::ColorStream);
    m_colourFrame.SetFormat(this, colour);
    float fx = 0, fy = 0, cx = 0, cy = 0;
    m_session->GetDepthIntrinsics(&fx, &fy, &cx, &cy);
    RecFrameInfo depth;
    depth.Init(id, sizes.depthWidth, sizes.depthHeight, RecFrameInfo::Depth16, RecFrameInfo::DepthStream);
    depth.SetIntAttribute("MIN_DEPTH", 0);
    depth.SetIntAttribute("MAX_DEPTH", 10000);
    // UpdateDepthFieldOfView sets this again once streaming has started.
    depth.SetFovFromFocalLength(fx, fy);
    m_depthFrame.SetFormat(this, depth);
    RecFrameInfo ir;
    ir.Init(id, sizes.depthWidth, sizes.depthHeight, RecFrameInfo::Infrared8, RecFrameInfo::InfraredStream);
    m_irFrame.SetFormat(this, ir);
    // The segmented picture has the segmentation size; its info says so.
    RecFrameInfo segmented;
    segmented.Init(id, sizes.segmentationWidth, sizes.segmentationHeight, RecFrameInfo::Rgb24,
                   RecFrameInfo::ColorStream);
    m_segmentedFrame.SetFormat(this, segmented);
    RecFrameInfo cloud;
    cloud.Init(id, sizes.depthWidth, sizes.depthHeight, RecFrameInfo::PointCloud, RecFrameInfo::PointCloudStream);
    m_pointFrame.SetFormat(this, cloud);

    m_threads[ColourSlot] = MakeListener(ColourSlot);
    m_threads[DepthSlot] = MakeListener(DepthSlot);
    // This listener is made but not begun; StartSlot begins it when its stream is wanted. The
    // infrared listener is not even made until then.
    m_threads[SegmentedSlot] = MakeListener(SegmentedSlot);
    m_threads[ColourSlot]->Begin();
    m_threads[DepthSlot]->Begin();
    m_session->AddFrameListener(this);
}

RecIntelDevice::~RecIntelDevice()
{
    if (m_session)
        m_session->RemoveFrameListener(this);
    // Depth comes before colour, as in IntelDepthListener::Step. Holding colour alone would let
    // that step take the depth lock and then wait for colour, while End below waits for the step.
    m_depthLock.LockSlow();
    m_colourLock.LockSlow();
    m_irLock.LockSlow();
    // A thread waiting for a lock it cannot get skips its step, so stopping
    // with the locks held cannot stall.
    for (std::unique_ptr<IntelListener>& thread : m_threads) {
        if (thread)
            thread->End();
        thread.reset();
    }
    Close();
    m_irLock.Unlock();
    m_colourLock.Unlock();
    m_depthLock.Unlock();
}

std::unique_ptr<IntelListener> RecIntelDevice::MakeListener(int slot)
{
    switch (slot) {
    case ColourSlot: return std::make_unique<IntelColorListener>(this);
    case DepthSlot: return std::make_unique<IntelDepthListener>(this);
    case InfraredSlot: return std::make_unique<IntelIRListener>(this);
    default: return std::make_unique<Intel3DSegColorListener>(this);
    }
}

// The point cloud has no slot, because the depth listener computes it on its own thread. Callers
// handle that stream before they ask for a slot, and -1 marks a type without one.
int RecIntelDevice::SlotOf(int streamType)
{
    switch (streamType) {
    case InfraredStream: return InfraredSlot;
    case ColorStream: return ColourSlot;
    case DepthStream: return DepthSlot;
    case SegmentedColorStream: return SegmentedSlot;
    default: return -1;
    }
}

// Asks about each mode bit separately and joins the answers, so modes 1 and 4 together give 5.
// Without a session the result is 0.
int RecIntelDevice::CurrentModeBits() const
{
    if (!m_session)
        return 0;
    int bits = 0;
    for (int bit : {1, 2, 4})
        if (m_session->IsModeEnabled(bit))
            bits |= bit;
    return bits;
}

// Setting 1 turns the correction on only for camera models 0 and 2, setting 2 for every model, and
// other settings turn it off. With setting 1, model 1 gives 0; with setting 2 it gives 1.
int RecIntelDevice::DistortionDecision(int setting, int cameraModel)
{
    switch (setting) {
    case 1: return cameraModel == 0 || cameraModel == 2 ? 1 : 0;
    case 2: return 1;
    default: return 0;
    }
}

// The decision is stored, so a changed setting has no effect on it until this runs.
void RecIntelDevice::UpdateDistortionDecision()
{
    m_distortionsSetting = Settings::General().Distortions;
    m_useDistortion = DistortionDecision(m_distortionsSetting, GetCameraModel());
}

bool RecIntelDevice::OpenImpl(bool, bool, int colorResolution)
{
    std::lock_guard<std::mutex> lock(m_operationMutex);
    // The resolution is kept even when streaming then fails to start.
    m_colourResolution = colorResolution;
    if (!m_session || !m_session->StartStreaming())
        return false;
    UpdateDepthFieldOfView();
    return true;
}

void RecIntelDevice::CloseImpl()
{
    std::lock_guard<std::mutex> lock(m_operationMutex);
    if (m_session)
        m_session->StopStreaming();
}

bool RecIntelDevice::StartListen()
{
    std::lock_guard<std::mutex> lock(m_operationMutex);
    if (!m_listening) {
        // The operation mutex is not recursive and is already held here, so this calls EmitterOn
        // directly; SetEmitterEnabled would lock it again and hang. A repeated StartListen leaves
        // the emitter alone, and the result is true even if the power could not be set.
        EmitterOn();
        m_listening = true;
    }
    return true;
}

bool RecIntelDevice::EndListen()
{
    std::lock_guard<std::mutex> lock(m_operationMutex);
    if (m_listening) {
        EmitterOff();
        m_listening = false;
    }
    return true;
}

PXCCapture::Device* RecIntelDevice::SdkDevice() const
{
    return m_session ? m_session->CaptureDevice() : nullptr;
}

// A negative remembered power means that nothing is remembered. Only the first of several calls in
// a row reads the settings block, so a later change to the block does not replace the remembered
// value.
bool RecIntelDevice::EmitterOff()
{
    // The block's power is what comes back on; the camera gets 0 without the
    // block or the user's value changing.
    if (m_rememberedLaserPower < 0)
        m_rememberedLaserPower = LaserPowerOfBlock(GetModelName());
    return SetParameterTransient(kLaserPowerParameter, 0);
}

bool RecIntelDevice::EmitterOn()
{
    // With a block power of 16, EmitterOff remembers 16 and sends 0, and this then sends 16 and
    // forgets it. A remembered 0 counts as a value too, so it is sent as it is. Unlike switching
    // off, this goes through the storing SetParameter.
    const int power = m_rememberedLaserPower >= 0 ? m_rememberedLaserPower : LaserPowerOfBlock(GetModelName());
    m_rememberedLaserPower = -1;
    return SetParameter(kLaserPowerParameter, power);
}

void RecIntelDevice::SetEmitterEnabled(bool enabled)
{
    std::lock_guard<std::mutex> lock(m_operationMutex);
    if (enabled)
        EmitterOn();
    else
        EmitterOff();
}

bool RecIntelDevice::IsEmitterEnabled()
{
    // The start value is positive, so without an SDK device the emitter reads as enabled. The cast
    // below drops fractions, so a power under 1 counts as off.
    float value = 32767.0f;
    if (PXCCapture::Device* device = SdkDevice())
        device->QueryProperty(kLaserPowerProperty, &value);
    return int(value) > 0;
}

// Stream types without a case here, the segmented one among them, give null.
RecFrame* RecIntelDevice::GetFrame(int streamType)
{
    switch (streamType) {
    case InfraredStream: return &m_irFrame;
    case ColorStream: return GetColorFrame();
    case DepthStream: return GetDepthFrame();
    case PointCloudStream: return &m_pointFrame;
    default: return nullptr;
    }
}

// Does nothing while the slot is on and its loop is still running. A loop that has finished is
// begun again, and a missing listener is made first. A failed Begin leaves the listener marked
// finished, so the next call tries again although the slot is marked on.
void RecIntelDevice::StartSlot(int slot)
{
    if (m_streamOn[slot] && m_threads[slot] && !m_threads[slot]->IsFinished())
        return;
    if (!m_threads[slot])
        m_threads[slot] = MakeListener(slot);
    m_threads[slot]->Begin();
    m_streamOn[slot] = true;
}

void RecIntelDevice::StopSlot(int slot)
{
    if (!m_streamOn[slot])
        return;
    // End waits for the loop, so this must not run on the listener's own thread. The listener
    // object is kept and can be begun again.
    if (m_threads[slot])
        m_threads[slot]->End();
    m_streamOn[slot] = false;
}

bool RecIntelDevice::StartStream(int streamType)
{
    // The point cloud is only a flag read by the depth listener, so new clouds come from that
    // thread only while it is taking depth images.
    if (streamType == PointCloudStream) {
        m_pointCloudOn = true;
        return true;
    }
    const int slot = SlotOf(streamType);
    if (slot >= 0 && m_session)
        StartSlot(slot);
    // True is also returned for an unknown stream type or a missing session; IsStreamStarted tells
    // whether the stream is really marked on.
    return true;
}

bool RecIntelDevice::IsStreamStarted(int streamType)
{
    if (streamType == PointCloudStream)
        return m_pointCloudOn;
    const int slot = SlotOf(streamType);
    return slot >= 0 && m_streamOn[slot];
}

bool RecIntelDevice::StopStream(int streamType)
{
    if (streamType == PointCloudStream) {
        m_pointCloudOn = false;
        return true;
    }
    const int slot = SlotOf(streamType);
    if (slot >= 0)
        StopSlot(slot);
    return true;
}

bool RecIntelDevice::SetParameter(int id, int value)
{
    inteldeviceparameter::ParameterRegistry* registry = m_session ? m_session->Registry() : nullptr;
    return registry && registry->SetValue(id, SdkDevice(), value);
}

// Takes the same path as SetParameter but uses the registry call that does not store the value.
// EmitterOff relies on this to send 0 while leaving the configured power alone.
bool RecIntelDevice::SetParameterTransient(int id, int value)
{
    inteldeviceparameter::ParameterRegistry* registry = m_session ? m_session->Registry() : nullptr;
    return registry && registry->SetValueNoStore(id, SdkDevice(), value);
}

// A missing registry gives 0, which callers cannot tell from a parameter whose value is 0.
int RecIntelDevice::GetParameter(int id)
{
    inteldeviceparameter::ParameterRegistry* registry = m_session ? m_session->Registry() : nullptr;
    return registry ? registry->GetValue(id, SdkDevice()) : 0;
}

// Codes 42 to 45 select the depth fx, fy, cx and cy, and 46 to 49 the same four for colour. Code
// 47 takes the colour branch, and (47 - 42) % 4 = 1 picks fy. A code outside the range, or a
// missing session, leaves the output untouched, so callers should set it beforehand.
void RecIntelDevice::GetIntrinsic(int code, float* out)
{
    if (!out || !m_session || code < 42 || code > 49)
        return;
    float v[4] = {0, 0, 0, 0};
    if (code <= 45)
        m_session->GetDepthIntrinsics(&v[0], &v[1], &v[2], &v[3]);
    else
        m_session->GetColorIntrinsics(&v[0], &v[1], &v[2], &v[3]);
    *out = v[(code - 42) % 4];
}

void RecIntelDevice::SaveIntrinsicsToConfig()
{
    // The keys must stay in the order of codes 42 to 45, because the loop pairs them by index.
    // Only the depth values are stored, under the camera's serial.
    static const char* const kKeys[4] = {"dfx", "dfy", "dcx", "dcy"};
    const std::string& serial = m_info.Identifier();
    for (int i = 0; i < 4; ++i) {
        // GetIntrinsic may write nothing, in which case 0 is stored for the key.
        float value = 0.0f;
        GetIntrinsic(42 + i, &value);
        SetDeviceConfigFloat(serial.c_str(), kKeys[i], value);
    }
    SaveDevicesConfig();
}

bool RecIntelDevice::ApplyStoredParameters()
{
    if (!m_session || !m_session->Registry())
        return false;
    return PushModelParameters(*m_session->Registry(), SdkDevice(), false, ParameterPushRule::Ordinary);
}

bool RecIntelDevice::ApplyStoredParametersForMode()
{
    if (!m_session || !m_session->Registry())
        return false;
    // Face tracking mode selects the head scan rule for the push; ApplyStoredParameters uses the
    // ordinary rule whatever the mode.
    const ParameterPushRule rule =
        m_session->IsModeEnabled(IntelCameraSession::FaceTracking) ? ParameterPushRule::HeadScan : ParameterPushRule::Ordinary;
    return PushModelParameters(*m_session->Registry(), SdkDevice(), true, rule);
}

// Needs a session, which is not checked here; RestartAround has checked it before calling. A mode
// change can alter the colour and segmentation sizes, so both formats are built again from the
// buffers' current sizes.
void RecIntelDevice::FormatColourFrame()
{
    const IntelStreamSizes sizes = m_session->Buffers().Sizes();
    RecFrameInfo colour;
    colour.Init(m_info.Identifier(), sizes.colourWidth, sizes.colourHeight, RecFrameInfo::Rgb24,
                RecFrameInfo::ColorStream);
    m_colourFrame.SetFormat(this, colour);
    // assign sets the new size and also clears the content, so no pixels laid out for the old
    // width remain.
    m_buffers[ColourSlot].assign(size_t(sizes.colourWidth) * size_t(sizes.colourHeight) * 3, 0);
    RecFrameInfo segmented;
    segmented.Init(m_info.Identifier(), sizes.segmentationWidth, sizes.segmentationHeight, RecFrameInfo::Rgb24,
                   RecFrameInfo::ColorStream);
    m_segmentedFrame.SetFormat(this, segmented);
}

// The depth stream's focal lengths are known once its pipeline runs; before
// that the session reports 0 and the fields of view would read as half a turn.
void RecIntelDevice::UpdateDepthFieldOfView()
{
    float fx = 0.0f, fy = 0.0f;
    m_session->GetDepthIntrinsics(&fx, &fy, nullptr, nullptr);
    // Written as a negation so that a NaN focal length is turned away along with zero and negative
    // ones.
    if (!(fx > 0.0f && fy > 0.0f))
        return;
    RecFrameInfo depth;
    // Starting from the frame's current info means that only the fields of view have to be set
    // here.
    depth.Assign(m_depthFrame.Info());
    depth.SetFovFromFocalLength(fx, fy);
    m_depthFrame.SetFormat(this, depth);
}

// Stops the streams that are on, runs the change and resumes them, all under the operation mutex.
// The change may edit m_resume, which is how a mode switch adds or removes the segmented stream.
// If it returns false the frame formats stay as they were, but the stopped streams still resume.
template <typename Change>
void RecIntelDevice::RestartAround(Change change)
{
    std::lock_guard<std::mutex> lock(m_operationMutex);
    if (!m_session)
        return;
    static const int kOrder[SlotCount] = {ColourSlot, DepthSlot, InfraredSlot, SegmentedSlot};
    for (int slot : kOrder) {
        // Each mark is cleared first, so a stream resumed by an earlier mode change is not started
        // again by mistake.
        m_resume[slot] = false;
        if (m_threads[slot] && m_streamOn[slot]) {
            StopSlot(slot);
            // The old listener is discarded, and StartSlot makes a new one for the resumed stream.
            m_threads[slot].reset();
            m_resume[slot] = true;
        }
    }
    if (change()) {
        FormatColourFrame();
        UpdateDepthFieldOfView();
    }
    for (int slot : kOrder)
        if (m_resume[slot])
            StartSlot(slot);
}

void RecIntelDevice::EnableModes(int bits)
{
    RestartAround([&] {
        // A refusal from the session still counts as success when the modes are already on, so the
        // frames are formatted and the segmented stream is started in that case too.
        if (!m_session->EnableModes(bits) && !m_session->IsModeEnabled(bits))
            return false;
        // Enabling 3D segmentation starts the segmented stream even if it was off before. With
        // only depth running, depth is stopped and marked, this adds the segmented mark, and both
        // start afterwards. Enabling other modes keeps the mark as it was.
        m_resume[SegmentedSlot] = (bits & IntelCameraSession::Segmentation3D) != 0 || m_resume[SegmentedSlot];
        return true;
    });
}

void RecIntelDevice::DisableModes(int bits)
{
    RestartAround([&] {
        // Taken before the call, so that the result can be judged by what actually changed.
        const bool wasOn = CurrentModeBits() & bits;
        // A refusal is accepted if one of the requested modes was on and none is now. With modes 5
        // on and 4 to be disabled, a refusal that leaves 1 passes, since 5 & 4 is set and 1 & 4 is
        // 0. If the mode was never on, or is still on, the change counts as failed.
        if (!m_session->DisableModes(bits) && (!wasOn || (CurrentModeBits() & bits)))
            return false;
        if (bits & IntelCameraSession::Segmentation3D)
            m_resume[SegmentedSlot] = false;
        return true;
    });
}

bool RecIntelDevice::IsModeEnabled(int bits)
{
    return m_session && m_session->IsModeEnabled(bits);
}

void RecIntelDevice::AddComplexFrameListener(IComplexFrameListener* listener, bool append)
{
    std::lock_guard<std::mutex> lock(m_complexMutex);
    complexframes::AddListener(m_complexListeners, listener, append);
}

void RecIntelDevice::RemoveComplexFrameListener(IComplexFrameListener* listener)
{
    // OnIntelFrame holds this mutex while it calls the listeners, so removal waits for a running
    // announcement, and the listener gets no call from this device after it returns.
    std::lock_guard<std::mutex> lock(m_complexMutex);
    complexframes::RemoveListener(m_complexListeners, listener);
}

void RecIntelDevice::ClearComplexFrameListeners()
{
    std::lock_guard<std::mutex> lock(m_complexMutex);
    m_complexListeners.clear();
}

void RecIntelDevice::SetColorToDepthMapping(bool on)
{
    m_colourToDepth = on;
    if (m_session)
        m_session->Buffers().SetColorToDepthMapping(on);
}

// Runs the listeners with the list's mutex held. A listener must not add, remove or clear
// listeners from inside OnComplexFrame, because the mutex is not recursive and the thread would
// block on itself.
void RecIntelDevice::OnIntelFrame(IntelCameraSession* session)
{
    std::lock_guard<std::mutex> lock(m_complexMutex);
    if (m_complexListeners.empty())
        return;
    session->Buffers().VisitLatest([this](const IntelSampleBuffers::LatestImages& latest) {
        const IntelStreamSizes& s = latest.sizes;
        const size_t colourPixels = size_t(s.colourWidth) * size_t(s.colourHeight);
        const size_t depthPixels = size_t(s.depthWidth) * size_t(s.depthHeight);
        // Colour and depth are both required; without either one nothing is announced.
        if (!latest.colourRgb || !latest.depth)
            return;
        // This is a local object, so a listener may use the pointer it gets only during the call.
        ComplexFrame frame;
        frame.colour = latest.colourRgb;
        frame.depth = reinterpret_cast<const uint16_t*>(latest.depth);
        frame.colourMappedToDepth = latest.mappedColour;
        // A map is passed on only if it has one entry per pixel of the current size. After a size
        // change an older map would otherwise be indexed beyond its end or at the wrong pixels.
        frame.inverseUVMap = latest.inverseUVCount == colourPixels ? &latest.inverseUVMap->x : nullptr;
        frame.uvMap = latest.uvCount == depthPixels ? &latest.uvMap->x : nullptr;
        frame.colourWidth = s.colourWidth;
        frame.colourHeight = s.colourHeight;
        // The byte counts follow from the sizes alone and are filled in even where the pointer is
        // null, so listeners must test the pointer. Colour uses three bytes per pixel, depth two,
        // mapped colour four, and each map entry eight for its two floats. At 640 x 480 a map is
        // 2,457,600 bytes.
        frame.colourBytes = int32_t(colourPixels * 3);
        frame.depthWidth = s.depthWidth;
        frame.depthHeight = s.depthHeight;
        frame.depthBytes = int32_t(depthPixels * 2);
        frame.inverseUVBytes = int32_t(colourPixels * 8);
        frame.uvBytes = int32_t(depthPixels * 8);
        frame.mappedColourBytes = int32_t(depthPixels * 4);
        for (IComplexFrameListener* listener : m_complexListeners)
            listener->OnComplexFrame(&frame);
    });
}

// Turns the SDK's model constant into the small number that DistortionDecision tests, with 3 for
// any other model.
int RecIntelDevice::GetCameraModel() const
{
    switch (m_session ? m_session->GetModel() : 0) {
    case PXCCapture::DEVICE_MODEL_F200: return 0;
    case PXCCapture::DEVICE_MODEL_R200: return 1;
    case PXCCapture::DEVICE_MODEL_SR300: return 2;
    default: return 3;
    }
}

const char* RecIntelDevice::GetModelName() const
{
    return m_session ? m_session->GetModelName() : "Unknown";
}

void RecIntelDevice::GetFaceRect(float topLeft[2], float bottomRight[2])
{
    // Cleared first, so a missing face module gives an empty rectangle at the origin.
    topLeft[0] = topLeft[1] = bottomRight[0] = bottomRight[1] = 0.0f;
    if (FaceTrackingModule* face = m_session ? m_session->FaceModule() : nullptr)
        face->GetFaceRect(topLeft, bottomRight);
}

bool RecIntelDevice::IsFaceDetected()
{
    FaceTrackingModule* face = m_session ? m_session->FaceModule() : nullptr;
    return face && face->IsFaceDetected();
}

bool RecIntelDevice::IsFaceInFrame()
{
    FaceTrackingModule* face = m_session ? m_session->FaceModule() : nullptr;
    return face && face->IsFaceInFrame();
}

// All three pointers are written without a check and must not be null. The outputs are zero
// without a face module, which can look like a real pose, so ask IsHeadPoseValid as well.
void RecIntelDevice::GetHeadPose(int* a, int* b, int* c)
{
    *a = *b = *c = 0;
    if (FaceTrackingModule* face = m_session ? m_session->FaceModule() : nullptr)
        face->GetPoseAngles(a, b, c);
}

bool RecIntelDevice::IsHeadPoseValid()
{
    FaceTrackingModule* face = m_session ? m_session->FaceModule() : nullptr;
    return face && face->IsPoseValid();
}

bool RecIntelDevice::CopyColor(void* dst, unsigned* len)
{
    return m_session && m_session->Buffers().TakeColor(dst, len);
}

bool RecIntelDevice::CopyDepth(void* dst, unsigned* len)
{
    return m_session && m_session->Buffers().TakeDepth(dst, len);
}

bool RecIntelDevice::CopyIR(void* dst, unsigned* len)
{
    return m_session && m_session->Buffers().TakeIR(dst, len);
}

bool RecIntelDevice::CopySegmentedColor(void* dst, unsigned* len)
{
    return m_session && m_session->Buffers().TakeSegmentedColor(dst, len);
}

void RecIntelDevice::ComputePointCloud(const uint16_t* depth, int count)
{
    if (!m_session || !depth || count <= 0)
        return;
    const IntelStreamSizes sizes = m_session->Buffers().Sizes();
    // The buffers' method takes no count and works from the stream size, so a short image has to
    // be refused here. At 640 x 480 at least 307,200 depth values are needed; a larger count is
    // accepted.
    if (count < sizes.depthWidth * sizes.depthHeight)
        return;
    std::vector<IntelCloudPoint> cloud = m_session->Buffers().ComputePointCloud(depth);
    if (!cloud.empty())
        m_pointFrame.SetData(cloud.data(), int(cloud.size() * sizeof(IntelCloudPoint)));
}

void RecIntelDevice::SetBackgroundImage(const void* bytes, size_t length)
{
    if (IntelSegmentation* segmentation = m_session ? m_session->Segmentation() : nullptr)
        segmentation->SetBackground(bytes, length);
}

void RecIntelDevice::SetRestartPending(bool pending)
{
    if (m_session)
        m_session->SetRestartPending(pending);
}

// Mapping source ---------------------------------------------------------

const float* RecIntelDevice::LockInverseUVMap()
{
    if (!m_session)
        return nullptr;
    // Each call needs a matching UnlockInverseUVMap; the other users of LockProjection in this
    // code also unlock whatever it returned. The map is read as x, y pairs, so entry i is at
    // floats 2i and 2i + 1.
    const PXCPointF32* map = m_session->Buffers().LockProjection();
    return map ? &map->x : nullptr;
}

void RecIntelDevice::UnlockInverseUVMap()
{
    if (m_session)
        m_session->Buffers().UnlockProjection();
}

bool RecIntelDevice::HasNewUVMap()
{
    return m_session && m_session->Buffers().HasNewUVMap();
}

void RecIntelDevice::SetColorPointMappingTarget(IColorPointMappingTarget* target)
{
    if (m_session)
        m_session->Buffers().SetColorPointMappingTarget(target);
}

void RecIntelDevice::RequestColorPointMapping(float x, float y)
{
    if (m_session)
        m_session->Buffers().RequestColorPointMapping(x, y);
}

bool RecIntelDevice::QueryStreamCalibration(int streamType, IntelStreamCalibration& out)
{
    if (!m_session)
        return false;
    IntelSampleBuffers& buffers = m_session->Buffers();
    // The return value, the map, is not needed here; the call is made for the lock, under which
    // LockedProjection is read.
    buffers.LockProjection();
    PXCProjection* projection = buffers.LockedProjection();
    PXCCalibration::StreamCalibration c;
    PXCCalibration::StreamTransform t;
    // The SDK reports success as status 0. The results go into local copies, so the lock can be
    // released before they are converted.
    const bool ok = projection && projection->QueryStreamProjectionParameters(streamType, &c, &t) == 0;
    buffers.UnlockProjection();
    if (!ok)
        return false;
    // Reached only after success, so a failed query leaves the caller's structure unchanged.
    out = IntelStreamCalibration();
    out.fx = c.focalLength.x, out.fy = c.focalLength.y;
    out.cx = c.principalPoint.x, out.cy = c.principalPoint.y;
    std::copy(c.radialDistortion, c.radialDistortion + 3, out.radial);
    std::copy(c.tangentialDistortion, c.tangentialDistortion + 2, out.tangential);
    std::copy(t.translation, t.translation + 3, out.translation);
    // Flattens the 3 x 3 matrix row by row: k = 5 reads row 1, column 2.
    for (int k = 0; k < 9; ++k)
        out.rotation[k] = t.rotation[k / 3][k % 3];
    return true;
}

void RecIntelDevice::GetColorToDepthTransform(float translation[3], float rotation[9])
{
    IntelStreamCalibration colour;
    // Stream type 1 is the colour stream. When the query fails, both output arrays keep their old
    // content, so callers should fill them beforehand.
    if (!QueryStreamCalibration(1, colour))
        return;
    std::copy(colour.translation, colour.translation + 3, translation);
    std::copy(colour.rotation, colour.rotation + 9, rotation);
}

// Valid indexes are 0 to 4; any other gives 0, which reads as no distortion.
float RecIntelDevice::GetDistortionCoefficient(int index)
{
    return index >= 0 && index < 5 ? m_distortion[index] : 0.0f;
}

void RecIntelDevice::GetFrameSizes(int& colorWidth, int& colorHeight, int& depthWidth, int& depthHeight)
{
    const IntelStreamSizes sizes = m_session ? m_session->Buffers().Sizes() : IntelStreamSizes();
    colorWidth = sizes.colourWidth, colorHeight = sizes.colourHeight;
    depthWidth = sizes.depthWidth, depthHeight = sizes.depthHeight;
}

namespace {

// Runs a projection call under the buffers' projection lock; -1 without one.
template <typename Call>
int WithProjection(IntelCameraSession* session, Call call)
{
    if (!session)
        return -1;
    // The lock is held for the whole call, so the projection obtained under it is also used under
    // it. Both outcomes below pass through the unlock.
    session->Buffers().LockProjection();
    PXCProjection* projection = session->Buffers().LockedProjection();
    const int status = projection ? call(*projection) : -1;
    session->Buffers().UnlockProjection();
    return status;
}

} // namespace

// Reads three floats per point and writes two per pixel, so 10 points need 30 floats in and 20
// out. Bad arguments give -1, the same value as a missing session or projection; a count of 0 is
// passed on to the SDK.
int RecIntelDevice::ProjectCameraToColor(int count, const float* points, float* pixels)
{
    if (count < 0 || !points || !pixels)
        return -1;
    return WithProjection(m_session, [&](PXCProjection& p) {
        return p.ProjectCameraToColor(count, reinterpret_cast<const PXCPoint3DF32*>(points),
                                      reinterpret_cast<PXCPointF32*>(pixels));
    });
}

// Input and output both hold three floats per point, so the output array must be as long as the
// input.
int RecIntelDevice::ProjectColorToCamera(int count, const float* triples, float* points)
{
    if (count < 0 || !triples || !points)
        return -1;
    return WithProjection(m_session, [&](PXCProjection& p) {
        return p.ProjectColorToCamera(count, reinterpret_cast<const PXCPoint3DF32*>(triples),
                                      reinterpret_cast<PXCPoint3DF32*>(points));
    });
}

// Takes three floats for each depth point and writes two for each colour pixel.
int RecIntelDevice::MapDepthToColor(int count, const float* depthTriples, float* pixels)
{
    if (count < 0 || !depthTriples || !pixels)
        return -1;
    return WithProjection(m_session, [&](PXCProjection& p) {
        return p.MapDepthToColor(count, reinterpret_cast<const PXCPoint3DF32*>(depthTriples),
                                 reinterpret_cast<PXCPointF32*>(pixels));
    });
}

// The casts above and the map pointers handed out as floats rely on this. Padding in a record
// would shift every point after the first.
static_assert(sizeof(PXCPoint3DF32) == 3 * sizeof(float) && sizeof(PXCPointF32) == 2 * sizeof(float),
              "the SDK's point records are packed floats");
