#pragma once

#include "Sources/Device/RealSense/Scene/LensModel.h"
#include "Sources/Device/RealSense/Simulated/PXCImage.h"

#include <QString>

#include <memory>

namespace simrs {
struct HardwareDescription;
}
namespace simscene {
class PngFolderSource;
struct Pose;
}

// A capture module: the cameras of one driver, each openable as a Device.
class PXCProjection;

class PXCCapture : public PXCBase
{
public:
    static constexpr int CUID = 0x83F72A50;

    enum StreamType : int { STREAM_TYPE_ANY = 0, STREAM_TYPE_COLOR = 1, STREAM_TYPE_DEPTH = 2, STREAM_TYPE_IR = 4 };
    enum DeviceModel : int {
        DEVICE_MODEL_F200 = 0x20000E,
        DEVICE_MODEL_R200 = 0x20000F,
        DEVICE_MODEL_SR300 = 0x200010,
    };
    // Options are addressed by number (1 colour exposure, 7 white balance,
    // 0x10000 laser power, 202, 302, ...).
    typedef int Property;

    struct DeviceInfo
    {
        char16_t name[224] = {};
        char16_t serial[32] = {};
        int32_t didx = 0;
        int32_t model = 0;
        int32_t streams = 0; // StreamType bits
        int32_t reserved[13] = {};
    };

    struct RangeF32
    {
        float min = 0.0f;
        float max = 0.0f;
    };

    // 64 bytes: range, step, default, then reserved space.
    struct PropertyInfo
    {
        RangeF32 range;
        float step = 0.0f;
        float defaultValue = 0.0f;
        uint8_t reserved[48] = {};
    };

    struct StreamProfile
    {
        PXCImage::ImageInfo imageInfo;
        RangeF32 frameRate;
        int32_t options = 0;
        int32_t reserved[5] = {};
    };

    struct StreamProfileSet
    {
        StreamProfile color;
        StreamProfile depth;
        StreamProfile ir;
        StreamProfile& operator[](StreamType type);
        const StreamProfile& operator[](StreamType type) const;
    };

    // The pictures of one read; the reader releases them.
    struct Sample
    {
        PXCImage* color = nullptr;
        PXCImage* depth = nullptr;
        PXCImage* ir = nullptr;
        void ReleaseImages();
    };

    class Device : public PXCBase
    {
    public:
        // Made by PXCCapture::CreateDevice; `camera` indexes the desk.
        Device(int camera, std::shared_ptr<const simrs::HardwareDescription> description);

        pxcStatus QueryDeviceInfo(DeviceInfo* info) const;
        // Profile sets of the streams in `scope`: every combination of one
        // profile per stream whose frame rates agree.
        int QueryStreamProfileSetNum(StreamType scope) const;
        pxcStatus QueryStreamProfileSet(StreamType scope, int index, StreamProfileSet* set) const;
        pxcStatus SetStreamProfileSet(const StreamProfileSet* set);
        pxcStatus QueryStreamProfileSet(StreamProfileSet* set) const; // the one chosen

        pxcStatus SetProperty(Property property, float value);
        pxcStatus QueryProperty(Property property, float* value) const;
        pxcStatus SetPropertyAuto(Property property, int32_t flag);
        pxcStatus QueryPropertyInfo(Property property, PropertyInfo* info) const;

        // Renders the next frame of the chosen profiles in `scope`; frame n
        // is at n / 30 s with time stamp n * 333333. A scripted lost sensor
        // answers PXC_STATUS_DEVICE_LOST from then on.
        pxcStatus ReadStreams(StreamType scope, Sample* sample);
        int64_t QueryFrameNumber() const { return m_nextFrame; }
        void SetFrameNumber(int64_t frame) { m_nextFrame = frame < 0 ? 0 : frame; }

        // The mapping between this camera's depth and colour images at
        // their chosen sizes; the caller releases it.
        PXCProjection* CreateProjection() const;

        // The lens of a stream at its chosen size (no size chosen: the
        // largest profile); its ground-truth pose at a frame.
        simscene::Intrinsics QueryStreamLens(StreamType type) const;
        // Where the camera stood for a frame: the path's pose, or the pose a
        // recorded frame carries; false when a recorded frame has none.
        bool QueryFramePose(int64_t frame, simscene::Pose& pose);

    private:
        pxcStatus ReadRecorded(int wanted, Sample* sample);
        bool OpenRecording();

        std::vector<StreamProfile> ProfilesOf(StreamType type) const;
        QString Serial() const;

        int m_camera = -1;
        std::shared_ptr<const simrs::HardwareDescription> m_description;
        StreamProfileSet m_chosen;
        int64_t m_nextFrame = 0;
        std::shared_ptr<simscene::PngFolderSource> m_recording; // opened on first use
    };

    // Made by PXCSession::CreateImpl; serves the cameras of one model.
    PXCCapture(int modelCode, std::shared_ptr<const simrs::HardwareDescription> description);

    pxcStatus QueryDeviceInfo(int didx, DeviceInfo* info) const;
    Device* CreateDevice(int didx) const;
    int ModelCode() const { return m_model; }

private:
    // Index on the desk of this module's camera didx, -1 when there is none.
    int CameraOf(int didx) const;

    int m_model = 0;
    std::shared_ptr<const simrs::HardwareDescription> m_description;
};
