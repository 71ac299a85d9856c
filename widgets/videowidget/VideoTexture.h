#pragma once

#include "video/engine/VideoShared.h"

#include <QOpenGLFunctions_3_3_Core>

#include <vector>

namespace vexawidgets {

// One plane texture of a frame layout.
struct PlaneTextureLayout
{
    int width = 0;
    int height = 0;
    GLenum format = 0;          // GL_RED, GL_RG, GL_RGB or GL_RGBA
    GLint internalFormat = 0;
    int bytesPerTexel = 1;
};

// The textures a frame of this size, plane count and pixel format fills, in
// plane order. Empty for a layout the renderer does not upload.
std::vector<PlaneTextureLayout> PlaneTextureLayouts(int width, int height, int planeCount, int pixelFormat);

// The five plane textures. Reallocated only when the frame's size, plane
// count or format changes; each frame uploads sub-images. Needs the
// widget's context current.
class VideoTexture : public QOpenGLFunctions_3_3_Core
{
public:
    static constexpr int TextureCount = 5;

    VideoTexture();

    void Create();
    void Delete();
    void Update(const vvideo::IVideoFrame& frame);
    GLuint Texture(int index) const;

private:
    void Allocate(const std::vector<PlaneTextureLayout>& layouts);

    GLuint m_textures[TextureCount] = {0, 0, 0, 0, 0};
    int m_width = -1;
    int m_height = -1;
    int m_planeCount = -1;
    int m_pixelFormat = -1;
};

} // namespace vexawidgets
