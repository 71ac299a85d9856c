#pragma once

#include "screens/liveview/ILiveView.h"

class RenderSystem;

namespace liveview {

// The depth sensor's live picture (render mode 1), or every device side by
// side (render mode 2).
class SensorView : public ILiveView
{
public:
    SensorView();

    void ShowAll(QGridLayout* layout) override;
    void Show(QGridLayout* layout) override;
    void ClearRenderMode() override;
    void Hide(QLayout* layout) override;
    void Stop(QLayout* layout) override;
    // Depth (true) or colour (false) picture of the sensor.
    void SetDepthView(bool depth) override;

    bool IsShown() const { return m_shown; }

private:
    bool m_shown = false;
    RenderSystem& m_render;
};

} // namespace liveview
