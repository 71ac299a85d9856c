#pragma once

#include "widgets/videoplayer/VideoMetaTypes.h"
#include "widgets/videowidget/VideoRenderer.h"

#include "video/engine/VideoShared.h"

#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLWidget>

namespace vexawidgets {

// Shows decoded video frames on the GPU (OpenGL 3.3 core), fitted to the
// widget, turned by quarter turns; areas the frame leaves are white. Keeps
// only the latest frame. GUI thread only; frames arrive through queued
// connections from the player's threads.
class VideoWidget : public QOpenGLWidget, protected QOpenGLFunctions_3_3_Core
{
    Q_OBJECT
public:
    explicit VideoWidget(QWidget* parent = nullptr);
    ~VideoWidget() override;

    void SetVideoInfo(vvideo::SharedVideoInfo info);
    void SetLutSource(vvideo::SharedVideoFrameConverter converter);
    // Quarter turns counter-clockwise, 0..3.
    void SetOrientation(int orientation);
    int GetOrientation() const;
    // Deletes the GL objects and drops the frame.
    void ReleaseGl();

    const VideoRenderer& Renderer() const { return m_renderer; }
    bool IsGlReady() const { return m_glReady; }

public slots:
    void OnNewFrameReady(vvideo::SharedVideoFrame frame);
    void OnVideoSwitched(vvideo::SharedVideoFragment videoFragment);

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;

private:
    bool m_glReady = false;
    VideoRenderer m_renderer;
    vvideo::SharedVideoFrame m_currentFrame;
};

} // namespace vexawidgets
