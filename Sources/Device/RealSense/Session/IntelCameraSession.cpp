/*
 * Runs one RealSense camera from discovery to delivered frames. Init picks a device and builds the
 * modules; StartPipeline then starts the streams, reads the calibration and lets the sensor thread
 * run, and StopStreaming takes this down again. The thread sleeps on m_wake until streaming is on
 * and no restart is pending, then calls ProcessFrame, which fills m_buffers and notifies the
 * listeners. Stopping releases the device but keeps m_chosen, from which EnsureDevice reopens it.
 * Mode changes go through a full stop and resume.
 */
#include "Sources/Device/RealSense/Session/IntelCameraSession.h"

#include "Sources/Device/RealSense/DepthControl/R200DepthControl.h"
#include "Sources/Device/RealSense/FaceTracking/FaceTrackingModule.h"
#include "Sources/Device/RealSense/IntelDeviceParameter/ParameterRegistry.h"
#include "Sources/Device/RealSense/Segmentation/IntelSegmentation.h"
#include "Sources/Device/RealSense/Session/IntelRestarter.h"
#include "Sources/Device/RealSense/Simulated/LibRealSense.h"
#include "Sources/Device/RealSense/Simulated/PXCProjection.h"
#include "Sources/Device/RealSense/Simulated/PXCSenseManager.h"
#include "Sources/Device/RealSense/Simulated/PXCSession.h"
#include "Sources/Device/RealSense/Streams/IntelStreamPipeline.h"
#include "Sources/Device/RealSense/Streams/ModelParameterPush.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/Translator/TranslationContexts.h"

#include <algorithm>
#include <chrono>

namespace {

// The SDK's device texts are UTF-16; each code unit keeps its low byte.
std::string Narrow(const char16_t* text, size_t capacity)
{
    // The capacity bounds the loop for a text without a terminator. Characters beyond one byte are
    // cut: U+0141 becomes 0x41, the letter A.
    std::string out;
    for (size_t i = 0; i < capacity && text[i]; ++i)
        out.push_back(char(text[i] & 0xFF));
    return out;
}

const char* ModelName(int model)
{
    switch (model) {
    case PXCCapture::DEVICE_MODEL_F200: return "F200";
    case PXCCapture::DEVICE_MODEL_R200: return "R200";
    case PXCCapture::DEVICE_MODEL_SR300: return "SR300";
    default: return "Unknown";
    }
}

// Searches from the end, so of several cameras of one model the last enumerated wins; -1 when
// there is none.
int LastOfModel(const std::vector<IntelCameraSession::Candidate>& candidates, int model)
{
    for (int i = int(candidates.size()) - 1; i >= 0; --i)
        if (candidates[size_t(i)].model == model)
            return i;
    return -1;
}

} // namespace

IntelCameraSession::IntelCameraSession()
    : m_restarter(std::make_unique<IntelRestarter>(this))
{
}

IntelCameraSession::~IntelCameraSession()
{
    // The thread is joined first because its frame step uses everything released below. The
    // modules go before the sense manager they were given, and the device before the session.
    StopSensorThread();
    m_buffers.SetProjection(nullptr);
    if (m_projection)
        m_projection->Release();
    m_pipeline.reset();
    m_face.reset();
    m_segmentation.reset();
    if (m_senseManager)
        m_senseManager->Release();
    ReleaseDevice();
    if (m_session)
        m_session->Release();
}

bool IntelCameraSession::IsSupportedModel(int model)
{
    return model == PXCCapture::DEVICE_MODEL_F200 || model == PXCCapture::DEVICE_MODEL_R200 ||
           model == PXCCapture::DEVICE_MODEL_SR300;
}

// The configured model wins if it is connected; otherwise, or for an unknown name, the order is
// R200, SR300, F200. With "F200" configured and only an SR300 and an R200 connected, the R200 is
// chosen.
int IntelCameraSession::ChooseCandidate(const std::vector<Candidate>& candidates, const std::string& configuredModel)
{
    int configured = 0;
    if (configuredModel == "F200")
        configured = PXCCapture::DEVICE_MODEL_F200;
    else if (configuredModel == "R200")
        configured = PXCCapture::DEVICE_MODEL_R200;
    else if (configuredModel == "SR300")
        configured = PXCCapture::DEVICE_MODEL_SR300;
    if (configured) {
        const int index = LastOfModel(candidates, configured);
        if (index >= 0)
            return index;
    }
    for (int model : {int(PXCCapture::DEVICE_MODEL_R200), int(PXCCapture::DEVICE_MODEL_SR300),
                      int(PXCCapture::DEVICE_MODEL_F200)}) {
        const int index = LastOfModel(candidates, model);
        if (index >= 0)
            return index;
    }
    return -1;
}

