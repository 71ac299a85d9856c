#pragma once

#include "render/modes/SensorViewMode.h"

#include <QObject>

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace VexaRender {
struct OverlayRect;
struct TaskUserData;
} // namespace VexaRender

// The sensor's live picture with the face frame, the face the sensor finds
// and the selected head volume tinted green over the image (render mode 4).
// Everything runs on the GUI thread except SetMask, which the face processor
// calls on the device's stream thread: the mask is kept under a lock and
// handed to the view on the GUI thread.
class FaceSelectVolumeMode : public SensorViewMode
{
public:
    explicit FaceSelectVolumeMode(const RenderModeParts& parts);
    ~FaceSelectVolumeMode() override;

    // Binds the device; a live one gives the image size, and its view shows
    // the colour image with an empty selection mask.
    void SetDevice(std::weak_ptr<IRecDevice> device) override;
    // Red face frame (0) and hidden face box (1) in a cleared overlay, then
    // the face tracking, once, at every frame.
    void Activate() override;
    // Ends the face tracking; the overlay keeps its target.
    void Deactivate() override;

    // Keeps a copy of width x height bytes (non-zero: inside the head volume)
    // for the device view; a null or empty mask is kept as none. Any thread.
    void SetMask(const std::uint8_t* bytes, int width, int height);
    // The last mask and its size; false (nothing written) before the first.
    bool GetMask(std::vector<std::uint8_t>& bytes, int& width, int& height) const;
    // How many masks arrived since construction.
    long long MaskCount() const;

    void SetFaceFrameGreen();
    void SetFaceFrameRed();
    // Shows box 1 at the face an Intel sensor reports, hides it otherwise.
    void TrackFace();
    bool IsTracking() const { return m_trackTask != nullptr; }

    int GetImageWidth() const { return m_imageWidth; }
    int GetImageHeight() const { return m_imageHeight; }

    // 15 % to 85 % of the width round the integer centre, 2.5 % to 97.5 % of
    // the height, as fractions of an image of width x height.
    static VexaRender::OverlayRect FaceFrame(int width, int height);

private:
    // The latest mask into the device view (GUI thread).
    void ApplyMask();

    int m_imageWidth = 1;
    int m_imageHeight = 1;
    const void* m_trackTask = nullptr;
    std::shared_ptr<VexaRender::TaskUserData> m_taskData;

    mutable std::mutex m_maskLock;
    std::vector<std::uint8_t> m_mask;
    int m_maskWidth = 0;
    int m_maskHeight = 0;
    long long m_maskCount = 0;
    // Queued hand-overs die with it.
    QObject m_guiContext;
};
