/*
 * Builds and owns the views of one mode, all placed in a single panel that Activate brings to the
 * front. Each Add method attaches a view, configures it, registers device and fusion views with
 * their updater and stores it in m_views. Removal goes through TakeDown, which undoes the
 * registration and the attachment. The pointers returned to callers are not owning and become
 * invalid once the view is removed.
 */
#include "render/viewsets/ModeViewSet.h"

#include "Sources/Device/IRecDevice.h"
#include "render/core/IRenderManager.h"
#include "render/deviceupdater/DeviceUpdater.h"
#include "render/fusionupdater/FusionUpdater.h"
#include "render/meshscene/MeshSceneRenderer.h"
#include "render/multiview/MultiView.h"
#include "render/multiview/View.h"
#include "render/scheduler/IScheduler.h"
#include "render/views/DeviceView.h"
#include "render/views/FusionView.h"
#include "render/views/ImageView.h"
#include "render/views/MeshSceneView.h"

#include <algorithm>

using namespace VexaRender;

namespace {

constexpr int kDefaultColumns = 3;

} // namespace

// Without a manager or multi view there is no panel; views can still be added, but they stay
// detached and have no camera view.
ModeViewSet::ModeViewSet(IRenderManager* manager, DeviceUpdater* deviceUpdater, FusionUpdater* fusionUpdater)
    : m_manager(manager)
    , m_deviceUpdater(deviceUpdater)
    , m_fusionUpdater(fusionUpdater)
    , m_taskUserData(std::make_shared<TaskUserData>())
{
    m_taskUserData->owner = this;
    if (IMultiView* multiView = m_manager ? m_manager->GetMultiView() : nullptr)
        m_panel = multiView->CreatePanel();
    if (m_panel)
        m_panel->SetColumns(kDefaultColumns);
}

ModeViewSet::~ModeViewSet()
{
    m_taskUserData.reset();
    // Views are taken down while the updaters can still be told, before the set lets go of its
    // panel.
    for (const auto& view : m_views)
        TakeDown(view);
    m_views.clear();
    m_panel.reset();
}

void ModeViewSet::Activate()
{
    IMultiView* multiView = m_manager ? m_manager->GetMultiView() : nullptr;
    if (multiView && m_panel)
        multiView->SetActivePanel(m_panel);
}

DeviceView* ModeViewSet::AddDeviceView(std::weak_ptr<IRecDevice> device, int displayKind, const QString& title,
                                       const QFont& font, const QColor& titleColor)
{
    return AddDevice(std::move(device), displayKind, false, 0, 0, title, font, titleColor);
}

DeviceView* ModeViewSet::AddDeviceViewSized(std::weak_ptr<IRecDevice> device, int displayKind, int width,
                                            int height, const QString& title, const QFont& font,
                                            const QColor& titleColor)
{
    return AddDevice(std::move(device), displayKind, true, width, height, title, font, titleColor);
}

// Returns null for an expired device and adds nothing. Attach must precede SetDevice, because the
// display kind is neither applied nor stored without a camera view.
DeviceView* ModeViewSet::AddDevice(std::weak_ptr<IRecDevice> device, int displayKind, bool sized, int width,
                                   int height, const QString& title, const QFont& font, const QColor& titleColor)
{
    if (device.expired())
        return nullptr;
    auto view = std::make_shared<DeviceView>(m_manager, m_deviceUpdater);
    view->Attach(m_panel);
    view->SetDevice(device, displayKind);
    SetTitle(*view, title, font, titleColor);
    // Comes after SetDevice, as it runs the binding again with the stored display kind, now using
    // the target's aspect.
    if (sized)
        view->SetTargetSize(width, height);
    if (m_deviceUpdater)
        m_deviceUpdater->AddView(view);
    // The device may already stream: a frame before AddView has queued the
    // textures' creation and told the views there were then, and later
    // frames find the textures made and tell no one, so the view above bound
    // nothing. Binding again from the render thread's queue, behind those
    // creations, finds them made.
    view->UpdateTexture(ITextureUpdater::ColorTexture, device);
    // The set's reference keeps the view alive after this function returns.
    m_views.push_back(view);
    return view.get();
}

FusionView* ModeViewSet::AddFusionView(const QString& title, const QFont& font, const QColor& titleColor)
{
    auto view = std::make_shared<FusionView>(m_manager, m_fusionUpdater);
    view->Attach(m_panel);
    view->BindFusionTexture();
    SetTitle(*view, title, font, titleColor);
    // Registered so that a fused texture made later reaches the view through UpdateTexture; one
    // that exists already was bound above.
    if (m_fusionUpdater)
        m_fusionUpdater->AddView(view);
    m_views.push_back(view);
    return view.get();
}

