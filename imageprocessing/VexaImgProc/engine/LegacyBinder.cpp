/*
 * Counts each request for a new preview and passes it on to the engine's renderer when there is
 * one.
 */
#include "imageprocessing/VexaImgProc/engine/LegacyBinder.h"

#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/VexaImgProc/viewer/PreviewRenderer.h"

namespace VexaImgProc {

LegacyBinder::LegacyBinder(ImgProcLib* engine)
    : m_engine(engine)
{
}

void LegacyBinder::RefreshPreview()
{
    ++m_previewUpdates;
    // The renderer is looked up on each call, not kept.
    if (PreviewRenderer* renderer = m_engine ? m_engine->GetPreviewRenderer() : nullptr)
        renderer->UpdateTexture();
}

} // namespace VexaImgProc
