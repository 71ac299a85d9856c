#pragma once

#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "Sources/Device/RecFrame.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>

class IRecDevice;

// Fusion fed live by a capture device. Its owner sets the preset
// (SetPreset), the device and the face-shot choice, then calls Initialize,
// Prepare and Start; Stop ends the capture and raises ProcessingDone, after
// which CreateMeshAsync and StartTexturing build the result on workers.
//
// The volume integration of the depth frames is not wired in yet: frames
// are counted, and mesh creation fails (MeshFailed) unless a volume surface
// is supplied (ExtractTrianglePoints). Set up and start/stop on one thread;
// frames arrive on the device's threads.
class OrbLiveFusion : public OrbFusion, private RecFrame::INewDataListener
{
public:
    OrbLiveFusion();
    // Unregisters from the device's frames and waits for the workers.
    ~OrbLiveFusion() override;

    Kind GetKind() const override { return kLive; }

    void SetDevice(std::weak_ptr<IRecDevice> device);
    std::shared_ptr<IRecDevice> GetDevice() const { return m_device.lock(); }
    // After a colour shot, also grab one face shot from an Intel camera
    // that supports it.
    void SetGrabFaceShot(bool on) { m_grabFaceShot = on; }
    bool IsGrabFaceShot() const { return m_grabFaceShot; }

    // Binds the preset set before, as Init does. False without a preset.
    bool Initialize();
    // Takes the device's kind and depth intrinsics (fx, fy, cx, cy). False
    // when the device is gone.
    bool Prepare();
    const std::array<float, 4>& DepthIntrinsics() const { return m_depthIntrinsics; }

    // Registers with the device's colour and depth frames; nothing without
    // a device. Starting again first stops listening.
    void Start() override;
    // Unregisters from the frames and raises ProcessingDone.
    void Stop() override;
    bool IsRunning() const { return m_running; }
    long long DepthFrameCount() const { return m_depthFrames; }
    long long ColorFrameCount() const { return m_colorFrames; }

private:
    void OnNewData(RecFrame* frame) override;
    void Unregister();

    std::weak_ptr<IRecDevice> m_device;
    bool m_grabFaceShot = false;
    std::array<float, 4> m_depthIntrinsics{};
    // The frames listened to; they belong to the device held here.
    std::shared_ptr<IRecDevice> m_listenedDevice;
    RecFrame* m_colorFrame = nullptr;
    RecFrame* m_depthFrame = nullptr;
    bool m_running = false;
    std::atomic<long long> m_depthFrames{0};
    std::atomic<long long> m_colorFrames{0};
};
