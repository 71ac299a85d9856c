#pragma once

#include "screens/liveview/ILiveView.h"

class RenderSystem;

namespace liveview {

// The colour camera's picture at the external-camera size (render mode 12)
// under a 5 x 3 framing grid.
class CameraView : public ILiveView
{
public:
    CameraView();

    void ShowAll(QGridLayout* layout) override;
    void Show(QGridLayout* layout) override;
    void ClearRenderMode() override;
    void Hide(QLayout* layout) override;
    void Stop(QLayout* layout) override;
    void SetDepthView(bool depth) override;

    bool IsShown() const { return m_shown; }

private:
    bool m_shown = false;
    RenderSystem& m_render;
};

} // namespace liveview
