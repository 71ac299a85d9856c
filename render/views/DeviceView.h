#pragma once

#include "render/views/RenderView.h"

#include <cstdint>
#include <memory>

class DeviceUpdater;
class IRecDevice;
class RenderViewTexture;

// One capture device live: its colour image (display kind 0), its depth
// coloured by distance (1), or both combined (2), which in mask mode shows
// the colour with a selection mask blended over it instead. The textures are
// the device feeder's; all colouring happens in the full-screen programs 4
// to 7. Configured on the GUI thread; re-binds after a texture re-creation
// run on the render thread.
class DeviceView : public RenderView
{
public:
    enum DisplayKind : int
    {
        ColorDisplay = 0,
        DepthDisplay = 1,
        CombinedDisplay = 2,
    };

    // Neither is owned; both outlive the view.
    DeviceView(VexaRender::IRenderManager* manager, DeviceUpdater* updater);
    ~DeviceView() override;

    // Stores the device; when it lives, sets the gradient range for its
    // camera and shows it in the display kind.
    void SetDevice(std::weak_ptr<IRecDevice> device, int kind);
    std::weak_ptr<IRecDevice> GetDevice() const { return m_device; }
    // Re-binds textures, programs and parameters for the kind.
    void SetDisplayKind(int kind);
    int GetDisplayKind() const { return m_displayKind; }
    // A fixed picture size: the view takes its aspect and shows the centre of
    // the image cropped to it.
    void SetTargetSize(int width, int height);
    void SetMaskMode(bool on);
    bool IsMaskMode() const { return m_maskMode; }
    // One byte a pixel, non-zero selected; null data only sizes the mask.
    void SetMask(const std::uint8_t* data, int width, int height);
    // Distances in metres at both ends of the gradient, how strongly the
    // gradient replaces the colour in the combined display and the factor
    // for colour pixels without valid depth.
    void SetGradientParams(float minGradient, float maxGradient, float strength, float colorDim);
    float GetMinGradient() const { return m_minGradient; }
    float GetMaxGradient() const { return m_maxGradient; }

    // From the feeder's thread: a texture of this view's device was made
    // again, so the bindings are refreshed on the render thread.
    void UpdateTexture(int kind, std::weak_ptr<IRecDevice> device) override;

private:
    void ApplyGradient();
    void ConfigureGradientForDevice();

    DeviceUpdater* m_updater;
    float m_minGradient = 0.4f;
    float m_maxGradient = 0.8f;
    float m_gradientStrength = 0.5f;
    float m_colorDim = 0.75f;
    std::weak_ptr<IRecDevice> m_device;
    int m_displayKind = ColorDisplay;
    std::shared_ptr<RenderViewTexture> m_maskTexture;
    bool m_maskMode = false;
    int m_targetWidth = 0;
    int m_targetHeight = 0;
    bool m_fixedSize = false;
};
