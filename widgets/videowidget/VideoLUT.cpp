/*
 * Manages a single 3D texture used as a colour lookup table. Create allocates the storage and sets
 * the sampling, and Upload then replaces the whole image. Upload leaves the texture bound on the
 * active unit, so the caller chooses the unit first.
 */
#include "widgets/videowidget/VideoLUT.h"


namespace vexawidgets {

namespace {

constexpr GLsizei TableSide = 256;

void SetTableParameters(QOpenGLFunctions_3_3_Core& gl)
{
    // The default minifying filter expects mipmaps; with only level 0 present the texture would be
    // incomplete.
    gl.glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
}

} // namespace

VideoLUT::VideoLUT()
{
    initializeOpenGLFunctions();
}

void VideoLUT::Create()
{
    glGenTextures(1, &m_texture);
    glBindTexture(GL_TEXTURE_3D, m_texture);
    SetTableParameters(*this);
    // Storage only: nothing is drawn without a table source, and the first
    // draw uploads it, so a 48 MiB fill of black would never be seen.
    glTexImage3D(GL_TEXTURE_3D, 0, GL_RGB8, TableSide, TableSide, TableSide, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_3D, 0);
}

void VideoLUT::Delete()
{
    if (m_texture != 0)
        glDeleteTextures(1, &m_texture);
    m_texture = 0;
}

void VideoLUT::Upload(const uint8_t* table)
{
    // Does nothing before Create, after Delete or without a table.
    if (m_texture == 0 || table == nullptr)
        return;
    glBindTexture(GL_TEXTURE_3D, m_texture);
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    // Rows are 256 * 3 = 768 bytes without padding. The old alignment is put back below because it
    // is state of the whole context.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage3D(GL_TEXTURE_3D, 0, GL_RGB8, TableSide, TableSide, TableSide, 0, GL_RGB, GL_UNSIGNED_BYTE, table);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
}

} // namespace vexawidgets