bool IntelCameraSession::Init()
{
    // Only a session set up again already holds a camera to push to.
    PushDepthControl();
    if (!m_session)
        m_session = PXCSession::CreateInstance();
    if (!m_session)
        return false;
    if (!m_senseManager)
        m_senseManager = m_session->CreateSenseManager();
    if (!m_senseManager)
        return false;
    // The count covers the supported cameras found, not the one opened, so m_device has to be
    // tested as well.
    if (EnumerateDevices() == 0 || !m_device)
        return false;
    m_segmentation = std::make_unique<IntelSegmentation>();
    // Segmentation is created first because the pipeline, the face module and the buffers all
    // receive its raw pointer. They also get the address of m_modes instead of a copy.
    m_pipeline = std::make_unique<IntelStreamPipeline>(&m_modes, m_senseManager, m_segmentation.get());
    m_registry = std::make_shared<inteldeviceparameter::ParameterRegistry>();
    m_face = std::make_unique<FaceTrackingModule>(m_senseManager, &m_modes, m_segmentation.get(), m_registry);
    m_buffers.SetSegmentation(m_segmentation.get(), &m_modes);
    RefreshSerial();
    return true;
}

void IntelCameraSession::RefreshSizes()
{
    // The sizes depend on both the camera model and the modes, so they are stale once either
    // changes.
    m_buffers.SetSizes(IntelSampleBuffers::SizesFor(QString::fromLatin1(GetModelName()), m_modes));
}

bool IntelCameraSession::StartPipeline()
{
    // Exactly one of the two starts the streams: the face module when its mode is on and it
    // exists, otherwise the plain pipeline.
    const bool started = (m_modes & FaceTracking) && m_face ? m_face->Init(m_device)
                                                             : m_pipeline && m_pipeline->Start(m_device);
    if (!started)
        return false;
    if (m_projection)
        m_projection->Release();
    // The sense manager's device carries the chosen stream sizes.
    PXCCapture::Device* streaming = m_senseManager->QueryCaptureManager()->QueryDevice();
    m_projection = (streaming ? streaming : m_device)->CreateProjection();
    PXCCalibration::StreamCalibration colour, depth;
    PXCCalibration::StreamTransform colourTransform, depthTransform;
    // The calibration serves only as a test that parameters can be read; without it the structures
    // keep their initial values and those are copied below.
    if (PXCCalibration* calibration = m_projection->QueryCalibration(PXCCalibration::CUID)) {
        m_projection->QueryStreamProjectionParameters(1, &colour, &colourTransform);
        m_projection->QueryStreamProjectionParameters(2, &depth, &depthTransform);
        (void)calibration;
    }
    // Both arrays are laid out as fx, fy, cx, cy, the order in which the getters read them.
    m_colourIntrinsics[0] = colour.focalLength.x, m_colourIntrinsics[1] = colour.focalLength.y;
    m_colourIntrinsics[2] = colour.principalPoint.x, m_colourIntrinsics[3] = colour.principalPoint.y;
    m_depthIntrinsics[0] = depth.focalLength.x, m_depthIntrinsics[1] = depth.focalLength.y;
    m_depthIntrinsics[2] = depth.principalPoint.x, m_depthIntrinsics[3] = depth.principalPoint.y;
    m_buffers.SetProjection(m_projection);
    // The thread can start this early because it waits for m_streaming, which is set only after
    // the parameters have been pushed.
    StartSensorThread();
    PushModelParameters(*m_registry, m_device, true,
                        (m_modes & FaceTracking) ? ParameterPushRule::HeadScan : ParameterPushRule::Ordinary);
    {
        // Changed under the wake lock, so the sensor thread cannot miss it
        // between testing its condition and starting to wait.
        std::lock_guard<std::mutex> lock(m_wakeMutex);
        m_streaming = true;
    }
    m_wake.notify_all();
    return true;
}

bool IntelCameraSession::StartStreaming()
{
    if (!EnsureDevice())
        return false;
    if (m_streaming)
        return true;
    // Sizes are computed here only when none are set; ResumeStreaming always recomputes them,
    // since it follows mode changes.
    if (m_buffers.Sizes().depthWidth == 0)
        RefreshSizes();
    return StartPipeline();
}

