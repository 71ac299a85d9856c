/*
 * Runs a live scan: takes frames from the depth camera, feeds them to the tracker and collects
 * texture shots. Start registers the listeners; from then on OnComplexFrame either processes a
 * frame on the stream thread or copies it into one of two slots for the worker, depending on
 * m_workerMode. The slot index and slot contents are guarded by m_handOffLock, while m_workerBusy
 * marks the time the worker spends on a slot. PrepareFrames must size the slots before worker mode
 * can take frames, since copies are cut to the slot size.
 */
#include "Sources/Mesh/LiveFusion/OrbLiveFusion.h"

#include "Sources/Device/ComplexFrame.h"
#include "Sources/Device/CoordinateMapping/Mapper/IIntelMappingSource.h"
#include "Sources/Device/CoordinateMapping/Mapper/RecCoordinateMapper.h"
#include "Sources/Device/IRecDevice.h"
#include "Sources/Mesh/Fusion/FusionFrameFormat.h"
#include "Sources/Mesh/FusionImp/FusionTracker.h"
#include "Sources/Utils/SettingsGroups/Settings.h"

#include <algorithm>
#include <cstring>

// Hands the depth camera's combined frames to the session.
class OrbLiveFusion::ComplexFrameListener : public IComplexFrameListener
{
public:
    explicit ComplexFrameListener(OrbLiveFusion* fusion)
        : m_fusion(fusion)
    {
    }
    void OnComplexFrame(const ComplexFrame* frame) override
    {
        if (frame)
            m_fusion->OnComplexFrame(*frame);
    }

private:
    OrbLiveFusion* m_fusion;
};

// The external colour camera's frames: the one after an armed shot becomes
// the shot; a stopped stream marks the moment of the shot.
class OrbLiveFusion::ColorFrameFusionListener : public RecFrame::INewDataListener
{
public:
    explicit ColorFrameFusionListener(OrbLiveFusion* fusion)
        : m_fusion(fusion)
    {
    }
    void OnNewData(RecFrame* frame) override
    {
        // The exchange reads and clears the flag in one step, so one call to Arm yields at most
        // one shot however many frames follow.
        if (m_armed.exchange(false))
            m_fusion->AddExternalShot(frame);
    }
    void OnStreamStopped() override { m_fusion->RecordShotPose(); }
    void Arm() { m_armed = true; }

private:
    OrbLiveFusion* m_fusion;
    std::atomic<bool> m_armed{false};
};

OrbLiveFusion::OrbLiveFusion(TimerFactory clocks)
    : m_clocks(std::move(clocks))
    , m_distortionsOption(Settings::General().Distortions)
{
    m_shotTimer = NewTimer();
}

// Producers go first: with the listeners removed no new frame arrives, and joining the worker ends
// the processing that uses the tracker.
OrbLiveFusion::~OrbLiveFusion()
{
    DetachDepthListener();
    DetachColorListener();
    StopWorker();
    // The mesh and texturing workers read the tracker: they end before it goes.
    StopMeshThread();
    StopTexturingThread();
    ReleaseTracker();
}

std::unique_ptr<PerfTimer> OrbLiveFusion::NewTimer() const
{
    return std::make_unique<PerfTimer>(m_clocks ? m_clocks() : nullptr);
}

// ---- Devices ----

void OrbLiveFusion::SetDevice(std::weak_ptr<IRecDevice> device)
{
    // An expired handle changes nothing: the previous device and its calibrations stay.
    const std::shared_ptr<IRecDevice> held = device.lock();
    if (!held)
        return;
    m_device = device;
    RecCoordinateMapper(held.get()).GetCalibration(m_colourCalibration, m_depthCalibration);
    UpdateDeviceKinds();
}

// Unlike SetDevice this accepts an empty handle, which takes the external colour camera out of the
// session.
void OrbLiveFusion::SetColorDevice(std::weak_ptr<IRecDevice> device)
{
    m_colorDevice = std::move(device);
    UpdateDeviceKinds();
}

// Lists the depth camera's kind first and the colour camera's second. Without a depth camera the
// list is empty, even if a colour camera is set.
void OrbLiveFusion::UpdateDeviceKinds()
{
    std::vector<int32_t> kinds;
    if (const std::shared_ptr<IRecDevice> depth = m_device.lock()) {
        kinds.push_back(depth->GetDeviceInfo()->Kind());
        if (const std::shared_ptr<IRecDevice> colour = m_colorDevice.lock())
            kinds.push_back(colour->GetDeviceInfo()->Kind());
    }
    SetDeviceKinds(std::move(kinds));
}

