#pragma once

#include "Sources/Utils/Threads/CriticalLock.h"
#include "recorder/CaptureVideoSettings.h"
#include "recorder/RecVideo.h"

#include <QElapsedTimer>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Sources/Device/RecFrame.h"

class DevicePairCalibration;
class IRecDevice;
class RecVideoFile;
class RecMakeShot;
class RecMakeSelfie;

// Records several capture devices at once into one video, captures single
// frames on request, loads and saves recordings, and runs the shot makers.
class RecRecorder
{
public:
    using CaptureVideoSettings = ::CaptureVideoSettings;

    struct ShotSettings
    {
        bool skipNetworkDevices = false;
        std::int32_t depthShotsPerGroup = 3;
        std::int32_t colorShotsPerDevice = 1;
        const std::vector<std::vector<IRecDevice*>>* groups = nullptr;
        std::int32_t colorResolution = 0;
        bool localDevicesOnly = false;
        bool withColorDevices = true;
        bool withDepthDevices = true;
        bool keepInVideo = true;
    };

    using Callback = std::function<void()>;

    RecRecorder();
    ~RecRecorder();
    RecRecorder(const RecRecorder&) = delete;
    RecRecorder& operator=(const RecRecorder&) = delete;

    void RecordVideo(const CaptureVideoSettings& settings, int reopenDelayMs, bool networkStart);
    void StartCapturing();
    void RequestStop() { mStopRequested = true; }
    bool IsRecording() const { return mRecording; }
    void StopRecord();
    bool CheckRecordingProgress();
    bool SetCaptureSettings(const CaptureVideoSettings& settings);
    void Reset();
    void RemoveListeners();

    void StartCaptureByRequest();
    bool StartMultiplyShotRecording(int deviceIndex);
    void StopCaptureByRequest();
    void CaptureNextFrameSequential() { CaptureSequential(0); }
    void RefreshColorSequential() { CaptureSequential(1); }
    void RefreshDepthSequential() { CaptureSequential(2); }
    void CaptureSequential(int mode);
    void AddEmptyFrameForAllDevices();
    void AddFrameFromFrame(RecFrame* frame);
    void UpdateColorFromFrame(RecFrame* frame);
    void UpdateDepthFromFrame(RecFrame* frame);
    // Arms the request listener of the device at that position (0 append,
    // 1 refresh colour, 2 refresh depth); false when there is none.
    bool RequestFrame(int listenerIndex, int mode);

    bool LoadVideo(const char* path, DevicePairCalibration* calibration);
    bool OpenVideoSource(const char* path);
    bool SaveShots(DevicePairCalibration* calibration);
    bool SaveBackShots(DevicePairCalibration* calibration);

    bool MakeShot(const ShotSettings& settings, const Callback& callback);
    bool MakeSelfie(const ShotSettings& settings, const Callback& callback);
    bool MakeShotForDevices(const std::vector<IRecDevice*>& devices, int depthShotsPerGroup,
                            const Callback& callback);

    // Called by the recording listener on the device's producer thread.
    void OnNewFrame(RecFrame* frame);

    RecVideo& Video() { return mVideo; }
    RecVideoFile& VideoFile() { return *mVideoFile; }
    CriticalLock& Lock() { return mLock; }
    float Fps() const { return mFps; }
    float Progress() const { return mProgress; }
    std::vector<IRecDevice*>& Devices() { return mDevices; }
    std::vector<IRecDevice*>& ColorOnlyDevices() { return mColorOnlyDevices; }
    std::vector<std::unique_ptr<RecFrame::INewDataListener>>& Listeners() { return mListeners; }
    const ShotSettings& GetShotSettings() const { return mShotSettings; }
    std::int32_t ElapsedMs() const { return static_cast<std::int32_t>(mStopwatch.elapsed()); }

    // Recorded bytes above this stop a recording.
    static constexpr std::uint64_t MemoryLimit = 4278190079ull;
    static bool ExceedsMemoryLimit(std::uint64_t totalBytes) { return totalBytes > MemoryLimit; }
    // The seconds the pause message shows, or 0 when no pause is running.
    static int PauseSecondsShown(float pauseSeconds, float framesRecorded, std::int64_t elapsedMs);

private:
    class NewDataListener;
    class DataByRequestListener;
    friend class DataByRequestListener;

    void AttachRequestListener(IRecDevice* device);
    bool SaveTo(const char* folder, DevicePairCalibration* calibration);
    bool ResetForLoad();
    void AppendDevicesOfVideo();
    int ListenerIndexOfDevice(IRecDevice* device) const;

    CriticalLock mLock;
    std::atomic<bool> mStopRequested{false};
    float mFps = 0.0f;
    std::vector<IRecDevice*> mDevices;
    std::vector<IRecDevice*> mColorOnlyDevices;
    std::atomic<bool> mRecording{false};
    std::atomic<bool> mPaused{false};
    RecVideo mVideo;
    std::unique_ptr<RecVideoFile> mVideoFile;
    QElapsedTimer mStopwatch;
    float mProgress = 0.0f;
    float mFramesRecorded = 0.0f;
    std::vector<std::unique_ptr<RecFrame::INewDataListener>> mListeners;
    CaptureVideoSettings mCaptureSettings;
    ShotSettings mShotSettings;
    std::unique_ptr<RecMakeShot> mMakeShot;
    std::unique_ptr<RecMakeSelfie> mMakeSelfie;
};

// Copies the current segmentation image of an Intel camera into buffer
// (emptied first); other devices leave it empty.
void CopySegmentationData(std::vector<std::uint8_t>& buffer, IRecDevice* device);
// Clears the depth samples of the device's current depth frame that the
// segmentation marks as background or that no colour pixel maps to.
bool ApplySegmentationToDepth(IRecDevice* device, const float* inverseUvMap);
// The same on explicit buffers: segmentation holds bytesPerPixel bytes per
// colour pixel and the map two floats per colour pixel.
bool MaskDepthWithSegmentation(std::uint16_t* depth, int dw, int dh, const std::uint8_t* segmentation,
                               int bytesPerPixel, const float* inverseUvMap, int cw, int ch);
