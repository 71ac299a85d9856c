/*
 * Plays a recorded camera file, or records one from a live camera, through an SDK sense manager.
 * OpenFile closes what was open and runs OpenPlayback or OpenRecording, which size the buffers,
 * start the pipeline, cache the calibration and create the reader. ReadFrame copies a sample into
 * those buffers under m_sdkMutex, and AnnounceFrame then hands them to the listeners.
 * StartReading, StopReading and OnReaderEnded keep the playing state in step with the reader.
 * m_mapMutex guards writes to the mapping buffers, m_listenersMutex the listener list, and
 * CloseFile returns the object to its empty state.
 */
#include "Sources/Device/RealSense/FileDevice/RecIntelFileDevice.h"
#include "Sources/Device/ComplexFrameListeners.h"

#include "Sources/Device/ComplexFrame.h"
#include "Sources/Device/RealSense/FileDevice/RecIntelFileFrameListener.h"
#include "Sources/Device/RealSense/IntelDeviceParameter/ParameterRegistry.h"
#include "Sources/Device/RealSense/Simulated/PXCSenseManager.h"
#include "Sources/Device/RealSense/Simulated/PXCSession.h"
#include "Sources/Device/RealSense/Streams/ModelParameterPush.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SettingsGroups/Settings.h"

#include <algorithm>
#include <cstring>

namespace {

// Turns the SDK model code into a small index; 3 stands for any other model and is also the value
// CloseFile puts back.
int ModelIndexOf(int model)
{
    switch (model) {
    case PXCCapture::DEVICE_MODEL_F200: return 0;
    case PXCCapture::DEVICE_MODEL_R200: return 1;
    case PXCCapture::DEVICE_MODEL_SR300: return 2;
    default: return 3;
    }
}

// The names must match exactly, including case. 0 means no known model, and OpenRecording refuses
// it.
int ModelCodeOf(const QString& name)
{
    if (name == QLatin1String("F200"))
        return PXCCapture::DEVICE_MODEL_F200;
    if (name == QLatin1String("SR300"))
        return PXCCapture::DEVICE_MODEL_SR300;
    if (name == QLatin1String("R200"))
        return PXCCapture::DEVICE_MODEL_R200;
    return 0;
}

// Copies `height` rows of `rowBytes` from an image of that size into dst.
bool CopyImageRows(PXCImage* image, PXCImage::PixelFormat format, int width, int height, int bytesPerPixel, uint8_t* dst)
{
    // A different size or format is refused before dst is touched, because the caller sized dst
    // for exactly this layout.
    const PXCImage::ImageInfo info = image->QueryInfo();
    if (info.width != width || info.height != height || info.format != format)
        return false;
    PXCImage::ImageData data;
    if (image->AcquireAccess(PXCImage::ACCESS_READ, &data) < PXC_STATUS_NO_ERROR)
        return false;
    const size_t row = size_t(width) * size_t(bytesPerPixel);
    // The source rows may be padded while dst is packed. At 640 pixels of 4 bytes a row is 2560
    // bytes; with a pitch of 2688 the copy skips 128 bytes after each row. A pitch smaller than
    // the row, or a negative one, fails.
    const bool ok = data.planes[0] && data.pitches[0] >= int(row);
    if (ok)
        for (int y = 0; y < height; ++y)
            std::memcpy(dst + row * size_t(y), data.planes[0] + size_t(y) * size_t(data.pitches[0]), row);
    // Access was acquired above, so it is given back whether or not the rows were copied.
    image->ReleaseAccess(&data);
    return ok;
}

IntelStreamCalibration ToCalibration(const PXCCalibration::StreamCalibration& c, const PXCCalibration::StreamTransform& t)
{
    IntelStreamCalibration out;
    out.fx = c.focalLength.x, out.fy = c.focalLength.y;
    out.cx = c.principalPoint.x, out.cy = c.principalPoint.y;
    std::copy(c.radialDistortion, c.radialDistortion + 3, out.radial);
    std::copy(c.tangentialDistortion, c.tangentialDistortion + 2, out.tangential);
    std::copy(t.translation, t.translation + 3, out.translation);
    // Flattens the 3x3 matrix row by row: k = 5 reads row 1, column 2.
    for (int k = 0; k < 9; ++k)
        out.rotation[k] = t.rotation[k / 3][k % 3];
    return out;
}

} // namespace

RecIntelFileDevice::RecIntelFileDevice() = default;

RecIntelFileDevice::~RecIntelFileDevice()
{
    CloseFile();
}

// Null while no file is open; the seek and query methods test for that instead of keeping a
// separate open flag.
PXCCaptureManager* RecIntelFileDevice::CaptureManager() const
{
    return m_senseManager ? m_senseManager->QueryCaptureManager() : nullptr;
}

