#pragma once

#include "Sources/Device/CoordinateMapping/Mapper/IIntelMappingSource.h"
#include "Sources/Device/IRecDeviceImpl.h"
#include "Sources/Device/RecDeviceInfo.h"
#include "Sources/Device/RecFrame.h"
#include "Sources/Device/RealSense/Simulated/PXCCapture.h"
#include "Sources/Device/RealSense/Simulated/PXCProjection.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class PXCSession;
class PXCSenseManager;
class PXCCaptureManager;
class RecIntelFileFrameListener;
namespace inteldeviceparameter {
class ParameterRegistry;
}

// A recorded Intel stream as a device (kind 11). Mode 2 plays a stream file
// back, frame by frame on demand (seeks, steps) or on its reader thread;
// mode 1 records the configured Intel camera into the file while serving
// the same frames. Frames are written in place and announced only to the
// complex-frame listeners, on the thread that read them.
class RecIntelFileDevice : public IRecDeviceImpl, public IIntelMappingSource
{
public:
    enum Mode { NoMode = 0, RecordMode = 1, PlaybackMode = 2 };

    RecIntelFileDevice();
    ~RecIntelFileDevice() override;
    RecIntelFileDevice(const RecIntelFileDevice&) = delete;
    RecIntelFileDevice& operator=(const RecIntelFileDevice&) = delete;

    bool OpenFile(const wchar_t* path, int mode, bool faceTracking);
    void CloseFile();
    // Starts (or after the end of a played file, reopens and restarts) the
    // reader thread; false when that reopen fails or a finished recording
    // would be overwritten.
    bool StartReading();
    void StopReading();
    bool ReadFrame();
    bool ReadIfPlaying();
    bool Rewind();
    bool SeekToFrame(int index);
    bool StepForward();
    bool StepBack();
    void SeekToTimeStamp(int64_t timeStamp);
    int GetFrameIndex();
    int64_t GetFrameTimeStamp();
    int GetFrameCount();
    void SetPause(bool pause);
    bool IsPaused() const { return m_paused; }
    void SetRealtime(bool realtime);
    bool IsRealtime() const { return m_realtime; }
    const uint8_t* GetMappedColor() const;
    const float* GetInverseUVMap() const;
    void GetColorToDepthTransform(float translation[3], float rotation[9]) override;
    int GetModelIndex() const { return m_modelIndex; }
    // The recorded camera's model (0 F200, 1 R200, 2 SR300, 3 other).
    int GetCameraModel() const override { return m_modelIndex; }
    void GetFaceRect(int& left, int& top, int& right, int& bottom) const;
    bool HasFaceRect() const { return m_faceBoxValid; }
    bool ReapplyModelSettings();
    void BuildMappedColor(PXCImage* colour, PXCImage* depth);
    bool IsReading() const { return m_reading; }
    bool IsPlaying() const { return m_playing; }
    const std::wstring& Path() const { return m_path; }
    int GetMode() const { return m_mode; }

    // IRecDevice
    bool StartListen() override { return true; }
    bool EndListen() override { return true; }
    RecFrame* GetColorFrame() override { return &m_colourFrame; }
    RecFrame* GetDepthFrame() override { return &m_depthFrame; }
    int GetColorResolution() override { return m_colourResolution; }
    const RecDeviceInfo* GetDeviceInfo() const override { return &m_info; }
    RecDeviceInfo* GetDeviceInfo() override { return &m_info; }
    bool IsListening() override { return m_reading; }
    RecFrame* GetFrame(int) override { return nullptr; }
    bool StartStream(int) override { return false; }
    bool IsStreamStarted(int) override { return false; }
    bool StopStream(int) override { return false; }
    void SetEmitterEnabled(bool) override {}
    bool IsEmitterEnabled() override { return false; }
    void SetEmitterAllowed(bool) override {}
    bool IsEmitterAllowed() override { return false; }
    void RequestNextFrame() override {}
    bool SetParameter(int id, int value) override;
    bool SetParameterTransient(int id, int value) override;
    void GetIntrinsic(int code, float* out) override;
    int GetParameter(int id) override;
    void SaveIntrinsicsToConfig() override {}
    void AddComplexFrameListener(IComplexFrameListener* listener, bool append) override;
    void RemoveComplexFrameListener(IComplexFrameListener* listener) override;
    void ClearComplexFrameListeners() override;
    void SetColorToDepthMapping(bool on) override { m_mapping = on; }
    bool IsDistortionCorrectionOn() override { return false; }

