/*
 * Builds the render objects, scenes, panels and views that put two PreviewScene pictures on
 * screen, and forwards settings to them. Init wires everything once: scene A feeds the single view
 * and the left dual view, scene B the right dual view. On each draw task RenderScenes renders the
 * preview scenes, whose output textures the colormap parts sample, and paint tasks then draw the
 * overlay over the views. The m_dual flag decides whether scene B takes part in images, overlays,
 * sharpening, resizing and rendering.
 */
#include "imageprocessing/VexaImgProc/viewer/PreviewView.h"

#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/VexaImgProc/viewer/EventHandlerSet.h"
#include "imageprocessing/VexaImgProc/viewer/ImageViewHandler.h"
#include "imageprocessing/VexaImgProc/viewer/SelectCropHandler.h"
#include "render/core/IRenderManager.h"
#include "render/geometrypool/GeometryPool.h"
#include "render/multiview/MultiView.h"
#include "render/objects/RenderObjects.h"
#include "render/scheduler/IScheduler.h"
#include "render/shaderspool/ShadersPool.h"

#include <QImage>
#include <QOpenGLShaderProgram>
#include <QPainter>

#include <opencv2/core.hpp>

namespace VexaImgProc {

namespace {

// Turns the locked user data back into the view. The result is null once the view's m_taskData is
// gone, which is how a task that outlives the view finds out.
PreviewView* Owner(const std::shared_ptr<VexaRender::TaskUserData>& data)
{
    return data ? static_cast<PreviewView*>(data->owner) : nullptr;
}

void SetVec4(float* target, const QColor& colour)
{
    target[0] = float(colour.redF());
    target[1] = float(colour.greenF());
    target[2] = float(colour.blueF());
    target[3] = float(colour.alphaF());
}

} // namespace

// All four layers start with a key alpha of 0, so none is active until SetLayerColors enables it.
PreviewView::PreviewView(ImgProcLib* engine, VexaRender::IRenderManager* manager)
    : m_engine(engine)
    , m_manager(manager)
    , m_taskData(std::make_shared<VexaRender::TaskUserData>())
    , m_overlay(engine)
    , m_layers{{{QColor(0, 0, 0, 0), QColor(Qt::blue)},
                {QColor(255, 255, 255, 0), QColor(Qt::red)},
                {QColor(127, 127, 127, 0), QColor(127, 127, 127)},
                {QColor(127, 127, 127, 0), QColor(127, 127, 127)}}}
    , m_sceneA(engine, manager)
    , m_sceneB(engine, manager)
{
    m_taskData->owner = this;
}

// Registered tasks find the user data expired and do nothing.
PreviewView::~PreviewView() = default;

void PreviewView::Init()
{
    // Both scenes are initialised before makeObject runs, because it binds their output textures.
    m_sceneA.Init();
    m_sceneB.Init();
    if (!m_manager)
        return;
    if (VexaRender::IShadersPool* shaders = m_manager->GetShadersPool())
        m_colormapProgram = shaders->Get(QStringLiteral("colormap"));
    if (VexaRender::IGeometryPool* geometries = m_manager->GetGeometryPool())
        m_screenGeometry = geometries->GetBuiltInGeometry(VexaRender::ScreenQuad);

    // Builds one object with a single part that draws a scene's output through the colormap
    // shader. If no object can be made, part keeps its null value, which the later users of
    // m_colormapPart1 and m_colormapPart2 test for.
    const auto makeObject = [&](VexaRender::IRenderPart*& part, PreviewScene& source) {
        VexaRender::IRenderObjectsPool* pool = m_manager->GetRenderObjectsPool();
        auto object = pool ? pool->CreateObject() : nullptr;
        if (!object)
            return object;
        part = object->AddPart();
        part->SetGeometry(m_screenGeometry);
        part->SetShader(m_colormapProgram);
        part->GetRenderState().cullingEnabled = 0;
        part->SetTexture(0, source.OutputTexture());
        return object;
    };
    m_object1 = makeObject(m_colormapPart1, m_sceneA);
    m_object2 = makeObject(m_colormapPart2, m_sceneB);
    // Has to follow makeObject, since the colours are written into the materials of the parts it
    // has just created.
    UpdateLayerUniforms();

    const auto makeScene = [&](const std::shared_ptr<VexaRender::IRenderObject>& object) {
        VexaRender::IScenesPool* pool = m_manager->GetScenesPool();
        auto scene = pool ? pool->CreateScene() : nullptr;
        if (scene && object)
            scene->AddObject(object);
        return scene;
    };
    m_renderScene1 = makeScene(m_object1);
    // The first two render scenes share m_object1, so the single view and the left dual view show
    // the same scene A texture and one colormap part serves both.
    m_renderScene2 = makeScene(m_object1);
    m_renderScene3 = makeScene(m_object2);

    if (VexaRender::IMultiView* multiView = m_manager->GetMultiView()) {
        m_singlePanel = multiView->CreatePanel();
        if (m_singlePanel) {
            m_singlePanel->SetColumns(1);
            m_view1 = m_singlePanel->AddView();
            m_view1->SetScene(m_renderScene1);
        }
        m_dualPanel = multiView->CreatePanel();
        if (m_dualPanel) {
            m_dualPanel->SetColumns(2);
            m_view2 = m_dualPanel->AddView();
            m_view2->SetScene(m_renderScene2);
            m_view3 = m_dualPanel->AddView();
            m_view3->SetScene(m_renderScene3);
        }
    }

    // The tasks get a weak pointer, so that the scheduler and the views do not keep the user data
    // alive after the view is destroyed. A shared pointer here would leave owner dangling.
    const std::weak_ptr<VexaRender::TaskUserData> data = m_taskData;
    if (VexaRender::IScheduler* scheduler = m_manager->GetScheduler()) {
        scheduler->AddDrawTask(
            [](float, VexaRender::IRenderManager*, std::weak_ptr<VexaRender::TaskUserData> weak) {
                if (PreviewView* view = Owner(weak.lock()))
                    view->RenderScenes();
            },
            data);
    }
    // Makes the paint callback for one view; the flags are captured by value because the callback
    // outlives Init. The single view gets neither crop frame nor grid, the left dual view the grid
    // and the right one the crop frame.
    const auto paintTask = [](bool crop, bool grid) {
        return [crop, grid](float, const QRect& rect, VexaRender::IRenderManager*, QPainter* painter,
                            std::weak_ptr<VexaRender::TaskUserData> weak) {
            if (PreviewView* view = Owner(weak.lock()))
                view->Overlay().Paint(rect, painter, crop, grid);
        };
    };
    if (m_view1)
        m_view1->SetPaintTask(paintTask(false, false), data);
    if (m_view2)
        m_view2->SetPaintTask(paintTask(false, true), data);
    if (m_view3)
        m_view3->SetPaintTask(paintTask(true, false), data);
}

std::shared_ptr<VexaRender::IView> PreviewView::View(int number) const
{
    switch (number) {
    case 1: return m_view1;
    case 2: return m_view2;
    case 3: return m_view3;
    default: return nullptr;
    }
}

// The mode is stored even if the panel is missing. Switching does not copy the photo, overlay or
// sharpening from one scene to the other; scene B receives them only from calls made while m_dual
// is true.
void PreviewView::SetDualView(bool dual)
{
    m_dual = dual;
    VexaRender::IMultiView* multiView = m_manager ? m_manager->GetMultiView() : nullptr;
    const auto& panel = dual ? m_dualPanel : m_singlePanel;
    if (multiView && panel)
        multiView->SetActivePanel(panel);
}

void PreviewView::ResizeToViews()
{
    // In dual mode the left view's size is applied to both scenes, so the right view's own size is
    // not consulted.
    const auto& shown = m_dual ? m_view2 : m_view1;
    if (!shown)
        return;
    const int width = shown->GetWidth();
    const int height = shown->GetHeight();
    if (m_dual) {
        m_sceneB.Resize(width, height);
        // The texture is bound again after Resize, so that the part samples the scene's current
        // output and not one from before the resize.
        if (m_colormapPart2)
            m_colormapPart2->SetTexture(0, m_sceneB.OutputTexture());
    }
    m_sceneA.Resize(width, height);
    if (m_colormapPart1)
        m_colormapPart1->SetTexture(0, m_sceneA.OutputTexture());
    // The transform maps between widget pixels and picture fractions, so it has to know the same
    // size as the scenes.
    if (m_engine)
        m_engine->GetTransform().SetViewSize(width, height);
}

bool PreviewView::SetLayerColors(int index, const QColor& key, const QColor& display, bool enabled)
{
    if (index < 0 || index >= LayerCount)
        return false;
    Layer& layer = m_layers[std::size_t(index)];
    layer.key = key;
    // The alpha of the key passed in is discarded, because this channel serves as the on/off
    // switch: a key of alpha 128 is stored with 255 when enabled and 0 when not.
    layer.key.setAlpha(enabled ? 255 : 0);
    layer.display = display;
    UpdateLayerUniforms();
    return true;
}

QColor PreviewView::LayerKey(int index) const
{
    return index >= 0 && index < LayerCount ? m_layers[std::size_t(index)].key : QColor();
}

QColor PreviewView::LayerDisplay(int index) const
{
    return index >= 0 && index < LayerCount ? m_layers[std::size_t(index)].display : QColor();
}

// Each layer fills two neighbouring vec4 slots, the key at 2k and the display colour at 2k + 1, so
// layer 3 uses slots 6 and 7. The colormap shader has to read the same layout. Both parts get
// equal values, which keeps the flagged colours the same in all views.
void PreviewView::UpdateLayerUniforms()
{
    for (VexaRender::IRenderPart* part : {m_colormapPart1, m_colormapPart2}) {
        if (!part)
            continue;
        VexaRender::Material& material = part->GetMaterial();
        for (int k = 0; k < LayerCount; ++k) {
            SetVec4(material.params[2 * k], m_layers[std::size_t(k)].key);
            SetVec4(material.params[2 * k + 1], m_layers[std::size_t(k)].display);
        }
    }
}

// Goes to both preview scenes whatever the mode, unlike the photo, so scene B has the right
// background when dual mode is switched on.
void PreviewView::SetBackgroundColor(const QColor& colour)
{
    m_background = colour;
    for (const auto& scene : {m_renderScene1, m_renderScene2, m_renderScene3})
        if (scene)
            scene->SetClearColor(colour);
    m_sceneA.SetBackgroundColor(colour);
    m_sceneB.SetBackgroundColor(colour);
}

void PreviewView::SetPanelBackground(const QColor& colour)
{
    for (const auto& panel : {m_singlePanel, m_dualPanel})
        if (panel)
            panel->SetBackgroundColor(colour);
}

void PreviewView::SetPanelMargins(int top, int left, int bottom, int right)
{
    // Margins are set on both panels or on neither, so the two modes cannot end up with different
    // ones.
    if (!m_singlePanel || !m_dualPanel)
        return;
    m_singlePanel->SetMargins(top, left, bottom, right);
    m_dualPanel->SetMargins(top, left, bottom, right);
}

void PreviewView::SetViewAspect(int width, int height)
{
    if (!m_view1 || !m_view2 || !m_view3)
        return;
    for (const auto& view : {m_view1, m_view2, m_view3})
        view->SetAspectRatio(width, height);
}

// The result is scene A's alone; in dual mode a failure in scene B is not reported. SetOverlay
// follows the same rule.
bool PreviewView::SetImage(const cv::Mat& image)
{
    if (m_dual)
        m_sceneB.SetImage(image);
    return m_sceneA.SetImage(image);
}

bool PreviewView::SetOverlay(const QImage& overlay)
{
    if (m_dual)
        m_sceneB.SetOverlay(overlay);
    return m_sceneA.SetOverlay(overlay);
}

void PreviewView::ClearOverlay()
{
    if (m_dual)
        m_sceneB.ClearOverlay();
    m_sceneA.ClearOverlay();
}

void PreviewView::SetSharpen(bool sharpen)
{
    if (m_dual)
        m_sceneB.SetSharpen(sharpen);
    m_sceneA.SetSharpen(sharpen);
}

void PreviewView::RenderScenes()
{
    if (m_dual)
        m_sceneB.Render();
    m_sceneA.Render();
}

// One handler object is shared by the single view and the left dual view, so any state it holds
// carries over when the mode changes.
void PreviewView::SetEventHandler(std::shared_ptr<VexaRender::IEventHandler> handler)
{
    for (const auto& view : {m_view1, m_view2})
        if (view)
            view->SetEventHandler(handler);
}

void PreviewView::SetCropHandler(std::shared_ptr<VexaRender::IEventHandler> handler)
{
    if (m_view3)
        m_view3->SetEventHandler(handler);
}

// A null handler from the engine's set is passed on like any other. Without an engine or a handler
// set the views keep what they have.
void PreviewView::ResetHandlers()
{
    EventHandlerSet* handlers = m_engine ? m_engine->GetHandlers() : nullptr;
    if (!handlers)
        return;
    SetEventHandler(handlers->GetImageView());
    SetCropHandler(handlers->GetSelectCrop());
}

// The matrices are stored in either mode, so scene B's can be prepared before dual mode is shown.
void PreviewView::SetSceneAMatrices(const PreviewScene::MatrixPair& local, const PreviewScene::MatrixPair& world)
{
    m_sceneA.SetLocalPair(local);
    m_sceneA.SetWorldPair(world);
}

void PreviewView::SetSceneBMatrices(const PreviewScene::MatrixPair& local, const PreviewScene::MatrixPair& world)
{
    m_sceneB.SetLocalPair(local);
    m_sceneB.SetWorldPair(world);
}

} // namespace VexaImgProc