// If the session exists but the manager could not be made, the session stays in m_session and the
// next CloseFile releases it.
bool RecIntelFileDevice::CreateSenseManager()
{
    m_session = PXCSession::CreateInstance();
    if (m_session)
        m_senseManager = m_session->CreateSenseManager();
    return m_session && m_senseManager;
}

bool RecIntelFileDevice::OpenFile(const wchar_t* path, int mode, bool faceTracking)
{
    // This also clears the listener lists, so listeners have to be added after OpenFile, and it
    // clears m_path and m_mode, so those are set afterwards.
    CloseFile();
    m_path = path ? std::wstring(path) : std::wstring();
    m_mode = mode;
    if (!CreateSenseManager()) {
        CloseFile();
        return false;
    }
    if (mode == PlaybackMode)
        return OpenPlayback(faceTracking);
    if (mode == RecordMode)
        return OpenRecording();
    CloseFile();
    return false;
}

// Needs the four sizes to be set already. The colour buffer takes 4 bytes a pixel and the depth
// buffer 2, so 640x480 gives 1228800 and 614400 bytes.
void RecIntelFileDevice::FormatFrames(const std::string& identifier)
{
    RecFrameInfo colour;
    colour.Init(identifier, m_colourWidth, m_colourHeight, RecFrameInfo::Color32, RecFrameInfo::ColorStream);
    m_colourFrame.SetFormat(this, colour);
    m_colourFrame.PrepareInPlace(m_colourWidth * m_colourHeight * 4);
    RecFrameInfo depth;
    depth.Init(identifier, m_depthWidth, m_depthHeight, RecFrameInfo::Depth16, RecFrameInfo::DepthStream);
    m_depthFrame.SetFormat(this, depth);
    m_depthFrame.PrepareInPlace(m_depthWidth * m_depthHeight * 2);
    std::lock_guard<std::mutex> lock(m_mapMutex);
    // One point per colour pixel, starting at -1, -1, which lies outside any image. The mapped
    // colour picture has the depth size instead, with 4 bytes a pixel.
    m_inverseUV.assign(size_t(m_colourWidth) * size_t(m_colourHeight), PXCPointF32{-1.0f, -1.0f});
    m_mappedColour.assign(size_t(m_depthWidth) * size_t(m_depthHeight) * 4, 0);
}

// Stream 1 is colour and 2 is depth, as in the stream descriptions of the open methods.
// m_projection must exist; a query that fails leaves that stream's calibration as it was.
void RecIntelFileDevice::ReadCalibration()
{
    PXCCalibration::StreamCalibration c;
    PXCCalibration::StreamTransform t;
    if (m_projection->QueryStreamProjectionParameters(1, &c, &t) == PXC_STATUS_NO_ERROR)
        m_colourCalibration = ToCalibration(c, t);
    if (m_projection->QueryStreamProjectionParameters(2, &c, &t) == PXC_STATUS_NO_ERROR)
        m_depthCalibration = ToCalibration(c, t);
}

void RecIntelFileDevice::CreateReader()
{
    m_reader = std::make_unique<RecIntelFileFrameListener>(this);
}

bool RecIntelFileDevice::OpenPlayback(bool faceTracking)
{
    // The mutex has to be recursive: fail runs CloseFile, which locks it again on this thread.
    std::lock_guard<std::recursive_mutex> sdk(m_sdkMutex);
    auto fail = [this] {
        CloseFile();
        return false;
    };
    // A capture manager of our own reads what the file holds.
    m_ownCaptureManager = std::make_unique<PXCCaptureManager>();
    vxv::Header header;
    if (m_ownCaptureManager->SetFileName(m_path.c_str(), false) < PXC_STATUS_NO_ERROR ||
        !m_ownCaptureManager->QueryFileHeader(header)) {
        LogHub::Log(QStringLiteral("Cannot play the stream file %1").arg(QString::fromStdWString(m_path)), false);
        return fail();
    }
    // Model, serial and sizes come from the file header, not from the settings, and must be in
    // place before FormatFrames uses them.
    m_modelIndex = ModelIndexOf(header.model);
    m_info.SetIdentifier(header.serial.toStdString());
    m_colourWidth = header.colorWidth, m_colourHeight = header.colorHeight;
    m_depthWidth = header.depthWidth, m_depthHeight = header.depthHeight;
    FormatFrames(m_info.Identifier());

    // The pipeline's own capture manager gets the file as well; the first one serves the header
    // and the projection.
    if (CaptureManager()->SetFileName(m_path.c_str(), false) < PXC_STATUS_NO_ERROR)
        return fail();
    PXCVideoModule::DataDesc desc;
    // Equal minimum and maximum pin the stream to the recorded size. Index 1 is colour, index 2
    // depth.
    desc[1].sizeMin.width = desc[1].sizeMax.width = m_colourWidth;
    desc[1].sizeMin.height = desc[1].sizeMax.height = m_colourHeight;
    desc[1].options = 2;
    desc[2].sizeMin.width = desc[2].sizeMax.width = m_depthWidth;
    desc[2].sizeMin.height = desc[2].sizeMax.height = m_depthHeight;
    desc[2].options = 2;
    if (m_senseManager->EnableStreams(&desc) < PXC_STATUS_NO_ERROR)
        return fail();
    // The face module has to be enabled before the manager's Init below starts the pipeline.
    if (faceTracking) {
        if (m_senseManager->EnableModule(PXCFaceModule::CUID) < PXC_STATUS_NO_ERROR || !m_senseManager->QueryFace())
            return fail();
        PXCFaceModule::Configuration& config = m_senseManager->QueryFace()->ActiveConfiguration();
        config.detection = true;
        config.second = true;
        config.pose = false;
        m_faceTracking = true;
    }
    if (m_senseManager->Init() < PXC_STATUS_NO_ERROR)
        return fail();
    // Playback has no live device and m_device stays null, so the projection comes from the file.
    m_projection = m_ownCaptureManager->CreateFileProjection();
    if (!m_projection)
        return fail();
    ReadCalibration();
    m_registry = std::make_unique<inteldeviceparameter::ParameterRegistry>();
    // The reader is created after the last step that can fail, so fail never has to end a new
    // reader while this thread holds m_sdkMutex.
    CreateReader();
    return true;
}

