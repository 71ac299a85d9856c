/*
 * Moves the viewer between modes: the new mode sets the preview flags, then the pair of old and
 * new mode picks the renderer calls and the zoom signal. Engine, renderer and signaler may each be
 * null, in which case their step is skipped.
 */
#include "imageprocessing/VexaImgProc/engine/EditingContext.h"

#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/VexaImgProc/engine/Signaler.h"
#include "imageprocessing/VexaImgProc/viewer/PreviewRenderer.h"

namespace VexaImgProc {

EditingContext::EditingContext(ImgProcLib* engine)
    : m_engine(engine)
{
}

void EditingContext::SetFlags(int k)
{
    // Colours from the editor on; GPU sharpening only while nothing zooms.
    m_processColors = k >= ModeEditor && k <= ModeZoomed;
    m_shaderSharpening = k == ModeEditor || k == ModeShow;
    m_showMaskLayer = m_processColors;
}

void EditingContext::HandleZoomAction(int k)
{
    // Checked before SetFlags, so a refused zoom leaves both the flags and the mode as they were.
    if (k == ModeZoomingIn && !m_zoomInAllowed)
        return;
    SetFlags(k);
    if (k == ModeReset) {
        m_mode = ModeReset;
        return;
    }
    const int p = m_mode;
    PreviewRenderer* renderer = m_engine ? m_engine->GetPreviewRenderer() : nullptr;
    Signaler* signaler = m_engine ? m_engine->GetSignaler() : nullptr;
    const auto announce = [signaler](bool zoomedIn) {
        if (signaler)
            emit signaler->SignalZoomAction(zoomedIn);
    };
    if ((p == ModeShow || p == ModeZoomingOut) && k == ModeZoomingIn) {
        if (renderer)
            renderer->BeginZoomIn();
        announce(true);
    } else if (p == ModeZoomingIn && k == ModeZoomed) {
        if (renderer)
            renderer->FinishZoomIn();
    } else if ((p == ModeZoomingIn || p == ModeZoomed) && k == ModeZoomingOut) {
        if (renderer)
            renderer->BeginZoomOut();
        announce(false);
    } else if (p == ModeZoomingOut && k == ModeShow) {
        if (renderer)
            renderer->FinishZoomOut();
    } else {
        // Every other pair restarts the preview, a direct jump from ModeZoomed to ModeShow
        // included.
        if (renderer) {
            renderer->SetDualView(k == ModeCrop);
            renderer->SetSource(0);
        }
        announce(false);
    }
    // Stored last: a slot run directly by the signal still reads the old mode, but already the new
    // flags.
    m_mode = k;
}

} // namespace VexaImgProc