// Index 0 is the depth camera and 1 the external colour camera, which is reachable only while the
// depth camera exists. The raw pointer carries no ownership: the shared_ptr taken here ends on
// return, so the device must be kept alive elsewhere.
IRecDevice* OrbLiveFusion::GetDevice(int index) const
{
    const std::shared_ptr<IRecDevice> depth = m_device.lock();
    if (!depth)
        return nullptr;
    if (index == 0)
        return depth.get();
    if (index == 1)
        return m_colorDevice.lock().get();
    return nullptr;
}

int OrbLiveFusion::DeviceUsesMapperProjection(int index) const
{
    IRecDevice* device = GetDevice(index);
    return device && device->IsDistortionCorrectionOn() ? 1 : 0;
}

int OrbLiveFusion::GetDeviceCount() const
{
    if (m_device.expired())
        return 0;
    return m_colorDevice.expired() ? 1 : 2;
}

bool OrbLiveFusion::HasDepthDistortion() const
{
    const std::shared_ptr<IRecDevice> device = m_device.lock();
    // The cast of a null pointer gives null, so an expired device also ends up reporting no
    // distortion.
    auto* intel = dynamic_cast<IIntelMappingSource*>(device.get());
    if (!intel)
        return false;
    for (int i = 0; i < 5; ++i)
        if (intel->GetDistortionCoefficient(i) != 0.0f)
            return true;
    return false;
}

void OrbLiveFusion::ReadDepthIntrinsics(float& fx, float& fy, float& cx, float& cy) const
{
    fx = fy = cx = cy = 0;
    if (const std::shared_ptr<IRecDevice> device = m_device.lock()) {
        device->GetIntrinsic(42, &fx);
        device->GetIntrinsic(43, &fy);
        device->GetIntrinsic(44, &cx);
        device->GetIntrinsic(45, &cy);
    }
}

// ---- Session ----

bool OrbLiveFusion::Initialize() { return Init(GetPreset()); }

// Fills the frame header from the device and sizes both slots from it, so the header has to come
// first. At 640 x 480 a slot holds 307200 depth values and 1228800 aux bytes, four per depth
// pixel.
bool OrbLiveFusion::PrepareFrames()
{
    const std::shared_ptr<IRecDevice> device = m_device.lock();
    if (!device)
        return false;
    FusionHeader& header = Header();
    FillFrameFormat(header, device->GetColorFrame()->Info(), device->GetDepthFrame()->Info());
    const size_t depthPixels = size_t(std::max(0, header.depthWidth)) * size_t(std::max(0, header.depthHeight));
    std::lock_guard<std::mutex> hold(m_handOffLock);
    for (FrameSlot& slot : m_slots) {
        slot.colour.assign(size_t(std::max(0, header.colorBytesPerFrame)), 0);
        slot.depth.assign(depthPixels, 0);
        slot.aux.assign(depthPixels * 4, 0);
        // Zero counts mark the slots as empty, whatever size their buffers have.
        slot.colourBytes = slot.depthBytes = slot.auxBytes = 0;
    }
    return true;
}

bool OrbLiveFusion::CreateVolume()
{
    const std::shared_ptr<IRecDevice> device = m_device.lock();
    const std::string serial = device ? device->GetDeviceInfo()->Identifier() : std::string();
    // Creation and intrinsics go into one callback, so the new tracker gets its camera values
    // within the same replacement.
    return ReplaceTracker([&] {
        CreateTracker(serial);
        float fx, fy, cx, cy;
        ReadDepthIntrinsics(fx, fy, cx, cy);
        if (FusionTracker* tracker = GetTracker())
            tracker->SetIntrinsics(fx, fy, cx, cy);
        return true;
    });
}

// Can be called again while running, because the old listeners and worker are taken down first.
// The shared_ptr members keep the devices alive for as long as listeners are registered on them.
// The depth listener is added last, when the worker and the colour listener are in place.
void OrbLiveFusion::Start()
{
    const std::shared_ptr<IRecDevice> device = m_device.lock();
    if (!device)
        return;
    DetachDepthListener();
    DetachColorListener();
    StopWorker();
    m_listenedDevice = device;
    m_complexListener = std::make_unique<ComplexFrameListener>(this);
    if (const std::shared_ptr<IRecDevice> colour = m_colorDevice.lock()) {
        m_listenedColorDevice = colour;
        m_colorListener = std::make_unique<ColorFrameFusionListener>(this);
        colour->GetColorFrame()->AddListener(m_colorListener.get());
    }
    if (m_workerMode) {
        // A previous StopWorker leaves the flag set, and the new loop would end at once if it were
        // not cleared before the thread starts.
        m_workerStop = false;
        m_worker = std::thread([this] { WorkerLoop(); });
    }
    m_running = true;
    device->AddComplexFrameListener(m_complexListener.get(), true);
    if (GetPreset() && GetPreset()->GrabTextureByTime > 0)
        m_shotTimer->Restart();
}