// Looks through every video capture implementation and its devices for the given model with a
// profile that fits. On success m_capture and m_device own what was found, and CloseFile releases
// them; candidates that do not fit are released here.
bool RecIntelFileDevice::FindRecordingDevice(int model, int colourWidth, int colourHeight, int depthWidth,
                                             int depthHeight)
{
    PXCSession::ImplDesc templ;
    templ.group = PXCSession::IMPL_GROUP_SENSOR;
    templ.subgroup = PXCSession::IMPL_SUBGROUP_VIDEO_CAPTURE;
    PXCSession::ImplDesc desc;
    for (int impl = 0; m_session->QueryImpl(&templ, impl, &desc) == PXC_STATUS_NO_ERROR; ++impl) {
        PXCCapture* capture = nullptr;
        if (m_session->CreateImpl<PXCCapture>(desc.iuid, &capture) < PXC_STATUS_NO_ERROR || !capture)
            continue;
        PXCCapture::DeviceInfo info;
        for (int d = 0; capture->QueryDeviceInfo(d, &info) == PXC_STATUS_NO_ERROR; ++d) {
            const int both = PXCCapture::STREAM_TYPE_COLOR | PXCCapture::STREAM_TYPE_DEPTH;
            // The device must offer colour and depth together; a camera with one of the two is
            // passed over.
            if (info.model != model || (info.streams & both) != both)
                continue;
            PXCCapture::Device* device = capture->CreateDevice(d);
            if (!device)
                continue;
            const PXCCapture::StreamType scope = PXCCapture::StreamType(both);
            const int sets = device->QueryStreamProfileSetNum(scope);
            for (int i = 0; i < sets; ++i) {
                PXCCapture::StreamProfileSet set;
                if (device->QueryStreamProfileSet(scope, i, &set) < PXC_STATUS_NO_ERROR)
                    continue;
                const PXCCapture::StreamProfile& c = set.color;
                const PXCCapture::StreamProfile& z = set.depth;
                // Both sizes must match exactly and both rates must be fixed at 30. Colour must be
                // RGB32, since CopyImages accepts no other colour format; the depth format is not
                // compared here.
                if (c.imageInfo.width == colourWidth && c.imageInfo.height == colourHeight && c.frameRate.min == 30 &&
                    c.frameRate.max == 30 && c.imageInfo.format == PXCImage::PIXEL_FORMAT_RGB32 &&
                    z.imageInfo.width == depthWidth && z.imageInfo.height == depthHeight && z.frameRate.min == 30 &&
                    z.frameRate.max == 30) {
                    m_capture = capture;
                    m_device = device;
                    return true;
                }
            }
            // The device goes before the capture that created it.
            device->Release();
        }
        capture->Release();
    }
    return false;
}

