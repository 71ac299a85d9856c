#pragma once

#include "Sources/Device/CoordinateMapping/Mapper/IIntelMappingSource.h"
#include "Sources/Device/IIntelCameraModel.h"
#include "Sources/Device/IRecDeviceImpl.h"
#include "Sources/Device/RealSense/Session/IntelCameraSession.h"
#include "Sources/Device/RecDeviceInfo.h"
#include "Sources/Device/RecFrame.h"
#include "Sources/Utils/Threads/CriticalLock.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class IntelListener;

// The device of a live Intel camera (kind 9) over its camera session. One
// thread per stream polls the session every 33 ms and publishes new images
// to the stream's frame; complex-frame listeners are told on the session's
// sensor thread. The session is not owned.
class RecIntelDevice : public IRecDeviceImpl,
                       public IIntelMappingSource,
                       public IIntelCameraModel,
                       private IIntelFrameListener
{
public:
    explicit RecIntelDevice(IntelCameraSession* session);
    ~RecIntelDevice() override;
    RecIntelDevice(const RecIntelDevice&) = delete;
    RecIntelDevice& operator=(const RecIntelDevice&) = delete;

    bool StartListen() override;
    bool EndListen() override;
    RecFrame* GetColorFrame() override { return &m_colourFrame; }
    RecFrame* GetDepthFrame() override { return &m_depthFrame; }
    int GetColorResolution() override { return m_colourResolution; }
    const RecDeviceInfo* GetDeviceInfo() const override { return &m_info; }
    RecDeviceInfo* GetDeviceInfo() override { return &m_info; }
    bool IsListening() override { return m_listening; }
    // 1 infrared, 2 colour, 3 depth, 5 point cloud; null otherwise (6 too).
    RecFrame* GetFrame(int streamType) override;
    bool StartStream(int streamType) override;
    bool IsStreamStarted(int streamType) override;
    bool StopStream(int streamType) override;
    void SetEmitterEnabled(bool enabled) override;
    bool IsEmitterEnabled() override;
    void SetEmitterAllowed(bool) override {}
    bool IsEmitterAllowed() override { return false; }
    void RequestNextFrame() override {}
    bool SetParameter(int id, int value) override;
    bool SetParameterTransient(int id, int value) override;
    void GetIntrinsic(int code, float* out) override;
    int GetParameter(int id) override;
    void SaveIntrinsicsToConfig() override;
    bool ApplyStoredParameters() override;
    bool ApplyStoredParametersForMode() override;
    void EnableModes(int bits) override;
    void DisableModes(int bits) override;
    bool IsModeEnabled(int bits) override;
    void AddComplexFrameListener(IComplexFrameListener* listener, bool append) override;
    void RemoveComplexFrameListener(IComplexFrameListener* listener) override;
    void ClearComplexFrameListeners() override;
    void SetColorToDepthMapping(bool on) override;
    bool IsDistortionCorrectionOn() override { return m_useDistortion != 0; }

    // 0 F200, 1 R200, 2 SR300, 3 other or no camera; asked every call.
    int GetCameraModel() const override;
    const char* GetModelName() const override;
    RecFrame* GetSegmentedColorFrame() { return &m_segmentedFrame; }
    void GetFaceRect(float topLeft[2], float bottomRight[2]);
    bool IsFaceDetected();
    bool IsFaceInFrame();
    void GetHeadPose(int* a, int* b, int* c);
    bool IsHeadPoseValid();
    bool CopyColor(void* dst, unsigned* len);
    bool CopyDepth(void* dst, unsigned* len);
    bool CopyIR(void* dst, unsigned* len);
    bool CopySegmentedColor(void* dst, unsigned* len);
    // Computes the cloud of the given depth image and publishes it.
    void ComputePointCloud(const uint16_t* depth, int count);
    void SetBackgroundImage(const void* bytes, size_t length);
    void SetRestartPending(bool pending);
    void UpdateDistortionDecision();
    // What the "Distortions" setting gives for a model (0 F200 ... 3).
    static int DistortionDecision(int setting, int cameraModel);

    // IIntelMappingSource, over the session's buffers and projection.
    const float* LockInverseUVMap() override;
    void UnlockInverseUVMap() override;
    bool HasNewUVMap() override;
    void SetColorPointMappingTarget(IColorPointMappingTarget* target) override;
    void RequestColorPointMapping(float x, float y) override;
    bool QueryStreamCalibration(int streamType, IntelStreamCalibration& out) override;
    void GetColorToDepthTransform(float translation[3], float rotation[9]) override;
    float GetDistortionCoefficient(int index) override;
    void GetFrameSizes(int& colorWidth, int& colorHeight, int& depthWidth, int& depthHeight) override;
    int ProjectCameraToColor(int count, const float* points, float* pixels) override;
    int ProjectColorToCamera(int count, const float* triples, float* points) override;
    int MapDepthToColor(int count, const float* depthTriples, float* pixels) override;

    IntelCameraSession* Session() const { return m_session; }

protected:
    bool OpenImpl(bool flagA, bool flagB, int colorResolution) override;
    void CloseImpl() override;

private:
    friend class IntelListener;
    friend class IntelColorListener;
    friend class IntelDepthListener;
    friend class IntelIRListener;
    friend class Intel3DSegColorListener;

    enum Slot { ColourSlot, DepthSlot, InfraredSlot, SegmentedSlot, SlotCount };

    void OnIntelFrame(IntelCameraSession* session) override;
    void FormatColourFrame();
    void UpdateDepthFieldOfView();
    int CurrentModeBits() const;
    static int SlotOf(int streamType);
    std::unique_ptr<IntelListener> MakeListener(int slot);
    void StartSlot(int slot);
    void StopSlot(int slot);
    template <typename Change>
    void RestartAround(Change change);
    bool EmitterOff();
    bool EmitterOn();
    PXCCapture::Device* SdkDevice() const;

    int m_colourResolution = 0;
    RecFrame m_colourFrame;
    RecFrame m_depthFrame;
    RecFrame m_irFrame;
    RecFrame m_pointFrame;
    RecFrame m_segmentedFrame;
    RecDeviceInfo m_info{RecDeviceInfo::DeviceType::Intel};
    IntelCameraSession* m_session = nullptr;
    std::atomic<bool> m_listening{false};
    bool m_streamOn[SlotCount] = {true, true, false, false};
    std::atomic<bool> m_pointCloudOn{false};
    CriticalLock m_colourLock;
    CriticalLock m_depthLock;
    CriticalLock m_irLock;
    std::mutex m_operationMutex;
    std::unique_ptr<IntelListener> m_threads[SlotCount];
    std::vector<uint8_t> m_buffers[SlotCount];
    bool m_resume[SlotCount] = {false, false, false, false};
    std::vector<IntelCloudPoint> m_cloud;
    float m_distortion[5] = {0, 0, 0, 0, 0};
    int m_distortionsSetting = 0;
    int m_useDistortion = 0;
    // The laser power to restore when the emitter comes back on; -1 none.
    int m_rememberedLaserPower = -1;

    std::mutex m_complexMutex;
    std::vector<IComplexFrameListener*> m_complexListeners;
    bool m_colourToDepth = false;
};