// In worker mode the listeners go before the join, so no frame is handed over after the worker has
// ended.
void OrbLiveFusion::Stop()
{
    if (m_workerMode) {
        DetachDepthListener();
        DetachColorListener();
        StopWorker(); // the worker sends event 4 as it ends
        return;
    }
    // The colour listener stays: a shot asked just before may still arrive.
    DetachDepthListener();
    NotifyListeners(ProcessingDone);
}

void OrbLiveFusion::DetachDepthListener()
{
    if (m_listenedDevice && m_complexListener)
        m_listenedDevice->RemoveComplexFrameListener(m_complexListener.get());
    m_complexListener.reset();
    m_running = false;
    // Both detach methods test for the other listener, so the depth device is released by
    // whichever runs last.
    if (!m_colorListener)
        m_listenedDevice.reset();
}

void OrbLiveFusion::DetachColorListener()
{
    if (m_listenedColorDevice && m_colorListener)
        m_listenedColorDevice->GetColorFrame()->RemoveListener(m_colorListener.get());
    m_colorListener.reset();
    m_listenedColorDevice.reset();
    if (!m_complexListener)
        m_listenedDevice.reset();
}

// Returns the session to its starting state without touching the listeners. Locks are taken as
// worker, fusion, hand-off; OnComplexFrame also takes fusion before hand-off, and reversing the
// two in one place could deadlock.
void OrbLiveFusion::Reset(bool clearVolume)
{
    OrbFusion::Reset(clearVolume);
    // The worker, which runs outside the fusion lock, finishes its slot first.
    std::lock_guard<std::mutex> busy(m_workerBusy);
    std::lock_guard<std::recursive_mutex> fusion(FusionLock());
    if (FusionTracker* tracker = GetTracker())
        tracker->Reset(clearVolume);
    {
        std::lock_guard<std::mutex> hold(m_handOffLock);
        m_slotIndex = 0;
        // The worker then ignores both slots until a new frame arrives.
        m_ready = false;
    }
    FirstShots().clear();
    CompressedShots().clear();
    ClearShots();
    m_grabbedCount = 0;
    m_direction = 0;
    m_extremeAngle = 0;
    m_shotCount = 0;
    m_wrongDirection = false;
    m_finished = false;
}

// Asks for one texture shot. With texturing on and an external colour camera, the colour listener
// is armed and takes the shot from that stream; otherwise a flag requests it from the session's
// own frames. The listener exists only after Start.
void OrbLiveFusion::MakeShot()
{
    const std::shared_ptr<IRecDevice> colour = m_colorDevice.lock();
    if (GetTexturingOption() && colour) {
        if (colour->StartListen() && m_colorListener)
            m_colorListener->Arm();
        colour->EndListen();
        return;
    }
    m_shotRequest = true;
}

// ---- Frames ----

void OrbLiveFusion::OnComplexFrame(const ComplexFrame& frame)
{
    // The pause is tested before the fusion lock, so a paused stream thread drops its frame
    // without waiting for whoever holds that lock.
    if (m_pauseRequested) {
        m_pauseAcknowledged = true;
        ++m_droppedFrames;
        return;
    }
    std::lock_guard<std::recursive_mutex> fusion(FusionLock());
    FrameView view;
    view.colour = frame.colour;
    // A null buffer counts as 0 bytes and a negative count is raised to 0, since it would turn
    // into a huge size_t.
    view.colourBytes = frame.colour ? size_t(std::max(0, frame.colourBytes)) : 0;
    view.depth = frame.depth;
    view.depthBytes = frame.depth ? size_t(std::max(0, frame.depthBytes)) : 0;
    view.aux = frame.colourMappedToDepth;
    view.auxBytes = frame.colourMappedToDepth ? size_t(std::max(0, frame.mappedColourBytes)) : 0;
    if (!m_workerMode) {
        // Here the view points straight into the camera's frame, so it is valid only during this
        // call.
        ProcessFrame(view);
        return;
    }
    std::lock_guard<std::mutex> hold(m_handOffLock);
    FrameSlot& slot = m_slots[m_slotIndex];
    // A frame larger than the prepared slot is cut to it.
    slot.colourBytes = std::min(view.colourBytes, slot.colour.size());
    if (slot.colourBytes > 0)
        std::memcpy(slot.colour.data(), view.colour, slot.colourBytes);
    // The slot's size counts depth values and depthBytes counts bytes, hence the factor 2.
    slot.depthBytes = std::min(view.depthBytes, slot.depth.size() * 2);
    if (slot.depthBytes > 0)
        std::memcpy(slot.depth.data(), view.depth, slot.depthBytes);
    slot.auxBytes = std::min(view.auxBytes, slot.aux.size());
    if (slot.auxBytes > 0)
        std::memcpy(slot.aux.data(), view.aux, slot.auxBytes);
    // Only the first frame after a start or Reset switches slots here. After that the worker does
    // the switching, and newer frames overwrite the slot being written until it does.
    if (!m_ready) {
        m_slotIndex = 1 - m_slotIndex;
        m_ready = true;
    }
}