bool RecIntelFileDevice::OpenRecording()
{
    std::lock_guard<std::recursive_mutex> sdk(m_sdkMutex);
    auto fail = [this] {
        CloseFile();
        return false;
    };
    const IntelModelParams models = Settings::CurrentIntelModel();
    const int model = ModelCodeOf(models.CurrentModel);
    const IntelParams* block = models.ByModel(models.CurrentModel);
    // Stops before any camera is searched for when the configured model is unknown or has no
    // settings block.
    if (model == 0 || !block)
        return fail();
    if (!FindRecordingDevice(model, block->ColorWidth, block->ColorHeight, block->DepthWidth, block->DepthHeight)) {
        LogHub::Log(QStringLiteral("No %1 camera can record at the configured sizes").arg(models.CurrentModel), false);
        return fail();
    }
    m_modelIndex = ModelIndexOf(model);
    m_colourWidth = block->ColorWidth, m_colourHeight = block->ColorHeight;
    m_depthWidth = block->DepthWidth, m_depthHeight = block->DepthHeight;
    PXCCapture::DeviceInfo info;
    m_device->QueryDeviceInfo(&info);
    FormatFrames(m_info.Identifier());

    PXCCaptureManager* manager = CaptureManager();
    // The second argument is true here and false in OpenPlayback: this file is written, not read.
    if (manager->SetFileName(m_path.c_str(), true) < PXC_STATUS_NO_ERROR)
        return fail();
    // Ties the pipeline to the camera found above, so that another connected one is not picked.
    manager->FilterByDeviceInfo(&info);
    PXCVideoModule::DataDesc desc;
    desc[1].sizeMin.width = desc[1].sizeMax.width = m_colourWidth;
    desc[1].sizeMin.height = desc[1].sizeMax.height = m_colourHeight;
    desc[1].frameRate.min = desc[1].frameRate.max = 30;
    desc[1].options = 2;
    desc[2].sizeMin.width = desc[2].sizeMax.width = m_depthWidth;
    desc[2].sizeMin.height = desc[2].sizeMax.height = m_depthHeight;
    desc[2].frameRate.min = desc[2].frameRate.max = 30;
    desc[2].options = 2;
    if (m_senseManager->EnableStreams(&desc) < PXC_STATUS_NO_ERROR || m_senseManager->Init() < PXC_STATUS_NO_ERROR)
        return fail();
    PXCCapture::Device* streaming = manager->QueryDevice();
    // Prefers the device the pipeline streams from and falls back to the one found by the search.
    m_projection = (streaming ? streaming : m_device)->CreateProjection();
    if (!m_projection)
        return fail();
    ReadCalibration();
    CreateReader();
    m_registry = std::make_unique<inteldeviceparameter::ParameterRegistry>();
    // The stored settings are read afresh before they are pushed to the camera, and the registry
    // must exist by then. The result is not checked, so the recording stays open even if the push
    // reports failure.
    Settings::ReloadIntelModel();
    ApplyStoredModelSettings(*m_registry, m_device);
    return true;
}

// Either image may be null; its buffer then keeps the previous frame. False means that a given
// image could not be copied, and ReadFrame drops the sample.
bool RecIntelFileDevice::CopyImages(PXCImage* colour, PXCImage* depth)
{
    if (colour && !CopyImageRows(colour, PXCImage::PIXEL_FORMAT_RGB32, m_colourWidth, m_colourHeight, 4,
                                 m_colourFrame.PrepareInPlace(m_colourWidth * m_colourHeight * 4)))
        return false;
    if (depth) {
        if (!CopyImageRows(depth, PXCImage::PIXEL_FORMAT_DEPTH, m_depthWidth, m_depthHeight, 2,
                           m_depthFrame.PrepareInPlace(m_depthWidth * m_depthHeight * 2)))
            return false;
        std::lock_guard<std::mutex> lock(m_mapMutex);
        // QueryInvUVMap gets a bare pointer without a length, so the buffer must hold exactly one
        // point per colour pixel of the projection.
        if (m_projection && !m_inverseUV.empty() &&
            m_inverseUV.size() == size_t(m_projection->ColourWidth()) * size_t(m_projection->ColourHeight())) {
            m_projection->QueryInvUVMap(depth, m_inverseUV.data());
            m_newMap = true;
        }
    }
    return true;
}

void RecIntelFileDevice::UpdateFaceBox()
{
    PXCFaceModule* face = m_senseManager->QueryFace();
    // With no face in the list the last box and its valid flag stay as they are; the box is zeroed
    // only when a listed face has no detection.
    if (!m_faceTracking || !face || face->Faces().empty())
        return;
    const PXCFaceModule::Face& first = face->Faces().front();
    m_faceBoxValid = first.hasDetection;
    if (first.hasDetection) {
        m_faceLeft = first.x;
        m_faceTop = first.y;
        // Right and bottom are the last pixels inside the box: x 100 and w 50 give 149.
        m_faceRight = first.x + first.w - 1;
        m_faceBottom = first.y + first.h - 1;
    } else {
        m_faceLeft = m_faceTop = m_faceRight = m_faceBottom = 0;
    }
}