bool IntelCameraSession::ResumeStreaming()
{
    if (!EnsureDevice())
        return false;
    RefreshSizes();
    if (!EnsureDevice())
        return false;
    if (!m_streaming && !StartPipeline())
        return false;
    // StopStreaming released the device, so the one in use may have just been reopened and is
    // given the depth settings again. The result does not affect the return value.
    PushDepthControl();
    return true;
}

bool IntelCameraSession::PushDepthControl() { return ::PushDepthControl(m_device); }

// Must not be called from a listener running on the sensor thread: the thread would then try to
// join itself.
bool IntelCameraSession::StopStreaming()
{
    if (!m_streaming)
        return true;
    m_streaming = false;
    // The sensor thread ends its frame step first: it uses all that follows.
    StopSensorThread();
    if (m_face)
        m_face->Stop();
    if (m_segmentation)
        m_segmentation->Disable();
    if (m_pipeline)
        m_pipeline->Stop();
    // The buffers drop their pointer before the projection is released, and the member is nulled
    // afterwards so that the destructor does not release it twice.
    m_buffers.SetProjection(nullptr);
    if (m_projection)
        m_projection->Release();
    m_projection = nullptr;
    // Close ends the streaming but keeps the sense manager object, which the next start uses
    // again.
    if (m_senseManager)
        m_senseManager->Close();
    ReleaseDevice();
    m_buffers.FreeBuffers();
    return true;
}

bool IntelCameraSession::ProcessFrame()
{
    if (!m_streaming || !m_senseManager)
        return false;
    if (m_senseManager->AcquireFrame(true, -1) < PXC_STATUS_NO_ERROR) {
        LogHub::LogCString("Sensor Restarting...", false);
        // Set before the restarter is signalled. In the reverse order a quick restart could clear
        // the flag first, and setting it afterwards would leave the sensor thread parked.
        SetRestartPending(true);
        m_restarter->SignalRestart();
        return false;
    }
    if ((m_modes & Segmentation3D) && m_segmentation)
        m_segmentation->Step([this](PXCImage* image) { m_buffers.SegmentedImage(image); });
    if ((m_modes & FaceTracking) && m_face)
        m_face->OnSample([this](PXCCapture::Sample& sample) { m_buffers.FaceTrackingSample(sample); });
    else if (m_pipeline)
        m_pipeline->Step([this](PXCCapture::Sample& sample) { m_buffers.PlainSample(sample); });
    // The samples are handed to the buffers before this call because they belong to the acquired
    // frame. Listeners run after it and receive the session, not a sample.
    m_senseManager->ReleaseFrame();
    std::lock_guard<std::mutex> lock(m_listenersMutex);
    // The list stays locked during the calls, so a listener must not add or remove listeners from
    // inside OnIntelFrame: the mutex is not recursive.
    for (IIntelFrameListener* listener : m_listeners)
        listener->OnIntelFrame(this);
    return true;
}

void IntelCameraSession::SetRestartPending(bool on)
{
    {
        std::lock_guard<std::mutex> lock(m_wakeMutex);
        m_restartPending = on;
    }
    m_wake.notify_all();
}

void IntelCameraSession::StartSensorThread()
{
    // Assigning to a std::thread that is still joinable would terminate the program, so a second
    // start leaves the running thread alone.
    if (m_sensorThread.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(m_wakeMutex);
        // Cleared before the thread exists; a flag left from the last stop would make the loop
        // return at once.
        m_stopSensor = false;
    }
    m_sensorThread = std::thread([this] { SensorLoop(); });
}

// Returns only once a frame step in progress has finished. Without a running thread it just sets
// the flag.
void IntelCameraSession::StopSensorThread()
{
    {
        std::lock_guard<std::mutex> lock(m_wakeMutex);
        m_stopSensor = true;
    }
    m_wake.notify_all();
    if (m_sensorThread.joinable())
        m_sensorThread.join();
}

void IntelCameraSession::SensorLoop()
{
    while (true) {
        {
            // Nothing to do while not streaming or while a restart is pending.
            std::unique_lock<std::mutex> lock(m_wakeMutex);
            m_wake.wait(lock, [this] { return m_stopSensor || (m_streaming && !m_restartPending); });
            if (m_stopSensor)
                return;
        }
        // Tried rather than waited for: if the holder of the frame step stops this thread, a
        // blocking lock here and the join there would wait for each other forever.
        std::unique_lock<std::mutex> step(m_frameStepMutex, std::try_to_lock);
        if (!step.owns_lock()) {
            // Someone else holds the frame step: try again shortly.
            std::unique_lock<std::mutex> lock(m_wakeMutex);
            m_wake.wait_for(lock, std::chrono::milliseconds(2), [this] { return m_stopSensor; });
            continue;
        }
        ProcessFrame();
    }
}