// Makes a borrowed view of a slot. Empty parts become null, so Track sees missing data just as it
// does with a direct frame.
OrbLiveFusion::FrameView OrbLiveFusion::SlotView(const FrameSlot& slot) const
{
    FrameView view;
    view.colour = slot.colourBytes ? slot.colour.data() : nullptr;
    view.colourBytes = slot.colourBytes;
    view.depth = slot.depthBytes ? slot.depth.data() : nullptr;
    view.depthBytes = slot.depthBytes;
    view.aux = slot.auxBytes ? slot.aux.data() : nullptr;
    view.auxBytes = slot.auxBytes;
    return view;
}

// Processes the slot the stream thread is not writing to, then swaps the two. With m_slotIndex at
// 1 it works on slot 0 and then sets the index to 0, which leaves slot 1 for the next pass.
void OrbLiveFusion::ProcessPendingSlot()
{
    if (!m_ready)
        return;
    int index = 0;
    {
        std::lock_guard<std::mutex> hold(m_handOffLock);
        index = 1 - m_slotIndex;
    }
    {
        // The hand-off lock is not held here, so the camera can go on copying during the slow
        // tracking step; m_workerBusy is what Reset waits for.
        std::lock_guard<std::mutex> busy(m_workerBusy);
        if (!m_pauseRequested)
            ProcessFrame(SlotView(m_slots[index]));
    }
    std::lock_guard<std::mutex> hold(m_handOffLock);
    m_slotIndex = 1 - m_slotIndex;
}

// The stop flag is read only between passes, so a slot in progress is finished before
// ProcessingDone is sent from this thread.
void OrbLiveFusion::WorkerLoop()
{
    while (!m_workerStop)
        ProcessPendingSlot();
    NotifyListeners(ProcessingDone);
}

// The joinable test lets Start, Stop and the destructor call this with no worker running. It must
// not run on the worker itself, which would then join itself.
void OrbLiveFusion::StopWorker()
{
    if (!m_worker.joinable())
        return;
    m_workerStop = true;
    m_worker.join();
}

// Passes one frame to the tracker and reports whether it was tracked, with the total rotation so
// far. Without a tracker, or with less than a full depth image, the step comes back with its
// default values.
OrbLiveFusion::TrackStep OrbLiveFusion::Track(const FrameView& frame)
{
    TrackStep step;
    FusionTracker* tracker = GetTracker();
    const FusionHeader& header = Header();
    const size_t depthPixels = size_t(std::max(0, header.depthWidth)) * size_t(std::max(0, header.depthHeight));
    if (!tracker || !frame.depth || frame.depthBytes < depthPixels * 2 || depthPixels == 0)
        return step;
    // The mapped colour is optional: if it is short of four bytes per depth pixel it is left out
    // and the depth is still tracked.
    const uint8_t* aux = frame.aux && frame.auxBytes >= depthPixels * 4 ? frame.aux : nullptr;
    float k[5] = {0, 0, 0, 0, 0};
    float d[5] = {0, 0, 0, 0, 0};
    const bool distortion = HasDepthDistortion();
    if (distortion) {
        const std::shared_ptr<IRecDevice> device = m_device.lock();
        if (auto* intel = dynamic_cast<IIntelMappingSource*>(device.get()))
            for (int i = 0; i < 5; ++i)
                k[i] = intel->GetDistortionCoefficient(i);
        // The order here is k1, k2, k3, p1, p2, with the radial terms together, while the device's
        // own five coefficients pass through in index order. Both sets stay zero without
        // distortion.
        d[0] = m_depthCalibration.k1;
        d[1] = m_depthCalibration.k2;
        d[2] = m_depthCalibration.k3;
        d[3] = m_depthCalibration.p1;
        d[4] = m_depthCalibration.p2;
    }
    const bool tracked = tracker->ProcessFrame(frame.depth, aux, distortion, k[0], k[1], k[2], k[3], k[4], d[0], d[1],
                                               d[2], d[3], d[4]);
    step.result = tracked ? TrackStep::kTracked : TrackStep::kLost;
    step.totalRotation = tracker->GetTotalRotation();
    return step;
}
