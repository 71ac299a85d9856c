#pragma once

class QString;

namespace VexaRender {
class IShadersPool;
}

namespace VexaImgProc {

// The resource folder of the viewer's shader files, ending in '/'.
QString ViewerShaderFolder();

// Builds the preview's four programs from the shader files in `folder`
// and adds them to the pool by name: "simple", "sharpness", "simpletex"
// and "colormap". False, with none of them added, when a file is missing
// or a program does not build. GUI thread, the pool's context current.
bool RegisterViewerPrograms(VexaRender::IShadersPool* pool, const QString& folder);
bool RegisterViewerPrograms(VexaRender::IShadersPool* pool);

} // namespace VexaImgProc