ImageView* ModeViewSet::AddImageView()
{
    auto view = std::make_shared<ImageView>(m_manager);
    view->Attach(m_panel);
    view->InstallPainter();
    m_views.push_back(view);
    return view.get();
}

// A null renderer leaves the view with the scene from its constructor. Otherwise the renderer's
// scene is set first, so Attach hands the camera view the right one straight away.
MeshSceneView* ModeViewSet::AddMeshSceneView(std::shared_ptr<MeshSceneRenderer> renderer, const QString& title,
                                             const QFont& font, const QColor& titleColor)
{
    auto view = std::make_shared<MeshSceneView>(m_manager);
    if (renderer)
        view->SetScene(renderer->Scene());
    view->Attach(m_panel);
    SetTitle(*view, title, font, titleColor);
    m_views.push_back(view);
    return view.get();
}

// An index past the end gives 0, the same value as PlainView.
int ModeViewSet::GetViewKind(size_t index) const
{
    return index < m_views.size() ? m_views[index]->GetKind() : 0;
}

// The caption belongs to the camera view, so a detached view silently gets none.
void ModeViewSet::SetTitle(RenderView& view, const QString& title, const QFont& font, const QColor& titleColor)
{
    std::shared_ptr<IView> camera = view.GetView();
    if (!camera)
        return;
    camera->SetCaption(title);
    camera->SetCaptionFont(font);
    camera->SetCaptionColor(titleColor);
}

// Unregisters before detaching, so the updater no longer knows the view when its camera view goes.
// Image and mesh views were not registered and are only detached. The caller still has to drop the
// view from m_views.
void ModeViewSet::TakeDown(const std::shared_ptr<RenderView>& view)
{
    if (view->GetKind() == RenderView::FusionViewKind && m_fusionUpdater)
        m_fusionUpdater->RemoveView(view);
    else if (view->GetKind() == RenderView::DeviceViewKind && m_deviceUpdater)
        m_deviceUpdater->RemoveView(view);
    view->Detach();
}

// Keeps the views for which the predicate returns true, in their old order, and takes down the
// rest. Survivors are moved out, leaving null entries in m_views, so the predicate and TakeDown
// must not look at that list while the loop runs.
template <class Keep>
void ModeViewSet::RemoveUnless(Keep keep)
{
    std::vector<std::shared_ptr<RenderView>> kept;
    for (auto& view : m_views) {
        if (keep(*view))
            kept.push_back(std::move(view));
        else
            TakeDown(view);
    }
    // This assignment releases the set's references to the views taken down above.
    m_views = std::move(kept);
}

// Empties the set but keeps its panel, so new views can be added afterwards.
void ModeViewSet::ClearViews()
{
    for (const auto& view : m_views)
        TakeDown(view);
    m_views.clear();
}

void ModeViewSet::RemoveDeviceViewsOf(std::weak_ptr<IRecDevice> device)
{
    // An expired device matches nothing and removes nothing. A view whose own device has expired
    // locks to null, differs from the living one and is kept; RemoveDeviceViews covers those as
    // well.
    std::shared_ptr<IRecDevice> live = device.lock();
    if (!live)
        return;
    RemoveUnless([&live](RenderView& view) {
        return view.GetKind() != RenderView::DeviceViewKind
            || static_cast<DeviceView&>(view).GetDevice().lock() != live;
    });
}

void ModeViewSet::RemoveDeviceViews()
{
    RemoveUnless([](RenderView& view) { return view.GetKind() != RenderView::DeviceViewKind; });
}

void ModeViewSet::RemoveFusionViews()
{
    RemoveUnless([](RenderView& view) { return view.GetKind() != RenderView::FusionViewKind; });
}

void ModeViewSet::RemoveMeshSceneViews()
{
    RemoveUnless([](RenderView& view) { return view.GetKind() != RenderView::MeshSceneViewKind; });
}

// Later views move down by one index, so removing several by index has to start from the highest.
void ModeViewSet::RemoveViewAt(size_t index)
{
    if (index >= m_views.size())
        return;
    TakeDown(m_views[index]);
    m_views.erase(m_views.begin() + std::ptrdiff_t(index));
}

// Needs only the manager, not a view set. A set's own panel pointer is untouched, so Activate can
// make that panel active again.
void DeactivateActivePanel(IRenderManager* manager)
{
    if (IMultiView* multiView = manager ? manager->GetMultiView() : nullptr)
        multiView->DeactivatePanel();
}