void RecIntelFileDevice::AnnounceFrame()
{
    // Held during the callbacks and not recursive, so a listener must not add, remove or clear
    // listeners from inside OnComplexFrame.
    std::lock_guard<std::mutex> lock(m_listenersMutex);
    ComplexFrame frame;
    // The frame only points into this object's buffers, and the next ReadFrame overwrites them, so
    // a listener that needs the data later has to copy it.
    frame.colour = m_colourFrame.Data().data();
    frame.depth = reinterpret_cast<const uint16_t*>(m_depthFrame.Data().data());
    frame.colourMappedToDepth = m_mappedColour.empty() ? nullptr : m_mappedColour.data();
    frame.inverseUVMap = m_inverseUV.empty() ? nullptr : &m_inverseUV.front().x;
    frame.colourWidth = m_colourWidth;
    frame.colourHeight = m_colourHeight;
    frame.colourBytes = m_colourWidth * m_colourHeight * 4;
    frame.depthWidth = m_depthWidth;
    frame.depthHeight = m_depthHeight;
    frame.depthBytes = m_depthWidth * m_depthHeight * 2;
    // Two floats per colour pixel: 640x480 gives 2457600 bytes.
    frame.inverseUVBytes = m_colourWidth * m_colourHeight * 8;
    frame.uvBytes = 0;
    frame.mappedColourBytes = m_depthWidth * m_depthHeight * 4;
    for (IComplexFrameListener* listener : m_listeners)
        listener->OnComplexFrame(&frame);
}

bool RecIntelFileDevice::ReadFrame()
{
    {
        std::lock_guard<std::recursive_mutex> sdk(m_sdkMutex);
        // Once a frame is acquired, each way out of this block has to call ReleaseFrame.
        if (!m_senseManager || m_senseManager->AcquireFrame(true, -1) < PXC_STATUS_NO_ERROR)
            return false;
        PXCCapture::Sample* sample = m_senseManager->QuerySample();
        if (!sample) {
            m_senseManager->ReleaseFrame();
            return false;
        }
        if (!CopyImages(sample->color, sample->depth)) {
            m_senseManager->ReleaseFrame();
            return false;
        }
        // The mapping reads the sample's images, so it has to finish before ReleaseFrame.
        if (sample->color && sample->depth)
            BuildMappedColor(sample->color, sample->depth);
        if (sample->depth && m_mappingPending) {
            // The single-point request is answered on the next depth sample.
            PXCPointF32 colour{m_mappingX, m_mappingY}, depth{-1.0f, -1.0f};
            m_projection->MapColorToDepth(sample->depth, 1, &colour, &depth);
            // Cleared before the callback, so the target can place its next request from there;
            // m_sdkMutex is recursive and lets the same thread in again.
            m_mappingPending = false;
            // The pointer is loaded once, so the test and the call use the same target. Without a
            // target the request is used up unanswered; a point that was not mapped arrives as -1,
            // -1.
            if (IColorPointMappingTarget* target = m_mappingTarget.load())
                target->OnColorPointMapped(depth.x, depth.y);
        }
        UpdateFaceBox();
        m_senseManager->ReleaseFrame();
    }
    // This block's hold on m_sdkMutex has ended, so listeners run without it, except when
    // SeekToFrame is the caller and still holds it.
    AnnounceFrame();
    return true;
}

// Does nothing while mapping is switched off, which is also the state after CloseFile.
void RecIntelFileDevice::BuildMappedColor(PXCImage* colour, PXCImage* depth)
{
    if (!m_mapping || !m_projection || !colour || !depth)
        return;
    PXCImage* mapped = m_projection->CreateColorImageMappedToDepth(depth, colour);
    if (!mapped)
        return;
    std::lock_guard<std::mutex> lock(m_mapMutex);
    if (m_mappedColour.size() == size_t(m_depthWidth) * size_t(m_depthHeight) * 4)
        CopyImageRows(mapped, PXCImage::PIXEL_FORMAT_RGB32, m_depthWidth, m_depthHeight, 4, m_mappedColour.data());
    // The projection made this image for us, so it is released whether or not it was copied.
    mapped->Release();
}

bool RecIntelFileDevice::ReadIfPlaying()
{
    return m_playing && ReadFrame();
}

// Valid indices run from 0 to the frame count minus 1. The frame is read and announced at once,
// under the same lock, so no other thread can move the position in between.
bool RecIntelFileDevice::SeekToFrame(int index)
{
    std::lock_guard<std::recursive_mutex> sdk(m_sdkMutex);
    PXCCaptureManager* manager = CaptureManager();
    if (!manager || index < 0 || index >= manager->QueryNumberOfFrames())
        return false;
    if (manager->SetFrameByIndex(index) < PXC_STATUS_NO_ERROR)
        return false;
    return ReadFrame();
}

bool RecIntelFileDevice::Rewind()
{
    return GetFrameCount() > 0 && SeekToFrame(0);
}

bool RecIntelFileDevice::StepForward()
{
    const int index = GetFrameIndex();
    // The last frame passes this test but fails in SeekToFrame: with 10 frames, index 9 asks for
    // 10 and gets false.
    return index < GetFrameCount() && SeekToFrame(index + 1);
}

