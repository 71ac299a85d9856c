#pragma once

#include "imageprocessing/VexaImgProc/viewer/CropGridOverlay.h"
#include "imageprocessing/VexaImgProc/viewer/PreviewScene.h"

#include <QColor>

#include <array>
#include <memory>

class QImage;
class QOpenGLShaderProgram;

namespace cv {
class Mat;
}

namespace VexaRender {
class IEventHandler;
class IGeometry;
class IMultiViewPanel;
class IRenderManager;
class IRenderObject;
class IRenderPart;
class IScene;
class IView;
struct TaskUserData;
} // namespace VexaRender

namespace VexaImgProc {

class ImgProcLib;

// The second stage of the photo preview: shows the two preview scenes'
// pictures in the render manager's multi view, through the "colormap" pass
// that flags exact colours, with the crop frame, grid and border painted
// over them. A single-view panel for viewing; a two-view panel for cropping
// (left: the crop as it will look, right: the whole photo with the crop
// frame). GUI thread, the render manager's context.
class PreviewView
{
public:
    static constexpr int LayerCount = 4;

    PreviewView(ImgProcLib* engine, VexaRender::IRenderManager* manager);
    ~PreviewView();
    PreviewView(const PreviewView&) = delete;
    PreviewView& operator=(const PreviewView&) = delete;

    // Once: scenes, colormap objects, panels and views, the per-frame
    // scene rendering and the overlays.
    void Init();
    // Shows the two-view panel (true) or the single one.
    void SetDualView(bool dual);
    bool IsDualView() const { return m_dual; }
    // Sizes the scenes and the transform's viewport to the shown views.
    void ResizeToViews();

    // A key colour whose alpha is 0 switches its layer off. False, with
    // nothing changed, for an index outside 0..3.
    bool SetLayerColors(int index, const QColor& key, const QColor& display, bool enabled);
    QColor LayerKey(int index) const;
    QColor LayerDisplay(int index) const;

    void SetBackgroundColor(const QColor& colour);
    QColor BackgroundColor() const { return m_background; }
    void SetPanelBackground(const QColor& colour);
    void SetPanelMargins(int top, int left, int bottom, int right);
    void SetViewAspect(int width, int height);

    bool SetImage(const cv::Mat& image);
    bool SetOverlay(const QImage& overlay);
    void ClearOverlay();
    void SetSharpen(bool sharpen);
    void RenderScenes();

    // The image handler of the single view and the dual panel's left view.
    void SetEventHandler(std::shared_ptr<VexaRender::IEventHandler> handler);
    // The crop handler of the dual panel's right view.
    void SetCropHandler(std::shared_ptr<VexaRender::IEventHandler> handler);
    // The engine's image-view handler in the image views and its crop
    // handler in the crop view.
    void ResetHandlers();
    // The colormap layers' key and display colours into the passes.
    void UpdateLayerUniforms();

    void SetSceneAMatrices(const PreviewScene::MatrixPair& local, const PreviewScene::MatrixPair& world);
    void SetSceneBMatrices(const PreviewScene::MatrixPair& local, const PreviewScene::MatrixPair& world);

    CropGridOverlay& Overlay() { return m_overlay; }
    PreviewScene& SceneA() { return m_sceneA; }
    PreviewScene& SceneB() { return m_sceneB; }
    std::shared_ptr<VexaRender::IMultiViewPanel> SinglePanel() const { return m_singlePanel; }
    std::shared_ptr<VexaRender::IMultiViewPanel> DualPanel() const { return m_dualPanel; }
    // 1 single view; 2 dual left; 3 dual right. Null before Init.
    std::shared_ptr<VexaRender::IView> View(int number) const;

private:
    struct Layer
    {
        QColor key;
        QColor display;
    };

    ImgProcLib* m_engine;
    VexaRender::IRenderManager* m_manager;
    std::shared_ptr<VexaRender::TaskUserData> m_taskData;
    std::shared_ptr<VexaRender::IGeometry> m_screenGeometry;
    std::shared_ptr<QOpenGLShaderProgram> m_colormapProgram;
    std::shared_ptr<VexaRender::IRenderObject> m_object1;
    std::shared_ptr<VexaRender::IRenderObject> m_object2;
    std::shared_ptr<VexaRender::IScene> m_renderScene1;
    std::shared_ptr<VexaRender::IScene> m_renderScene2;
    std::shared_ptr<VexaRender::IScene> m_renderScene3;
    std::shared_ptr<VexaRender::IMultiViewPanel> m_singlePanel;
    std::shared_ptr<VexaRender::IMultiViewPanel> m_dualPanel;
    std::shared_ptr<VexaRender::IView> m_view1;
    std::shared_ptr<VexaRender::IView> m_view2;
    std::shared_ptr<VexaRender::IView> m_view3;
    VexaRender::IRenderPart* m_colormapPart1 = nullptr;
    VexaRender::IRenderPart* m_colormapPart2 = nullptr;
    bool m_dual = false;
    QColor m_background;
    CropGridOverlay m_overlay;
    std::array<Layer, LayerCount> m_layers;
    PreviewScene m_sceneA;
    PreviewScene m_sceneB;
};

} // namespace VexaImgProc
