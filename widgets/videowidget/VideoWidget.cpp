/*
 * Keeps the latest frame and paints it through the renderer. A new frame is stored and a repaint
 * is requested; paintGL later does the drawing. Qt makes the context current for the GL callbacks,
 * while code that frees GL resources elsewhere has to do so itself. m_glReady, set in
 * initializeGL, gates the drawing.
 */
#include "widgets/videowidget/VideoWidget.h"

#include "video/engine/IVideo.h"
#include "video/engine/VideoFragment.h"

#include <QSurfaceFormat>

#include <utility>

namespace vexawidgets {

VideoWidget::VideoWidget(QWidget* parent)
    : QOpenGLWidget(parent, Qt::WindowFlags())
{
    RegisterVideoMetaTypes();
    // The renderer speaks OpenGL 3.3 core.
    QSurfaceFormat surfaceFormat = format();
    surfaceFormat.setVersion(3, 3);
    surfaceFormat.setProfile(QSurfaceFormat::CoreProfile);
    // The format has to be set before the context exists, hence in the constructor.
    setFormat(surfaceFormat);
}

VideoWidget::~VideoWidget()
{
    // Members are destroyed after this body, without the context current, so the GL objects and
    // the frame are let go here.
    if (m_glReady) {
        makeCurrent();
        m_renderer.Release();
        m_currentFrame.reset();
        doneCurrent();
    }
}

void VideoWidget::initializeGL()
{
    // Without 3.3 core nothing is drawn; the widget stays white.
    m_glReady = initializeOpenGLFunctions() && m_renderer.InitializeFunctions();
}

void VideoWidget::resizeGL(int w, int h)
{
    // Sizes come in logical pixels: 400 x 300 at a ratio of 2 is an 800 x 600 viewport.
    const int ratio = devicePixelRatio();
    m_renderer.SetViewportSize(w * ratio, h * ratio);
    update();
}

void VideoWidget::paintGL()
{
    if (!m_glReady)
        return;
    const int ratio = devicePixelRatio();
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glViewport(0, 0, ratio * width(), ratio * height());
    // Both triangles of the quad wind counter-clockwise, GL's default front face, so culling keeps
    // them.
    glEnable(GL_CULL_FACE);
    if (m_currentFrame)
        m_renderer.Draw(m_currentFrame);
}

void VideoWidget::OnNewFrameReady(vvideo::SharedVideoFrame frame)
{
    // The previous frame is released with the context current, in case its
    // decoder keeps GL resources.
    makeCurrent();
    m_currentFrame = std::move(frame);
    doneCurrent();
    update();
}

void VideoWidget::OnVideoSwitched(vvideo::SharedVideoFragment videoFragment)
{
    // A null fragment leaves the previous video info and table source in place.
    if (!videoFragment)
        return;
    // Without a video the info is cleared, and the renderer then takes the aspect from each frame.
    m_renderer.SetVideoInfo(videoFragment->video ? videoFragment->video->GetInfo() : vvideo::SharedVideoInfo());
    m_renderer.SetLutSource(videoFragment->converter);
}

void VideoWidget::SetVideoInfo(vvideo::SharedVideoInfo info)
{
    m_renderer.SetVideoInfo(std::move(info));
    update();
}

void VideoWidget::SetLutSource(vvideo::SharedVideoFrameConverter converter)
{
    m_renderer.SetLutSource(std::move(converter));
    update();
}

void VideoWidget::SetOrientation(int orientation)
{
    m_renderer.SetOrientation(orientation);
    update();
}

int VideoWidget::GetOrientation() const
{
    return m_renderer.Orientation();
}

void VideoWidget::ReleaseGl()
{
    makeCurrent();
    // m_glReady stays set, so a later frame makes the renderer build its objects again.
    if (m_glReady)
        m_renderer.Release();
    m_currentFrame.reset();
    doneCurrent();
}

} // namespace vexawidgets
