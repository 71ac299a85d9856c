#pragma once

#include "render/viewsets/ModeViewSet.h"

class DeviceUpdater;
class FusionUpdater;

namespace VexaRender {
class IRenderManager;
class OverlayPainter;
} // namespace VexaRender

// What every render mode works with, all owned by the render record.
struct RenderModeParts
{
    VexaRender::IRenderManager* manager = nullptr;
    DeviceUpdater* deviceUpdater = nullptr;
    FusionUpdater* fusionUpdater = nullptr;
    VexaRender::OverlayPainter* overlay = nullptr;
};

// One way of laying out the render widget: a panel of views with its input
// handler and overlay. Made once with the render modes; switching only
// activates and deactivates. This base, on its own, is a mode whose panel
// stays empty. GUI thread only.
class RenderMode
{
public:
    explicit RenderMode(const RenderModeParts& parts);
    virtual ~RenderMode();
    RenderMode(const RenderMode&) = delete;
    RenderMode& operator=(const RenderMode&) = delete;

    // One column, no margins, white background.
    virtual void Init();
    // The panel becomes the active one and the overlay paints over its
    // first view (nothing when it has none).
    virtual void Activate();
    // The overlay paints nothing.
    virtual void Deactivate();

    ModeViewSet& GetViewSet() { return m_viewSet; }
    const ModeViewSet& GetViewSet() const { return m_viewSet; }

protected:
    // Points the overlay at the panel's first view, or at nothing.
    void TargetOverlayAtFirstView();

    RenderModeParts m_parts;
    ModeViewSet m_viewSet;
};
