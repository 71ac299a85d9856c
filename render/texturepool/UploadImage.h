#pragma once

#include <QImage>

namespace VexaRender {

// The picture in the one layout QOpenGLTexture::setData uploads (RGBA, 8
// bits a channel, Format_RGBA8888), with the bytes Qt's own conversion
// gives, converted on the calling thread; a null picture when there is no
// memory for it. Qt converts a picture of 128 KiB or more in segments on its
// global thread pool, which would start threads of its own beside the
// engines' pool; a stripe under that size it converts where it is called.
QImage ToUploadFormat(const QImage& image);

} // namespace VexaRender