bool RecIntelFileDevice::StepBack()
{
    const int index = GetFrameIndex();
    // At index 0 this asks for -1, which SeekToFrame refuses, so stepping back from the first
    // frame returns false.
    return index >= 0 && SeekToFrame(index - 1);
}

// Only moves the position; unlike SeekToFrame it reads no frame and reports no failure.
void RecIntelFileDevice::SeekToTimeStamp(int64_t timeStamp)
{
    std::lock_guard<std::recursive_mutex> sdk(m_sdkMutex);
    if (PXCCaptureManager* manager = CaptureManager())
        manager->SetFrameByTimeStamp(timeStamp);
}

int RecIntelFileDevice::GetFrameIndex()
{
    std::lock_guard<std::recursive_mutex> sdk(m_sdkMutex);
    PXCCaptureManager* manager = CaptureManager();
    return manager ? manager->QueryFrameIndex() : -1;
}

int64_t RecIntelFileDevice::GetFrameTimeStamp()
{
    std::lock_guard<std::recursive_mutex> sdk(m_sdkMutex);
    PXCCaptureManager* manager = CaptureManager();
    return manager ? manager->QueryFrameTimeStamp() : 0;
}

int RecIntelFileDevice::GetFrameCount()
{
    std::lock_guard<std::recursive_mutex> sdk(m_sdkMutex);
    PXCCaptureManager* manager = CaptureManager();
    return manager ? manager->QueryNumberOfFrames() : 0;
}

void RecIntelFileDevice::SetPause(bool pause)
{
    // Called before m_sdkMutex is taken, because ReadFrame needs that mutex too.
    if (m_reader)
        m_reader->SetPause(pause);
    std::lock_guard<std::recursive_mutex> sdk(m_sdkMutex);
    if (PXCCaptureManager* manager = CaptureManager())
        manager->SetPause(pause);
    m_paused = pause;
}

void RecIntelFileDevice::SetRealtime(bool realtime)
{
    std::lock_guard<std::recursive_mutex> sdk(m_sdkMutex);
    if (PXCCaptureManager* manager = CaptureManager())
        manager->SetRealtime(realtime);
    m_realtime = realtime;
}

bool RecIntelFileDevice::StartReading()
{
    // The reader may end by itself at any moment; the state is set under
    // the state mutex only while the reader is known to run.
    for (int attempt = 0; attempt < 3; ++attempt) {
        bool running = false, finished = false;
        {
            // The lock covers just this look at the state. Reopening the file and starting the
            // reader happen without it, which is why the reader is checked again below.
            std::lock_guard<std::mutex> lock(m_stateMutex);
            if (m_playing)
                return true;
            running = m_reader && m_reader->IsRunning();
            finished = m_reader && m_reader->IsFinished();
        }
        if (!running) {
            if (finished) {
                // The reader ended by itself: a played file reached its end
                // and is played again from the start. A recording that
                // ended is complete; recording again would overwrite it.
                if (m_mode != PlaybackMode)
                    return false;
                // CloseFile clears m_path, so the path is kept here and put back before the file
                // is opened again.
                const std::wstring path = m_path;
                CloseFile();
                m_path = path;
                m_mode = PlaybackMode;
                if (!CreateSenseManager() || !OpenPlayback(false))
                    return false;
            }
            if (!m_reader || !m_reader->Begin())
                return false;
        }
        std::lock_guard<std::mutex> lock(m_stateMutex);
        // The reader may have ended since Begin. OnReaderEnded takes the same mutex, so the flags
        // cannot change between this test and the lines below; if it has ended, the next attempt
        // starts over.
        if (!m_reader->IsRunning())
            continue;
        m_reading = true;
        m_playing = true;
        // Woken after m_playing is set, because ReadIfPlaying reads nothing while the flag is
        // false.
        m_reader->Wake();
        return true;
    }
    return false;
}

// Closes the pipeline but keeps the object; CloseFile releases it.
void RecIntelFileDevice::CloseSenseManager()
{
    std::lock_guard<std::recursive_mutex> sdk(m_sdkMutex);
    if (m_senseManager)
        m_senseManager->Close();
}

void RecIntelFileDevice::OnReaderEnded(RecIntelFileFrameListener* reader)
{
    // This mutex is taken first and m_sdkMutex second, inside CloseSenseManager. Code that needs
    // both must keep this order or two threads can block each other.
    std::lock_guard<std::mutex> lock(m_stateMutex);
    if (m_playing && m_mode == RecordMode)
        CloseSenseManager();
    m_reading = false;
    m_playing = false;
    // Done under the lock, so StartReading sees the flags and the ended reader change together.
    reader->MarkEnded();
}

void RecIntelFileDevice::StopReading()
{
    if (!m_playing)
        return;
    // m_stateMutex is not held here, because the ending reader takes it in OnReaderEnded.
    if (m_reader && m_reader->IsRunning())
        m_reader->End();
    // In playback the pipeline stays open, so seeking still works after a stop.
    if (m_mode == RecordMode)
        CloseSenseManager();
    m_reading = false;
    m_playing = false;
}

