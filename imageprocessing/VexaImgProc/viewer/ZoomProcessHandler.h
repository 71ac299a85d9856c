#pragma once

#include "render/core/IEventHandler.h"

namespace VexaImgProc {

class ImgProcLib;

// Active while a zoom animation runs: a wheel turn down during the zoom-in
// turns it back, a turn up during the zoom-out zooms in again. GUI thread.
class ZoomProcessHandler : public VexaRender::IEventHandler
{
public:
    explicit ZoomProcessHandler(ImgProcLib* engine);

    void OnWheel(QWheelEvent* event) override;
    void OnResize(QResizeEvent* event) override;

private:
    ImgProcLib* m_engine;
};

// What a resize does while zoomed or zooming: the preview refreshed and the
// zoom kept on the same point of the picture.
void RefreshZoomedView(ImgProcLib* engine);

} // namespace VexaImgProc
