#pragma once

#include "Sources/Device/RealSense/Simulated/PXCCapture.h"
#include "Sources/Device/RealSense/StreamFile/VxvReader.h"
#include "Sources/Device/RealSense/StreamFile/VxvWriter.h"

#include <QString>

#include <chrono>
#include <memory>
#include <vector>

namespace simrs {
struct HardwareDescription;
struct CameraDesc;
}
class PXCProjection;

// What a module asks of a stream: its size range, frame-rate range and
// options (2: strong synchronisation with the other streams).
class PXCVideoModule
{
public:
    struct StreamDesc
    {
        struct Size
        {
            int32_t width = 0;
            int32_t height = 0;
        };
        Size sizeMin;
        Size sizeMax;
        PXCCapture::RangeF32 frameRate;
        int32_t options = 0;
    };
    // One entry per stream slot: colour, depth, infrared, left, right and
    // three reserved slots.
    struct DataDesc
    {
        StreamDesc streams[8];
        // 1 colour, 2 depth, 4 infrared, 8 left, 16 right; 128, 64, 32 the
        // reserved slots 5, 6, 7; anything else the last slot.
        StreamDesc& operator[](int streamType);
        static int SlotOf(int streamType);
    };
};

// The 3D segmentation module "SGI1": with the colour stream on, each frame
// gets a segmented image at colour size whose alpha is 255 where the scene
// lies nearer than 1.0 m to the colour camera and 0 elsewhere. Its range
// alerts (0 in range, 1 too close, 2 too far) reach the subscribed handler
// whenever the label changes.
class PXC3DSeg
{
public:
    static constexpr int CUID = PXC_UID('S', 'G', 'I', '1');
    struct AlertData
    {
        int32_t label = 0;
        int64_t timeStamp = 0;
    };
    class AlertHandler
    {
    public:
        virtual ~AlertHandler() = default;
        virtual void OnAlert(const AlertData& data) = 0;
    };

    ~PXC3DSeg();
    void Subscribe(AlertHandler* handler) { m_handler = handler; }
    // The current frame's segmented image, a new reference the caller
    // releases; null without one.
    PXCImage* AcquireSegmentedImage();

private:
    friend class PXCSenseManager;
    void SetFrame(PXCImage* image, int label, int64_t stamp);

    PXCImage* m_image = nullptr;
    AlertHandler* m_handler = nullptr;
    int m_lastLabel = -1;
};

// The face module "FA3D": per frame the heads in view, each the scene's
// spheres as the colour camera sees them (box around the sphere, pose
// angles yaw, pitch, roll in degrees from the sphere's turn), or the faces
// the desk scripts.
class PXCFaceModule
{
public:
    static constexpr int CUID = PXC_UID('F', 'A', '3', 'D');
    struct Face
    {
        bool hasDetection = true;
        int32_t x = 0, y = 0, w = 0, h = 0;
        bool hasPose = true;
        float angles[3] = {0, 0, 0};
    };
    // The configuration sections the program switches.
    struct Configuration
    {
        bool detection = false;
        bool second = false;
        bool pose = false;
        bool fourth = false;
        bool expressions = false;
        bool allExpressions = false;
    };

    Configuration& ActiveConfiguration() { return m_configuration; }
    // The faces of the current frame, as of the last update.
    const std::vector<Face>& Faces() const { return m_faces; }

private:
    friend class PXCSenseManager;
    Configuration m_configuration;
    std::vector<Face> m_faces;
};

// Narrows the sense manager's camera choice, and records or plays its
// stream file (".vxv": header with model, serial, sizes and calibration,
// then per frame its time stamp, ground-truth pose, colour and depth).
class PXCCaptureManager
{
public:
    PXCCaptureManager();
    ~PXCCaptureManager();
    PXCCaptureManager(PXCCaptureManager&&) noexcept;
    PXCCaptureManager& operator=(PXCCaptureManager&&) noexcept;

    void FilterByDeviceInfo(const PXCCapture::DeviceInfo* info);
    void FilterByStreamProfiles(const PXCCapture::StreamProfileSet* set);
    // The device the sense manager opened at Init; null before.
    PXCCapture::Device* QueryDevice() const { return m_device; }

    // record false: opens the file for playback at once (negative when it
    // is not a readable stream file); record true: the file is written from
    // Init on and completed by Close. An empty path ends both.
    pxcStatus SetFileName(const wchar_t* path, bool record);
    // Playback: the file's camera and calibration; false without a file.
    bool QueryFileHeader(vxv::Header& header) const;
    // Playback: the mapping between the file's images; null without a file.
    PXCProjection* CreateFileProjection() const;

