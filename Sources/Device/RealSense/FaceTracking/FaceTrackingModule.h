#pragma once

#include "Sources/Device/RealSense/Simulated/PXCSenseManager.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

class IntelSegmentation;
namespace inteldeviceparameter {
class ParameterRegistry;
}

// The camera's face tracking in face-tracking mode: starts the SDK face
// module on the pipeline, reads the faces of every sample and answers, under
// its lock, whether a face is seen, its box, whether it sits in the centred
// face frame of the selfie settings, and the head's pose angles.
class FaceTrackingModule
{
public:
    using SampleCallback = std::function<void(PXCCapture::Sample&)>;

    FaceTrackingModule(PXCSenseManager* senseManager, const int* modeBits, IntelSegmentation* segmentation,
                       std::shared_ptr<inteldeviceparameter::ParameterRegistry> registry);
    ~FaceTrackingModule();
    FaceTrackingModule(const FaceTrackingModule&) = delete;
    FaceTrackingModule& operator=(const FaceTrackingModule&) = delete;

    // True once the module runs; a no-op while it does. A failed start
    // leaves it stopped, so the next Init tries again.
    bool Init(PXCCapture::Device* device);
    // Always true; on the R200 puts property 202 back.
    bool Stop();
    // The module's sample, after its faces are read, to `callback`.
    void OnSample(const SampleCallback& callback);
    // Reads the faces of the current frame (the sample step's first half).
    void ProcessFaces();

    bool IsFaceDetected() const;
    bool IsFaceInFrame() const;
    bool IsPoseValid() const;
    void GetFaceRect(float topLeft[2], float bottomRight[2]) const;
    void GetPoseAngles(int* a, int* b, int* c) const;
    bool IsInitialised() const { return m_initialised; }

    // Whether a box (colour pixels) lies in the face frame fw x fh centred
    // in a cw x ch image, with room above for the top of the head.
    static bool BoxInFrame(int cw, int ch, int fw, int fh, int x, int y, int w, int h);

private:
    bool m_initialised = false;
    bool m_detectionSwitch = true;
    bool m_secondSwitch = false;
    bool m_poseSwitch = true;
    bool m_fourthSwitch = false;
    bool m_expressionSwitch = true;
    bool m_firstSample = true;
    bool m_faceDetected = false;
    bool m_faceInFrame = false;
    bool m_poseValid = false;
    int m_colourWidth = 0, m_colourHeight = 0;
    int m_depthWidth = 0, m_depthHeight = 0;
    PXCSenseManager* m_senseManager = nullptr;
    IntelSegmentation* m_segmentation = nullptr;
    PXCCapture::Device* m_device = nullptr;
    PXCFaceModule* m_face = nullptr;
    bool m_hasOutput = false;
    const int* m_modeBits = nullptr;
    mutable std::mutex m_lock;
    int32_t m_box[4] = {0, 0, 0, 0};
    float m_pose[3] = {0, 0, 0};
    bool m_useSegmentationCheck = true;
    std::shared_ptr<inteldeviceparameter::ParameterRegistry> m_registry;
    int16_t m_savedR200Property = 0;
    bool m_r200 = false;
};