bool IntelCameraSession::EnableModes(int bits)
{
    // Refused as a whole if any requested bit is already on: with FaceTracking active, asking for
    // FaceTracking and Segmentation3D together changes nothing.
    if (m_modes & bits)
        return false;
    // Read before StopStreaming, which releases the device; afterwards GetModel would return 0 and
    // segmentation would be refused.
    const int model = GetModel();
    if ((bits & Segmentation3D) && model != PXCCapture::DEVICE_MODEL_F200 && model != PXCCapture::DEVICE_MODEL_SR300)
        return false;
    StopStreaming();
    m_modes |= bits;
    // Streaming is running after a successful change even if it was off before.
    return ResumeStreaming();
}

bool IntelCameraSession::DisableModes(int bits)
{
    // Unlike EnableModes, a partial match is enough: the bits that are set get cleared and the
    // others are ignored.
    if (!(m_modes & bits))
        return false;
    StopStreaming();
    m_modes &= ~bits;
    return ResumeStreaming();
}

void IntelCameraSession::AddFrameListener(IIntelFrameListener* listener)
{
    std::lock_guard<std::mutex> lock(m_listenersMutex);
    // Duplicates are kept, so a listener added twice is called twice per frame;
    // RemoveFrameListener drops all its entries at once.
    if (listener)
        m_listeners.push_back(listener);
}

void IntelCameraSession::RemoveFrameListener(IIntelFrameListener* listener)
{
    // Waits for a notification round in progress, so once this returns the listener is no longer
    // called and may be destroyed.
    std::lock_guard<std::mutex> lock(m_listenersMutex);
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener), m_listeners.end());
}

void IntelCameraSession::ClearFrameListeners()
{
    std::lock_guard<std::mutex> lock(m_listenersMutex);
    m_listeners.clear();
}

// Values date from the last StartPipeline; null outputs are skipped.
void IntelCameraSession::GetColorIntrinsics(float* fx, float* fy, float* cx, float* cy) const
{
    if (fx) *fx = m_colourIntrinsics[0];
    if (fy) *fy = m_colourIntrinsics[1];
    if (cx) *cx = m_colourIntrinsics[2];
    if (cy) *cy = m_colourIntrinsics[3];
}

void IntelCameraSession::GetDepthIntrinsics(float* fx, float* fy, float* cx, float* cy) const
{
    if (fx) *fx = m_depthIntrinsics[0];
    if (fy) *fy = m_depthIntrinsics[1];
    if (cx) *cx = m_depthIntrinsics[2];
    if (cy) *cy = m_depthIntrinsics[3];
}

int IntelCameraSession::EnumerateDevices()
{
    // The old choice is forgotten first, so a search that finds nothing also keeps EnsureDevice
    // from reopening the previous camera.
    m_chosen = Candidate();
    ReleaseDevice();
    if (!m_session)
        return 0;

    std::vector<Candidate> candidates;
    PXCSession::ImplDesc templ;
    templ.group = PXCSession::IMPL_GROUP_SENSOR;
    templ.subgroup = PXCSession::IMPL_SUBGROUP_VIDEO_CAPTURE;
    PXCSession::ImplDesc desc;
    for (int impl = 0; m_session->QueryImpl(&templ, impl, &desc) == PXC_STATUS_NO_ERROR; ++impl) {
        PXCCapture* capture = nullptr;
        if (m_session->CreateImpl<PXCCapture>(desc.iuid, &capture) < PXC_STATUS_NO_ERROR || !capture)
            continue;
        PXCCapture::DeviceInfo info;
        for (int d = 0; capture->QueryDeviceInfo(d, &info) == PXC_STATUS_NO_ERROR; ++d)
            if (IsSupportedModel(info.model))
                candidates.push_back(Candidate{desc.iuid, d, info.model});
        // Candidates hold only identifiers and indices, so each capture can be released here;
        // CreateDevice opens the chosen one again.
        capture->Release();
    }

    const int choice = ChooseCandidate(candidates, Settings::CurrentIntelModel().CurrentModel.toStdString());
    if (choice < 0)
        return 0;
    m_chosen = candidates[size_t(choice)];
    CreateDevice(m_chosen.implementation, m_chosen.deviceIndex);
    return int(candidates.size());
}

