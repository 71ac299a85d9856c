#include "render/framebuffers/TexelSize.h"

#include <QOpenGLContext>

#include <GL/gl.h>
#include <GL/glext.h>

namespace VexaRender {

int TexelSize(int internalFormat)
{
    switch (internalFormat) {
    case GL_R3_G3_B2: case GL_R8: case GL_R8I: case GL_R8UI: case GL_R8_SNORM: case GL_STENCIL_INDEX8:
        return 1;
    case GL_RGBA4: case GL_RGB5_A1: case GL_RGB565: case GL_DEPTH_COMPONENT16: case GL_R16: case GL_R16F:
    case GL_R16I: case GL_R16UI: case GL_R16_SNORM: case GL_RG8: case GL_RG8I: case GL_RG8UI: case GL_RG8_SNORM:
        return 2;
    case GL_RGB8: case GL_RGB8I: case GL_RGB8UI: case GL_RGB8_SNORM:
        return 3;
    case GL_RGBA8: case GL_RGBA8I: case GL_RGBA8UI: case GL_RGBA8_SNORM: case GL_RGB10_A2UI:
    case GL_R11F_G11F_B10F: case GL_RGB9_E5: case GL_RG16: case GL_RG16F: case GL_RG16I: case GL_RG16UI:
    case GL_RG16_SNORM: case GL_R32F: case GL_R32I: case GL_R32UI: case GL_DEPTH_COMPONENT24:
    case GL_DEPTH_COMPONENT32: case GL_DEPTH_COMPONENT32F: case GL_DEPTH24_STENCIL8: case GL_DEPTH32F_STENCIL8:
        return 4;
    case GL_RGB16: case GL_RGB16F: case GL_RGB16I: case GL_RGB16UI: case GL_RGB16_SNORM:
        return 6;
    case GL_RGBA16: case GL_RGBA16F: case GL_RGBA16I: case GL_RGBA16UI: case GL_RGBA16_SNORM: case GL_RG32F:
    case GL_RG32I: case GL_RG32UI:
        return 8;
    case GL_RGB32F: case GL_RGB32I: case GL_RGB32UI:
        return 12;
    case GL_RGBA32F: case GL_RGBA32I: case GL_RGBA32UI:
        return 16;
    default:
        return 0;
    }
}

int PixelTransferSize(int format, int type)
{
    switch (type) {
    case GL_UNSIGNED_INT_24_8: case GL_UNSIGNED_INT_8_8_8_8: case GL_UNSIGNED_INT_8_8_8_8_REV:
    case GL_UNSIGNED_INT_2_10_10_10_REV: case GL_UNSIGNED_INT_10F_11F_11F_REV: case GL_UNSIGNED_INT_5_9_9_9_REV:
        return 4;
    case GL_FLOAT_32_UNSIGNED_INT_24_8_REV:
        return 8;
    case GL_UNSIGNED_SHORT_5_6_5: case GL_UNSIGNED_SHORT_4_4_4_4: case GL_UNSIGNED_SHORT_5_5_5_1:
        return 2;
    case GL_UNSIGNED_BYTE_3_3_2:
        return 1;
    default:
        break;
    }
    int components = 0;
    switch (format) {
    case GL_RED: case GL_GREEN: case GL_BLUE: case GL_ALPHA: case GL_RED_INTEGER: case GL_DEPTH_COMPONENT:
    case GL_STENCIL_INDEX:
        components = 1;
        break;
    case GL_RG: case GL_RG_INTEGER: case GL_DEPTH_STENCIL:
        components = 2;
        break;
    case GL_RGB: case GL_BGR: case GL_RGB_INTEGER: case GL_BGR_INTEGER:
        components = 3;
        break;
    case GL_RGBA: case GL_BGRA: case GL_RGBA_INTEGER: case GL_BGRA_INTEGER:
        components = 4;
        break;
    default:
        return 0;
    }
    switch (type) {
    case GL_UNSIGNED_BYTE: case GL_BYTE: return components;
    case GL_UNSIGNED_SHORT: case GL_SHORT: case GL_HALF_FLOAT: return components * 2;
    case GL_UNSIGNED_INT: case GL_INT: case GL_FLOAT: return components * 4;
    default: return 0;
    }
}

} // namespace VexaRender
