#pragma once

namespace VexaRender {

// Bytes per texel of an OpenGL sized internal format; 0 for any other.
int TexelSize(int internalFormat);
// Bytes per pixel glReadPixels writes for a format and type; 0 when unknown.
int PixelTransferSize(int format, int type);

} // namespace VexaRender