// The device goes before the capture that created it, and nulling both makes repeated calls
// harmless.
void IntelCameraSession::ReleaseDevice()
{
    if (m_device)
        m_device->Release();
    m_device = nullptr;
    if (m_capture)
        m_capture->Release();
    m_capture = nullptr;
}

void IntelCameraSession::CreateDevice(int implementation, int deviceIndex)
{
    ReleaseDevice();
    if (!m_session)
        return;
    if (m_session->CreateImpl<PXCCapture>(implementation, &m_capture) < PXC_STATUS_NO_ERROR || !m_capture) {
        m_capture = nullptr;
        return;
    }
    m_device = m_capture->CreateDevice(deviceIndex);
    PXCCapture::DeviceInfo info;
    // The model is checked again because the index may name a different camera if devices have
    // changed since the enumeration.
    if (!m_device || m_device->QueryDeviceInfo(&info) != PXC_STATUS_NO_ERROR || !IsSupportedModel(info.model))
        ReleaseDevice();
}

bool IntelCameraSession::EnsureDevice()
{
    // An implementation of -1 means no camera has been chosen, so there is nothing to reopen.
    if (!m_device && m_chosen.implementation != -1)
        CreateDevice(m_chosen.implementation, m_chosen.deviceIndex);
    return m_device != nullptr;
}

bool IntelCameraSession::QueryDepthDistortion(float coefficients[5]) const
{
    // Zeroed first, so every failure below leaves the caller with no distortion instead of
    // undefined values.
    for (int i = 0; i < 5; ++i)
        coefficients[i] = 0.0f;
    rs_error* error = nullptr;
    rs_context* context = rs_create_context(5, &error);
    if (error) {
        LogHub::LogCString(rs_get_error_message(error), false);
        rs_free_error(error);
        return false;
    }
    bool read = false;
    // This is the first device librealsense lists, opened in a context of its own, separate from
    // m_device.
    rs_device* device = rs_get_device_count(context, nullptr) > 0 ? rs_get_device(context, 0, nullptr) : nullptr;
    if (device) {
        rs_enable_stream_preset(device, RS_STREAM_DEPTH, RS_PRESET_BEST_QUALITY, nullptr);
        rs_enable_stream_preset(device, RS_STREAM_COLOR, RS_PRESET_BEST_QUALITY, nullptr);
        rs_start_device(device, &error);
        rs_intrinsics intrinsics{};
        // Asked for only after a successful start, so one error check below covers both calls.
        if (!error)
            rs_get_stream_intrinsics(device, RS_STREAM_DEPTH, &intrinsics, &error);
        if (error) {
            // The coefficients stay 0; the failure is a note, not a stop.
            LogHub::LogCString(rs_get_error_message(error), false);
            rs_free_error(error);
            error = nullptr;
        } else {
            for (int i = 0; i < 5; ++i)
                coefficients[i] = intrinsics.coeffs[i];
            read = true;
        }
        // Also reached when the start failed; the null error argument means a failure to stop is
        // not reported.
        rs_stop_device(device, nullptr);
    } else if (Settings::General().Distortions != 0) {
        LogHub::Log(TranslatorError::Tr(QStringLiteral("ERROR")) + QStringLiteral(": ") +
                        TranslatorError::Tr(QStringLiteral("Warning: librealsense had some problems with camera "
                                                           "initialization. All distortion coefficients 2D->3D are 0")),
                    true);
    }
    rs_delete_context(context, nullptr);
    return read;
}

int IntelCameraSession::GetModel() const
{
    PXCCapture::DeviceInfo info;
    // The 0 returned without a readable device matches no supported model: GetModelName then gives
    // "Unknown" and EnableModes refuses segmentation.
    if (!m_device || m_device->QueryDeviceInfo(&info) != PXC_STATUS_NO_ERROR)
        return 0;
    return info.model;
}

const char* IntelCameraSession::GetModelName() const
{
    return ModelName(GetModel());
}

void IntelCameraSession::RefreshSerial()
{
    PXCCapture::DeviceInfo info;
    // On failure the previous serial and name stay as they were.
    if (!m_device || m_device->QueryDeviceInfo(&info) != PXC_STATUS_NO_ERROR)
        return;
    m_serial = Narrow(info.serial, 32);
    m_name = Narrow(info.name, 224);
}

FaceTrackingModule* IntelCameraSession::FaceModule() const
{
    // The module outlives its mode, so the bit decides whether callers see it; the session keeps
    // ownership.
    return (m_modes & FaceTracking) ? m_face.get() : nullptr;
}
