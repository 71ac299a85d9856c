#pragma once

#include "render/modes/SensorViewMode.h"

namespace VexaRender {
struct OverlayRect;
}

// The sensor's live picture with a fixed face frame the operator lines the
// face up with (render mode 3). GUI thread only.
class SelfiePrepareMode : public SensorViewMode
{
public:
    using SensorViewMode::SensorViewMode;

    // Binds the device and takes its colour image size (0 x 0 without one).
    void SetDevice(std::weak_ptr<IRecDevice> device) override;
    // Empties the overlay and puts the red face frame in it.
    void Activate() override;

    void SetFrameGreen();
    void SetFrameRed();

    int GetFrameWidth() const { return m_frameWidth; }
    int GetFrameHeight() const { return m_frameHeight; }

    // The frame of the settings' face size, at most the image less 10 pixels,
    // centred, as fractions of an image of width x height.
    static VexaRender::OverlayRect FaceFrame(int width, int height, int faceWidth, int faceHeight);

private:
    int m_frameWidth = 1;
    int m_frameHeight = 1;
};
