#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <cstddef>
#include <memory>
#include <vector>

class DeviceUpdater;
class DeviceView;
class FusionUpdater;
class FusionView;
class IRecDevice;
class ImageView;
class MeshSceneView;
class RenderView;

namespace VexaRender {
class IMultiViewPanel;
class IRenderManager;
class MeshSceneRenderer;
struct TaskUserData;
} // namespace VexaRender

// The panel of one render mode and the views in it, in creation order
// (their order in the panel's grid). Device and fusion views are registered
// with their feeders while they are in the set; removal unregisters and
// detaches, so a removed view hears nothing more and leaves the panel at
// once even while someone else still holds it. GUI thread only.
class ModeViewSet
{
public:
    // None is owned; all outlive the set. A manager that cannot make a panel
    // leaves the set without one: views are then kept but never shown.
    ModeViewSet(VexaRender::IRenderManager* manager, DeviceUpdater* deviceUpdater, FusionUpdater* fusionUpdater);
    ~ModeViewSet();
    ModeViewSet(const ModeViewSet&) = delete;
    ModeViewSet& operator=(const ModeViewSet&) = delete;

    // The panel becomes the multi view's active panel.
    void Activate();
    std::shared_ptr<VexaRender::IMultiViewPanel> GetPanel() const { return m_panel; }

    // Null, with the set unchanged, when the device has expired.
    DeviceView* AddDeviceView(std::weak_ptr<IRecDevice> device, int displayKind, const QString& title,
                              const QFont& font, const QColor& titleColor);
    // The same at a fixed picture size, cropped from the image's centre.
    DeviceView* AddDeviceViewSized(std::weak_ptr<IRecDevice> device, int displayKind, int width, int height,
                                   const QString& title, const QFont& font, const QColor& titleColor);
    FusionView* AddFusionView(const QString& title, const QFont& font, const QColor& titleColor);
    ImageView* AddImageView();
    MeshSceneView* AddMeshSceneView(std::shared_ptr<VexaRender::MeshSceneRenderer> renderer, const QString& title,
                                    const QFont& font, const QColor& titleColor);

    size_t ViewCount() const { return m_views.size(); }
    RenderView* GetView(size_t index) const { return index < m_views.size() ? m_views[index].get() : nullptr; }
    // The kind of the view at index (RenderView::Kind), 0 out of range.
    int GetViewKind(size_t index) const;

    void ClearViews();
    // The device views of that (live) device; the others keep their order.
    void RemoveDeviceViewsOf(std::weak_ptr<IRecDevice> device);
    void RemoveDeviceViews();
    void RemoveFusionViews();
    void RemoveMeshSceneViews();
    // Out of range does nothing.
    void RemoveViewAt(size_t index);

private:
    DeviceView* AddDevice(std::weak_ptr<IRecDevice> device, int displayKind, bool sized, int width, int height,
                          const QString& title, const QFont& font, const QColor& titleColor);
    void SetTitle(RenderView& view, const QString& title, const QFont& font, const QColor& titleColor);
    // Unregisters the view from its feeder and detaches it.
    void TakeDown(const std::shared_ptr<RenderView>& view);
    template <class Keep>
    void RemoveUnless(Keep keep);

    VexaRender::IRenderManager* m_manager;
    DeviceUpdater* m_deviceUpdater;
    FusionUpdater* m_fusionUpdater;
    std::shared_ptr<VexaRender::IMultiViewPanel> m_panel;
    std::vector<std::shared_ptr<RenderView>> m_views;
    std::shared_ptr<VexaRender::TaskUserData> m_taskUserData;
};

// Leaves the multi view with no active panel, whatever mode was current.
void DeactivateActivePanel(VexaRender::IRenderManager* manager);