// Can be called in any state, also half opened or already closed, since each pointer is tested and
// then set to null. The failure paths of the open methods rely on this.
void RecIntelFileDevice::CloseFile()
{
    // The reader goes first, before m_sdkMutex is taken: it works with this object, and ReadFrame
    // needs that mutex.
    if (m_reader)
        m_reader->End();
    m_reader.reset();
    {
        std::lock_guard<std::recursive_mutex> sdk(m_sdkMutex);
        // What was created last goes first: projection, device, capture, managers, then the
        // session. A playback projection comes from m_ownCaptureManager, so it must be gone before
        // that manager.
        if (m_projection)
            m_projection->Release();
        m_projection = nullptr;
        if (m_device)
            m_device->Release();
        m_device = nullptr;
        if (m_capture)
            m_capture->Release();
        m_capture = nullptr;
        m_ownCaptureManager.reset();
        if (m_senseManager) {
            m_senseManager->Close();
            m_senseManager->Release();
        }
        m_senseManager = nullptr;
        if (m_session)
            m_session->Release();
        m_session = nullptr;
    }
    m_colourFrame.ClearListeners();
    m_depthFrame.ClearListeners();
    {
        std::lock_guard<std::mutex> lock(m_listenersMutex);
        m_listeners.clear();
    }
    {
        std::lock_guard<std::mutex> lock(m_mapMutex);
        m_inverseUV.clear();
        m_mappedColour.clear();
        m_newMap = false;
    }
    m_info = RecDeviceInfo(RecDeviceInfo::DeviceType::IntelFile);
    m_reading = false;
    m_playing = false;
    m_paused = false;
    m_realtime = false;
    m_path.clear();
    m_mode = NoMode;
    m_modelIndex = 3;
    m_colourWidth = m_colourHeight = m_depthWidth = m_depthHeight = 0;
    m_mapping = false;
    m_faceTracking = false;
    m_faceBoxValid = false;
    m_faceLeft = m_faceTop = m_faceRight = m_faceBottom = 0;
    m_registry.reset();
    m_colourCalibration = IntelStreamCalibration();
    m_depthCalibration = IntelStreamCalibration();
}

const uint8_t* RecIntelFileDevice::GetMappedColor() const
{
    // Null while mapping is off, even if the buffer is allocated, so blank pixels are not taken
    // for a picture.
    return m_mapping && !m_mappedColour.empty() ? m_mappedColour.data() : nullptr;
}

const float* RecIntelFileDevice::GetInverseUVMap() const
{
    // Gives the map as a flat run of x, y pairs without locking; LockInverseUVMap is the way to
    // read it while frames arrive.
    return m_inverseUV.empty() ? nullptr : &m_inverseUV.front().x;
}

void RecIntelFileDevice::GetColorToDepthTransform(float translation[3], float rotation[9])
{
    // These are the colour stream's cached translation and rotation, the latter row by row as
    // ToCalibration stored it. The arrays must hold 3 and 9 floats.
    std::copy(m_colourCalibration.translation, m_colourCalibration.translation + 3, translation);
    std::copy(m_colourCalibration.rotation, m_colourCalibration.rotation + 9, rotation);
}

void RecIntelFileDevice::GetFaceRect(int& left, int& top, int& right, int& bottom) const
{
    left = m_faceLeft, top = m_faceTop, right = m_faceRight, bottom = m_faceBottom;
}

bool RecIntelFileDevice::ReapplyModelSettings()
{
    // m_device is set only by a recording, so this returns false in playback.
    if (!m_registry || !m_device)
        return false;
    Settings::ReloadIntelModel();
    return ApplyStoredModelSettings(*m_registry, m_device);
}

bool RecIntelFileDevice::SetParameter(int id, int value)
{
    // False without an open file. In playback the registry is handed a null device.
    return m_registry && m_registry->SetValue(id, m_device, value);
}

bool RecIntelFileDevice::SetParameterTransient(int id, int value)
{
    return m_registry && m_registry->SetValueNoStore(id, m_device, value);
}

int RecIntelFileDevice::GetParameter(int id)
{
    return m_registry ? m_registry->GetValue(id, m_device) : 0;
}

void RecIntelFileDevice::GetIntrinsic(int code, float* out)
{
    // Codes 42 to 45 are fx, fy, cx and cy of the depth stream, 46 to 49 the same for colour: 47
    // gives index 1, the colour fy. For any other code out keeps its value.
    if (!out || code < 42 || code > 49)
        return;
    const IntelStreamCalibration& c = code <= 45 ? m_depthCalibration : m_colourCalibration;
    const float values[4] = {c.fx, c.fy, c.cx, c.cy};
    *out = values[(code - 42) % 4];
}

