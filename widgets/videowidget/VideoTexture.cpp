/*
 * Maps a frame's format to a list of plane textures and copies the plane bytes into them.
 * PlaneTextureLayouts alone decides which layouts are supported; the renderer uses it to turn
 * frames away and Update uses it to size and fill the textures. Update compares the frame with the
 * last one allocated for, and reallocates only when they differ. Create must come before Update,
 * since it makes the texture names.
 */
#include "widgets/videowidget/VideoTexture.h"

#include "video/engine/IVideoFrame.h"

#include <cstdint>

namespace vexawidgets {

namespace {

// Keeps the upload format, the sized storage format and the bytes per texel in step; other formats
// fall back to one red byte.
PlaneTextureLayout Layout(int width, int height, GLenum format)
{
    switch (format) {
    case GL_RG:
        return {width, height, GL_RG, GL_RG8, 2};
    case GL_RGB:
        return {width, height, GL_RGB, GL_RGB8, 3};
    case GL_RGBA:
        return {width, height, GL_RGBA, GL_RGBA8, 4};
    default:
        return {width, height, GL_RED, GL_R8, 1};
    }
}

} // namespace

std::vector<PlaneTextureLayout> PlaneTextureLayouts(int w, int h, int planeCount, int pixelFormat)
{
    if (w <= 0 || h <= 0)
        return {};
    // Halves round up, so a width of 1919 gives 960 and the odd last column still has a chroma
    // sample.
    const int halfW = (w + 1) / 2;
    const int halfH = (h + 1) / 2;
    if (planeCount == 1 && pixelFormat == vvideo::FrameFormatKind::Rgb24)
        return {Layout(w, h, GL_RGB)};
    if (planeCount == 1 && pixelFormat == vvideo::FrameFormatKind::Argb)
        return {Layout(w, h, GL_RGBA)};
    // Accepted whatever the pixel format. The second plane holds two interleaved bytes per texel,
    // hence GL_RG.
    if (planeCount == 2)
        return {Layout(w, h, GL_RED), Layout(halfW, halfH, GL_RG)};
    if (planeCount == 3) {
        // Only the chroma size differs: for 1920 x 1080 it is 960 x 540 with Yuv420, 960 x 1080
        // with Yuv422 and full size with Yuv444.
        switch (pixelFormat) {
        case vvideo::FrameFormatKind::Yuv420:
            return {Layout(w, h, GL_RED), Layout(halfW, halfH, GL_RED), Layout(halfW, halfH, GL_RED)};
        case vvideo::FrameFormatKind::Yuv422:
            return {Layout(w, h, GL_RED), Layout(halfW, h, GL_RED), Layout(halfW, h, GL_RED)};
        case vvideo::FrameFormatKind::Yuv444:
            return {Layout(w, h, GL_RED), Layout(w, h, GL_RED), Layout(w, h, GL_RED)};
        default:
            return {};
        }
    }
    if (planeCount == 4 && pixelFormat == vvideo::FrameFormatKind::Yuva420)
        return {Layout(w, h, GL_RED), Layout(halfW, halfH, GL_RED), Layout(halfW, halfH, GL_RED),
                Layout(w, h, GL_RED)};
    return {};
}

VideoTexture::VideoTexture()
{
    initializeOpenGLFunctions();
}

void VideoTexture::Create()
{
    glGenTextures(TextureCount, m_textures);
    // No frame that has a layout matches -1, so the first Update after Create allocates.
    m_width = m_height = m_planeCount = m_pixelFormat = -1;
}

void VideoTexture::Delete()
{
    if (m_textures[0] != 0)
        glDeleteTextures(TextureCount, m_textures);
    for (GLuint& texture : m_textures)
        texture = 0;
}

GLuint VideoTexture::Texture(int index) const
{
    // An index out of range gives 0, which GL treats as no texture.
    return index >= 0 && index < TextureCount ? m_textures[index] : 0;
}

void VideoTexture::Allocate(const std::vector<PlaneTextureLayout>& layouts)
{
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    // The zero buffer has no row padding. At an alignment of 4, a one-byte row 5 texels wide would
    // be read as 8 bytes, running past the buffer.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (size_t i = 0; i < layouts.size(); ++i) {
        const PlaneTextureLayout& layout = layouts[i];
        // Update may skip a plane, so the texture starts with defined contents. The layouts have
        // at most four entries, which fits the five textures.
        const std::vector<uint8_t> zeros(size_t(layout.width) * size_t(layout.height) * size_t(layout.bytesPerTexel), 0);
        glBindTexture(GL_TEXTURE_2D, m_textures[i]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, layout.internalFormat, layout.width, layout.height, 0, layout.format,
                     GL_UNSIGNED_BYTE, zeros.data());
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
}

void VideoTexture::Update(const vvideo::IVideoFrame& frame)
{
    const int width = frame.GetWidth();
    const int height = frame.GetHeight();
    const int planeCount = frame.GetPlaneCount();
    const int pixelFormat = frame.GetFormatKind();
    const std::vector<PlaneTextureLayout> layouts = PlaneTextureLayouts(width, height, planeCount, pixelFormat);
    // The format counts even at the same size and plane count: going from Yuv420 to Yuv422 doubles
    // the chroma height.
    if (width != m_width || height != m_height || planeCount != m_planeCount || pixelFormat != m_pixelFormat) {
        Allocate(layouts);
        m_width = width;
        m_height = height;
        m_planeCount = planeCount;
        m_pixelFormat = pixelFormat;
    }

    // Both settings belong to the context. A row length left behind would also apply to the
    // uploads in Allocate and to the colour table, which do not set their own.
    GLint alignment = 4;
    GLint rowLength = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glGetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (size_t i = 0; i < layouts.size(); ++i) {
        const PlaneTextureLayout& layout = layouts[i];
        // A skipped plane keeps the texture's earlier contents; a negative line size is skipped as
        // well.
        const uint8_t* data = frame.GetPlaneData(int(i));
        const int lineSize = frame.GetLineSize(int(i));
        // A row shorter than the texture would make GL read past the plane.
        if (data == nullptr || lineSize < layout.width * layout.bytesPerTexel)
            continue;
        glBindTexture(GL_TEXTURE_2D, m_textures[i]);
        // The row length counts texels. An RGB row of 1918 texels has 5754 bytes: padded to 5760
        // it is 1920 texels, but 5756 does not divide by 3 and takes the slower path.
        if (lineSize % layout.bytesPerTexel == 0) {
            glPixelStorei(GL_UNPACK_ROW_LENGTH, lineSize / layout.bytesPerTexel);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, layout.width, layout.height, layout.format, GL_UNSIGNED_BYTE,
                            data);
        } else {
            // Decoders pad packed rows to their own alignment, which a row
            // length in texels cannot express: one row at a time.
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            for (int row = 0; row < layout.height; ++row)
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, row, layout.width, 1, layout.format, GL_UNSIGNED_BYTE,
                                data + size_t(row) * size_t(lineSize));
        }
    }
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
}

} // namespace vexawidgets