    // Paused playback serves the frame at the position again and again;
    // realtime playback keeps the recorded pace.
    void SetPause(bool pause) { m_paused = pause; }
    void SetRealtime(bool realtime) { m_realtime = realtime; }
    // The next frame served is `index`; negative when out of range.
    pxcStatus SetFrameByIndex(int index);
    pxcStatus SetFrameByTimeStamp(int64_t stamp);
    // The frame served last (-1 before the first) and its stamp.
    int QueryFrameIndex() const { return m_frameIndex; }
    int64_t QueryFrameTimeStamp() const { return m_frameStamp; }
    int QueryNumberOfFrames() const;
    bool IsPlayback() const { return m_reader != nullptr; }
    bool IsRecording() const { return m_writer != nullptr; }
    // The pose of the frame served last (playback).
    const vxv::Pose& QueryFramePose() const { return m_framePose; }

private:
    friend class PXCSenseManager;
    bool m_hasInfo = false;
    PXCCapture::DeviceInfo m_info;
    bool m_hasProfiles = false;
    PXCCapture::StreamProfileSet m_profiles;
    PXCCapture::Device* m_device = nullptr;

    QString m_recordPath;
    std::unique_ptr<vxv::Reader> m_reader;
    std::unique_ptr<vxv::Writer> m_writer;
    bool m_paused = false;
    bool m_realtime = true;
    int m_position = 0;
    int m_frameIndex = -1;
    int64_t m_frameStamp = 0;
    vxv::Pose m_framePose{};
};

// The SDK pipeline over one simulated camera: streams are enabled (one call
// per stream or several at once), Init opens the camera the filters name
// with those streams, and every AcquireFrame renders the next frame of the
// camera's frame clock into the sample until ReleaseFrame.
class PXCSenseManager : public PXCBase
{
public:
    // One stream as it was enabled.
    struct EnabledStream
    {
        int type = 0;
        int width = 0;
        int height = 0;
        float fps = 0.0f;
        int options = 0;
    };

    explicit PXCSenseManager(std::shared_ptr<const simrs::HardwareDescription> description);
    ~PXCSenseManager() override;

    // Enables every stream of `desc` with a non-zero size; one call.
    pxcStatus EnableStreams(const PXCVideoModule::DataDesc* desc);
    PXCCaptureManager* QueryCaptureManager() { return &m_captureManager; }
    // Enables a module by its identifier ("SGI1", "FA3D"); unknown ones answer
    // PXC_STATUS_ITEM_UNAVAILABLE.
    pxcStatus EnableModule(int uid);
    // The enabled segmentation module; null when not enabled.
    PXC3DSeg* Query3DSeg() { return m_segmentation.get(); }
    // The enabled face module; null when not enabled.
    PXCFaceModule* QueryFace() { return m_face.get(); }

    // Opens the camera: the filtered device (else the first camera serving
    // every enabled stream) with one profile per enabled stream of that size
    // and frame rate. Negative when no camera or profile fits.
    pxcStatus Init();
    // The next frame, no earlier than its time on the 30 frames-per-second
    // clock started by Init; PXC_STATUS_DEVICE_LOST once the camera is lost.
    pxcStatus AcquireFrame(bool ifall = true, int timeout = -1);
    PXCCapture::Sample* QuerySample();
    void ReleaseFrame();
    // Closes the camera; enabled streams and filters are forgotten.
    void Close();

    // What was enabled, one entry per EnableStreams call.
    const std::vector<std::vector<EnabledStream>>& EnableCalls() const { return m_enableCalls; }
    bool IsInitialised() const { return m_device != nullptr; }

private:
    std::shared_ptr<const simrs::HardwareDescription> m_description;
    PXCCaptureManager m_captureManager;
    std::vector<std::vector<EnabledStream>> m_enableCalls;
    PXCCapture* m_capture = nullptr;
    PXCCapture::Device* m_device = nullptr;
    int m_scope = 0;
    PXCCapture::Sample m_sample;
    bool m_frameHeld = false;
    std::unique_ptr<PXC3DSeg> m_segmentation;
    std::unique_ptr<PXCFaceModule> m_face;
    void FindFaces();
    std::chrono::steady_clock::time_point m_clockStart;
    int64_t m_framesServed = 0;

    void Segment();
    // The stream file's part of Init, AcquireFrame and Close.
    pxcStatus InitPlayback();
    pxcStatus PlaybackFrame();
    pxcStatus StartRecording(const simrs::CameraDesc& camera);
    void RecordFrame();
    bool m_playing = false;
};