    // IIntelMappingSource, over the file's calibration and maps.
    const float* LockInverseUVMap() override;
    void UnlockInverseUVMap() override;
    bool HasNewUVMap() override;
    void SetColorPointMappingTarget(IColorPointMappingTarget* target) override;
    void RequestColorPointMapping(float x, float y) override;
    bool QueryStreamCalibration(int streamType, IntelStreamCalibration& out) override;
    float GetDistortionCoefficient(int index) override;
    void GetFrameSizes(int& colorWidth, int& colorHeight, int& depthWidth, int& depthHeight) override;
    int ProjectCameraToColor(int count, const float* points, float* pixels) override;
    int ProjectColorToCamera(int count, const float* triples, float* points) override;
    int MapDepthToColor(int count, const float* depthTriples, float* pixels) override;

protected:
    bool OpenImpl(bool, bool, int colorResolution) override
    {
        m_colourResolution = colorResolution;
        return true;
    }
    void CloseImpl() override {}

private:
    friend class RecIntelFileFrameListener;

    bool CreateSenseManager();
    bool OpenPlayback(bool faceTracking);
    bool OpenRecording();
    bool FindRecordingDevice(int model, int colourWidth, int colourHeight, int depthWidth, int depthHeight);
    void FormatFrames(const std::string& identifier);
    void ReadCalibration();
    void CreateReader();
    bool CopyImages(PXCImage* colour, PXCImage* depth);
    void UpdateFaceBox();
    void AnnounceFrame();
    // The reader thread left its loop by itself.
    void OnReaderEnded(RecIntelFileFrameListener* reader);
    void CloseSenseManager();
    PXCCaptureManager* CaptureManager() const;

    int m_colourResolution = 0;
    RecFrame m_colourFrame;
    RecFrame m_depthFrame;
    std::vector<PXCPointF32> m_inverseUV;
    std::vector<uint8_t> m_mappedColour;
    RecDeviceInfo m_info{RecDeviceInfo::DeviceType::IntelFile};
    // Guards the reading state against the reader ending by itself.
    std::mutex m_stateMutex;
    std::atomic<bool> m_reading{false};
    std::atomic<bool> m_playing{false};

    // SDK objects; m_sdkMutex serialises their use between the reader thread
    // and the callers' reads, seeks and closes.
    std::recursive_mutex m_sdkMutex;
    PXCSession* m_session = nullptr;
    PXCSenseManager* m_senseManager = nullptr;
    std::unique_ptr<PXCCaptureManager> m_ownCaptureManager;
    PXCCapture* m_capture = nullptr;
    PXCCapture::Device* m_device = nullptr;
    PXCProjection* m_projection = nullptr;
    IntelStreamCalibration m_colourCalibration;
    IntelStreamCalibration m_depthCalibration;

    std::wstring m_path;
    int m_mode = NoMode;
    bool m_paused = false;
    bool m_realtime = false;
    int m_modelIndex = 3;

    std::mutex m_listenersMutex;
    std::vector<IComplexFrameListener*> m_listeners;
    std::unique_ptr<RecIntelFileFrameListener> m_reader;

    int m_colourWidth = 0, m_colourHeight = 0;
    int m_depthWidth = 0, m_depthHeight = 0;
    bool m_mapping = false;
    std::unique_ptr<inteldeviceparameter::ParameterRegistry> m_registry;

    bool m_faceTracking = false;
    bool m_faceBoxValid = false;
    int m_faceLeft = 0, m_faceTop = 0, m_faceRight = 0, m_faceBottom = 0;

    // The inverse map's lock and the pending single-point request.
    std::mutex m_mapMutex;
    bool m_newMap = false;
    std::atomic<IColorPointMappingTarget*> m_mappingTarget{nullptr};
    std::atomic<bool> m_mappingPending{false};
    float m_mappingX = 0.0f, m_mappingY = 0.0f;
};
