#pragma once

#include "video/engine/VideoShared.h"

#include <QOpenGLFunctions_3_3_Core>

#include <memory>

namespace vexawidgets {

class VideoShader;
class VideoFrameGeometry;
class VideoTexture;
class VideoLUT;

// Draws a decoded frame as one quad fitted to the viewport's aspect ratio,
// turned by quarter turns and converted to RGB through the colour table.
// Every call needs the widget's GL context current.
class VideoRenderer : public QOpenGLFunctions_3_3_Core
{
public:
    VideoRenderer();
    ~VideoRenderer();

    // Resolves the GL functions of the current context; false when it does
    // not offer OpenGL 3.3 core.
    bool InitializeFunctions();

    bool Init(int planeCount, int pixelFormat);
    void Release();
    bool Reinit(int planeCount, int pixelFormat);
    // Draws nothing without a frame, a table source or a layout it uploads.
    void Draw(const vvideo::SharedVideoFrame& frame);
    void SetVideoInfo(vvideo::SharedVideoInfo info);
    void SetLutSource(vvideo::SharedVideoFrameConverter converter);
    // Quarter turns counter-clockwise, taken modulo 4.
    void SetOrientation(int orientation);
    void SetViewportSize(int width, int height);
    void UploadLut();

    int Orientation() const { return m_orientation; }
    bool IsInitialized() const { return m_initialized; }
    // The x and y scales of the last transformation set.
    float ScaleX() const { return m_scaleX; }
    float ScaleY() const { return m_scaleY; }
    // How many times the GL objects were built.
    int BuildCount() const { return m_buildCount; }

private:
    void UpdateTransformation(const vvideo::IVideoFrame& frame);
    // Binds (and, when dirty, uploads) the table on the unit after the planes.
    void BindLut();

    bool m_functionsReady = false;
    bool m_initialized = false;
    bool m_transformationDirty = true;
    bool m_tableDirty = true;
    int m_orientation = 0;
    vvideo::SharedVideoInfo m_videoInfo;
    int m_viewportWidth = 0;
    int m_viewportHeight = 0;
    int m_planeCount = 0;
    // Packed BGR, packed ARGB and YUV layouts need different programs even
    // with the same plane count.
    int m_programKind = -1;
    std::unique_ptr<VideoShader> m_shader;
    std::unique_ptr<VideoFrameGeometry> m_geometry;
    std::unique_ptr<VideoTexture> m_texture;
    std::unique_ptr<VideoLUT> m_table;
    vvideo::SharedVideoFrameConverter m_tableSource;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    int m_buildCount = 0;
};

} // namespace vexawidgets