void RecIntelFileDevice::AddComplexFrameListener(IComplexFrameListener* listener, bool append)
{
    std::lock_guard<std::mutex> lock(m_listenersMutex);
    complexframes::AddListener(m_listeners, listener, append);
}

void RecIntelFileDevice::RemoveComplexFrameListener(IComplexFrameListener* listener)
{
    std::lock_guard<std::mutex> lock(m_listenersMutex);
    complexframes::RemoveListener(m_listeners, listener);
}

void RecIntelFileDevice::ClearComplexFrameListeners()
{
    std::lock_guard<std::mutex> lock(m_listenersMutex);
    m_listeners.clear();
}

// Mapping source ---------------------------------------------------------

const float* RecIntelFileDevice::LockInverseUVMap()
{
    // The mutex stays locked on return, also when the result is null, so UnlockInverseUVMap must
    // follow on the same thread. Until then ReadFrame waits before it writes the map, and
    // HasNewUVMap must not be called from this thread.
    m_mapMutex.lock();
    return m_inverseUV.empty() ? nullptr : &m_inverseUV.front().x;
}

void RecIntelFileDevice::UnlockInverseUVMap()
{
    m_mapMutex.unlock();
}

bool RecIntelFileDevice::HasNewUVMap()
{
    std::lock_guard<std::mutex> lock(m_mapMutex);
    return m_newMap;
}

void RecIntelFileDevice::SetColorPointMappingTarget(IColorPointMappingTarget* target)
{
    m_mappingTarget = target;
}

void RecIntelFileDevice::RequestColorPointMapping(float x, float y)
{
    std::lock_guard<std::recursive_mutex> sdk(m_sdkMutex);
    // There is one slot: a second request before the next depth sample replaces the first. The
    // answer comes from ReadFrame, on whichever thread reads that sample.
    m_mappingX = x;
    m_mappingY = y;
    m_mappingPending = true;
}

bool RecIntelFileDevice::QueryStreamCalibration(int streamType, IntelStreamCalibration& out)
{
    // The projection serves as the sign of an open file; the values come from the cache filled at
    // opening. On false, out is left alone.
    if (!m_projection || (streamType != 1 && streamType != 2))
        return false;
    out = streamType == 1 ? m_colourCalibration : m_depthCalibration;
    return true;
}

float RecIntelFileDevice::GetDistortionCoefficient(int index)
{
    // k1, k2, p1, p2, k3 of the depth stream.
    const IntelStreamCalibration& d = m_depthCalibration;
    switch (index) {
    case 0: return d.radial[0];
    case 1: return d.radial[1];
    case 2: return d.tangential[0];
    case 3: return d.tangential[1];
    case 4: return d.radial[2];
    default: return 0.0f;
    }
}

void RecIntelFileDevice::GetFrameSizes(int& colorWidth, int& colorHeight, int& depthWidth, int& depthHeight)
{
    // All four are 0 while no file is open.
    colorWidth = m_colourWidth, colorHeight = m_colourHeight;
    depthWidth = m_depthWidth, depthHeight = m_depthHeight;
}

int RecIntelFileDevice::ProjectCameraToColor(int count, const float* points, float* pixels)
{
    std::lock_guard<std::recursive_mutex> sdk(m_sdkMutex);
    // Returns -1 for missing arguments or no open file, otherwise the SDK's status. Each point
    // takes 3 floats in and 2 out, so a count of 10 needs arrays of 30 and 20.
    if (!m_projection || count < 0 || !points || !pixels)
        return -1;
    return m_projection->ProjectCameraToColor(count, reinterpret_cast<const PXCPoint3DF32*>(points),
                                              reinterpret_cast<PXCPointF32*>(pixels));
}

int RecIntelFileDevice::ProjectColorToCamera(int count, const float* triples, float* points)
{
    std::lock_guard<std::recursive_mutex> sdk(m_sdkMutex);
    if (!m_projection || count < 0 || !triples || !points)
        return -1;
    // Here both sides hold 3 floats per point, so the two arrays have the same length.
    return m_projection->ProjectColorToCamera(count, reinterpret_cast<const PXCPoint3DF32*>(triples),
                                              reinterpret_cast<PXCPoint3DF32*>(points));
}

int RecIntelFileDevice::MapDepthToColor(int count, const float* depthTriples, float* pixels)
{
    std::lock_guard<std::recursive_mutex> sdk(m_sdkMutex);
    if (!m_projection || count < 0 || !depthTriples || !pixels)
        return -1;
    // Takes 3 floats per depth point and writes 2 per colour pixel; the caller must provide room
    // for count pairs.
    return m_projection->MapDepthToColor(count, reinterpret_cast<const PXCPoint3DF32*>(depthTriples),
                                         reinterpret_cast<PXCPointF32*>(pixels));
}
